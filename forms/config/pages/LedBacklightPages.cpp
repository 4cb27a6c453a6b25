/*
 * Provides two list pages for a module's buttons, one for LED feedback and one for backlight, and
 * the intensity slider that both embed. BindFields collects the channels that have the needed
 * interface and binds the slider; Load then has Repaint build one row per collected channel. The
 * commands write into the channels first and call Repaint afterwards, so the list shows what the
 * channels hold and keeps no state of its own beyond the selection. A timer runs beside this and
 * animates only the header icons of the feedback list.
 */
#include "forms/config/pages/LedBacklightPages.h"

#include "forms/common/Labels.h"
#include "forms/config/dialogs/ButtonModeDialogs.h"
#include "forms/config/framework/SharedMarks.h"
#include "forms/config/framework/ChannelLists.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/FeedbackIntensity.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolBar>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const FeedbackContext = "LedFeedbackFrame";
const char* const BacklightContext = "BacklightFrame";

// Columns of the feedback list. The three speeds must stay adjacent and in this order, since the
// code reaches them as colSlow plus 0, 1 or 2.
enum TFeedbackColumn { colButton, colLedMode, colSlow, colFast, colVeryFast };
// Blink periods of the preview in steps of 100 ms: the LED is off once per period.
constexpr int PreviewPeriods[] = {12, 8, 2};
// The preview counts from 0 to 11 and starts again, a cycle of 1.2 seconds.
constexpr int PreviewSteps = 12;

const QColor LedModeColour(82, 129, 167);
const QColor SpeedColour(230, 238, 245);

// A cast to a reference, so a channel without the interface raises std::bad_cast. Rows come from
// FChannels, which BindFields fills only with channels that passed the same cast.
IButtonFeedback& FeedbackOf(TChannel& channel)
{
    return dynamic_cast<IButtonFeedback&>(channel);
}

// The counterpart of FeedbackOf for the backlight, with FChannelArray as the list of channels that
// fit.
IButtonBacklight& BacklightOf(TChannel& channel)
{
    return dynamic_cast<IButtonBacklight&>(channel);
}

// The factory default of the types: with all three contained, each speed column reads "Normal".
const TFeedbackTypes AllBlinking{TFeedbackType::pftNormal, TFeedbackType::pftSlow, TFeedbackType::pftFast};

} // namespace

