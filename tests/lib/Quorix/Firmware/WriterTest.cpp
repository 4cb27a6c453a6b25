#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/FirmwarePacketData.h"
#include "Quorix/Firmware.h"
#include "Quorix/Firmware/Writer.h"
#include "support/ExceptionMessage.h"
#include "support/FirmwareImages.h"
#include "support/OnlineInstallation.h"
#include "support/PacketHelpers.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint8_t WriterAddress = 0x20;

// A writer of a small image into modules of an installation on a loop bus. The test plays the
// modules: it reads the frames the writer sends and hands it the answers.
class FirmwareWriter : public ::testing::Test
{
protected:
    FirmwareWriter()
    {
        // Time-outs are shortened only where a test waits for them.
        Timings.LeaveDelay = 20;
        Timings.EnterTimeout = 10000;
        Timings.AnswerTimeout = 10000;
        Timings.LeaveTimeout = 10000;
        Timings.Resends = 2;
        Timings.WriteInterval = 1;
        Timings.PageWriteInterval = 1;
    }

    TModule* AddModule(TModuleType type, uint8_t address)
    {
        auto module = TModule::CreateNew<TTestModel>(type);
        module->Addresses().SetMainAddress(address);
        module->SetSerial(address);
        TModule* added = Online.Installation.Modules().Add(std::move(module));
        Online.Installation.TranslatePacket(TypeFrame(TPriority::yqLow, type, address, 0x1000));
        return added;
    }
    static TPacket TypeFrame(TPriority priority, TModuleType type, uint8_t address, uint16_t build)
    {
        return Frame(priority, address, {0xFF, uint8_t(type), 0x00, address, 0x00, uint8_t(build >> 8), uint8_t(build), 0});
    }

    // An image of the processor model with the ranges, the pattern at every address of them.
    void MakeImage(TMicroControllerModel processor, TMemoryRanges ranges, TModuleType type = TModuleType::KMQ08)
    {
        auto data = std::make_shared<TProgramData>();
        for (const TMemoryRange& range : ranges)
            for (int32_t address = range.AddrFrom(); address <= range.AddrTo(); ++address)
                data->Add(address, PatternByte(address));
        Image = std::make_unique<TFirmware>(QStringLiteral("TEST"), type, 0x1234, processor, data, ranges, 0);
    }
    // A writer of the image into the modules; it records progress, finish and abort.
    void MakeWriter(std::vector<TModule*> modules)
    {
        Writer = std::make_unique<TFirmwareWriter>(*Image, Timings);
        Writer->OnProgress = [this](TFirmwareWriter*, int current, int max) {
            EXPECT_LE(current, max);
            Progress.push_back(current);
        };
        Writer->OnFinish = [this](TFirmwareWriter*) { ++Finished; };
        Writer->OnAbort = [this](TFirmwareWriter*, TAbortReason reason) { Aborted = reason; };
        for (TModule* module : modules)
            Writer->AddModule(module);
    }
    // Starts a single-mode write and lets the module enter its bootloader.
    void StartSingle()
    {
        MakeWriter({Module});
        Writer->Start();
        EXPECT_EQ(NextSent(), "F9 20: 60");
        Firmware({0x65});
    }

    void Receive(const TPacket& frame) { Online.Installation.TranslatePacket(frame); }
    void Firmware(std::vector<uint8_t> data) { Receive(Frame(TPriority::yqFirmware, WriterAddress, std::move(data))); }
    // A write answer for the address with the image's bytes, or with wrong ones.
    void Answer(uint8_t command, int32_t address, bool wrong = false)
    {
        TPacket answer = Frame(TPriority::yqFirmware, WriterAddress,
                               {command, uint8_t(address >> 16), uint8_t(address >> 8), uint8_t(address),
                                uint8_t(Image->ProgramData().GetValueOrErased(address) ^ (wrong ? 0xFF : 0)),
                                Image->ProgramData().GetValueOrErased(address + 1),
                                Image->ProgramData().GetValueOrErased(address + 2),
                                Image->ProgramData().GetValueOrErased(address + 3)});
        EncodeFirmwarePacketData(answer);
        Receive(answer);
    }

