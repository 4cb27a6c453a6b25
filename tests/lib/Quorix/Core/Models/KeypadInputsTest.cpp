/*
 * Checks the keypad, the input module and the four-button interface that share TKeypadInputModule:
 * their factory defaults, their memory images and the status they take from bus frames. The tests
 * change the model, serialize it and look at bytes at fixed addresses, or patch bytes and
 * deserialize to see what the model makes of them. The helpers number inputs from 1 and outputs
 * from 0, which matters when reading the expected channel numbers.
 */
#include "ModelFixture.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Models/KeypadInputs.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class KeypadInputs : public ModelFixture
{
protected:
    // Takes the input's number as users count it, from 1 to InputCount, while the collection
    // counts from 0: input 4 is sub-index 3.
    static TPushButton_V2& Input(const TKeypadInputModule& module, int number)
    {
        return *module.PushButtons().GetChannelBySubIdx(number - 1);
    }
    // Unlike Input, k is the sub-index itself, so Output(module, 2) is the third output.
    static TOpenCollector& Output(const TKMQ56& module, int k) { return *module.OpenCollectors().GetChannelBySubIdx(k); }
    static QStringList Captions(const TKeypadInputModule& module)
    {
        QStringList captions;
        for (int number = 1; number <= TKeypadInputModule::InputCount; ++number)
            captions << Input(module, number).GetCaption();
        return captions;
    }
    // A program step of the channel at 06:00 every day, with an action its kind knows.
    static void AddStep(TKeypadInputModule& module, TChannel& channel)
    {
        // The step collection takes ownership; the step itself holds just a pointer to the
        // channel, which has to belong to the same module.
        auto step = std::make_unique<TProgramStep_V2>();
        step->SetChannel(&channel);
        step->SetActionIndex(250);
        step->SetTime(QTime(6, 0));
        step->SetWeeklyRecurrence(TWeeklyRecurrence::wrEveryDay);
        module.GetProgramCollection().ProgramSteps().Add(std::move(step));
    }
};

} // namespace

TEST_F(KeypadInputs, MembersAndTheirFactoryDefaults)
{
    TKMKP* keypad = Add<TKMKP>(0x20, 0x2000);
    TKMIN* inputs = Add<TKMIN>(0x21, 0x2000);
    TKMQ56* interface = Add<TKMQ56>(0x22, 0x2000);
    // The casts give the three pointers one common type, which the braced list needs.
    for (TModule* module : {static_cast<TModule*>(keypad), static_cast<TModule*>(inputs), static_cast<TModule*>(interface)})
        module->FactoryDefaults();
    EXPECT_EQ(Captions(*keypad), (QStringList{"User group 1", "User group 2", "Tamper alarm", "Virtual button 1", "Virtual button 2",
                                              "Virtual button 3", "Virtual button 4", "Virtual button 5"}));
    // The input module has a single real input; the virtual buttons begin at input 2.
    EXPECT_EQ(Captions(*inputs).mid(0, 3), (QStringList{"Input", "Virtual button 1", "Virtual button 2"}));
    // Inputs 4 and 5 are the border between the interface's real push buttons and its virtual
    // ones.
    EXPECT_EQ(Captions(*interface).mid(3, 2), (QStringList{"Push button 4", "Virtual button 1"}));
    EXPECT_EQ(Output(*interface, 3).GetCaption(), "Output 4");
    EXPECT_TRUE(Input(*keypad, 3).GetInverted());
    EXPECT_EQ(Input(*keypad, 1).GetFeedbackMode(), TFeedbackMode::pfMonitoring);
    EXPECT_EQ(Input(*keypad, 1).GetBacklight(), 0);
    EXPECT_EQ(Input(*inputs, 2).GetResponseTime(), TResponseTime::rtDisabled);
    EXPECT_EQ(Input(*interface, 5).GetResponseTime(), TResponseTime::rtDisabled);
    EXPECT_TRUE(Input(*interface, 4).GetHasFeedback());
    EXPECT_FALSE(Input(*interface, 5).GetHasFeedback());
    EXPECT_TRUE(Input(*interface, 5).Options().Contains(TChannelOption::coVirtual));
    // The outputs are numbered on after the eight inputs, so output k has the id 9 + k. Program
    // steps store the same number.
    EXPECT_EQ(Output(*interface, 0).InternalId(), 9);
    EXPECT_TRUE(Output(*interface, 0).Options().Contains(TChannelOption::coLocal));
    EXPECT_TRUE(Output(*interface, 0).ProgramStepsEnabled());
    // Only the members with dual-mode inputs offer the dual-mode time.
    EXPECT_EQ(dynamic_cast<IDualModeLongPressedTime*>(keypad), nullptr);
    EXPECT_NE(dynamic_cast<IDualModeLongPressedTime*>(inputs), nullptr);

    // Bytes 162 to 164: fixed values, or the interface's LED settings.
    interface->SetBacklightIntensity(7);
    interface->GetLedConnection().SetValue(TLedConnectionType::lctOutput);
    inputs->Serialize();
    interface->Serialize();
    // Address 167, the last of the eight bytes read here, is 160 + 7.
    EXPECT_EQ(Image(*keypad, 160, 8), (TBytes{23, 56, 0, 0, 0, 0, 0, 0x75}));
    EXPECT_EQ(Image(*inputs, 162, 3), (TBytes{1, 64, 0}));
    // The 7 is the intensity set above and the 2 goes with the output wiring; the byte between
    // them is 64, as in the input module.
    EXPECT_EQ(Image(*interface, 162, 3), (TBytes{7, 64, 2}));
}

