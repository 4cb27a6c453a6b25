/*
 * Provides three configuration parts for a module's buttons and inputs: names and response times,
 * button modes, and normally open or closed contacts. Each part collects the channels it can
 * handle by casting them to a capability interface. The first part creates its fields in
 * BindFields and completes them in Load. The two list parts collect channels in ModuleAssigned,
 * and their later casts rely on that filter. After a change they rebuild the rows from the
 * channels and put the selection back by channel, so the rows show what the channels hold at that
 * moment.
 */
#include "forms/config/pages/PushButtonPages.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/Labels.h"
#include "forms/config/dialogs/ButtonModeDialogs.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/rules/PushButtonRules.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/PanelPictures.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/MotionGlassPanels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

constexpr TTextContext PushButtonText("PushButtonConfigForm");
constexpr TTextContext ModesText("ButtonModeFrame");
constexpr TTextContext InvertedText("InvertedFrame");

QString NormallyOpenText()
{
    return InvertedText("Normally open (NO)");
}

QString NormallyClosedText()
{
    return InvertedText("Normally closed (NC)");
}

const QColor ModeColour(82, 129, 167);
const QColor UsedChannelColour(146, 163, 176);
const QColor FreeChannelColour(230, 238, 245);

// Used by TInvertedFrame::RowDisabled, which locks virtual channels on these types only. Another
// relay type has to be added here to get the same treatment.
bool IsRelayModule(TModuleType type)
{
    using T = TModuleType;
    for (const T relay : {T::KMQ16, T::KMQ17, T::KMQ27, T::KMQ16_20, T::KMQ17_20, T::KMQ39, T::KMQ16_10, T::KMQ17_10})
        if (type == relay)
            return true;
    return false;
}

QString LongPressedTimeText(TLongPressedTime time)
{
    // Code 0 gives "1s" and code 2 gives "3s"; value() returns an empty text for a number outside
    // that range, which leaves the cell in the mode overview looking free.
    return QStringList{QStringLiteral("1s"), QStringLiteral("2s"), QStringLiteral("3s")}.value(int(time));
}

// The text is made white and bold whatever the background, so the colours passed in should be
// readable behind white where the cell has text.
void PaintCell(QTreeWidgetItem& item, int column, const QColor& background)
{
    item.setBackground(column, background);
    item.setForeground(column, Qt::white);
    QFont font = item.font(column);
    font.setBold(true);
    item.setFont(column, font);
}

} // namespace

// ---- Push buttons ----

