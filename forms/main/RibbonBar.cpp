#include "forms/main/RibbonBar.h"

#include "forms/main/RibbonPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>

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
    // While shrunk the corner's whole width is the one it had when it shrank, moved by what changed
    // since in the parts that do not shrink (the traffic meter that comes and goes).
    const int corner = FCorner->sizeHint().width();
    const int whole = FShrunk ? FWholeCorner + corner - FShrunkCorner : corner;
    // The page shown decides: the corner stays whole beside a page that leaves it room. The pages
    // fill the tab widget, which draws no frame in document mode.
    SetShrunk(FPages->currentWidget()->sizeHint().width() + layout()->spacing() + whole > width());
}

void TRibbonBar::SetShrunk(bool shrunk)
{
    if (FShrunk == shrunk)
        return;
    const int whole = FCorner->sizeHint().width();
    FShrunk = shrunk;
    for (QToolButton* button : FCornerButtons)
        button->setToolButtonStyle(shrunk ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    for (QWidget* text : FCornerTexts)
        text->setVisible(!shrunk);
    // The pages take their new width at once, not an event later with the old one shown meanwhile.
    FCorner->layout()->activate();
    layout()->activate();
    if (shrunk) {
        FWholeCorner = whole;
        FShrunkCorner = FCorner->sizeHint().width();
    }
}

} // namespace Quorix