// The tamper input is left out of everything a program can switch, and reading an image has to
// hold to that as well, because a stored step may still name it.
TEST_F(KeypadInputs, TheTamperInputTakesNoProgramSteps)
{
    TKMKP* keypad = Add<TKMKP>(0x20, 0x2000);
    keypad->FactoryDefaults();
    TPushButton_V2& tamper = Input(*keypad, TKMKP::TamperInput);
    EXPECT_FALSE(tamper.GetCanUserSetInverted());
    EXPECT_TRUE(Input(*keypad, 4).GetCanUserSetInverted());
    const TProgramStepType& kind = keypad->GetProgramCollection().ProgramStepGroup().GetProgramStepType(0);
    EXPECT_FALSE(kind.SubChannels().Contains(&tamper));
    // Seven of the eight inputs remain once the tamper input is taken out.
    EXPECT_EQ(kind.SubChannels().Count(), 7);
    // Sub-indexes in this collection close the gap, so index 2 is input 4, while the input's own
    // ChannelIdx stays 4.
    EXPECT_EQ(keypad->ChannelsWithoutTamper().GetChannelBySubIdx(2), &Input(*keypad, 4));
    EXPECT_EQ(Input(*keypad, 4).ChannelIdx(), 4);

    // A stored step of the tamper input is not read; one of input 4 is, from address 532.
    AddStep(*keypad, Input(*keypad, 4));
    keypad->Serialize();
    // A step record takes six bytes and holds the channel's number in its last one, so the first
    // step's channel is at 537.
    EXPECT_EQ(Image(*keypad, 532 + 5, 1)[0], 4);
    // Builds a second record at 538 that differs from the first in its channel alone: byte 543
    // names input 3, and the five bytes before it are copied. Its absence after reading can then
    // be put down to the channel.
    keypad->Memory().SetData(532 + 6 + 5, 3);
    keypad->Memory().WriteArray(532 + 6, Image(*keypad, 532, 5));
    keypad->Deserialize();
    ASSERT_EQ(keypad->GetProgramCollection().ProgramSteps().Count(), 1);
    EXPECT_EQ(keypad->GetProgramCollection().ProgramSteps().Item(0)->Channel(), &Input(*keypad, 4));

    // Only 46 means two seconds in these modules.
    keypad->Memory().SetData(160, 64);
    keypad->Deserialize();
    EXPECT_EQ(keypad->GetLongPressedDelay(), TLongPressedDelay::lpd1s);
    keypad->Memory().SetData(160, 46);
    keypad->Deserialize();
    EXPECT_EQ(keypad->GetLongPressedDelay(), TLongPressedDelay::lpd2s);
}