TPushButtonConfigForm::TPushButtonConfigForm(TButtonKind kind, QWidget* parent)
    : TBoundPart(parent), FKind(kind), FRowsHost(new QWidget), FPicture(new QLabel)
{
    setObjectName(QStringLiteral("TPushButtonConfigForm"));
    (new QGridLayout(FRowsHost))->setContentsMargins(0, 0, 0, 0);
    FPicture->setObjectName(QStringLiteral("imgButton"));
    FPicture->hide();
    auto* rows = new QHBoxLayout;
    rows->addWidget(FRowsHost, 1);
    rows->addWidget(FPicture, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch(1);
}

void TPushButtonConfigForm::BindFields()
{
    TModule& module = *Module();
    FChannels.clear();
    // Only channels with a response time count as buttons, and those beyond MaxButtons are left
    // out.
    for (TChannel* channel : module.Channels())
        if (dynamic_cast<IResponseTime*>(channel) && int(FChannels.size()) < MaxButtons)
            FChannels.push_back(channel);
    TPageRows rows(*FRowsHost, Binder());
    // Created empty; Load puts in the text with the character limit, so BindFields must have run
    // before Load.
    FNameHint = rows.Note(QString(), "lblNameHint");
    // The number of rows is fixed and does not follow the module. With two usable channels, the
    // row for i = 2 and those after it get a null channel.
    for (int i = 0; i < MaxButtons; ++i) {
        TChannel* channel = i < int(FChannels.size()) ? FChannels[std::size_t(i)] : nullptr;
        const QString label =
            FRowsAsInputs ? PushButtonText("Input %1:").arg(i + 1) : ButtonLabel(FKind, i + 1);
        // A written field reaches the owner of this part through Changed and its OnChange
        // callback.
        TButtonRow row = rows.Button(i + 1, label, channel, {.Written = [this] { Changed(); }});
        row.Name.AtOnce();
        row.ResponseTime.AtOnce();
        FRows.push_back(row);
    }
    rows.Note(PushButtonText("This is the delay before a button will be considered pressed."));
    // Null when the module has no long pressed delay; the choice then gets an empty property and
    // is marked as not present.
    auto* delay = dynamic_cast<IModuleLongPressedDelay*>(&module);
    rows.Choice("cbLongPressedDelay", PushButtonText("Long pressed time:"),
                {{PushButtonText("1s"), int(TLongPressedDelay::lpd1s)},
                 {PushButtonText("2s"), int(TLongPressedDelay::lpd2s)}},
                delay ? Prop(*delay, &IModuleLongPressedDelay::GetLongPressedDelay,
                             &IModuleLongPressedDelay::SetLongPressedDelay)
                      : TProperty<int>{})
        .Present(delay != nullptr)
        .AtOnce()
        .ToolTip(PushButtonText(
                    "Time during which a button needs to be pressed before it will be considered 'long pressed'"))
        .Hint(PushButtonText("WARNING: the long pressed time is shared\r\nby all pushbuttons on this module"),
              "lblLongPressedWarning");
    // The panel with its numbered buttons; other modules have no picture.
    const TImageIndex picture = GetPanelImageIndex(module.TypeId());
    // Without resources or a matching image list the pixmap is empty, and the label is then
    // hidden.
    const TImageList* pictures = Resources() ? Resources()->ImageList(picture.List) : nullptr;
    FPicture->setPixmap(pictures ? pictures->Pixmap(picture.Index) : QPixmap());
    FPicture->setVisible(!FPicture->pixmap().isNull());
}

void TPushButtonConfigForm::Load()
{
    TBoundPart::Load();
    // The first channel's limit stands for the whole page; without channels the hint says 0. The
    // number is put in after translation, so a translated text must keep the {numChar}
    // placeholder.
    const int numChar = FChannels.empty() ? 0 : FChannels.front()->CaptionSize();
    FNameHint->setText(PushButtonText("Try to choose descriptive names that describe the location of "
                                      "the button. Names are limited to {numChar} characters.")
                           .replace(QStringLiteral("{numChar}"), QString::number(numChar)));
}

// Reloads just the name fields and leaves the response times as shown. Before BindFields there are
// no rows, and nothing happens.
void TPushButtonConfigForm::RefreshCaptions()
{
    for (const TButtonRow& row : FRows)
        row.Name.Field().Reload();
}

// The counterpart for the response times, so that the two kinds of field can be reloaded apart.
void TPushButtonConfigForm::RefreshResponseTimes()
{
    for (const TButtonRow& row : FRows)
        row.ResponseTime.Field().Reload();
}

void TPushButtonConfigForm::Changed()
{
    if (OnChange)
        OnChange();
}

// ---- Button modes ----

TButtonModeFrame::TButtonModeFrame(TButtonKind kind, QWidget* parent)
    : TConfigPart(parent), FKind(kind),
      FList(CreateChannelList("VT", {ButtonCaption(kind), ModesText("Mode")}, QAbstractItemView::SingleSelection)),
      FEdit(CreateNamedAction(this, ModesText("&Edit"), "actEdit")),
      FReset(CreateNamedAction(this, ModesText("&Reset"), "actReset")),
      FResetAll(CreateNamedAction(this, ModesText("Reset &all"), "actResetAll"))
{
    setObjectName(QStringLiteral("TButtonModeFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateActionBar({FEdit, FReset, FResetAll}));
    layout->addWidget(FList);
    connect(FEdit, &QAction::triggered, this, [this] { Edit(); });
    connect(FReset, &QAction::triggered, this, [this] { Reset(); });
    connect(FResetAll, &QAction::triggered, this, [this] { ResetAll(); });
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { Edit(); });
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
}

// Keeps channels that support at least one button mode and are not virtual. FillModeOverview casts
// the kept channels to IButtonMode by reference, which would throw for a channel without that
// interface.
void TButtonModeFrame::ModuleAssigned()
{
    FChannels.clear();
    for (TChannel* channel : Module()->Channels()) {
        auto* mode = dynamic_cast<IButtonMode*>(channel);
        if (mode && !mode->GetSupportedModes().IsEmpty() && !channel->Options().Contains(TChannelOption::coVirtual))
            FChannels.push_back(channel);
    }
    // The channel columns depend on the module, so the two headers from the constructor are
    // replaced here. Channel k sits in column k + 1: CH1 is column 2.
    QStringList columns{ButtonCaption(FKind), ModesText("Mode")};
    for (int k = 1; k <= ChannelColumns(); ++k)
        columns << QStringLiteral("CH%1").arg(k);
    FList->setHeaderLabels(columns);
    FList->header()->resizeSection(0, 180);
    FList->header()->resizeSection(1, 90);
    for (int k = 0; k < ChannelColumns(); ++k) {
        FList->header()->resizeSection(k + 2, 45);
        FList->headerItem()->setTextAlignment(k + 2, Qt::AlignCenter);
    }
}

// One source for the number of CH columns, so that headers and cells agree. The 8 applies to a
// module that is neither of the two types tested.
int TButtonModeFrame::ChannelColumns() const
{
    if (dynamic_cast<TKMQ42*>(Module()))
        return 4;
    if (dynamic_cast<TEdgeLitOled*>(Module()))
        return 32;
    return 8;
}

void TButtonModeFrame::Load()
{
    FillModeOverview();
}

void TButtonModeFrame::FillModeOverview()
{
    TModule& module = *Module();
    // Taken before clear() deletes the rows. The channel, unlike its row item, is still there
    // afterwards and is used to select the new row.
    TChannel* selected = Selected();
    FList->clear();
    const int columns = ChannelColumns();
    for (TChannel* channel : FChannels) {
        auto& mode = dynamic_cast<IButtonMode&>(*channel);
        QTreeWidgetItem* item = AddChannelRow(*FList, channel, Resources());
        item->setText(0, channel->GetFullCaption());
        const TPushButtonMode current = mode.GetMode();
        const int from = mode.GetMultiModeFrom();
        const int to = mode.GetMultiModeTo();
        // Single is the starting text, so it also covers a value that is neither dual nor multi.
        QString modeText = ModesText("Single");
        if (current == TPushButtonMode::pbmDual)
            modeText = ModesText("Dual");
        else if (current == TPushButtonMode::pbmMulti)
            modeText = ButtonAutoReset(*channel) ? ModesText("MULTI (RST)") : ModesText("Multi");
        item->setText(1, modeText);
        PaintCell(*item, 1, ModeColour);
        // Single on channel 3 shows "3" under CH3. Dual from 1 to 5 shows "S" under CH1 and the
        // long pressed time, such as "2s", under CH5. Multi from 2 to 4 shows "2>", "3>" and "4>"
        // under CH2 to CH4. The other cells stay empty.
        for (int k = 1; k <= columns; ++k) {
            QString text;
            if (current == TPushButtonMode::pbmSingle && k == channel->ChannelIdx())
                text = QString::number(k);
            else if (current == TPushButtonMode::pbmDual && k == from)
                text = QStringLiteral("S");
            else if (current == TPushButtonMode::pbmDual && k == to)
                if (auto* dual = dynamic_cast<IDualModeLongPressedTime*>(&module))
                    text = LongPressedTimeText(dual->GetDualModeLongPressedTime());
            // This has to be a new if: an else here would bind to the inner check for the dual
            // time above, and multi cells would stay empty.
            if (current == TPushButtonMode::pbmMulti && from <= k && k <= to)
                text = QStringLiteral("%1>").arg(k);
            item->setText(k + 1, text);
            item->setTextAlignment(k + 1, Qt::AlignCenter);
            // The text decides the colour, so the second dual cell looks free on a module that
            // offers no dual long pressed time.
            PaintCell(*item, k + 1, text.isEmpty() ? FreeChannelColour : UsedChannelColour);
        }
        // A channel without an assigned address, or one used as a counter input, stays listed, but
        // the user cannot select its row for Edit or Reset.
        item->setDisabled(!HasAssignedAddress(*channel) || IsCounterInput(module, *channel));
    }
    ReselectChannels(*FList, {selected});
    UpdateActions();
}

TChannel* TButtonModeFrame::Selected() const
{
    return SingleSelectedChannel(*FList);
}

// Reset all is left enabled, since it needs no selection.
void TButtonModeFrame::UpdateActions()
{
    FEdit->setEnabled(Selected() != nullptr);
    FReset->setEnabled(Selected() != nullptr);
}

// The OnNotify listener runs before the update request. Callers rebuild the overview first, so
// both find the current rows.
void TButtonModeFrame::Notify()
{
    if (OnNotify)
        OnNotify();
    RequestUpdate();
}

// A double-click leads here too, so the selection is checked again instead of relying on the
// disabled action. After a cancel or an error the method leaves without rebuilding the rows or
// notifying.
void TButtonModeFrame::Edit()
{
    TChannel* channel = Selected();
    if (!channel)
        return;
    // Covers making the dialog as well as running it, so an exception from either one is shown as
    // a message.
    try {
        TMultiFunctionDialog dialog(this, *channel);
        if (ExecDialog(dialog) != QDialog::Accepted)
            return;
    } catch (const Exception& e) {
        Quorix::ShowError(e.Message());
        return;
    }
    FillModeOverview();
    Notify();
}

// Works on the selected channel alone, through the same ResetButtonMode that ResetAll applies to
// its whole list.
void TButtonModeFrame::Reset()
{
    TChannel* channel = Selected();
    if (!channel)
        return;
    if (AskConfirmation(ModesText("Reset this button mode to factory default?"), false) == TModalResult::mrYes)
        ResetButtonMode(*channel);
    FillModeOverview();
    Notify();
}

void TButtonModeFrame::ResetAll()
{
    if (AskConfirmation(ModesText("Reset all button modes to factory defaults?"), false) != TModalResult::mrYes)
        return;
    // Goes through the collected channels and not the selection, so channels with a disabled row
    // are reset as well.
    for (TChannel* channel : FChannels)
        ResetButtonMode(*channel);
    FillModeOverview();
    Notify();
}

// ---- NO/NC ----

TInvertedFrame::TInvertedFrame(QWidget* parent)
    : TConfigPart(parent),
      FList(CreateChannelList("VT", {InvertedText("Channel"), InvertedText("NO/NC")},
                              QAbstractItemView::ExtendedSelection)),
      // O and N: C is the window's "&Close".
      FNormallyOpen(CreateNamedAction(this, InvertedText("N&O"), "actNormallyOpen")),
      FNormallyClosed(CreateNamedAction(this, InvertedText("&NC"), "actNormallyClosed")),
      FInvert(CreateNamedAction(this, InvertedText("&Invert"), "actInvert")), FWarning(new QLabel)
{
    setObjectName(QStringLiteral("TInvertedFrame"));
    FWarning->setObjectName(QStringLiteral("pnlWarning"));
    FWarning->setWordWrap(true);
    FWarning->setStyleSheet(QStringLiteral("background: #fff4c0; padding: 4px"));
    FWarning->setText(InvertedText("One or more channels have their reaction time set to 'Disabled' (cfr. tab "
                                   "'General') and therefore can not be modified"));
    // Hidden until FillTree finds a channel whose reaction time is disabled.
    FWarning->hide();
    // Column 0 needs its width before FitColumns, which adds it to the list's minimum width. The 0
    // passed there allows for no picture; ModuleAssigned fits again once the icon size is known.
    FList->header()->resizeSection(0, 220);
    FitColumns(0);

    auto* info = new QGridLayout;
    auto* open = CreateTitleLabel(InvertedText("Normally open (default)"), this);
    auto* closed = CreateTitleLabel(InvertedText("Normally closed"), this);
    info->addWidget(open, 0, 0);
    info->addWidget(new QLabel(InvertedText("Normal usage")), 0, 1);
    info->addWidget(closed, 1, 0);
    info->addWidget(new QLabel(InvertedText("Inverted")), 1, 1);
    info->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateActionBar({FNormallyOpen, FNormallyClosed, FInvert}));
    layout->addWidget(FWarning);
    layout->addWidget(FList, 1);
    layout->addLayout(info);
    connect(FNormallyOpen, &QAction::triggered, this, [this] { SetSelected(0); });
    connect(FNormallyClosed, &QAction::triggered, this, [this] { SetSelected(1); });
    connect(FInvert, &QAction::triggered, this, [this] { SetSelected(-1); });
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
}

// Lists only channels whose inversion the user may set. FillTree and SetSelected cast to IInverted
// by reference and so depend on this test.
void TInvertedFrame::ModuleAssigned()
{
    FChannels.clear();
    for (TChannel* channel : Module()->Channels())
        if (auto* inverted = dynamic_cast<IInverted*>(channel); inverted && inverted->GetCanUserSetInverted())
            FChannels.push_back(channel);
    // The icons widen the state column, so it is fitted again with their width. Without resources
    // the width from the constructor stays.
    if (const TModResource* resources = Resources()) {
        const TImageList& contacts = resources->ilNormallyOpenClosed;
        ShowPicturesAtSize(*FList, 1, {contacts.Width(), contacts.Height()});
        FitColumns(contacts.Width());
    }
}

void TInvertedFrame::FitColumns(int pictureWidth)
{
    // Both columns whole, whatever the states: the relay window has nothing else to widen it.
    QHeaderView& header = *FList->header();
    // Takes the widest of the header and both state texts, so switching a channel between the two
    // states does not cut off its text.
    header.resizeSection(1, std::max(header.sectionSizeHint(1),
                                     ColumnWidthForTexts(*FList, {NormallyOpenText(), NormallyClosedText()}, pictureWidth)));
    // Room for the vertical scroll bar is included whether or not it is shown, so both columns
    // still fit when it appears.
    FList->setMinimumWidth(header.sectionSize(0) + header.sectionSize(1) + 2 * FList->frameWidth() +
                           FList->verticalScrollBar()->sizeHint().width());
}

void TInvertedFrame::Load()
{
    FillTree();
}

// Three things lock a row: a disabled reaction time, a virtual channel on a relay module, or use
// as a counter input. The disabledResponse result is written on every call and reports only the
// first, because the warning text speaks of that reason alone.
bool TInvertedFrame::RowDisabled(TChannel& channel, bool& disabledResponse) const
{
    const TModule& module = *Module();
    disabledResponse = ResponseTimeCode(channel) == int(TResponseTime::rtDisabled);
    return disabledResponse ||
           (channel.Options().Contains(TChannelOption::coVirtual) && IsRelayModule(module.TypeId())) ||
           IsCounterInput(module, channel);
}

void TInvertedFrame::FillTree()
{
    // Saved as channels, since clear() deletes the row items that carry the selection.
    std::vector<TChannel*> selected = SelectedChannels(*FList);
    FList->clear();
    bool anyDisabledResponse = false;
    for (TChannel* channel : FChannels) {
        const bool inverted = dynamic_cast<IInverted&>(*channel).GetInverted();
        QTreeWidgetItem* item = AddChannelRow(*FList, channel, Resources());
        item->setText(0, channel->GetFullCaption());
        item->setText(1, inverted ? NormallyClosedText() : NormallyOpenText());
        if (const TModResource* resources = Resources())
            item->setIcon(1, resources->ilNormallyOpenClosed.Icon(inverted ? SharedPicture::NormallyClosed
                                                                         : SharedPicture::NormallyOpen));
        bool disabledResponse = false;
        item->setDisabled(RowDisabled(*channel, disabledResponse));
        // One disabled reaction time is enough to show the warning for the whole list; rows locked
        // for the other reasons do not raise it.
        anyDisabledResponse = anyDisabledResponse || disabledResponse;
    }
    ReselectChannels(*FList, selected);
    FWarning->setVisible(anyDisabledResponse);
    UpdateActions();
}

void TInvertedFrame::UpdateActions()
{
    const bool any = !FList->selectedItems().isEmpty();
    for (QAction* action : {FNormallyOpen, FNormallyClosed, FInvert})
        action->setEnabled(any);
}

// Mode 0 sets normally open, 1 sets normally closed, and a negative value flips each channel on
// its own: a selection of one open and one closed channel ends as one closed and one open.
void TInvertedFrame::SetSelected(int mode)
{
    for (TChannel* channel : SelectedChannels(*FList)) {
        auto& inverted = dynamic_cast<IInverted&>(*channel);
        inverted.SetInverted(mode < 0 ? !inverted.GetInverted() : mode == 1);
    }
    // The tree is rebuilt once, after the loop, so that icons and texts follow the new states;
    // FillTree itself brings the selection back, and the user can go on with the same channels.
    FillTree();
}

} // namespace Quorix
