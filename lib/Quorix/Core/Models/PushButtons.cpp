/*
 * Converts the settings of the first-generation button modules to and from their memory image.
 * TKMPB handles the run of 16-byte button records at the start; TKMQ11 calls it first in its
 * overrides and then adds its own area from address 128. The helper functions pack hours, minutes,
 * recurrences and backlight levels into single bytes and unpack them again. Bit 6 in the second
 * byte of a timer step carries an unrelated module flag, so the steps have to be written before
 * the flags. Writing and reading share the address constants and must stay mirror images.
 */
#include "Quorix/Core/Models/PushButtons.h"

#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"

#include <algorithm>

namespace Quorix {

namespace {

constexpr int32_t PBRecordSize = 16;

// The display module's part of the image.
constexpr int32_t Q11LcdLines = 128;
// Four display lines of 16 bytes from 128 end at 191, so the steps start at 192; 20 steps of 3
// bytes fill 192 to 251, right before the day timer's byte.
constexpr int32_t Q11TimerSteps = 192;
constexpr int32_t Q11TimerStepSize = 3;
// Bit 6 of byte 1 of a timer step is a module flag, not part of the minute.
constexpr uint8_t Q11FlagBit = 0x40;
// Byte 1 of timer steps 18, 19 and 20.
constexpr int32_t Q11LabelsHidden = 244;
constexpr int32_t Q11TimersUsed = 247;
constexpr int32_t Q11UpperTimersUsed = 250;
constexpr int32_t Q11DayTimer = 252;
constexpr int32_t Q11NightTimer = 253;
constexpr int32_t Q11Levels = 254;
constexpr int32_t Q11MainAddress = 255;
// Bit 5 of the day timer's byte: the timers are in use; of the night timer's: master clock.
constexpr uint8_t Q11TimerByteFlag = 0x20;
// Buttons 5 to 8 also need the flag of byte 250.
constexpr int Q11UpperTimers = 4;

// Bits 0 to 4 hold the hour, bit 5 the flag and bits 6 and 7 the backlight level; the minute is
// not stored. Hour 8 with the flag and level 3 gives 0x08 | 0x20 | 0xC0 = 0xE8.
uint8_t Q11TimerByte(const TSimpleBacklightTimer& timer, bool flag)
{
    return uint8_t((timer.Time().hour() & 0x1F) | (flag ? Q11TimerByteFlag : 0) | uint8_t(timer.Value()) << 6);
}

void Q11ReadTimerByte(TSimpleBacklightTimer& timer, uint8_t value)
{
    // A stored hour beyond the day reads as midnight.
    const int hour = value & 0x1F;
    timer.SetTo(hour <= 23 ? hour : 0, 0, TBacklight(value >> 6));
}

// The recurrence needs four bits: the lower three go to bits 5 to 7 of byte 0, the fourth to bit 7
// of byte 1. tsWeekday (8) at 14:30 gives 0x0E and 0x9E. Byte 1 is written whole, which clears the
// module flag in bit 6.
void Q11WriteTimerStep(TModuleMemory& memory, const TTimerStep& step, int32_t a)
{
    const int recurrence = int(step.Recurrence());
    memory.SetData(a, uint8_t(recurrence << 5 | (step.Time().hour() & 0x1F)));
    memory.SetData(a + 1, uint8_t((recurrence >> 3) << 7 | (step.Time().minute() & 0x7F)));
    memory.SetData(a + 2, step.Buttons());
}

// A step whose time cannot be a time of day reads as never, like a stored "never", so that the
// rest of the image is read and written back in full.
void Q11ReadTimerStep(const TModuleMemory& memory, TTimerStep& step, int32_t a)
{
    const uint8_t b0 = memory.Data(a);
    const uint8_t b1 = memory.Data(a + 1);
    // Puts the four recurrence bits together again; the undefined codes 12 to 15 are lowered to
    // tsNever (11).
    const int recurrence = std::min((b0 >> 5 & 0x07) | (b1 & 0x80) >> 4, int(TTimerStepRecurrence::tsNever));
    const int hour = b0 & 0x1F;
    const int minute = b1 & 0x3F;
    if (recurrence == int(TTimerStepRecurrence::tsNever) || hour > 23 || minute > 59) {
        // The step's time and buttons keep the values they had before the read.
        step.SetRecurrence(TTimerStepRecurrence::tsNever);
        return;
    }
    step.SetRecurrence(TTimerStepRecurrence(recurrence));
    step.SetTime(QTime(hour, minute));
    step.SetButtons(memory.Data(a + 2));
}

bool Q11Flag(const TModuleMemory& memory, int32_t address)
{
    return (memory.Data(address) & Q11FlagBit) != 0;
}

void Q11SetFlag(TModuleMemory& memory, int32_t address, bool value)
{
    memory.WriteFlag(address, value, Q11FlagBit);
}

} // namespace

// ---- TKMPB -------------------------------------------------------------------------------------

TKMPB::TKMPB(TModuleType typeId, int channelCount) : TModule(typeId)
{
    for (int i = 0; i < channelCount; ++i) {
        TPushButton* button = AddChannel<TPushButton>(*this, {.Id = ChannelBit(i), .CaptionSize = ButtonCaptionSize});
        InitNumberedCaption(*button, PushButtonCaptionFormat(), button->ChannelIdx());
    }
    // These modules have no hub channel, so the buttons start at index 0 of the channel list.
    FPushButtons = std::make_unique<TPushButtons>(Channels(), 0, channelCount - 1);
}

void TKMPB::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlPushButtons));
}

