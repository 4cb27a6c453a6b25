/*
 * Builds a page of two tree views, one for links a channel initiates and one for the rest, and
 * keeps a selection in at most one of them. Each view has its own TActionPaneModel. Fill opens
 * both models, runs the caller's function, which adds channels through AddChannelActions, and
 * closes them again. Edits, deletions and refills are not done here but passed out through the
 * std::function members, each of which may be unset. A change of view style or of the module name
 * box takes effect in the rows only when the owner answers OnRefill with a new Fill.
 */
#include "forms/main/ActionPanes.h"

#include "forms/main/Commands.h"

#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"
#include "Quorix/VCL.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Quorix {

namespace {

// The Action column: a red arrow across the cell, labelled with the action's text.
class TActionArrowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell in two layers: the usual background and selection without text, then the
    // arrow carrying the text. Header rows have no action text and so take the ordinary path.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.column() != int(TActionPaneColumn::apcAction) || text.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        // The base class fills the option from the index again. An invalid index has no data, so
        // the cleared text stays cleared and does not show under the arrow.
        QStyledItemDelegate::paint(painter, plain, QModelIndex());
        const QRect& cell = option.rect;
        // The arrow runs at half height: a cell with top 20 and height 18 has it at 29.
        const int y = cell.top() + cell.height() / 2;
        TLabeledArrowRenderer arrow;
        arrow.Head().SetWidth(6);
        arrow.Head().SetLength(6);
        arrow.Tail().SetSize(6);
        // The view paints its other cells with the same painter, so the antialiasing must not
        // outlast this one.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        arrow.DrawArrow(*painter, QPoint(cell.left(), y), false, text, Qt::red, QPoint(cell.right(), y));
        painter->restore();
    }
};

} // namespace

TActionPanes::TActionPanes(TApplicationSettings& settings, const TModResource* resources,
                           const std::vector<QAction*>& commands, QWidget* parent)
    : QWidget(parent), FSettings(settings)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("tbActions"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->setIconSize(QSize(16, 16));
    for (QAction* command : commands)
        toolbar->addAction(command);

    // An action group is exclusive by default: checking one style unchecks the other.
    auto* styles = new QActionGroup(this);
    FGroupedView = new QAction(Tr("QxMain", "&Grouped view"), styles);
    FGroupedView->setObjectName(QStringLiteral("actGroupedView"));
    FSimpleView = new QAction(Tr("QxMain", "&Simple view"), styles);
    FSimpleView->setObjectName(QStringLiteral("actSimpleView"));
    FGroupedView->setIcon(CommandPicture(TCommandId::actGroupedView));
    FSimpleView->setIcon(CommandPicture(TCommandId::actSimpleView));
    for (QAction* style : {FGroupedView, FSimpleView})
        style->setCheckable(true);
    FGroupedView->setChecked(true);
    // triggered comes from the user's choice and not from setChecked, so the setChecked inside
    // SetStyle does not lead back here.
    connect(FGroupedView, &QAction::triggered, this, [this] { SetStyle(TActionViewStyle::vsGrouped); });
    connect(FSimpleView, &QAction::triggered, this, [this] { SetStyle(TActionViewStyle::vsSimple); });
    FViewStyle = new QToolButton(toolbar);
    FViewStyle->setObjectName(QStringLiteral("btnViewStyle"));
    FViewStyle->setPopupMode(QToolButton::InstantPopup);
    auto* styleMenu = new QMenu(FViewStyle);
    styleMenu->addActions(styles->actions());
    FViewStyle->setMenu(styleMenu);
    FViewStyle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The chosen view's name without its accelerator, which would change with the choice and take a key
    // of the ribbon beside the page; the menu's entries keep theirs.
    FViewStyle->setText(FGroupedView->iconText());
    FViewStyle->setIcon(FGroupedView->icon());
    toolbar->addWidget(FViewStyle);
    FShowModuleNames = new QCheckBox(Tr("QxMain", "Show module names"), toolbar);
    FShowModuleNames->setObjectName(QStringLiteral("chkShowModuleNames"));
    // Set before the signal is connected, so that restoring the stored value neither writes it
    // back nor asks for a refill.
    FShowModuleNames->setChecked(FSettings.ShowModuleNames());
    connect(FShowModuleNames, &QCheckBox::toggled, this, [this](bool checked) {
        FSettings.SetShowModuleNames(checked);
        if (OnRefill)
            OnRefill();
    });
    toolbar->addWidget(FShowModuleNames);
    layout->addWidget(toolbar);

    // Both panes get the same stretch and share the height equally.
    layout->addWidget(BuildPane(FPanes[0], QStringLiteral("VTA"), Tr("QxMain", "As initiator"), {100, 309, 223}), 1);
    layout->addWidget(BuildPane(FPanes[1], QStringLiteral("VTA_S"), Tr("QxMain", "As subject"), {100, 432, 100}), 1);
    // The models are made by BuildPane, so they can get their icon source only now.
    for (TPane& pane : FPanes)
        pane.Model->SetResources(resources);
}