    // The next frame the writer sent, as "F9 20: 66 00 0A 00 ..." with write data decoded; it
    // stays the next one when peeked at.
    QString NextSent(bool peek = false)
    {
        if (!WaitUntil([&] { return int(Online.Bus->Written.size()) > FSeen; }, 5000))
            return QStringLiteral("nothing");
        TPacket frame = Online.Bus->Written[std::size_t(peek ? FSeen : FSeen++)];
        if (frame.Command() == 0x66 || frame.Command() == 0x6E)
            DecodeFirmwarePacketData(frame);
        return TOnlineInstallation::Describe(frame);
    }
    // The flash address of the next frame when it is a write; -1 (and the frame left) otherwise.
    int32_t NextWrite()
    {
        const QStringList parts = NextSent(true).split(QLatin1Char(' '));
        if (parts.size() < 6 || (parts[2] != "66" && parts[2] != "6E"))
            return -1;
        ++FSeen;
        return QString(parts[3] + parts[4] + parts[5]).toInt(nullptr, 16);
    }
    // "0A 0B ..." of the image's bytes from the address.
    QString ImageBytes(int32_t address, int count) const
    {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes.append(char(Image->ProgramData().GetValueOrErased(address + i)));
        return QString::fromLatin1(bytes.toHex(' ').toUpper());
    }
    // Nothing more was sent once the bus has written a marker frame.
    bool NothingMoreSent()
    {
        Online.Installation.BusWrapper().Send(Frame(TPriority::yqLow, 0x7F, {0x00}));
        return NextSent() == "FB 7F: 00";
    }
    // Answers every step the writer sends until it sends something else; the steps' addresses.
    std::vector<int32_t> AnswerAll()
    {
        std::vector<int32_t> steps;
        for (int32_t address; (address = NextWrite()) >= 0;) {
            steps.push_back(address);
            Answer(0x68, address);
            if (Writer->HasErase() && (address + 4) % Writer->PageSize() == 0)
                Answer(0x67, address);
        }
        return steps;
    }
    // Lets the modules leave and report their new build.
    void Leave(std::vector<uint8_t> addresses)
    {
        for (uint8_t address : addresses)
            Receive(TypeFrame(TPriority::yqLow, Image->TypeId(), address, 0x1234));
    }

    TRegisteredModelClass ModelClass{TModuleType::KMQ08, TestModelClass(TModuleType::KMQ08)};
    TRegisteredModelClass GroupClass{TModuleType::KMQ04_20, TestModelClass(TModuleType::KMQ04_20)};
    TOnlineInstallation Online;
    TModule* Module = AddModule(TModuleType::KMQ08, WriterAddress);
    TFirmwareWriterTimings Timings;
    std::unique_ptr<TFirmware> Image;
    std::unique_ptr<TFirmwareWriter> Writer;
    std::vector<int> Progress;
    int Finished = 0;
    std::optional<TAbortReason> Aborted;
    int FSeen = 0;
};

TEST_F(FirmwareWriter, SingleModeWritesEachStepOnTheAnswerToTheLastThenLeaves)
{
    MakeImage(0xE059, {{0xA00, 0xA10}, {0xB00, 0xB00}});
    StartSingle();
    EXPECT_EQ(Writer->State(), TFirmwareWriterState::fuwsActive);
    EXPECT_EQ(NextSent(), "F9 20: 66 00 0A 00 " + ImageBytes(0xA00, 4));
    Answer(0x68, 0xA00);
    // A range's steps run while the step starts at or before its last byte.
    for (int32_t address : {0xA04, 0xA08, 0xA0C, 0xA10}) {
        ASSERT_EQ(NextWrite(), address);
        Answer(0x68, address);
    }
    // Where a step runs past the image, it carries erased bytes.
    EXPECT_EQ(NextSent(true), "F9 20: 66 00 0B 00 " + ImageBytes(0xB00, 1) + " FF FF FF");
    EXPECT_EQ(AnswerAll(), std::vector<int32_t>{0xB00});
    EXPECT_EQ(NextSent(), "F9 20: 64"); // after the leave delay
    EXPECT_EQ(Writer->State(), TFirmwareWriterState::fuwsWaitModuleBoot);
    Receive(Frame(TPriority::yqLow, WriterAddress, {0xAB}));
    EXPECT_EQ(NextSent(), "FB 20:");
    Leave({WriterAddress});
    EXPECT_EQ(Writer->State(), TFirmwareWriterState::fuwsDone);
    EXPECT_EQ(Finished, 1);
    EXPECT_EQ(Progress, (std::vector<int>{0, 4, 8, 12, 16, 18, 18}));
    // No second leave follows the finish.
    RunEventLoop(3 * Timings.LeaveDelay);
    EXPECT_TRUE(NothingMoreSent());
    EXPECT_FALSE(Aborted);
}

