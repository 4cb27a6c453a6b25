#include "forms/main/RibbonBar.h"

#include "forms/main/RibbonPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>

#include <cstdlib>
#include <utility>

namespace Quorix {

TRibbonBar::TRibbonBar(QWidget* parent) : QWidget(parent), FPages(new QTabWidget(this))
{
    setObjectName(QStringLiteral("pnlRibbon"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FPages->setObjectName(QStringLiteral("pageControlRibbon"));
    FPages->setDocumentMode(true);
    layout->addWidget(FPages, 1);
    connect(FPages, &QTabWidget::currentChanged, this, [this] { Arrange(); });
}

TRibbonPage* TRibbonBar::AddPage(const QString& title, const char* name)
{
    auto* page = new TRibbonPage(name, FPages);
    FPages->addTab(page, title);
    return page;
}

void TRibbonBar::SetCorner(QWidget* corner, std::vector<QToolButton*> buttons, std::vector<QWidget*> texts)
{
    FCorner = corner;
    FCornerButtons = std::move(buttons);
    FCornerTexts = std::move(texts);
    layout()->addWidget(corner);
    static_cast<QHBoxLayout*>(layout())->setAlignment(corner, Qt::AlignTop);
    Arrange();
}

bool TRibbonBar::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The window's width, a page's commands or the corner's texts changed.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        Arrange();
    return handled;
}

void TRibbonBar::Arrange()
{
    if (!FCorner || !FPages->currentWidget())
        return;
    // The pages are ribbon pages (AddPage); they fill the tab widget, which draws no frame in
    // document mode.
    const auto& page = static_cast<const TRibbonPage&>(*FPages->currentWidget());
    const int room = width() - layout()->spacing();
    const int saving = Saving();
    const int corner = FCorner->sizeHint().width();
    const int whole = FShrunk ? corner + saving : corner;
    // The page is measured as it stands: on two lines where even the shrunk corner leaves too
    // little room for one, and then the corner stays whole if it fits beside the two.
    const bool wrapped = page.sizeHint().width() + whole - saving > room;
    // A corner no wider than its traffic meter gains nothing by shrinking: it keeps its captions.
    if (const bool shrunk = saving > 0 && page.SizeFor(wrapped).width() + whole > room; shrunk != FShrunk) {
        FShrunk = shrunk;
        ShowCorner(shrunk);
    }
}

int TRibbonBar::Saving()
{
    std::vector<int> widths = CornerWidths();
    if (widths != FSavingFor) {
        // Shown the other way for a moment, never painted.
        ShowCorner(!FShrunk);
        const int other = FCorner->sizeHint().width();
        ShowCorner(FShrunk);
        FSaving = std::abs(widths.front() - other);
        FSavingFor = std::move(widths);
    }
    return FSaving;
}

std::vector<int> TRibbonBar::CornerWidths() const
{
    // And whether it shows shrunk: the same width can be either.
    std::vector<int> widths{FCorner->sizeHint().width(), FShrunk ? 1 : 0};
    for (const QWidget* text : FCornerTexts)
        widths.push_back(text->sizeHint().width());
    return widths;
}

void TRibbonBar::ShowCorner(bool shrunk)
{
    for (QToolButton* button : FCornerButtons)
        button->setToolButtonStyle(shrunk ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    for (QWidget* text : FCornerTexts) {
        text->setVisible(!shrunk);
        // The panels between a text and the corner take their new sizes first: the corner asks them.
        for (QWidget* panel = text->parentWidget(); panel && panel != FCorner; panel = panel->parentWidget())
            if (panel->layout())
                panel->layout()->activate();
    }
    FCorner->layout()->activate();
    // The pages take their new width at once, not an event later with the old one shown meanwhile
    // (a text that shows lays out the window at once, with the corner as it is then).
    layout()->activate();
}

} // namespace Quorix
