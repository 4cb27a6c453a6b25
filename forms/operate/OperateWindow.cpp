/*
 * Shows a module's operable channels as tickable tiles and, beside them, the operation frames that
 * the ticked channels call for. FSelectedChannels drives the rest: a tick, a button or the
 * opener's pre-selection changes it, UpdateOperations turns it into keys and creates or deletes
 * frames to match, and the counter and tile filter follow. A frame asks for work through
 * OnOperate, and the window hands it the selected channels it supports. FFrames and
 * FOperationsVisible run in parallel and must change together. Once ReleaseModule has cleared
 * FModule, the window is disabled and its own code stops using the module.
 */
#include "forms/operate/OperateWindow.h"

#include "forms/operate/ChannelFrames.h"
#include "forms/operate/ChannelTile.h"
#include "forms/operate/OperateRules.h"
#include "forms/operate/OperationFrames.h"
#include "forms/operate/TemperatureFrames.h"

#include "forms/common/Labels.h"
#include "forms/common/ScreenRoom.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/PlainTexts.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {
QString ModuleLine(const TModule& module)
{
    return FormatAddress(module.MainAddress()) + QStringLiteral(". ") + module.Caption();
}

constexpr int NormalTileWidth = 194;
constexpr int NarrowTileWidth = 177;
// Height reckoned per tile when ArrangeChannelTiles judges whether the list will scroll; ten tiles
// count as 530 pixels.
constexpr int TileStep = 53;
constexpr int MinimumWidth = 488;
constexpr int MinimumHeight = 675;
} // namespace