void TKMPB::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    for (int i = 0; i < FPushButtons->Count(); ++i) {
        TPushButton& button = *FPushButtons->GetChannelBySubIdx(i);
        InitNumberedCaption(button, PushButtonCaptionFormat(), button.ChannelIdx());
        button.SetResponseTime(TResponseTime::rt65ms);
    }
}

void TKMPB::DoSerialize(int)
{
    for (int i = 0; i < FPushButtons->Count(); ++i) {
        TPushButton& button = *FPushButtons->GetChannelBySubIdx(i);
        Memory().WriteString(button.GetCaption(), PBRecordSize * i, ButtonCaptionSize, 0);
        // The code takes the last byte of the record: for the third button, 16 * 2 + 15 = 47.
        Memory().SetData(PBRecordSize * i + ButtonCaptionSize, FormatResponseTime(button));
    }
}

void TKMPB::DoDeserialize(int)
{
    for (int i = 0; i < FPushButtons->Count(); ++i) {
        TPushButton& button = *FPushButtons->GetChannelBySubIdx(i);
        button.SetCaption(Memory().ReadString(PBRecordSize * i, ButtonCaptionSize, QString()));
        button.SetResponseTime(ParseResponseTime(button, Memory().Data(PBRecordSize * i + ButtonCaptionSize)));
    }
}

// ---- TKMQ11 ------------------------------------------------------------------------------------

TKMQ11::TKMQ11() : TKMPB(TModuleType::KMQ11, 8) {}

std::unique_ptr<TPacketArray> TKMQ11::GetApplyPackets()
{
    std::unique_ptr<TPacketArray> packets = TKMPB::GetApplyPackets();
    // Both levels are also part of byte 254 of the image; here they go out as commands of their
    // own.
    packets->Add(BuildSetLcdBacklightPacket(MainAddress(), uint8_t(FLcdBacklight)));
    packets->Add(BuildSetButtonBacklightPacket(MainAddress(), FBacklight));
    return packets;
}

void TKMQ11::DoFactoryDefaults()
{
    TKMPB::DoFactoryDefaults();
    FMasterClock.SetIsMasterClock(true);
    for (TTimerStep& step : FTimerSteps)
        step.Reset();
    FDayTimer.SetTo(8, 0, TBacklight::blMaximum);
    FNightTimer.SetTo(20, 0, TBacklight::blOff);
    FShowLabels = false;
    FBacklight = 1;
    FLcdBacklight = TBacklight::blMaximum;
    FLcdContrast = 0;
    FLcdBacklightTimersEnabled = false;
    const QString line = QStringLiteral("Button%d  Button%d");
    for (int j = 0; j < LcdLineCount; ++j)
        FLcdLines[std::size_t(j)] = Format(line, {2 * j + 1, 2 * j + 2});
    FTimers.fill(false);
}