// Fills in the pane's model and view and returns the box around them. The pane must be an element
// of FPanes, as a connection below keeps a reference to it.
QWidget* TActionPanes::BuildPane(TPane& pane, const QString& name, const QString& title, const int (&widths)[3])
{
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QStringLiteral("grp") + name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    pane.Model = new TActionPaneModel(this);
    pane.View = new QTreeView(box);
    pane.View->setObjectName(name);
    // Setting the model gives the view its selection model, so this must come before the
    // connection to selectionChanged.
    pane.View->setModel(pane.Model);
    pane.View->setItemDelegate(new TActionArrowDelegate(pane.View));
    pane.View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pane.View->setSelectionBehavior(QAbstractItemView::SelectRows);
    pane.View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pane.View->setSortingEnabled(true);
    // Turning sorting on sorts at once by the header's current column. Column -1 takes that back,
    // and rows stand in the order they were added until a header is clicked.
    pane.View->sortByColumn(-1, Qt::AscendingOrder);
    // Lets the view measure one row for all, which matters with thousands of them; no row may then
    // be taller than the others.
    pane.View->setUniformRowHeights(true);
    // The last column takes the width the others leave.
    pane.View->header()->setStretchLastSection(true);
    for (int column = 0; column < ActionPaneColumnCount; ++column)
        pane.View->header()->resizeSection(column, widths[column]);
    // Connected after the starting widths are set, so that those are not written to the settings.
    connect(pane.View->header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        FSettings.SetColumnWidth(column, size);
    });
    connect(pane.View->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, &pane] { PaneSelectionChanged(pane); });
    connect(pane.View, &QTreeView::doubleClicked, this, [this] {
        if (OnEdit)
            OnEdit();
    });
    // Key presses reach the view itself, while the resize of interest is that of its viewport, so
    // both are watched.
    pane.View->installEventFilter(this);
    pane.View->viewport()->installEventFilter(this);
    layout->addWidget(pane.View);
    return box;
}

bool TActionPanes::eventFilter(QObject* watched, QEvent* event)
{
    for (TPane& pane : FPanes) {
        if (event->type() == QEvent::KeyPress && watched == pane.View
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            if (OnDelete)
                OnDelete();
            // The key is used up even when OnDelete is unset, and the view does not see it.
            return true;
        }
        if (event->type() == QEvent::Resize && watched == pane.View->viewport()) {
            // No column may shrink below three tenths of the pane. Where the columns are wider
            // than the pane, the Action column gives way first, so that all three show.
            QHeaderView& header = *pane.View->header();
            // With a view 500 wide the minimum is 150. If the columns are 150, 309 and 150 and the
            // viewport is 496, the excess is 113 and Action shrinks to 196, which makes them fit.
            // Action never goes below the minimum, so a larger excess can remain.
            const int minimum = int(std::lround(pane.View->width() * 0.3));
            header.setMinimumSectionSize(minimum);
            const int action = int(TActionPaneColumn::apcAction);
            const int excess = header.length() - pane.View->viewport()->width();
            if (excess > 0)
                header.resizeSection(action, std::max(minimum, header.sectionSize(action) - excess));
        }
    }
    // A resize is only observed; the viewport still has to handle it itself.
    return QWidget::eventFilter(watched, event);
}

void TActionPanes::PaneSelectionChanged(TPane& pane)
{
    // Clearing the other pane brings its own selectionChanged back into this method. That pane is
    // then empty, so this test stops it from clearing the first one in turn. OnSelectionChanged
    // therefore runs twice when the selection passes from one pane to the other.
    if (pane.View->selectionModel()->hasSelection())
        for (TPane& other : FPanes)
            if (&other != &pane)
                other.View->selectionModel()->clearSelection();
    if (OnSelectionChanged)
        OnSelectionChanged();
}