TNewControlDialog::TNewControlDialog(QWidget* owner, TModule& module, const TModResource* resources)
    : QDialog(owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FModule(&module)
{
    setObjectName(QStringLiteral("TNewControlDialog"));
    setWindowTitle(PlainWindowTitle(Tr("QxOperate", "Operate") + QLatin1Char(' ') + ModuleLine(module)));
    setMinimumSize(MinimumWidth, MinimumHeight);
    setModal(false);
    // BuildLayout reads FModule for its labels, so that must be set by now, and the tile loop
    // below needs the list and layout created here.
    BuildLayout();
    // Ticked channels bring their operation frames.
    KeepOnScreenAsItGrows(*this);
    for (TChannel* channel : module.Channels()) {
        if (!channel->Visible() || !CanOperate(*channel))
            continue;
        auto* tile = new TControlDialogChannel(FTileList->widget(), *channel, resources);
        tile->OnCheckboxChange = [this](TControlDialogChannel* sender) { ChannelTileChanged(sender); };
        // The last layout item is the stretch added in BuildLayout; inserting just before it keeps
        // the tiles in channel order and packed at the top.
        FTileLayout->insertWidget(FTileLayout->count() - 1, tile);
        FTiles.push_back(tile);
    }
    UpdateCounter();
}

TNewControlDialog::~TNewControlDialog()
{
    ReleaseModule();
}

void TNewControlDialog::BuildLayout()
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    QLabel* title = CreatePlainLabel(ModuleLine(*FModule), this);
    title->setObjectName(QStringLiteral("lblModule"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* model = new QLabel(QString(ModuleTypeInfo(FModule->TypeId()).DisplayName), this);
    model->setObjectName(QStringLiteral("lblModel"));
    model->setAlignment(Qt::AlignCenter);
    left->addWidget(title);
    left->addWidget(model);

    FTileList = new QScrollArea(this);
    FTileList->setObjectName(QStringLiteral("lstChannels"));
    FTileList->setWidgetResizable(true);
    // The list has no sideways scroll bar; ArrangeChannelTiles narrows the tiles instead when they
    // are too many for its height.
    FTileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTileList->setFixedWidth(NormalTileWidth + 20);
    auto* tiles = new QWidget(FTileList);
    FTileLayout = new QVBoxLayout(tiles);
    FTileLayout->setContentsMargins(2, 2, 2, 2);
    FTileLayout->setSpacing(3);
    FTileLayout->addStretch();
    FTileList->setWidget(tiles);
    left->addWidget(FTileList, 1);

    FCounter = new QLabel(this);
    FCounter->setObjectName(QStringLiteral("lblCounter"));
    left->addWidget(FCounter);
    auto* buttons = new QHBoxLayout;
    auto* selectAll = new QPushButton(Tr("QxOperate", "Select all"), this);
    selectAll->setObjectName(QStringLiteral("btnSelectAll"));
    auto* deselectAll = new QPushButton(Tr("QxOperate", "Deselect all"), this);
    deselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    buttons->addWidget(selectAll);
    buttons->addWidget(deselectAll);
    left->addLayout(buttons);
    FShowOnlySelected = new QCheckBox(Tr("QxOperate", "Show only selected channels"), this);
    FShowOnlySelected->setObjectName(QStringLiteral("chkShowOnlySelected"));
    FShowOnlySelected->hide();
    left->addWidget(FShowOnlySelected);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    FFrameList = new QScrollArea(this);
    FFrameList->setObjectName(QStringLiteral("lstOperations"));
    FFrameList->setWidgetResizable(true);
    // A frame wider than the list scrolls rather than being cut off.
    FFrameList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* frames = new QWidget(FFrameList);
    FFrameLayout = new QVBoxLayout(frames);
    FFrameLayout->setContentsMargins(2, 2, 2, 2);
    FFrameLayout->addStretch();
    FFrameList->setWidget(frames);
    // Either this list or FNothingSelected is to be seen, in the same place; UpdateOperations
    // swaps them as the selection fills or empties.
    FFrameList->hide();
    FNothingSelected = new QLabel(Tr("QxOperate", "Select a channel to start operating"), this);
    FNothingSelected->setObjectName(QStringLiteral("pnlNoChannel"));
    FNothingSelected->setAlignment(Qt::AlignCenter);
    FNothingSelected->setFrameShape(QFrame::StyledPanel);
    right->addWidget(FFrameList, 1);
    right->addWidget(FNothingSelected, 1);
    layout->addLayout(right, 1);

    connect(selectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(deselectAll, &QPushButton::clicked, this, [this] { DeselectAll(); });
    connect(FShowOnlySelected, &QCheckBox::toggled, this, [this] { ApplyChannelFilter(); });
}

void TNewControlDialog::SetSelectedChannels(const TChannelArray& channels)
{
    FSelectedChannels = channels;
    // Unblocked, ticking the box would run ApplyChannelFilter now, while the tiles are still
    // unticked, and hide them. They are ticked in showEvent, which then applies the filter.
    const QSignalBlocker blocker(FShowOnlySelected);
    FShowOnlySelected->setChecked(!channels.empty());
    FShowOnlySelected->setVisible(!channels.empty());
}

void TNewControlDialog::ReleaseModule()
{
    if (!FModule)
        return;
    // Frames and tiles let go of their part of the model first. FModule is cleared before
    // OnMyClose runs, so a second call, such as the destructor's after closeEvent, returns at the
    // top and the opener is not told twice.
    for (TBaseOperationDialog* frame : FFrames)
        if (auto* temperature = dynamic_cast<TTemperatureOperationFrame*>(frame))
            temperature->ReleaseSensor();
    for (TControlDialogChannel* tile : FTiles)
        tile->ReleaseChannel();
    FModule = nullptr;
    FSelectedChannels.clear();
    setEnabled(false);
    if (OnMyClose)
        OnMyClose(this);
}

TBaseOperationDialog* TNewControlDialog::Frame(const QString& key) const
{
    const qsizetype index = FOperationsVisible.indexOf(key);
    return index < 0 ? nullptr : FFrames[std::size_t(index)];
}

TControlDialogChannel* TNewControlDialog::Tile(const TChannel& channel) const
{
    for (TControlDialogChannel* tile : FTiles)
        if (tile->Channel() == &channel)
            return tile;
    return nullptr;
}

QString TNewControlDialog::CounterText() const
{
    return FCounter->text();
}

void TNewControlDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show does the set-up; hiding and showing the window again leaves ticks,
    // frames and position alone.
    if (FShown || !FModule)
        return;
    FShown = true;
    for (TControlDialogChannel* tile : FTiles)
        if (std::find(FSelectedChannels.begin(), FSelectedChannels.end(), tile->Channel()) != FSelectedChannels.end())
            tile->SetChecked(true);
    UpdateCounter();
    UpdateOperations();
    ApplyChannelFilter();
    // Placed with the size its first frames ask for, before the window system shows it: the
    // screen of the window it was opened from.
    const QScreen& shown = parentWidget() ? *parentWidget()->window()->screen() : *screen();
    FitWindow(shown);
    // A size of 800 x 900 with room for 1000 x 700 becomes 800 x 700; expandedTo then keeps it
    // from falling below the minimum that FitWindow has just set, which itself lies within the
    // room.
    resize(size().boundedTo(ScreenRoom(shown)).expandedTo(minimumSize()));
    CentreOnScreen(*this, shown);
}

bool TNewControlDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The box that shows only the selected channels, the counter or a frame changed what the
    // window needs.
    if (event->type() == QEvent::LayoutRequest)
        FitWindow(*screen());
    return handled;
}

void TNewControlDialog::closeEvent(QCloseEvent* event)
{
    ReleaseModule();
    QDialog::closeEvent(event);
}

void TNewControlDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The height of the tile list decides how wide the tiles are, so it is judged again at each
    // new size.
    ArrangeChannelTiles();
}

