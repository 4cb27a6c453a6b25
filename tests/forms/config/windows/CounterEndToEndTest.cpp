// A counter alarm set in its dialog reaches the simulated 8-input module with a Quick Write, and the
// initial-value dialog sends the counter value in the unit each module counts in.
#include "forms/config/dialogs/CounterSettingsDialogs.h"
#include "forms/config/factory/WindowFactory.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/rules/CounterRules.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/CounterChannels.h"
#include "Quorix/Core/Models/Generation20Inputs.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Memory.h"
#include "Quorix/Rounding.h"
#include "support/Catalogues.h"
#include "support/ModelEndToEnd.h"
#include "support/SimulatedInputs.h"
#include "support/SimulatedInstallation.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Connect puts one factory-set input module on a simulated bus and reads it into a model, and has
// to be called before anything else in a test. From there the tests observe the module in two
// ways. Counter values are checked in the frames that the simulated bus has recorded, because they
// are sent as commands. The alarm is checked in the memory of the simulated module, from which a
// second model is filled after a write.
class CounterEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    ~CounterEndToEnd() override
    {
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    // A module of the type on the simulated bus, detected and read.
    TModule& Connect(TModuleType type, int build)
    {
        // A throwaway model produces the memory image. The build is set before the defaults are
        // applied, and Serialize has to come before the memory is read, as it puts the model's
        // values there.
        std::unique_ptr<TModule> factory = TModuleFactory::CreateModule(type);
        factory->SetBuild(build);
        factory->FactoryDefaults();
        factory->Serialize();
        const TRawMemory image = factory->Memory().ReadArray(0, factory->Memory().Size());
        Twin = &Bus.Simulated.Add(std::make_unique<TSimulatedInputModule>(
            type, 0x15, 0x0115, uint16_t(build), std::vector<uint8_t>(image.begin(), image.end())));
        // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT
        // macros. After a failure the code runs on to the lookup below.
        EXPECT_TRUE(Bus.Connect(0));
        EXPECT_TRUE(Bus.Detect(0x15, 0x15, 1, 10000));
        TModule& module = *Bus.Installation.Modules().GetByAddress(0x15);
        EXPECT_TRUE(RunTransfer(module, false));
        return module;
    }
    // The value of the last counter value frame the module received; -1 for none.
    int SentCounterValues() const
    {
        // Counts the counter value frames so far. Frames with fewer than 7 data bytes are passed
        // over, since the value takes up bytes 3 to 6.
        int count = 0;
        for (const auto& request : Bus.Simulated.Requests())
            if (request.HasCommand() && request.Command() == Cmd::SetCounterValue && request.DataSize() >= 7)
                ++count;
        return count;
    }
    int64_t SentCounterValue() const
    {
        const auto& requests = Bus.Simulated.Requests();
        // Searches from the newest request back. The value is sent with its highest byte first, so
        // 1500 arrives as 00 00 05 DC. The first byte is widened to 64 bits before the shift,
        // which keeps 0xFFFFFFFF positive and distinct from the -1 for none.
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->HasCommand() && it->Command() == Cmd::SetCounterValue && it->DataSize() >= 7)
                return int64_t(it->Data(3)) << 24 | it->Data(4) << 16 | it->Data(5) << 8 | it->Data(6);
        return -1;
    }
    // Applies the value on the counter input, answering the confirmation with answer.
    void Apply(TChannel& input, double value, QMessageBox::StandardButton answer)
    {
        SetMessageBoxAnswerer([answer](QMessageBox&) { return answer; });
        TSetConsumptionDialog dialog;
        dialog.SetChannel(&input);
        // The dialog is not shown here, so isVisible would be false for every widget in it. For a
        // child widget, isHidden tells whether it was hidden explicitly.
        EXPECT_TRUE(dialog.findChild<QWidget*>("pnlWarning")->isHidden());
        dialog.findChild<QDoubleSpinBox*>("txtCounter")->setValue(value);
        dialog.findChild<QPushButton*>("btnApply")->click();
    }

    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
    TSimulatedInstallation Bus{TSimulatedTransport::stLoop};
    // Points to the simulated module that Bus owns, and is null until Connect has run.
    TSimulatedInputModule* Twin = nullptr;
};

TEST_F(CounterEndToEnd, AnExtendedKilowattHourCounterGetsItsValueInWattHoursARegularOneAsEntered)
{
    TModule& module = Connect(TModuleType::KMQ60_20, 0x2603);
    TChannel& input = *dynamic_cast<TKMQ60_20&>(module).CounterChannels().GetChannelBySubIdx(0);
    auto& settings = dynamic_cast<IEnergyCounterSettings&>(input).GetEnergyCounterSettings();
    // These setters change the model and not yet its image, so the dialogs opened by Apply show no
    // warning.
    settings.SetUnitType(TEnergyCounterUnit::cuKilowatt);
    settings.SetPulses(1000);
    Apply(input, 2.5, QMessageBox::No);
    Apply(input, 1.5, QMessageBox::Yes);
    // The frame may go out after the click has returned, so the event loop is kept running until
    // it is recorded, for 10 seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([this] { return SentCounterValues() >= 1; }, 10000));
    // The bus keeps the order: a value sent after the No (2500) would have come first.
    EXPECT_EQ(SentCounterValues(), 1);
    // 1.5 kWh times 1000 gives 1500 Wh.
    EXPECT_EQ(SentCounterValue(), 1500);
    // A value beyond what the frame carries stops at its largest, never at its low 32 bits.
    Apply(input, 1e9, QMessageBox::Yes);
    EXPECT_TRUE(QTest::qWaitFor([this] { return SentCounterValues() >= 2; }, 10000));
    // 1e9 kWh would be 1e12 Wh, far above the 4294967295 that four bytes can hold. Its low 32 bits
    // alone would read as 3567587328, a plausible but wrong count.
    EXPECT_EQ(SentCounterValue(), 0xFFFFFFFF);

    // The new pulses in the image but not yet written: the module would count with the old ones.
    module.Serialize();
    ASSERT_TRUE(module.Memory().HasChanges());
    TSetConsumptionDialog unsynchronised;
    // The warning appears because the image has changes that the module has not received, and
    // applying is blocked along with it.
    unsynchronised.SetChannel(&input);
    EXPECT_FALSE(unsynchronised.findChild<QWidget*>("pnlWarning")->isHidden());
    EXPECT_EQ(unsynchronised.findChild<QLabel*>("lblWarning")->text(), "Synchronize required");
    EXPECT_FALSE(unsynchronised.findChild<QPushButton*>("btnApply")->isEnabled());
}

