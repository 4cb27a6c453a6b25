/*
 * Builds the frames for settings that hold for a whole module: the active program, two clock
 * alarms, and sunrise and sunset. Each constructor finds the settings by casting the module to a
 * capability interface, throws when it has none, and presets its controls from the current values.
 * A user's choice is written to the module's settings first, and then a packet is sent. The frames
 * keep references or pointers into the module, so the module has to outlive them.
 */
#include "forms/operate/ModuleFrames.h"

#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/Alarm.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Core/Programs/SolarCalendar.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Quorix {

namespace {
// Used in an initialiser list, where the reference member must be bound, so a module without
// programs stops the construction with a translated message. The pointer form of the cast is what
// allows that message, as a failed reference cast would throw std::bad_cast.
IPrograms& ProgramsOrRaise(TModule& module)
{
    if (auto* programs = dynamic_cast<IPrograms*>(&module))
        return *programs;
    throw Exception(Tr("QxOperate", "Module does not support program steps"));
}

// Matches this module class and those derived from it. The result changes captions only, not what
// is stored or sent.
bool IsBlindClockModule(const TModule& module)
{
    return dynamic_cast<const TKMQ76*>(&module) != nullptr;
}

// A group box with "Enabled" above "Disabled"; extra lines below them.
TSwitchPair MakeSwitchPair(QWidget* parent, QVBoxLayout* layout, const QString& caption, bool enabled,
                           const QString& name)
{
    // Both radio buttons get the box as parent, and Qt makes radio buttons with the same parent
    // exclusive. Each pair therefore switches on its own, without clearing the buttons of another
    // box.
    TSwitchPair pair{new QGroupBox(caption, parent), nullptr, nullptr};
    pair.Box->setObjectName(name);
    auto* boxLayout = new QVBoxLayout(pair.Box);
    pair.Enabled = new QRadioButton(Tr("QxOperate", "Enabled"), pair.Box);
    // These two names repeat in every pair, so a lookup by name has to start from the box, whose
    // name differs.
    pair.Enabled->setObjectName(QStringLiteral("rbEnabled"));
    pair.Disabled = new QRadioButton(Tr("QxOperate", "Disabled"), pair.Box);
    pair.Disabled->setObjectName(QStringLiteral("rbDisabled"));
    (enabled ? pair.Enabled : pair.Disabled)->setChecked(true);
    boxLayout->addWidget(pair.Enabled);
    boxLayout->addWidget(pair.Disabled);
    layout->addWidget(pair.Box);
    return pair;
}

void ConnectSwitchPair(const TSwitchPair& pair, QObject* context, const std::function<void(bool)>& clicked)
{
    // clicked is not emitted by setChecked, so presetting a pair sends nothing. It is emitted when
    // the button already chosen is clicked again, which is why the handlers compare with the
    // stored state. The lambda keeps its own copy of the callback, and the connection ends with
    // the context object.
    QObject::connect(pair.Enabled, &QRadioButton::clicked, context, [clicked] { clicked(true); });
    QObject::connect(pair.Disabled, &QRadioButton::clicked, context, [clicked] { clicked(false); });
}

} // namespace

TActiveProgramOperationDialog::TActiveProgramOperationDialog(QWidget* parent, TModule& module)
    : TBaseOperationDialog(parent, Tr("QxOperate", "Active program"),
                           Tr("QxOperate", "Select the active program for the whole module (all channels)")),
      FModule(module), FPrograms(ProgramsOrRaise(module)), FProgram(new QComboBox(OperationPanel()))
{
    setObjectName(QStringLiteral("TActiveProgramOperationDialog"));
    FProgram->setObjectName(QStringLiteral("cbProgram"));
    // The position in this list is converted to and from TProgram by plain casts, so entries
    // cannot be reordered or inserted without changing which program is selected: index 2 is
    // stored as TProgram(2) and reads "Program 2".
    FProgram->addItems({Tr("QxOperate", "No program"), Tr("QxOperate", "Program 1"), Tr("QxOperate", "Program 2"),
                        Tr("QxOperate", "Program 3")});
    FProgram->setCurrentIndex(int(FPrograms.GetProgramCollection().ActiveProgram()));
    PanelLayout()->addWidget(FProgram);
    // activated reports a choice by the user, not the setCurrentIndex above. Choosing the current
    // entry again also raises it, and the selection is then sent once more.
    connect(FProgram, &QComboBox::activated, this, [this](int index) {
        // Has to come before the send, which is given the module and not the chosen program.
        FPrograms.GetProgramCollection().SetActiveProgram(TProgram(index));
        Tx_SelectActiveProgram(FModule);
    });
}