void TNewControlDialog::UpdateCounter()
{
    const int count = int(FSelectedChannels.size());
    if (count == 0) {
        FCounter->setText(Tr("QxOperate", "no channels selected"));
        // With nothing selected the box must not stay ticked, or the filter would hide every tile
        // and leave nothing to tick. The signal is blocked because the callers that change the
        // selection run ApplyChannelFilter themselves afterwards.
        const QSignalBlocker blocker(FShowOnlySelected);
        FShowOnlySelected->setChecked(false);
    } else if (count == 1) {
        FCounter->setText(Tr("QxOperate", "1 channel selected"));
    } else {
        FCounter->setText(Format(Tr("QxOperate", "%d channels selected"), {count}));
    }
}

void TNewControlDialog::ChannelTileChanged(TControlDialogChannel* tile)
{
    if (!tile->Channel())
        return;
    // Ticked channels are appended, so the selection keeps the order of ticking, and new frames
    // are added in that order.
    if (tile->Checked())
        FSelectedChannels.push_back(tile->Channel());
    else
        std::erase(FSelectedChannels, tile->Channel());
    UpdateCounter();
    UpdateOperations();
    FShowOnlySelected->setVisible(!FSelectedChannels.empty());
    // Unchecking the last tile unchecked the box: every tile returns.
    ApplyChannelFilter();
}

void TNewControlDialog::SelectAll()
{
    if (!FModule)
        return;
    FSelectedChannels.clear();
    for (TChannel* channel : FModule->Channels())
        if (CanOperate(*channel))
            FSelectedChannels.push_back(channel);
    FCounter->setText(Format(Tr("QxOperate", "%d channels selected"), {int(FSelectedChannels.size())}));
    for (TControlDialogChannel* tile : FTiles)
        tile->SetChecked(true);
    UpdateOperations();
    ApplyChannelFilter();
}

void TNewControlDialog::DeselectAll()
{
    FCounter->setText(Tr("QxOperate", "no channels selected"));
    FSelectedChannels.clear();
    for (TControlDialogChannel* tile : FTiles)
        tile->SetChecked(false);
    {
        // Blocked so that the filter runs once, at the end, when box, tiles and frames agree.
        const QSignalBlocker blocker(FShowOnlySelected);
        FShowOnlySelected->setChecked(false);
    }
    FShowOnlySelected->hide();
    UpdateOperations();
    ApplyChannelFilter();
}

void TNewControlDialog::UpdateOperations()
{
    if (FSelectedChannels.empty() || !FModule) {
        // The failures are forgotten along with the frames, so a frame that could not be built is
        // tried again with the next selection.
        for (TBaseOperationDialog* frame : FFrames)
            delete frame;
        FFrames.clear();
        FOperationsVisible.clear();
        FFailedOperations.clear();
        FFrameList->hide();
        FNothingSelected->show();
        FitFrames();
        return;
    }
    FNothingSelected->hide();
    FFrameList->show();
    QStringList needed = OperationKeysFor(FSelectedChannels);
    // A failed key is remembered only while it is needed. If ILockable failed for one channel,
    // ticking a second lockable one does not raise the error again; once neither is ticked the key
    // is forgotten and the next tick tries anew.
    FFailedOperations.removeIf([&needed](const QString& key) { return !needed.contains(key); });
    needed.removeIf([this](const QString& key) { return FFailedOperations.contains(key); });
    const TOperationChanges changes = ReconcileOperations(FOperationsVisible, needed);
    // The indexes come from last to first, so each removal leaves the remaining ones valid: with
    // {2, 0}, erasing 2 does not move 0. Frames whose key is still needed are kept rather than
    // rebuilt.
    for (int index : changes.Removed) {
        delete FFrames[std::size_t(index)];
        FFrames.erase(FFrames.begin() + index);
        FOperationsVisible.removeAt(index);
    }
    for (const QString& key : changes.Added)
        AddOperation(key);
    FitFrames();
}

// The frame list is as wide as its widest frame needs, so that no language's longer texts are cut
// off at the right; the window follows (FitWindow).
void TNewControlDialog::FitFrames()
{
    int widest = 0;
    for (const TBaseOperationDialog* frame : FFrames)
        widest = std::max(widest, frame->minimumSizeHint().width());
    const QMargins margins = FFrameLayout->contentsMargins();
    // The scroll bar's width is reserved even while it is not shown, so its appearing does not cut
    // the frames. With a widest frame of 400, margins of 2 and 2, a frame width of 1 and a bar of
    // 15, the minimum is 421.
    FFrameList->setMinimumWidth(widest + margins.left() + margins.right() + 2 * FFrameList->frameWidth() +
                                FFrameList->verticalScrollBar()->sizeHint().width());
    FitWindow(*screen());
}