TEST_F(FirmwareWriter, AWriteRangeThatEndsBelowItsStartIsRefusedBeforeAnythingIsSent)
{
    MakeImage(0xE059, {{0xA00, 0xA0F}, {0xB00, 0xAF0}});
    EXPECT_EQ(MessageOf([&] { MakeWriter({Module}); }),
              QStringLiteral("The firmware TEST cannot be written: its write range B00 - AF0 ends below its start"));
    EXPECT_EQ(Writer, nullptr);
    EXPECT_TRUE(NothingMoreSent());
}

TEST_F(FirmwareWriter, AMismatchRewindsToThePageStartAndAnErasingModelWaitsForTheNewPage)
{
    MakeImage(0x6047, {{0xA00, 0xAFF}});
    StartSingle();
    // Up to 0xA48; the step at 0xA3C ends a page, whose successor the module reports ready.
    for (int32_t address = 0xA00; address <= 0xA48; address += 4) {
        ASSERT_EQ(NextWrite(), address);
        Answer(0x68, address);
        if (address == 0xA3C) {
            EXPECT_TRUE(NothingMoreSent());
            Answer(0x67, address);
        }
    }
    ASSERT_EQ(NextWrite(), 0xA4C);
    Answer(0x68, 0xA4C, true);
    EXPECT_EQ(Writer->WriteAddr(), 0xA3C);
    EXPECT_TRUE(NothingMoreSent());
    Answer(0x67, 0xA3C);
    EXPECT_EQ(NextWrite(), 0xA40);
    // An answer for an address already done is ignored.
    Answer(0x68, 0xA08);
    EXPECT_TRUE(NothingMoreSent());
    EXPECT_EQ(Writer->WriteAddr(), 0xA40);
    EXPECT_EQ(Online.Installation.Log().filter(QStringLiteral("Received VerifyResult")).size(), 1);
    EXPECT_TRUE(Online.Installation.Log().filter(QStringLiteral("Received VerifyResult Data mismatch")).size() == 1);
}

TEST_F(FirmwareWriter, FourFailedVerificationsInARowAbortTheWrite)
{
    Timings.AnswerTimeout = 200;
    MakeImage(0xE059, {{0x800, 0x8FF}});
    StartSingle();
    // Three failures, then a good answer, which starts the count again.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(NextWrite(), 0x800);
        Answer(0x68, 0x800, true);
    }
    ASSERT_EQ(NextWrite(), 0x800);
    Answer(0x68, 0x800);
    ASSERT_EQ(NextWrite(), 0x804);
    Answer(0x68, 0x804, true); // rewinds to the page start, 0x800
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Aborted);
        ASSERT_EQ(NextWrite(), 0x800);
        Answer(0x68, i == 2 ? 0x900 : 0x800, true); // an address mismatch fails too
    }
    EXPECT_EQ(Aborted, TAbortReason::arVerificationFailed);
    EXPECT_TRUE(NothingMoreSent());
    RunEventLoop(3 * Timings.AnswerTimeout); // no resend after the abort
    EXPECT_TRUE(NothingMoreSent());
}

TEST_F(FirmwareWriter, EnteringWritingAndLeavingAreRequestedAgainAndThenGivenUp)
{
    Timings.EnterTimeout = Timings.AnswerTimeout = Timings.LeaveTimeout = 30;
    MakeImage(0xE059, {{0x800, 0x80F}});
    MakeWriter({Module});
    Writer->Start();
    EXPECT_EQ(NextSent(), "F9 20: 60");
    EXPECT_EQ(NextSent(), "F9 20: 60");
    Firmware({0x65});
    // A lost write is sent again.
    EXPECT_EQ(NextWrite(), 0x800);
    EXPECT_EQ(NextWrite(), 0x800);
    EXPECT_EQ(AnswerAll(), (std::vector<int32_t>{0x800, 0x804, 0x808, 0x80C}));
    // A module that does not report after leaving is asked for its type, then given up.
    EXPECT_EQ(NextSent(), "F9 20: 64");
    EXPECT_EQ(Writer->State(), TFirmwareWriterState::fuwsWaitModuleBoot);
    EXPECT_EQ(NextSent(), "FB 20:");
    EXPECT_EQ(NextSent(), "FB 20:");
    EXPECT_TRUE(WaitUntil([&] { return Aborted.has_value(); }, 5000));
    EXPECT_EQ(Aborted, TAbortReason::arTimeout);
    EXPECT_EQ(Finished, 0);
}

