#include "forms/config/pages/BlindPage.h"

#include "forms/common/Labels.h"
#include "forms/config/rules/ChannelPageRules.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/BlindChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

const char* const BlindPageContext = "ConfigFormBlindV2";
constexpr int BlindNameLength = 15;
constexpr int SlatsDurations = 10;
// The action maps of "Go to position", which slats mode cannot take.
constexpr int32_t GoToPositionMaps[] = {115, 116};

QSpinBox* DelaySpin(const char* name, const QString& hint)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setToolTip(hint);
    return spin;
}

QWidget* WithUnit(QWidget* control, const QString& unit)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    layout->addWidget(new QLabel(unit));
    layout->addStretch();
    return row;
}

} // namespace

TConfigFormBlindV2::TConfigFormBlindV2(TBlind_V2& blind, QWidget* parent)
    : TBoundPart(parent), FBlind(blind), FName(new QLineEdit), FTimeout(new QComboBox),
      FUnwind(DelaySpin("txtUnwind", Tr(BlindPageContext,
          "Fine-tune the 50% position: the unwind delay is the time the blind needs to emerge from the casing."))),
      FCollapse(DelaySpin("txtCollapse", Tr(BlindPageContext,
          "Fine-tune the 50% position: the collapse delay is the time from touching the window sill to being "
          "completely collapsed."))),
      FSlatsEnabled(new QCheckBox(Tr(BlindPageContext, "Activated"))), FSlatsTime(new QComboBox),
      FSlatsTimeRow(nullptr), FSlatsControls(new QWidget),
      FFirmwareNote(CreateTextLabel(Tr(BlindPageContext,
          "This option is only available in firmware version 1809 and higher. \r\n\r\nTo update the firmware, put "
          "QuorixLink in advanced mode (menu Tools > Advanced mode), \r\nthen right-click on the module and select "
          "Advanced > Firmware upgrade.")))
{
    setObjectName(QStringLiteral("TConfigFormBlindV2"));
    FName->setObjectName(QStringLiteral("txtBlind"));
    FTimeout->setObjectName(QStringLiteral("txtTimeout"));
    FTimeout->setToolTip(Tr(BlindPageContext, "The time the blind needs to completly roll up or down."));
    FSlatsEnabled->setObjectName(QStringLiteral("chkSlatsRotateEnabled"));
    FSlatsTime->setObjectName(QStringLiteral("cbSlatsRotateTime"));
    FFirmwareNote->setObjectName(QStringLiteral("lblSlatsModeFirmwareUpgrade"));
    for (int seconds = 1; seconds <= SlatsDurations; ++seconds)
        FSlatsTime->addItem(QString::number(seconds));

    auto* name = new QGroupBox(Tr(BlindPageContext, "Name"));
    auto* nameRow = new QHBoxLayout(name);
    nameRow->addWidget(new QLabel(Tr(BlindPageContext, "Blind:")));
    nameRow->addWidget(FName, 1);

    auto* timeout = new QGroupBox(Tr(BlindPageContext, "Total timeout"));
    auto* timeoutRow = new QHBoxLayout(timeout);
    timeoutRow->addWidget(FTimeout);
    timeoutRow->addStretch();

    auto* calibrate = new QGroupBox(Tr(BlindPageContext, "Calibrate"));
    auto* delays = new QFormLayout(calibrate);
    delays->addRow(Tr(BlindPageContext, "Unwind delay"), WithUnit(FUnwind, Tr(BlindPageContext, "sec.")));
    delays->addRow(Tr(BlindPageContext, "Collapse delay"), WithUnit(FCollapse, Tr(BlindPageContext, "sec.")));

    auto* slats = new QGroupBox(Tr(BlindPageContext, "Slats mode"));
    slats->setToolTip(Tr(BlindPageContext,
        "In slats mode a short press stops the motor as soon as the button is released; after a press longer than "
        "the long-pressed duration the motor runs on to the end."));
    auto* slatsGrid = new QGridLayout(FSlatsControls);
    slatsGrid->setContentsMargins(0, 0, 0, 0);
    slatsGrid->addWidget(FSlatsEnabled, 0, 0, 1, 2);
    slatsGrid->addWidget(new QLabel(Tr(BlindPageContext, "Long pressed duration")), 1, 0);
    FSlatsTimeRow = WithUnit(FSlatsTime, Tr(BlindPageContext, "sec."));
    slatsGrid->addWidget(FSlatsTimeRow, 1, 1);
    auto* slatsLayout = new QVBoxLayout(slats);
    slatsLayout->addWidget(FSlatsControls);
    slatsLayout->addWidget(FFirmwareNote);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(timeout);
    layout->addWidget(calibrate);
    layout->addWidget(slats);
    layout->addStretch();

    connect(FSlatsEnabled, &QCheckBox::clicked, this, [this](bool checked) { SlatsClicked(checked); });
    connect(FSlatsTime, &QComboBox::activated, this, [this] { FSlatsEdited = true; });
}

