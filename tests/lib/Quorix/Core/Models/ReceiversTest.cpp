/*
 * Plays bus frames into radio and infrared receiver modules and checks the channels, the learned
 * transmitters, the learn mode and the memory image. Incoming data goes from Receive straight into
 * the module's TranslatePacket, while commands sent by the module are read from Online. Settings
 * travel through Serialize into the image and through Deserialize or ReadBack out of it again.
 * Infrared keys can point at push buttons of other modules, so those tests also depend on which
 * modules the installation holds.
 */
#include "ModelFixture.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Models/InfraredReceiver.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Exception.h"
#include "support/ExceptionMessage.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

class Receivers : public ModelFixture
{
protected:
    // The frame carries the module's own main address, so it reads as sent by that module.
    static void Receive(TModule& module, std::vector<uint8_t> data)
    {
        module.TranslatePacket(Frame(TPriority::yqLow, module.MainAddress(), std::move(data)));
    }
    static TRFReceiver& Receiver(const TKMQ26& module, int i) { return *module.Receivers().GetChannelBySubIdx(i); }

    // A learned code is reported as the command, the info byte and then the bytes of the code,
    // four in these tests.
    static void Learn(TKMQ26& module, uint8_t info, TBytes code)
    {
        Receive(module, JoinBytes({{Cmd::RFCode, info}, code}));
    }
};

} // namespace

TEST_F(Receivers, TransmittersLearnedAndKept)
{
    TKMQ26* module = Add<TKMQ26>(0x20, 0x1409);
    module->FactoryDefaults();
    int detected = 0;
    module->OnTransmitterDetected = [&](TKMQ26*) { ++detected; };
    Learn(*module, 0x11, {0x01, 0xA2, 0xFF, 0x00});
    Learn(*module, 0x22, {0x05, 0x06, 0x07, 0x08});
    ASSERT_EQ(module->Transmitters().Count(), 2);
    EXPECT_EQ(detected, 2);
    const TRFTransmitter& first = *module->Transmitters().Item(0);
    EXPECT_EQ(first.Info(), 0x11);
    EXPECT_EQ(first.Name(), "Noname");
    // The code is shown as two-digit hex in capitals, separated by commas.
    EXPECT_EQ(first.Code().ToString(), "01,A2,FF,00");
    EXPECT_FALSE(first.Equals(*module->Transmitters().Item(1)));

    // One removed: one slot written, the next left empty; reading twice gives the same list.
    module->Transmitters().Delete(0);
    module->Transmitters().Item(0)->SetName("Garage door opener");
    module->Serialize();
    // A slot has 16 bytes from 80 on: 1 for the info, 4 for the code and 11 for the name. "Garage
    // door opener" is therefore cut to "Garage door".
    EXPECT_EQ(Image(*module, 80, 16), Bytes("22 05 06 07 08 47 61 72 61 67 65 20 64 6F 6F 72"));
    EXPECT_EQ(Image(*module, 96, 16), TBytes(16, 0xFF));
    // Deserialize has to replace the list; if it appended, the second pass would find two
    // transmitters.
    for (int read = 0; read < 2; ++read) {
        module->Deserialize();
        ASSERT_EQ(module->Transmitters().Count(), 1);
        EXPECT_EQ(module->Transmitters().Item(0)->Name(), "Garage door");
    }

    // Ten at the most: the module's further reports are ignored, and the list takes no more.
    for (uint8_t t = 1; t < 12; ++t)
        Learn(*module, t, {t, t, t, t});
    // One transmitter was kept, so of the eleven reports, 1 to 11, nine fit. The last two add
    // nothing and raise no event, which gives 2 + 9 events.
    EXPECT_EQ(module->Transmitters().Count(), TKMQ26::MaxTransmitters);
    EXPECT_EQ(detected, 2 + 9);
    // A report beyond the limit is dropped quietly, but a direct Add throws.
    EXPECT_EQ(MessageOf([&] { module->Transmitters().Add(std::make_unique<TRFTransmitter>()); }), "Exceeded");
    module->Serialize();
    // The tenth slot is at 80 + 144 = 224 and holds the ninth report, whose info byte is 9.
    EXPECT_EQ(Image(*module, 80 + 16 * 9, 1)[0], 9);
}