// The slider gets its range when a page binds it, not here. The layout must remain a QHBoxLayout,
// because TLedFeedbackFrame casts it to that type to append its hint.
TIntensityBox::TIntensityBox() : FSlider(new QSlider(Qt::Horizontal))
{
    setObjectName(QStringLiteral("pnlIntensity"));
    FSlider->setObjectName(QStringLiteral("trackbarIntensity"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CreateTitleLabel(Tr(FeedbackContext, "Intensity"), this));
    layout->addWidget(new QLabel(Tr(FeedbackContext, "Minimum")));
    layout->addWidget(FSlider, 1);
    layout->addWidget(new QLabel(Tr(FeedbackContext, "Maximum")));
    layout->addWidget(new QLabel(Tr(FeedbackContext, "(for every channel)")));
}

QIcon LedPicture(bool on)
{
    return WindowIcon(on ? WindowPicture::LedOn : WindowPicture::LedOff);
}

// ---- LED feedback ----

TLedFeedbackFrame::TLedFeedbackFrame(TButtonKind kind, QWidget* parent)
    : TBoundPart(parent),
      FList(CreateChannelList("VT",
                              {ButtonCaption(kind), Tr(FeedbackContext, "LED Mode"), Tr(FeedbackContext, "Slow"),
                               Tr(FeedbackContext, "Fast"), Tr(FeedbackContext, "Very fast")},
                              QAbstractItemView::SingleSelection)),
      FEdit(CreateNamedAction(this, Tr(FeedbackContext, "&Edit"), "actEdit")),
      FApplyToAll(CreateNamedAction(this, Tr(FeedbackContext, "&Apply to all"), "actApplyToAll")),
      FResetAll(CreateNamedAction(this, Tr(FeedbackContext, "Reset all"), "actResetAll")),
      FReset(CreateNamedAction(this, Tr(FeedbackContext, "Reset"), "actReset")), FIntensity(new TIntensityBox),
      FBlinkPreview(new QTimer(this))
{
    setObjectName(QStringLiteral("TLedFeedbackFrame"));
    FBlinkPreview->setObjectName(QStringLiteral("tmrBlinkPreview"));
    FList->header()->resizeSection(colButton, 200);
    FList->header()->resizeSection(colLedMode, 110);
    for (int column = colSlow; column <= colVeryFast; ++column)
        FList->header()->resizeSection(column, 100);

    auto* legend = new QGridLayout;
    // Puts a title and its text side by side, so each legend entry takes two columns: 0 and 1, or
    // 2 and 3. The stretch below goes to the text columns 1 and 3.
    const auto addLegend = [&](int row, int column, const QString& title, const QString& text) {
        legend->addWidget(CreateTitleLabel(title, this), row, column);
        legend->addWidget(new QLabel(text), row, column + 1);
    };
    addLegend(0, 0, Tr(FeedbackContext, "Feedback"), Tr(FeedbackContext, "Feedback from linked output channel"));
    addLegend(1, 0, Tr(FeedbackContext, "Monitoring"),
              Tr(FeedbackContext, "Status from one or more freely selectable channels."));
    addLegend(0, 2, Tr(FeedbackContext, "Normal"), Tr(FeedbackContext, "Normal blinking"));
    addLegend(1, 2, Tr(FeedbackContext, "Continuous"), Tr(FeedbackContext, "Continuously on instead of blinking"));
    legend->setColumnStretch(1, 1);
    legend->setColumnStretch(3, 1);
    auto* intensityHint = new QLabel;
    intensityHint->setObjectName(QStringLiteral("imgIntensityHint"));
    ShowSharedMark(*intensityHint, TSharedMark::smInformation);
    intensityHint->setToolTip(Tr(FeedbackContext, "To turn the LED feedback completely off, set the LED mode for the "
                                                  "corresponding button to \"Monitoring\" in the \"Feedback mode\" tab"));
    // Placed inside the intensity box, so the hint disappears with it when BindFields hides the
    // box.
    static_cast<QHBoxLayout*>(FIntensity->layout())->addWidget(intensityHint);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateActionBar({FEdit, FApplyToAll, FResetAll, FReset}));
    layout->addWidget(FList, 1);
    layout->addLayout(legend);
    layout->addWidget(FIntensity);
    connect(FEdit, &QAction::triggered, this, [this] { Edit(); });
    connect(FApplyToAll, &QAction::triggered, this, [this] { ApplyToAll(); });
    connect(FResetAll, &QAction::triggered, this, [this] { ResetAll(); });
    connect(FReset, &QAction::triggered, this, [this] { Reset(); });
    // A double click calls Edit without regard to the enabled state of FEdit; Edit therefore
    // checks the selection itself.
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { Edit(); });
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(FBlinkPreview, &QTimer::timeout, this, [this] { AdvancePreview(); });
    // The timer is a child of the frame and ticks until the frame is destroyed. It may start
    // before BindFields because AdvancePreview touches only the header and not the module.
    FBlinkPreview->start(100);
}

void TLedFeedbackFrame::BindFields()
{
    // Emptied first, so that binding again does not list a channel twice.
    FChannels.clear();
    // Two conditions have to hold: the channel implements the interface, and it reports that it
    // has feedback. Channels that fail either one get no row and are not reached by the commands
    // for all buttons.
    for (TChannel* channel : Module()->Channels())
        if (auto* feedback = dynamic_cast<IButtonFeedback*>(channel); feedback && feedback->GetHasFeedback())
            FChannels.push_back(channel);
    // The intensity is optional here: a module without the interface keeps the list, but the
    // slider is hidden and nothing is bound to it.
    if (auto* module = dynamic_cast<IFeedbackIntensity*>(Module())) {
        TFeedbackIntensity& intensity = module->GetFeedbackIntensity();
        // The module supplies the limits of the slider. The setter narrows the value to 8 bits, so
        // the upper limit has to stay within 255.
        Binder()
            .Bind(FIntensity->Slider(), intensity.MinValue(), intensity.MaxValue(),
                  [&intensity] { return int(intensity.Value()); },
                  [&intensity](int value) { intensity.SetValue(uint8_t(value)); })
            .FromBuild(FirstIntensityBuild)
            .WithLabel(FIntensity);
    } else {
        FIntensity->hide();
    }
    // Sets the header icons now instead of leaving them to the next tick.
    AdvancePreview();
}

void TLedFeedbackFrame::Load()
{
    // BindFields must have run before, since Repaint takes its rows from FChannels.
    TBoundPart::Load();
    Repaint();
}

void TLedFeedbackFrame::AdvancePreview()
{
    // Each speed shows the LED off when the step is a multiple of its period. Very fast has period
    // 2, so it is off at the even steps and on at the odd ones, changing every 100 ms. Slow has
    // period 12 and is off at step 0 only.
    FTimer = (FTimer + 1) % PreviewSteps;
    for (int speed = 0; speed < 3; ++speed)
        FList->headerItem()->setIcon(colSlow + speed, LedPicture(FTimer % PreviewPeriods[speed] != 0));
}