// The window is at least as large as its contents need, and never larger than the screen has room
// for with the title bar: then the tile list and the frames scroll, and only a frame wider than the
// screen allows scrolls sideways.
void TNewControlDialog::FitWindow(const QScreen& shown)
{
    // Activating the layout first makes the minimum size below take in children just added,
    // removed, shown or hidden.
    layout()->activate();
    const QSize needed = layout()->totalMinimumSize().expandedTo(QSize(MinimumWidth, MinimumHeight));
    setMinimumSize(needed.boundedTo(ScreenRoom(shown)));
}

void TNewControlDialog::AddOperation(const QString& key)
{
    TBaseOperationDialog* frame = nullptr;
    try {
        frame = CreateOperationFrame(key, FFrameList->widget(), *FModule, FSelectedChannels);
    } catch (const Exception& e) {
        FFailedOperations << key;
        ShowError(e.Message());
    }
    // A null frame that came without an exception is not recorded as failed, so its key is tried
    // again at the next change of selection.
    if (!frame)
        return;
    FOperationsVisible << key;
    FFrames.push_back(frame);
    frame->OnExpandCollapse = [this](TBaseOperationDialog* sender, int height) {
        // The frame's border lies around its title and panel.
        sender->setFixedHeight(height + 2 * sender->frameWidth());
        FitFrames();
    };
    frame->OnOperate = [this](TBaseOperationDialog* sender) { OperationRequested(sender); };
    FFrameLayout->insertWidget(FFrameLayout->count() - 1, frame);
    // The handlers are attached before this call, so a height reported while the frame first
    // expands already reaches them.
    frame->DoExpand(OperationOpensExpanded(key));
    frame->show();
}

void TNewControlDialog::OperationRequested(TBaseOperationDialog* frame)
{
    // The frame list stays enabled: disabling it would release "Simulate this button" while the user
    // still holds it, and the press would go out as a release. Nothing else can run meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (auto* press = dynamic_cast<TPressOperationDialog*>(frame))
        ShowPressStatus(press->State());
    TChannelArray channels;
    // The channels are picked at the moment of the request, so a frame kept through changes of
    // selection acts on what is selected now.
    for (TChannel* channel : FSelectedChannels)
        if (frame->ChannelSupported(*channel))
            channels.push_back(channel);
    // The message is held until the wait cursor is gone, so that the error is shown under the
    // normal cursor.
    QString error;
    try {
        frame->ExecuteOperation(channels);
    } catch (const Exception& e) {
        error = e.Message();
    }
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty())
        ShowError(error);
}

void TNewControlDialog::ShowPressStatus(int state)
{
    // A state other than 1 or 2 gives an empty text, which replaces what an earlier press left on
    // the tile.
    const QString text = state == 1 ? Tr("QxOperate", "Pressed") : state == 2 ? Tr("QxOperate", "Pressed+") : QString();
    for (TChannel* channel : FSelectedChannels)
        if (dynamic_cast<ISimulatableInput*>(channel))
            if (TControlDialogChannel* tile = Tile(*channel))
                tile->SetAdditionalStatus(text);
}

void TNewControlDialog::ApplyChannelFilter()
{
    const bool onlySelected = FShowOnlySelected->isChecked();
    for (TControlDialogChannel* tile : FTiles)
        tile->setVisible(!onlySelected || tile->Checked());
    ArrangeChannelTiles();
}

void TNewControlDialog::ArrangeChannelTiles()
{
    const bool onlySelected = FShowOnlySelected->isChecked();
    // The ticks are counted rather than the visible tiles, because a child of a window that is not
    // yet shown reports itself invisible.
    const int n = onlySelected ? int(std::count_if(FTiles.begin(), FTiles.end(),
                                                   [](const TControlDialogChannel* t) { return t->Checked(); }))
                               : int(FTiles.size());
    // Twelve tiles count as 636 pixels, so a viewport 600 high gives the narrow width; eleven
    // count as 583 and keep the normal width.
    const bool narrow = FTileList->viewport()->height() < n * TileStep;
    for (TControlDialogChannel* tile : FTiles)
        tile->setFixedWidth(narrow ? NarrowTileWidth : NormalTileWidth);
}

} // namespace Quorix