// Changes the menu and button at once, but the models keep the old style until Fill.
void TActionPanes::SetStyle(TActionViewStyle value)
{
    FStyle = value;
    QAction* action = value == TActionViewStyle::vsGrouped ? FGroupedView : FSimpleView;
    action->setChecked(true);
    FViewStyle->setText(action->iconText());
    FViewStyle->setIcon(action->icon());
    if (OnRefill)
        OnRefill();
}

void TActionPanes::Fill(const std::function<void()>& addChannels)
{
    for (TPane& pane : FPanes) {
        // The style decides how the model reads an index, so it is handed over only here, where
        // the rows are about to be rebuilt.
        pane.Model->SetStyle(FStyle);
        pane.Model->SetShowModuleNames(FShowModuleNames->isChecked());
        pane.Model->BeginFill();
    }
    addChannels();
    for (TPane& pane : FPanes) {
        pane.Model->EndFill();
        // A reset makes the view forget which headers were open, so they are opened again after
        // each fill.
        pane.View->expandAll();
    }
}

// To be called from within the function given to Fill, while both models are collecting.
void TActionPanes::AddChannelActions(TChannel& channel)
{
    if (channel.Actions().Count() == 0)
        return;
    // Both panes get the group before it is known which will receive rows; EndFill removes a
    // header that stayed empty.
    for (TPane& pane : FPanes)
        pane.Model->AddGroup(channel);
    // A link without initiator goes to the subject pane. A link from the channel to itself goes to
    // the initiator pane alone.
    for (TChannelAction* link : channel.Actions())
        FPanes[link->Initiator() == &channel ? 0 : 1].Model->AddLink(*link);
}

void TActionPanes::Clear()
{
    // A fill that adds nothing empties both models through the normal reset.
    Fill([] {});
}

void TActionPanes::RefreshAddresses()
{
    for (TPane& pane : FPanes)
        pane.Model->RefreshAddresses();
}

bool TActionPanes::HasNodes() const
{
    // Counts on EndFill having dropped groups without rows, so a group left in a model means at
    // least one row.
    return !FPanes[0].Model->IsEmpty() || !FPanes[1].Model->IsEmpty();
}

std::vector<TChannelAction*> TActionPanes::SelectedLinks(TActionPane pane) const
{
    const TPane& p = FPanes[int(pane)];
    std::vector<TChannelAction*> links;
    // selectedRows gives one index per selected row. ValidLink turns headers and links that have
    // gone into null, which leaves them out.
    for (const QModelIndex& index : p.View->selectionModel()->selectedRows())
        if (TChannelAction* link = p.Model->ValidLink(index);
            link && std::find(links.begin(), links.end(), link) == links.end())
            links.push_back(link);
    return links;
}

std::optional<TActionPane> TActionPanes::CommandPane() const
{
    // The order of this list gives the initiator pane precedence. Selected headers alone do not
    // make a pane count.
    for (TActionPane pane : {TActionPane::apInitiator, TActionPane::apSubject})
        if (!SelectedLinks(pane).empty())
            return pane;
    return std::nullopt;
}

std::optional<TActionPaneColumn> TActionPanes::ColumnUnderPointer(TActionPane pane) const
{
    QTreeView& view = View(pane);
    const QPoint point = view.viewport()->mapFromGlobal(QCursor::pos());
    if (!view.viewport()->rect().contains(point))
        return std::nullopt;
    // The header takes scrolling and moved columns into account and returns the logical column, or
    // -1 to the right of the last one.
    const int column = view.header()->logicalIndexAt(point.x());
    if (column < 0)
        return std::nullopt;
    return TActionPaneColumn(column);
}

void TActionPanes::SelectLink(TActionPane pane, const TChannelAction* link)
{
    QTreeView& view = View(pane);
    // Done before the search, so that a link not found leaves the pane with nothing selected.
    view.selectionModel()->clearSelection();
    const QModelIndex index = Model(pane).IndexOf(link);
    if (!index.isValid())
        return;
    // Selecting here also clears the other pane, by way of PaneSelectionChanged.
    view.selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The current index is separate from the selection; setting it lets the arrow keys go on from
    // this row.
    view.setCurrentIndex(index);
    view.scrollTo(index);
}

} // namespace Quorix