TEST_F(CounterEndToEnd, ARegularCounterSendsTheValueAsEntered)
{
    TModule& module = Connect(TModuleType::KMQ34, 0x1426);
    TChannel& input = *dynamic_cast<TKMQ34&>(module).CounterChannels().GetChannelBySubIdx(0);
    auto& settings = dynamic_cast<IEnergyCounterSettings&>(input).GetEnergyCounterSettings();
    settings.SetUnitType(TEnergyCounterUnit::cuKilowatt);
    settings.SetFactor(TEnergyCounterFactor::ef1_00);
    settings.SetPulses(1000);
    Apply(input, 1.5, QMessageBox::Yes);
    // The value is -1 until a frame has been recorded, so this waits for the first one.
    EXPECT_TRUE(QTest::qWaitFor([this] { return SentCounterValue() >= 0; }, 10000));
    // The module scales the entered 1.5 by its pulses, not by 1000.
    EXPECT_EQ(SentCounterValue(), Round(settings.GetPulsesPerUnit() * 1.5));
}

TEST_F(CounterEndToEnd, ACounterAlarmSetInItsDialogReachesTheModuleAfterAQuickWrite)
{
    TModule& module = Connect(TModuleType::KMQ60_20, 0x2603);
    auto& q60 = dynamic_cast<TKMQ60_20&>(module);
    TChannel& counter = *q60.CounterChannels().GetChannelBySubIdx(2);
    auto& settings = dynamic_cast<IEnergyCounterSettings&>(counter).GetEnergyCounterSettings();
    settings.SetUnitType(TEnergyCounterUnit::cuKilowatt);
    settings.SetPulses(1000);
    // One answerer serves two dialogs. It is first called for the configuration window, where
    // adding an alarm opens the alarm dialog, and that calls it again. The object name tells the
    // two apart.
    SetDialogAnswerer([&counter](QDialog& dialog) {
        if (dialog.objectName() == "TCounterAlarmExtendedDialog") {
            auto* comperator = dialog.findChild<QComboBox*>("cbComperator");
            comperator->setCurrentIndex(comperator->findData(2));
            dialog.findChild<QDoubleSpinBox*>("txtAlarmActivation")->setValue(5000);
            dialog.findChild<QPushButton*>("btnOk")->click();
            return;
        }
        auto* page = dialog.findChild<QWidget*>("TPowerSettingsFrame");
        auto* tree = page->findChild<QTreeWidget*>("VT");
        // The row is found by its channel, so the test does not depend on the order of the tree.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (ChannelOfRow(*tree->topLevelItem(i)) == &counter) {
                tree->setCurrentItem(tree->topLevelItem(i));
                tree->topLevelItem(i)->setSelected(true);
            }
        // The alarm dialog is answered within this call, so the alarm is there before the outer
        // window is confirmed.
        page->findChild<QAction*>("actAlarmAdd")->trigger();
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
    SetDialogAnswerer({});
    ASSERT_TRUE(RunTransfer(module, true));

    // A new model is filled byte by byte from the simulated module, so what it shows has really
    // been written. The build is set before Deserialize interprets the bytes.
    std::unique_ptr<TModule> written = TModuleFactory::CreateModule(TModuleType::KMQ60_20);
    written->SetBuild(module.Build());
    for (int addr = 0; addr < written->Memory().Size(); ++addr)
        written->Memory().SetData(addr, Twin->Byte(addr));
    written->Deserialize();
    int alarms = 0;
    for (TChannel* channel : written->Channels()) {
        TChannel* watched = CounterOfAlarm(*channel);
        // Channels that watch no counter are skipped, and so are those for which CounterOfAlarm
        // gives back the channel itself.
        if (!watched || watched == channel)
            continue;
        ++alarms;
        // The counter with sub-index 2 has channel index 3, as the one counts from zero and the
        // other from one.
        EXPECT_EQ(watched->ChannelIdx(), 3);
        const TEnergyCounterAlarm& alarm = dynamic_cast<IEnergyCounterAlarm&>(*channel).GetEnergyCounterAlarm();
        EXPECT_TRUE(alarm.Enabled());
        EXPECT_EQ(alarm.ConditionFlag(), 2);
        EXPECT_EQ(alarm.OnValue(), 5000u);
        // The test enters just the activation value of 5000. The off value, 100 lower, comes from
        // the dialog.
        EXPECT_EQ(alarm.OffValue(), 4900u);
    }
    // Without this count the test would pass with no alarm at all, since the checks in the loop
    // would not run.
    EXPECT_EQ(alarms, 1);
}

} // namespace