TClockAlarmOperationDialog::TClockAlarmOperationDialog(QWidget* parent, TModule& module)
    : TBaseOperationDialog(parent, Tr("QxOperate", "Clock alarms"),
                           Tr("QxOperate", "Enable or disable the clock alarms for the whole module (all channels)")),
      FModule(module)
{
    setObjectName(QStringLiteral("TClockAlarmOperationDialog"));
    // The program collection is tried first, so a module offering both interfaces uses the
    // collection's alarms. The collection counts alarms from 0, while captions, object names and
    // the packet count from 1.
    if (auto* programs = dynamic_cast<IPrograms*>(&module)) {
        FAlarm1 = &programs->GetProgramCollection().GetAlarm(0);
        FAlarm2 = &programs->GetProgramCollection().GetAlarm(1);
    } else if (auto* alarms = dynamic_cast<IAlarms*>(&module)) {
        FAlarm1 = &alarms->GetAlarm1();
        FAlarm2 = &alarms->GetAlarm2();
    } else {
        // Thrown before any switch is built; past this point both alarm pointers are set, so later
        // code uses them without a test.
        throw Exception(Tr("QxOperate", "Module does not support Clock Alarms"));
    }
    const bool blinds = IsBlindClockModule(module);
    for (int number = 1; number <= 2; ++number) {
        const TAlarm& alarm = number == 1 ? *FAlarm1 : *FAlarm2;
        const QString caption = blinds ? Format(Tr("QxOperate", "Rolling up/down blinds at clock alarm %d"), {number})
                                       : Format(Tr("QxOperate", "Clock alarm %d"), {number});
        // The pair is stored in FPairs, number 1 at index 0, so that AlarmClicked can find the
        // buttons again.
        TSwitchPair& pair = FPairs[number - 1] = MakeSwitchPair(
            OperationPanel(), PanelLayout(), caption, alarm.Enabled(), QStringLiteral("gbAlarm%1").arg(number));
        // The group line is worked out once, when the frame is built, and does not follow later
        // changes to the alarm.
        auto* group = new QLabel(alarm.Global() ? Format(Tr("QxOperate", "Member of group %d"), {number})
                                                : Format(Tr("QxOperate", "Not a member of group %d"), {number}),
                                 pair.Box);
        pair.Box->layout()->addWidget(group);
        // number is captured by value, as the loop variable is gone by the time a click arrives.
        ConnectSwitchPair(pair, this, [this, number](bool enabled) { AlarmClicked(number, enabled); });
    }
}

void TClockAlarmOperationDialog::AlarmClicked(int number, bool enabled)
{
    TAlarm& alarm = number == 1 ? *FAlarm1 : *FAlarm2;
    // Clicking the button that is already on ends here, so no packet goes out for an unchanged
    // alarm.
    if (alarm.Enabled() == enabled)
        return;
    alarm.SetEnabled(enabled);
    const TSwitchPair& pair = FPairs[number - 1];
    (enabled ? pair.Enabled : pair.Disabled)->setChecked(true);
    // Built after SetEnabled, so the alarm passed in already holds the new state.
    FModule.Send(*Tx_AlarmClock(FModule, alarm, number));
}

TSunriseSunsetOperationDialog::TSunriseSunsetOperationDialog(QWidget* parent, TModule& module)
    : TBaseOperationDialog(parent, Tr("QxOperate", "Sunrise / Sunset"),
                           Tr("QxOperate", "Enable or disable sunrise or sunset for the whole module (all channels)")),
      FModule(module)
{
    setObjectName(QStringLiteral("TSunriseSunsetOperationDialog"));
    // As with the alarms, the program collection takes precedence over the module's own calendar,
    // and a module with neither raises the exception before any switch is made.
    if (auto* programs = dynamic_cast<IPrograms*>(&module))
        FSolarCalendar = &programs->GetProgramCollection().SolarCalendar();
    else if (auto* calendar = dynamic_cast<ISolarCalendar*>(&module))
        FSolarCalendar = &calendar->GetSolarCalendar();
    else
        throw Exception(Tr("QxOperate", "Module does not support Sunrise / sunset"));
    const bool blinds = IsBlindClockModule(module);
    FSunrise = MakeSwitchPair(OperationPanel(), PanelLayout(),
                              blinds ? Tr("QxOperate", "Rolling up blinds at sunrise") : Tr("QxOperate", "Sunrise"),
                              FSolarCalendar->Sunrise(), QStringLiteral("gbSunrise"));
    FSunset = MakeSwitchPair(OperationPanel(), PanelLayout(),
                             blinds ? Tr("QxOperate", "Rolling down blinds at sunset") : Tr("QxOperate", "Sunset"),
                             FSolarCalendar->Sunset(), QStringLiteral("gbSunset"));
    // The first argument of SwitchClicked picks the setting: false for sunrise, true for sunset.
    ConnectSwitchPair(FSunrise, this, [this](bool enabled) { SwitchClicked(false, enabled); });
    ConnectSwitchPair(FSunset, this, [this](bool enabled) { SwitchClicked(true, enabled); });
}

void TSunriseSunsetOperationDialog::SwitchClicked(bool sunset, bool enabled)
{
    // Compares only the setting that was clicked. With sunrise on and sunset off, "Enabled" under
    // sunset finds false against true, stores the new sunset state and sends one packet; "Enabled"
    // under sunrise returns here.
    if ((sunset ? FSolarCalendar->Sunset() : FSolarCalendar->Sunrise()) == enabled)
        return;
    if (sunset)
        FSolarCalendar->SetSunset(enabled);
    else
        FSolarCalendar->SetSunrise(enabled);
    // The packet is made from the module alone, without saying which switch changed, so the
    // calendar must be updated before this call.
    FModule.Send(*Tx_SunriseSunsetEnable(FModule));
}

} // namespace Quorix
