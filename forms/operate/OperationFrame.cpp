/*
 * Builds the collapsible shell that operation frames derive from: a title bar above a panel whose
 * content the derived class adds through PanelLayout. A press on the bar or a click on an arrow
 * ends in DoExpand, which changes FExpanded and reports the new height through OnExpandCollapse.
 * Operated is the way out for commands: it hands the frame to OnOperate. Both callbacks may stay
 * unset.
 */
#include "forms/operate/OperationFrame.h"

#include "forms/common/Labels.h"

#include "app/QxApp/PlainTexts.h"
#include "app/QxMod/WindowPictures.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quorix {

TBaseOperationDialog::TBaseOperationDialog(QWidget* parent, const QString& title, const QString& description)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FTitlePanel = new QWidget(this);
    FTitlePanel->setObjectName(QStringLiteral("pnlTitle"));
    // DoExpand reports TitleHeight as the folded height, so the bar must keep exactly this size.
    FTitlePanel->setFixedHeight(TitleHeight);
    FTitlePanel->setAutoFillBackground(true);
    FTitlePanel->setBackgroundRole(QPalette::Midlight);
    FTitlePanel->setCursor(Qt::PointingHandCursor);
    auto* titleLayout = new QHBoxLayout(FTitlePanel);
    titleLayout->setContentsMargins(6, 0, 4, 0);
    FTitle = CreatePlainLabel(title, FTitlePanel);
    FTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    FHint = new QLabel(FTitlePanel);
    FHint->setObjectName(QStringLiteral("imgHintMemo"));
    FHint->setPixmap(WindowPixmap(WindowPicture::Information));
    FHint->setToolTip(PlainToolTip(description));
    FArrowDown = new QToolButton(FTitlePanel);
    FArrowDown->setObjectName(QStringLiteral("imgArrowDown"));
    FArrowDown->setArrowType(Qt::DownArrow);
    FArrowDown->setAutoRaise(true);
    FArrowUp = new QToolButton(FTitlePanel);
    FArrowUp->setObjectName(QStringLiteral("imgArrowUp"));
    FArrowUp->setArrowType(Qt::UpArrow);
    FArrowUp->setAutoRaise(true);
    titleLayout->addWidget(FTitle);
    titleLayout->addWidget(FHint);
    titleLayout->addStretch();
    titleLayout->addWidget(FArrowDown);
    titleLayout->addWidget(FArrowUp);
    connect(FArrowDown, &QToolButton::clicked, this, [this] { DoExpand(!FExpanded); });
    connect(FArrowUp, &QToolButton::clicked, this, [this] { DoExpand(!FExpanded); });
    FTitlePanel->installEventFilter(this);
    FTitle->installEventFilter(this);

    FOperationPanel = new QWidget(this);
    FOperationPanel->setObjectName(QStringLiteral("pnlOperation"));
    FPanelLayout = new QVBoxLayout(FOperationPanel);
    FPanelLayout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(FTitlePanel);
    layout->addWidget(FOperationPanel);
    // Matches the initial FExpanded = true without going through DoExpand, so construction raises
    // no callback.
    FArrowDown->hide();
}

void TBaseOperationDialog::ExecuteOperation(const TChannelArray&) {}

// The base refuses every channel; a frame that operates channels has to override this.
bool TBaseOperationDialog::ChannelSupported(TChannel&) const
{
    return false;
}

QString TBaseOperationDialog::Title() const
{
    return FTitle->text();
}

void TBaseOperationDialog::Operated()
{
    if (OnOperate)
        OnOperate(this);
}

// Doesn't compare with the current state: asking for the same state again still raises
// OnExpandCollapse.
void TBaseOperationDialog::DoExpand(bool expanded)
{
    FExpanded = expanded;
    FOperationPanel->setVisible(expanded);
    FArrowUp->setVisible(expanded);
    FArrowDown->setVisible(!expanded);
    // With a panel hint of 120 the height is 25 + 120 = 145 when open and 25 when folded.
    if (OnExpandCollapse)
        OnExpandCollapse(this, expanded ? TitleHeight + FOperationPanel->sizeHint().height() : TitleHeight);
}

bool TBaseOperationDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The title label is watched as well as the bar around it. Returning true ends the press here;
    // passed on, it could travel from the label to the bar and toggle the frame a second time.
    if ((watched == FTitlePanel || watched == FTitle) && event->type() == QEvent::MouseButtonPress) {
        DoExpand(!FExpanded);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace Quorix