// Null when no single row is selected; the callers use that to enable their actions or to give up.
TChannel* TLedFeedbackFrame::Selected() const
{
    return SingleSelectedChannel(*FList);
}

void TLedFeedbackFrame::Repaint()
{
    // The selection is remembered as channels and not as items, because clear deletes the items.
    // ReselectChannels finds the new rows from it.
    const std::vector<TChannel*> selected = SelectedChannels(*FList);
    FList->clear();
    for (TChannel* channel : FChannels) {
        IButtonFeedback& feedback = FeedbackOf(*channel);
        QTreeWidgetItem* item = AddChannelRow(*FList, channel, Resources());
        item->setText(colButton, channel->GetFullCaption());
        const bool monitoring = feedback.GetFeedbackMode() == TFeedbackMode::pfMonitoring;
        item->setText(colLedMode, monitoring ? Tr(FeedbackContext, "Monitoring") : Tr(FeedbackContext, "Feedback"));
        item->setBackground(colLedMode, LedModeColour);
        item->setForeground(colLedMode, Qt::white);
        // Starts from the item's own font, so only the weight changes.
        QFont bold = item->font(colLedMode);
        bold.setBold(true);
        item->setFont(colLedMode, bold);
        // The number serves both as a TFeedbackType and as the offset from colSlow: 0, 1 and 2
        // land in columns 2, 3 and 4. The enum and the columns have to keep the same order.
        for (int bit = 0; bit < 3; ++bit) {
            QString text = QStringLiteral("-");
            // A contained type means that the LED blinks at this speed, a missing one that it
            // stays on. While monitoring, the speeds show "-" although the channel may still hold
            // types.
            if (!monitoring)
                text = feedback.GetFeedbackTypes().Contains(TFeedbackType(bit)) ? Tr(FeedbackContext, "Normal")
                                                                               : Tr(FeedbackContext, "Continuous");
            item->setText(colSlow + bit, text);
            item->setBackground(colSlow + bit, SpeedColour);
        }
    }
    ReselectChannels(*FList, selected);
    // clear may already have reported a changed selection while the list was empty, so the actions
    // are set again for the restored one.
    UpdateActions();
}

void TLedFeedbackFrame::UpdateActions()
{
    TBoundPart::UpdateActions();
    // FResetAll is left out, as it works on all buttons and needs no selection.
    const bool one = Selected() != nullptr;
    FEdit->setEnabled(one);
    FApplyToAll->setEnabled(one);
    FReset->setEnabled(one);
}

void TLedFeedbackFrame::Edit()
{
    TChannel* channel = Selected();
    if (!channel)
        return;
    IButtonFeedback& feedback = FeedbackOf(*channel);
    TLedFeedbackDialog dialog(this);
    // The dialog starts with the channel's present settings and works on them apart from the
    // channel. Cancelling therefore leaves the channel untouched, and only an accepted dialog is
    // written back.
    dialog.SetFeedbackMode(feedback.GetFeedbackMode());
    dialog.SetFeedback(feedback.GetFeedbackTypes());
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    feedback.SetFeedbackMode(dialog.FeedbackMode());
    feedback.SetFeedbackTypes(dialog.Feedback());
    Repaint();
}

void TLedFeedbackFrame::ApplyToAll()
{
    TChannel* channel = Selected();
    // The selection is tested first, so no question appears when there is nothing to copy from.
    if (!channel ||
        AskConfirmation(Tr(FeedbackContext, "Apply this button's LED feedback to all buttons?"), false) != TModalResult::mrYes)
        return;
    IButtonFeedback& source = FeedbackOf(*channel);
    // The source is in FChannels too and simply receives its own values again, so it needs no
    // special case.
    for (TChannel* other : FChannels) {
        FeedbackOf(*other).SetFeedbackTypes(source.GetFeedbackTypes());
        FeedbackOf(*other).SetFeedbackMode(source.GetFeedbackMode());
    }
    Repaint();
}

void TLedFeedbackFrame::Reset()
{
    TChannel* channel = Selected();
    if (!channel ||
        AskConfirmation(Tr(FeedbackContext, "Reset this button's LED feedback to factory default?"), false) !=
            TModalResult::mrYes)
        return;
    // Afterwards the row reads "Feedback" with "Normal" in all three speed columns.
    FeedbackOf(*channel).SetFeedbackTypes(AllBlinking);
    FeedbackOf(*channel).SetFeedbackMode(TFeedbackMode::pfNormal);
    Repaint();
}