TEST_F(FirmwareWriter, ABootloaderThatNeverAcceptsTheModuleEndsTheWrite)
{
    Timings.EnterTimeout = 30;
    MakeImage(0xE059, {{0x800, 0x80F}});
    MakeWriter({Module});
    Writer->Start();
    for (int i = 0; i <= Timings.Resends; ++i) {
        EXPECT_EQ(NextSent(), "F9 20: 60");
        Firmware({0x61, 0x09, 0x00, 0x01, 0x59, 0xE0}); // another module type
    }
    EXPECT_TRUE(WaitUntil([&] { return Aborted.has_value(); }, 5000));
    EXPECT_EQ(Aborted, TAbortReason::arTypeMismatch);

    // Silence ends with a time-out.
    Aborted.reset();
    Writer.reset();
    MakeWriter({Module});
    Writer->Start();
    EXPECT_TRUE(WaitUntil([&] { return Aborted.has_value(); }, 5000));
    EXPECT_EQ(Aborted, TAbortReason::arTimeout);
}

TEST_F(FirmwareWriter, AModuleThatKeepsComingBackIntoItsBootloaderEndsTheWrite)
{
    Timings.MaxReentries = 1;
    MakeImage(0xE059, {{0x800, 0x807}});
    StartSingle();
    EXPECT_EQ(AnswerAll(), (std::vector<int32_t>{0x800, 0x804}));
    // The module answers from its bootloader after the leave request: the image again, from its start.
    EXPECT_EQ(NextSent(), "F9 20: 64");
    Receive(TypeFrame(TPriority::yqFirmware, TModuleType::KMQ08, WriterAddress, 0x1000));
    EXPECT_EQ(AnswerAll(), (std::vector<int32_t>{0x800, 0x804}));
    EXPECT_EQ(NextSent(), "F9 20: 64");
    EXPECT_EQ(Progress.back(), 8);
    Receive(TypeFrame(TPriority::yqFirmware, TModuleType::KMQ08, WriterAddress, 0x1000));
    EXPECT_EQ(Aborted, TAbortReason::arVerificationFailed);
    EXPECT_TRUE(NothingMoreSent());
}

TEST_F(FirmwareWriter, MultiModeBroadcastsTwoBytesPerStepAndLeavesOnceTheEndIsReached)
{
    TModule* second = AddModule(TModuleType::KMQ04_20, 0x21);
    TModule* first = AddModule(TModuleType::KMQ04_20, 0x22);
    MakeImage(0x6704, {{0x1000, 0x1007}, {0x1800, 0x1801}}, TModuleType::KMQ04_20);
    EXPECT_EQ(MessageOf([&] { MakeWriter({Module}); }), QStringLiteral("Module not suited for selected firmware!"));
    // The write timer ticks every millisecond until the leave delay is over; the leave timer
    // must not be put off by them.
    Timings.LeaveDelay = 50;
    MakeWriter({first, second});
    EXPECT_TRUE(Writer->MultiMode());
    Writer->Start();
    EXPECT_EQ(NextSent(), "F9 22: 60");
    EXPECT_EQ(NextSent(), "F9 21: 60");
    Receive(Frame(TPriority::yqFirmware, 0x22, {0x65}));
    Receive(Frame(TPriority::yqFirmware, 0x21, {0x65}));
    EXPECT_EQ(NextSent(), "F9 00: 6E 00 10 00 " + ImageBytes(0x1000, 2) + " 04 00");
    std::vector<int32_t> steps{0x1000};
    for (int32_t address; (address = NextWrite()) >= 0;)
        steps.push_back(address);
    EXPECT_EQ(steps, (std::vector<int32_t>{0x1000, 0x1002, 0x1004, 0x1006, 0x1800}));
    EXPECT_EQ(Writer->State(), TFirmwareWriterState::fuwsWaitModuleBoot);
    EXPECT_EQ(NextSent(), "F9 00: 64 04");
    Leave({0x22, 0x21});
    EXPECT_EQ(Finished, 1);
    EXPECT_EQ(Progress.back(), 10);
}

} // namespace