// Follows the outputs through a status frame, the LED wiring that switches them off, and a round
// trip through the image.
TEST_F(KeypadInputs, OpenCollectorsOfTheFourButtonInterface)
{
    TKMQ56* module = Add<TKMQ56>(0x20, 0x2000);
    module->FactoryDefaults();
    int moduleChanges = 0;
    // The link lives on the stack and its handler refers to moduleChanges, so it has to be removed
    // from the module before the test ends. Removing it straight after the frame also keeps later
    // changes out of the count.
    TModuleLink link;
    link.OnStatusChanged = [&](TModule*) { ++moduleChanges; };
    module->ModuleLinks().Add(&link);
    // The last byte, 0x12, has bits 1 and 4 set, and the checks expect output 1 on and the program
    // steps of output 0 disabled.
    module->TranslatePacket(Frame(TPriority::yqLow, 0x20, {Cmd::InputSwitchStatus, 0x01, 0, 0x80, 0, 0, 0, 0x12}));
    module->ModuleLinks().Remove(&link);
    EXPECT_EQ(Output(*module, 1).Status(), TOpenCollectorStatus::ocOn);
    EXPECT_TRUE(Output(*module, 1).IsActive());
    EXPECT_EQ(Output(*module, 0).Status(), TOpenCollectorStatus::ocOff);
    EXPECT_FALSE(Output(*module, 0).ProgramStepsEnabled());
    EXPECT_TRUE(Output(*module, 1).ProgramStepsEnabled());
    EXPECT_TRUE(Output(*module, 3).Locked());
    EXPECT_FALSE(Output(*module, 2).Locked());
    EXPECT_EQ(Input(*module, 1).Status(), TPushButtonStatus::bsPressed);
    // Asks for at least one notice rather than an exact number, since a single frame changes
    // several channels here.
    EXPECT_GE(moduleChanges, 1);

    // The outputs work only while the LEDs are wired as outputs.
    for (TLedConnectionType type : {TLedConnectionType::lctCommonAnode, TLedConnectionType::lctCommonCathode})
    {
        // The wiring takes effect on the outputs at once, without writing or reading the image.
        module->GetLedConnection().SetValue(type);
        for (int k = 0; k < TKMQ56::OutputCount; ++k)
            EXPECT_TRUE(Output(*module, k).GetDisabled()) << k;
    }
    module->GetLedConnection().SetValue(TLedConnectionType::lctOutput);
    EXPECT_FALSE(Output(*module, 2).GetDisabled());

    // Their captions from 232, the module's actions behind them, the steps from 596.
    Output(*module, 2).SetCaption("Gate");
    AddStep(*module, Output(*module, 2));
    module->Serialize();
    // Captions take 16 bytes, so the third output's starts at 232 + 2 * 16 = 264. The text is
    // followed by FF, which ends a caption shorter than its field.
    EXPECT_EQ(Image(*module, 232 + 32, 5), Bytes("47 61 74 65 FF"));
    // Output 2 is stored as 9 + 2 = 11.
    EXPECT_EQ(Image(*module, 596 + 5, 1)[0], 11);
    TKMQ56* copy = ReadBack(*module, 0x21);
    EXPECT_EQ(Output(*copy, 2).GetCaption(), "Gate");
    ASSERT_EQ(copy->GetProgramCollection().ProgramSteps().Count(), 1);
    // The copy sits at another address beside the original, so this also shows that the step was
    // bound to the copy's own output and not to the source's.
    EXPECT_EQ(copy->GetProgramCollection().ProgramSteps().Item(0)->Channel(), &Output(*copy, 2));
    EXPECT_EQ(copy->GetLedConnection().Value(), TLedConnectionType::lctOutput);
}

// A byte of 255 at 164, where the LED wiring is kept, must give the default wiring and one log
// entry without stopping the read.
TEST_F(KeypadInputs, UnprogrammedLedByteReadsAsDefault)
{
    TKMQ56* module = Add<TKMQ56>(0x20, 0x2000);
    module->FactoryDefaults();
    module->SetCaption("Porch");
    Output(*module, 0).SetCaption("Bell");
    module->GetLedConnection().SetValue(TLedConnectionType::lctOutput);
    module->Serialize();
    module->Memory().SetData(164, 0xFF);
    // The captions are changed in the model after the image was written, so "Porch" and "Bell" can
    // come back only from the image.
    module->SetCaption("Other");
    Output(*module, 0).SetCaption("Other");
    module->Deserialize();
    EXPECT_EQ(module->GetLedConnection().Value(), TLedConnectionType::lctCommonAnode);
    EXPECT_EQ(Installation().Log().filter("Unknown LED connection type 255").size(), 1);
    // The read went on behind the byte.
    EXPECT_EQ(module->Caption(), "Porch");
    EXPECT_EQ(Output(*module, 0).GetCaption(), "Bell");
}