void TLedFeedbackFrame::ResetAll()
{
    if (AskConfirmation(Tr(FeedbackContext, "Reset all button's LED feedback to factory defaults?"), false) !=
        TModalResult::mrYes)
        return;
    // Reaches the collected channels only; a button that reports no feedback keeps its settings.
    for (TChannel* channel : FChannels) {
        FeedbackOf(*channel).SetFeedbackTypes(AllBlinking);
        FeedbackOf(*channel).SetFeedbackMode(TFeedbackMode::pfNormal);
    }
    Repaint();
}

// ---- Backlight ----

TBacklightFrame::TBacklightFrame(TButtonKind kind, QWidget* parent)
    : TBoundPart(parent),
      FList(CreateChannelList("VT", {ButtonCaption(kind), Tr(BacklightContext, "Backlight")},
                              QAbstractItemView::ExtendedSelection)),
      FAllOn(CreateNamedAction(this, Tr(BacklightContext, "All &On"), "actAllOn")),
      FAllOff(CreateNamedAction(this, Tr(BacklightContext, "All O&ff"), "actAllOff")),
      FToggle(CreateNamedAction(this, Tr(BacklightContext, "&Toggle"), "actToggle")), FIntensity(new TIntensityBox)
{
    setObjectName(QStringLiteral("TBacklightFrame"));
    FList->header()->resizeSection(0, 220);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateActionBar({FAllOn, FAllOff, FToggle}));
    layout->addWidget(FList, 1);
    layout->addWidget(FIntensity);
    connect(FAllOn, &QAction::triggered, this, [this] { SetAll(true); });
    connect(FAllOff, &QAction::triggered, this, [this] { SetAll(false); });
    connect(FToggle, &QAction::triggered, this, [this] { ToggleSelected(); });
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { ToggleSelected(); });
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
}

void TBacklightFrame::BindFields()
{
    auto* intensity = dynamic_cast<IBacklightIntensity*>(Module());
    // Unlike the feedback page, this one cannot do without the intensity. The check comes before
    // the list and the slider are touched, so a failure leaves nothing half bound.
    if (!intensity)
        throw Exception(Tr(BacklightContext, "Module does not support Backlight Intensity"));
    // Cleared so that binding again starts afresh. Virtual channels are left out even if they
    // implement the interface, so "All On" and "All Off" do not reach them either.
    FChannelArray.clear();
    for (TChannel* channel : Module()->Channels())
        if (dynamic_cast<IButtonBacklight*>(channel) && !channel->Options().Contains(TChannelOption::coVirtual))
            FChannelArray.push_back(channel);
    // The slider starts at 1, so this page cannot set the intensity to zero; a button is darkened
    // with its own switch. The upper limit comes from the module and must fit into 8 bits because
    // of the cast.
    Binder().Bind(FIntensity->Slider(), 1, intensity->GetBacklightMaxRange(),
                  [intensity] { return int(intensity->GetBacklightIntensity()); },
                  [intensity](int value) { intensity->SetBacklightIntensity(uint8_t(value)); });
}

void TBacklightFrame::Load()
{
    TBoundPart::Load();
    Repaint();
}

void TBacklightFrame::Repaint()
{
    // Saved before clear and restored afterwards, so that several selected buttons stay selected
    // and can be toggled again.
    const std::vector<TChannel*> selected = SelectedChannels(*FList);
    FList->clear();
    for (TChannel* channel : FChannelArray) {
        // Any value other than zero is shown as on, the same test that ToggleSelected uses.
        const bool on = BacklightOf(*channel).GetBacklight() != 0;
        QTreeWidgetItem* item = AddChannelRow(*FList, channel, Resources());
        item->setText(0, channel->GetFullCaption());
        item->setText(1, on ? Tr(BacklightContext, "On").toUpper() : Tr(BacklightContext, "Off").toUpper());
        item->setIcon(1, LedPicture(on));
    }
    ReselectChannels(*FList, selected);
    UpdateActions();
}

void TBacklightFrame::UpdateActions()
{
    TBoundPart::UpdateActions();
    // One selected row is enough here, since ToggleSelected handles several at once.
    FToggle->setEnabled(!FList->selectedItems().isEmpty());
}

void TBacklightFrame::SetAll(bool on)
{
    for (TChannel* channel : FChannelArray)
        BacklightOf(*channel).SetBacklight(on ? 1 : 0);
    Repaint();
}

void TBacklightFrame::ToggleSelected()
{
    // Each button flips on its own and they are not made equal: of two selected buttons, one on
    // and one off, the first goes off and the second on. An empty selection changes nothing.
    for (TChannel* channel : SelectedChannels(*FList))
        BacklightOf(*channel).SetBacklight(BacklightOf(*channel).GetBacklight() != 0 ? 0 : 1);
    Repaint();
}

} // namespace Quorix