void TKMQ11::DoSerialize(int targetBuild)
{
    TKMPB::DoSerialize(targetBuild);
    TModuleMemory& memory = Memory();
    for (int j = 0; j < LcdLineCount; ++j)
        memory.WriteString(FLcdLines[std::size_t(j)], Q11LcdLines + LcdLineSize * j, LcdLineSize, 0);
    for (int k = 0; k < TimerStepCount; ++k)
        Q11WriteTimerStep(memory, FTimerSteps[std::size_t(k)], Q11TimerSteps + Q11TimerStepSize * k);
    memory.SetData(Q11DayTimer, Q11TimerByte(FDayTimer, FLcdBacklightTimersEnabled));
    memory.SetData(Q11NightTimer, Q11TimerByte(FNightTimer, FMasterClock.IsMasterClock()));
    // Contrast in bits 0 to 3, button backlight in bits 4 and 5, display backlight in bits 6 and
    // 7. Backlight 2, contrast 5 and display level 1 give 0x20 | 0x05 | 0x40 = 0x65.
    memory.SetData(Q11Levels, uint8_t((FBacklight << 4 & 0x3F) | (FLcdContrast & 0x0F) | uint8_t(FLcdBacklight) << 6));
    bool anyTimer = false;
    // Button i + 1 has its flag in byte 1 of timer step i, from 193 for button 1 to 214 for button
    // 8. Only set flags are written, which relies on the step loop above having cleared bit 6;
    // moved before that loop, the flags would be lost.
    for (int i = 0; i < int(FTimers.size()); ++i) {
        if (FTimers[std::size_t(i)])
            Q11SetFlag(memory, Q11TimerSteps + Q11TimerStepSize * i + 1, true);
        anyTimer = anyTimer || FTimers[std::size_t(i)];
    }
    // The stored flag has the opposite sense: set means that the labels are hidden.
    if (!FShowLabels)
        Q11SetFlag(memory, Q11LabelsHidden, true);
    // The common flag must be set with the first timer in use, because reading takes all timers as
    // off without it.
    Q11SetFlag(memory, Q11TimersUsed, anyTimer);
    Q11SetFlag(memory, Q11UpperTimersUsed, true);
    memory.SetData(Q11MainAddress, MainAddress());
}

void TKMQ11::DoDeserialize(int targetBuild)
{
    TKMPB::DoDeserialize(targetBuild);
    const TModuleMemory& memory = Memory();
    for (int j = 0; j < LcdLineCount; ++j)
        FLcdLines[std::size_t(j)] = memory.ReadString(Q11LcdLines + LcdLineSize * j, LcdLineSize, QString());
    const uint8_t levels = memory.Data(Q11Levels);
    FBacklight = levels >> 4 & 0x03;
    FLcdBacklight = TBacklight(levels >> 6);
    FLcdContrast = levels & 0x0F;
    FLcdBacklightTimersEnabled = (memory.Data(Q11DayTimer) & Q11TimerByteFlag) != 0;
    Q11ReadTimerByte(FDayTimer, memory.Data(Q11DayTimer));
    FMasterClock.SetIsMasterClock((memory.Data(Q11NightTimer) & Q11TimerByteFlag) != 0);
    Q11ReadTimerByte(FNightTimer, memory.Data(Q11NightTimer));
    FShowLabels = !Q11Flag(memory, Q11LabelsHidden);
    // A timer counts as used only if its own flag and the common flag are set; from i = 4 (button
    // 5) the flag of byte 250 is needed too.
    for (int i = 0; i < int(FTimers.size()); ++i)
        FTimers[std::size_t(i)] = Q11Flag(memory, Q11TimerSteps + Q11TimerStepSize * i + 1) && Q11Flag(memory, Q11TimersUsed)
                                  && (i < Q11UpperTimers || Q11Flag(memory, Q11UpperTimersUsed));
    // The same bytes are read a second time here for the times; Q11ReadTimerStep masks the module
    // flag out of the minute.
    for (int k = 0; k < TimerStepCount; ++k)
        Q11ReadTimerStep(memory, FTimerSteps[std::size_t(k)], Q11TimerSteps + Q11TimerStepSize * k);
}

} // namespace Quorix