void TConfigFormBlindV2::BindFields()
{
    const TModuleType type = Module()->TypeId();
    std::vector<TChoice> timeouts;
    timeouts.reserve(BlindTimeoutItems);
    for (int item = 0; item < BlindTimeoutItems; ++item)
        timeouts.push_back({BlindTimeoutText(BlindTimeoutSeconds(type, item)), item});

    Binder().BindName(FName, BlindNameLength, [this] { return FBlind.GetCaption(); },
                  [this](const QString& name) { FBlind.SetCaption(name); });
    Binder()
        .Bind(FTimeout, timeouts, [this] { return FBlind.Timeout(); }, [this](int item) { FBlind.SetTimeout(item); })
        .Check([this, type](const QVariant& item) {
            return BlindDelaysError(BlindTimeoutSeconds(type, item.toInt()), FUnwind->value(), FCollapse->value());
        });
    Binder().Bind(FUnwind, 0, 255, [this] { return int(FBlind.UnwindDelay()); },
                  [this](int seconds) { FBlind.SetUnwindDelay(uint8_t(seconds)); });
    Binder().Bind(FCollapse, 0, 255, [this] { return int(FBlind.CollapseDelay()); },
                  [this](int seconds) { FBlind.SetCollapseDelay(uint8_t(seconds)); });
}

void TConfigFormBlindV2::Load()
{
    TBoundPart::Load();
    const bool slatsMode = ReachesBuild(FirstSlatsModeBuild);
    FSlatsControls->setVisible(slatsMode);
    FFirmwareNote->setVisible(!slatsMode);
    const int duration = FBlind.SlatsRotateTime();
    {
        const QSignalBlocker quietCheck(FSlatsEnabled);
        const QSignalBlocker quietTime(FSlatsTime);
        FSlatsEnabled->setChecked(duration != 0);
        if (duration >= 1 && duration <= SlatsDurations)
            FSlatsTime->setCurrentIndex(duration - 1);
    }
    FSlatsEdited = false;
    ShowSlatsControls();
}

std::vector<TChannelAction*> TConfigFormBlindV2::GoToPositionActions() const
{
    std::vector<int32_t> numbers;
    for (const int32_t map : GoToPositionMaps)
        numbers.push_back(GetActionNumberByMapId(ActionsLoader, Module(), map));
    std::vector<TChannelAction*> actions;
    for (TChannelAction* action : FBlind.Actions())
        if (&action->Subject() == &FBlind && std::find(numbers.begin(), numbers.end(), action->Id()) != numbers.end())
            actions.push_back(action);
    return actions;
}

void TConfigFormBlindV2::SlatsClicked(bool checked)
{
    FSlatsEdited = true;
    if (checked && !GoToPositionActions().empty()) {
        const QString question = Tr(BlindPageContext,
            "Currently there are \u201CGo to position\u201D actions configured for this blind. These are incompatible "
            "with slats mode.\r\n\r\nAre you sure you want to enable slats mode?\r\nPress \u201Cyes\u201D to enable "
            "slats mode and automatically remove the \u201CGo to position\u201D actions.\r\nPress \u201Cno\u201D to "
            "remain in normal blind mode.");
        if (AskWarningYesNo(question) != TModalResult::mrYes) {
            const QSignalBlocker quiet(FSlatsEnabled);
            FSlatsEnabled->setChecked(false);
        }
    }
    ShowSlatsControls();
}

void TConfigFormBlindV2::ShowSlatsControls()
{
    FSlatsTime->setEnabled(FSlatsEnabled->isChecked());
    FSlatsTimeRow->setEnabled(FSlatsEnabled->isChecked());
}

void TConfigFormBlindV2::Save()
{
    TBoundPart::Save();
    // Below the slats build the controls are hidden and the stored value stays as it was.
    if (!ReachesBuild(FirstSlatsModeBuild))
        return;
    const bool slatsMode = FSlatsEnabled->isChecked();
    if (FSlatsEdited)
        FBlind.SetSlatsRotateTime(uint8_t(slatsMode ? FSlatsTime->currentIndex() + 1 : 0));
    if (!slatsMode)
        return;
    const std::vector<TChannelAction*> goToPosition = GoToPositionActions();
    if (goToPosition.empty())
        return;
    for (auto it = goToPosition.rbegin(); it != goToPosition.rend(); ++it)
        FBlind.Actions().Remove(*it);
    Module()->Serialize();
}

} // namespace Quorix