TEST_F(Receivers, FourChannelReceiverImageByBuild)
{
    // The two builds lie on either side of the change that adds the caption and the layer.
    for (int build : {0x1408, 0x1409}) {
        SCOPED_TRACE(build);
        TKMQ26* module = Add<TKMQ26>(0x20, build);
        module->FactoryDefaults();
        module->SetCaption("Gate");
        module->SetLayer(5);
        Receiver(*module, 1).SetLocked(true);
        Receiver(*module, 2).SetProgramStepsEnabled(false);
        Receiver(*module, 3).SetFeedbackMode(TFeedbackMode::pfMonitoring);
        Receiver(*module, 3).SetFeedbackTypes({TFeedbackType::pftSlow});
        module->Serialize();
        // Steps off on receiver 3, receiver 2 locked; the feedback masks.
        EXPECT_EQ(Image(*module, 69, 2), (TBytes{0x04, 0x02}));
        // Receiver 4, bit 0x08, is in monitoring mode with the slow type alone. Its bit therefore
        // stands in just one of the four masks, 0x0F at 250, and is clear in the others, 0x07.
        EXPECT_EQ(Image(*module, 248, 5), (TBytes{0x07, 0x07, 0x0F, 0x07, 30}));
        EXPECT_EQ(module->GetProgramCollection().ProgramSteps().Limit(), build > 0x1408 ? 32 : 42);
        if (build == 0x1408) {
            EXPECT_EQ(Image(*module, 243, 5), TBytes(5, 0xFF));
            EXPECT_EQ(Image(*module, 704, 64), TBytes(64, 0xFF));
        } else {
            // The layer is at 246, low byte first: 05 00.
            EXPECT_EQ(Image(*module, 243, 5), (TBytes{0x00, 0x00, 0x00, 0x05, 0x00}));
            EXPECT_EQ(Image(*module, 704, 5), Bytes("47 61 74 65 FF"));
        }
        TKMQ26* copy = ReadBack(*module, 0x21);
        EXPECT_TRUE(Receiver(*copy, 1).Locked());
        EXPECT_FALSE(Receiver(*copy, 2).ProgramStepsEnabled());
        EXPECT_EQ(Receiver(*copy, 3).GetFeedbackTypes(), TFeedbackTypes{TFeedbackType::pftSlow});
        // The older build has no place for the caption, so it is lost on the way through the
        // image.
        EXPECT_EQ(copy->Caption(), build > 0x1408 ? "Gate" : "");
        // Both modules go, because the next pass uses the addresses 0x20 and 0x21 again.
        Installation().Modules().RemoveAndFree(module);
        Installation().Modules().RemoveAndFree(copy);
    }
}

TEST_F(Receivers, ReceiverFrames)
{
    TKMQ26* module = Add<TKMQ26>(0x20, 0x1409);
    // The first byte with the receiver's bit decides.
    Receive(*module, {Cmd::ButtonStatus, 0x02, 0x02, 0x04});
    // Receiver 2 is named as pressed and as released, and pressed comes first. This is the
    // opposite of TPushButton, where the last mask that applies wins.
    EXPECT_EQ(Receiver(*module, 1).Status(), TPushButtonStatus::bsPressed);
    EXPECT_EQ(Receiver(*module, 2).Status(), TPushButtonStatus::bsLongPressed);
    Receive(*module, {Cmd::ButtonStatus, 0x00, 0x02, 0x02});
    EXPECT_EQ(Receiver(*module, 1).Status(), TPushButtonStatus::bsReleased);
    // Receiver status: locks, program steps off, and the module's program bits.
    Receive(*module, {Cmd::RFRcvStatus, 0, 0, 0, 0x01, 0x08, 0x42});
    // The locks are in data byte 4, where 0x01 is receiver 1, and the stopped program steps in
    // byte 5, where 0x08 is receiver 4.
    EXPECT_TRUE(Receiver(*module, 0).Locked());
    EXPECT_FALSE(Receiver(*module, 3).ProgramStepsEnabled());
    EXPECT_EQ(module->GetProgramCollection().ActiveProgram(), TProgram::prgWinter);
    EXPECT_TRUE(module->GetProgramCollection().SolarCalendar().Sunrise());
    EXPECT_FALSE(module->GetProgramCollection().SolarCalendar().Sunset());

    module->Tx_LearnMode();
    TKMQ45* eight = Add<TKMQ45>(0x22, 0x1500);
    // The argument goes out unchanged, 2 as B5 02; leaving learn mode and erasing have the fixed
    // codes 09 and 0A.
    eight->Tx_EnterLearnMode(2);
    eight->Tx_ExitLearnMode();
    eight->Tx_EraseTransmitters();
    EXPECT_EQ(Online.Written(4), (QStringList{"FB 20: B5 01", "FB 22: B5 02", "FB 22: B5 09", "FB 22: B5 0A"}));
}

TEST_F(Receivers, EightChannelReceiverLearnMode)
{
    TKMQ45* module = Add<TKMQ45>(0x20, 0x1500);
    std::vector<std::pair<TLearnMode, int>> reports;
    // Every listener hears the change: a second one (a wizard over the window) takes nothing away.
    int secondHeard = 0;
    module->OnLearnModeChanged().Add(
        [&](TKMQ45* sender) { reports.emplace_back(sender->LearnMode(), sender->LearnIdx()); });
    // The returned handle is kept, since Remove needs it to take off this listener and leave the
    // first.
    auto* second = module->OnLearnModeChanged().Add([&](TKMQ45*) { ++secondHeard; });
    // Values 3 and 8 mean learning, with an index one lower, 2 and 7. Values 9, 10 and 0 change
    // only the mode and keep the last index. 11 is unknown and leaves both alone.
    const struct
    {
        uint8_t Data7;
        TLearnMode Mode;
        int Idx;
    } cases[] = {
        {3, TLearnMode::lmLearning, 2}, {11, TLearnMode::lmLearning, 2}, {9, TLearnMode::lmExiting, 2},
        {0, TLearnMode::lmNormal, 2},   {8, TLearnMode::lmLearning, 7},  {10, TLearnMode::lmErasing, 7},
    };
    // The rows build on each other. They give 2, 0, 1, 1, 2 and 1 reports, seven in all: a report
    // of 3 or 8 changes index and mode, the others at most the mode.
    for (const auto& c : cases) {
        Receive(*module, {Cmd::InputSwitchStatus, 0, 0, 0, 0, 0, 0, c.Data7});
        EXPECT_EQ(module->LearnMode(), c.Mode) << int(c.Data7);
        EXPECT_EQ(module->LearnIdx(), c.Idx) << int(c.Data7);
    }
    // Index and mode each tell of their change; an unknown value tells nothing.
    EXPECT_EQ(reports.size(), 7u);
    EXPECT_EQ(secondHeard, 7);
    // The next frame still reaches the first listener, while the second stays at 7.
    module->OnLearnModeChanged().Remove(second);
    Receive(*module, {Cmd::InputSwitchStatus, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(reports.back(), std::make_pair(TLearnMode::lmNormal, 7));
    EXPECT_EQ(secondHeard, 7);

    // Its compact block keeps the LED bytes and what the module owns out of writes.
    module->FactoryDefaults();
    module->SetCaption("Remote");
    module->Serialize();
    for (int a : {138, 143, 146, 249, 255})
        EXPECT_TRUE(module->Memory().WriteProtected(a)) << a;
    // The caption starts at 960, after four zero bytes.
    EXPECT_EQ(Image(*module, 956, 10), Bytes("00 00 00 00 52 65 6D 6F 74 65"));
}

TEST_F(Receivers, InfraredKeysBoundToButtonsAnywhere)
{
    TKMQ10* module = Add<TKMQ10>(0x20, 0x1400);
    module->FactoryDefaults();
    TKMQ01* buttons = Add<TKMQ01>(0x21, 0x0100);
    TPushButton& third = *buttons->PushButtons().GetChannelBySubIdx(2);
    third.SetResponseTime(TResponseTime::rt1s);
    module->IrButtons().Button(12).SetChannel(&third);
    module->IrSensors().GetChannelBySubIdx(1)->SetResponseTime(TResponseTime::rt2s);
    module->IrSensors().GetChannelBySubIdx(0)->SetFeedback({TFeedbackType::pftFast});
    module->Serialize();
    // A key has three bytes from 128 on, so key 12 is at 128 + 36 = 164. They are the button's
    // response-time code, 76 for 1 s, the address of its module and the button's bit, 0x04 for the
    // third.
    EXPECT_EQ(Image(*module, 164, 3), (TBytes{76, 0x21, 0x04}));
    EXPECT_EQ(Image(*module, 131, 3), (TBytes{153, 0x20, 0x02})); // key 1 presses sensor 2
    EXPECT_EQ(Image(*module, 167, 3), (TBytes{0xFF, 0xFF, 0xFF}));
    // Sensor 1 keeps the fast type alone, so its bit 0x01 is clear in the bytes at 250 and 251 and
    // set in the one at 252.
    EXPECT_EQ(Image(*module, 248, 5), (TBytes{0x00, 0x80, 0xFE, 0xFE, 0xFF}));

    TKMQ10* copy = ReadBack(*module, 0x22);
    // The image holds just the address 0x21 and the bit 0x04. Reading it finds the very same
    // button object, so its module has to be in the installation by then.
    EXPECT_EQ(copy->IrButtons().Button(12).Channel(), &third);
    EXPECT_EQ(copy->IrSensors().GetChannelBySubIdx(1)->GetResponseTime(), TResponseTime::rt2s);
    EXPECT_EQ(copy->IrSensors().GetChannelBySubIdx(0)->Feedback(), TFeedbackTypes{TFeedbackType::pftFast});

    // A stored address and id that name no push button leave the key unbound.
    copy->Memory().WriteArray(167, Bytes("05 30 01"));              // a test channel, not a push button
    copy->Memory().WriteArray(170, Bytes("05 77 01"));              // no module
    copy->Deserialize();
    EXPECT_EQ(copy->IrButtons().Button(13).Channel(), nullptr);
    EXPECT_EQ(copy->IrButtons().Button(14).Channel(), nullptr);

    // Every free key taken: no preset is left.
    for (int k = 8; k < TKMQ10::KeyCount; ++k) {
        // The presets fill the free keys in rising order. Key 12 is still bound and is passed
        // over.
        if (!copy->IrButtons().Button(k).Channel()) {
            EXPECT_EQ(copy->IrButtons().AddPreset(&third), k);
        }
    }
    EXPECT_EQ(copy->IrButtons().AddPreset(&third), -1);
    // The reset drops the bindings to other modules' buttons, while key 0 has a channel
    // afterwards.
    copy->IrButtons().Reset();
    EXPECT_EQ(copy->IrButtons().Button(12).Channel(), nullptr);
    EXPECT_NE(copy->IrButtons().Button(0).Channel(), nullptr);
}

TEST_F(Receivers, InfraredKeysLetGoOfRemovedModulesAndUncodedButtons)
{
    TKMQ10* module = Add<TKMQ10>(0x20, 0x1400);
    module->FactoryDefaults();
    // The local button of a relay module: a push button whose module has no response-time codes.
    TKMQ02* relay = Add<TKMQ02>(0x23, 0x0814);
    module->IrButtons().Button(9).SetChannel(relay->PushButtons().GetChannelBySubIdx(0));
    TKMQ01* buttons = Add<TKMQ01>(0x21, 0x0100);
    module->IrButtons().Button(10).SetChannel(buttons->PushButtons().GetChannelBySubIdx(0));
    module->Serialize();
    // Key 9 is at 155 and key 10 at 158. Code 5 stands for 65 ms; the relay's button gets it too,
    // although its module has no codes, and one line goes to the log.
    EXPECT_EQ(Image(*module, 155, 6), (TBytes{5, 0x23, 0x10, 5, 0x21, 0x01}));
    EXPECT_EQ(Installation().Log().filter("Don't know how to FormatReponseTime").size(), 1)
        << Installation().Log().join('\n').toStdString();

    // The module leaves the installation: the key lets go of its button.
    Installation().Modules().RemoveAndFree(buttons);
    // The button is freed along with its module, so a pointer kept in the key would dangle. Key 9,
    // bound to another module, is not touched.
    EXPECT_EQ(module->IrButtons().Button(10).Channel(), nullptr);
    EXPECT_NE(module->IrButtons().Button(9).Channel(), nullptr);
    module->Serialize();
    // An unbound key is written as three bytes of 0xFF, so the old address 0x21 does not stay in
    // the image.
    EXPECT_EQ(Image(*module, 158, 3), (TBytes{0xFF, 0xFF, 0xFF}));
}

TEST_F(Receivers, InfraredLongPressStatus)
{
    TKMQ10* module = Add<TKMQ10>(0x20, 0x1400);
    TIrSensor& second = *module->IrSensors().GetChannelBySubIdx(1);
    Receive(*module, {Cmd::ButtonStatus, 0x02, 0x00, 0x00});
    EXPECT_EQ(second.Status(), TPushButtonStatus::bsPressed);
    Receive(*module, {Cmd::IRModuleStatus, 0x02});
    EXPECT_EQ(second.Status(), TPushButtonStatus::bsLongPressed);
    // The mask gives the long-pressed sensors as a whole: sensor 2 is no longer in it and is
    // released, while sensor 1 goes to long pressed without a pressed frame before.
    Receive(*module, {Cmd::IRModuleStatus, 0x01});
    EXPECT_EQ(second.Status(), TPushButtonStatus::bsReleased);
    EXPECT_EQ(module->IrSensors().GetChannelBySubIdx(0)->Status(), TPushButtonStatus::bsLongPressed);
}
