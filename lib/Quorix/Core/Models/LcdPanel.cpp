/*
 * Builds the channels of the LCD push-button panel, gives them their factory settings and converts
 * those settings to and from the module's memory image. The constructor fixes the channel order,
 * hub first and then the buttons, and Hub(), the button view and both conversions rely on it.
 * DoSerialize and DoDeserialize mirror each other over the addresses named below, partly through
 * shared block helpers, so a change to a place or a bit has to be made on both sides. The two text
 * helpers bring display lines to an exact width, and DoFactoryDefaults uses the joining one for
 * the page texts.
 */
#include "Quorix/Core/Models/LcdPanel.h"

#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/PanelListBlocks.h"
#include "Quorix/Core/Blocks/PushButtonBlocks.h"
#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/EnergyCounter/Power.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"

#include <algorithm>

namespace Quorix {

namespace {

// Four slots of eight buttons give the 32 of ButtonCount, and eight pages of four cover the same
// 32, so these sizes have to change together.
constexpr int Q19AddressSlots = 4;
constexpr int Q19ButtonsPerSlot = 8;
constexpr int Q19ButtonsPerPage = 4;
constexpr int Q19LineSize = 16;

constexpr int32_t Q19LongPressedDelay = 640;
// DoSerialize writes Q19FixedValue here whatever the settings are, and DoDeserialize does not read
// it back.
constexpr int32_t Q19FixedByte = 641;
constexpr uint8_t Q19FixedValue = 153;
constexpr int32_t Q19LedBacklightIntensity = 642;
constexpr int32_t Q19LedIntensity = 643;
constexpr int32_t Q19ProgramStatus = 644;
constexpr int32_t Q19Alarm1 = 645;
constexpr int32_t Q19Alarm2 = 649;
constexpr int32_t Q19SolarCalendar = 653;
constexpr int32_t Q19Flags = 705;
// A timer takes three bytes: 706 to 708 for the day and 709 to 711 for the night, which ends right
// before the energy counters at 712.
constexpr int32_t Q19DayTimer = 706;
constexpr int32_t Q19NightTimer = 709;
constexpr int32_t Q19EnergyCounters = 712;
constexpr int32_t Q19PagesVisible = 784;
constexpr int32_t Q19Language = 785;
// The 480 bytes from here up to the program steps come to five for each of the 96 actions of
// ActionLimit.
constexpr int32_t Q19ModuleActions = 800;
constexpr int32_t Q19ProgramSteps = 1280;
// The last place of the area, not one past it: 1280 to 2299 are 1020 bytes, six for each of the
// 170 ProgramSteps.
constexpr int32_t Q19ProgramStepsEnd = 2299;
// Eight pages of two 16-character lines make 256 characters, exactly the room from here to the end
// of the 2560-byte image.
constexpr int32_t Q19Pages = 2304;

// Byte 705; bits 4 to 7 count the energy counters (bit 4 + n: more than n of them).
constexpr uint8_t Q19MasterClock = 0x01;
constexpr uint8_t Q19BatteryWarning = 0x02;
constexpr uint8_t Q19AutoReturn = 0x04;
constexpr uint8_t Q19ShowClock = 0x08;
constexpr int Q19CounterBits = 4;

bool Q19IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c.unicode() < 0x20;
}

// Hour and minute, then the value.
void Q19WriteTimer(TModuleMemory& memory, const TBacklightTimer& timer, int32_t address)
{
    memory.WriteTime(address, address + 1, timer.Time());
    memory.SetData(address + 2, uint8_t(timer.Value()));
}

void Q19ReadTimer(const TModuleMemory& memory, TBacklightTimer& timer, int32_t address)
{
    timer.SetTime(memory.ReadTime(address, address + 1));
    timer.SetValue(memory.Data(address + 2));
}

} // namespace

// Trims first and cuts afterwards, so leading blanks use up no display places. With width 16, "
// Hall" and a line break become "Hall" and 12 blanks. Control characters between visible ones
// stay, and a text of blanks alone gives a fully blank line.
QString PadLcdText(const QString& text, int width)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && Q19IsBlank(text[from]))
        ++from;
    while (to > from && Q19IsBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from).left(width).leftJustified(width, QLatin1Char(' '));
}

// Replaces characters one for one, so the line keeps its width. "CH1" and "CH2" in 16 places take
// 0 to 2 and 13 to 15, with ten blanks between them. If the two texts overlap, right is written
// last and wins; a text longer than width keeps its first width characters.
QString JoinLcdLine(const QString& left, const QString& right, int width)
{
    QString line(width, QLatin1Char(' '));
    line.replace(0, std::min<qsizetype>(left.size(), width), left.left(width));
    const QString end = right.left(width);
    line.replace(width - end.size(), end.size(), end);
    return line;
}

TKMQ19::TKMQ19() : TModule(TModuleType::KMQ19), TProgramsAndTime(ProgramSteps)
{
    FEnergyCounters.SetLimit(MaxEnergyCounters);
    SetDynamicAddress(true);
    Addresses().SetCount(Q19AddressSlots);
    for (int a = 0; a < Q19AddressSlots; ++a) {
        Addresses().SetAddressType(a, a == 0 ? TAddressType::atDefault : TAddressType::atPage);
        Addresses().SetCaption(a, Format(Tr("Quorix.Core", "Pushbuttons %d-%d"), {Q19ButtonsPerSlot * a + 1, Q19ButtonsPerSlot * a + 8}));
    }
    AddChannel<THub>(*this, {.Id = 0, .ChannelIdx = 0, .Options = {TChannelOption::coVirtual},
                             .LimitType = TActionLimitType::altModule, .Limit = ActionLimit});
    // Ids repeat from slot to slot, because they depend on b alone; AddressIdx tells the slots
    // apart, and number is unique in the module. Slot 2 with b = 3 is button 20.
    for (int a = 0; a < Q19AddressSlots; ++a)
        for (int b = 0; b < Q19ButtonsPerSlot; ++b) {
            const int number = Q19ButtonsPerSlot * a + b + 1;
            TPushButton_V2* button = AddChannel<TPushButton_V2>(
                *this, {.Id = ChannelBit(b), .InternalId = number, .ChannelIdx = number,
                        .LimitType = TActionLimitType::altModule, .Limit = ActionLimit, .AddressIdx = a});
            InitNumberedCaption(*button, PushButtonCaptionFormat(), number);
            button->SetHasFeedback(true);
        }
    // Item 0 is the hub, so the view runs from 1 to 32. It has to be made before the program steps
    // take the buttons as their inputs in the next statement.
    FPushButtons = std::make_unique<TSubChannels<TPushButton_V2>>(Channels(), 1, ButtonCount);
    FPrograms.ProgramStepGroup().Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, *FPushButtons);
}

THub& TKMQ19::Hub() const
{
    // The reference cast throws std::bad_cast if item 0 is not a THub, so no channel may be added
    // ahead of the hub.
    return dynamic_cast<THub&>(*Channels().Item(0));
}

void TKMQ19::AddEnergyCounter(TChannel* channel)
{
    // The cast also gives null for a null channel, which therefore ends in the same exception and
    // never reaches the list.
    if (!dynamic_cast<IEnergyCounterPower*>(channel))
        throw Exception(Tr("Quorix.Core", "Channel does not have PowerSettings"));
    FEnergyCounters.Add(channel);
}

void TKMQ19::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

std::vector<int32_t> TKMQ19::ProgramStatusAddresses() const
{
    return {Q19ProgramStatus};
}

void TKMQ19::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    for (int i = 0; i < FPushButtons->Count(); ++i) {
        TPushButton_V2& button = *FPushButtons->GetChannelBySubIdx(i);
        InitNumberedCaption(button, PushButtonCaptionFormat(), button.ChannelIdx());
        button.SetResponseTime(TResponseTime::rt65ms);
        button.SetBacklight(0);
        button.SetProgramStepsEnabled(true);
    }
    FLanguage = 0;
    FLcdPages.AutoReturn = false;
    FLcdPages.ShowClock = false;
    const QString channel = QStringLiteral("CH%d");
    for (int p = 0; p < PageCount; ++p) {
        TLcdPage& page = FLcdPages[std::size_t(p)];
        // The texts run clockwise: page 0 shows CH1 and CH2 above CH4 and CH3, and page 7, with
        // first = 28, shows CH29 and CH30 above CH32 and CH31.
        const int first = Q19ButtonsPerPage * p;
        page.AlwaysVisible = p == 0;
        page.Visible = p <= 1;
        page.Line1 = JoinLcdLine(Format(channel, {first + 1}), Format(channel, {first + 2}), Q19LineSize);
        page.Line2 = JoinLcdLine(Format(channel, {first + 4}), Format(channel, {first + 3}), Q19LineSize);
    }
    FEnergyCounters.Clear();
    FBatteryWarning = false;
    FLedIntensity = 58;
    FLedBacklightIntensity = 1;
    FLongPressedDelay = TLongPressedDelay::lpd1s;
    FDayTimer.SetTo(7, 0, 51);
    FNightTimer.SetTo(23, 0, 20);
}

void TKMQ19::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    WritePushButtons20(memory, TPushButtonView(Channels(), FPushButtons->FromIdx(), FPushButtons->ToIdx()), 0);
    WriteSolarCalendar(memory, FPrograms.SolarCalendar(), Q19SolarCalendar, false);
    // Cleared before the steps are written, so that no bytes of earlier, longer programs remain
    // behind the current ones.
    memory.Fill(Q19ProgramSteps, Q19ProgramStepsEnd, 0);
    WriteProgramSteps(memory, FPrograms.ProgramStepGroup(), Q19ProgramSteps);
    // The last place of page 8 is the change marker's.
    WriteLcdPages(memory, FLcdPages, Q19Pages, true);
    memory.SetData(Q19Language, FLanguage);
    memory.SetData(Q19ProgramStatus, GetProgramStatusByte(this));
    WriteAlarmTimes(memory, FPrograms.GetAlarm(0), Q19Alarm1);
    WriteAlarmTimes(memory, FPrograms.GetAlarm(1), Q19Alarm2);
    WriteModuleActions(*this, Q19ModuleActions);
    WriteEnergyCounters(*this, Q19EnergyCounters);
    Q19WriteTimer(memory, FDayTimer, Q19DayTimer);
    Q19WriteTimer(memory, FNightTimer, Q19NightTimer);
    uint8_t flags = (FMasterClock.IsMasterClock() ? Q19MasterClock : 0) | (FBatteryWarning ? Q19BatteryWarning : 0)
                    | (FLcdPages.AutoReturn ? Q19AutoReturn : 0) | (FLcdPages.ShowClock ? Q19ShowClock : 0);
    // Two counters set bits 4 and 5, so with the master clock and auto return the byte is 0x35.
    // MaxEnergyCounters keeps n at 3 or below; a fifth counter would have no bit left in the byte.
    for (int n = 0; n < FEnergyCounters.Count(); ++n)
        flags |= uint8_t(1u << (Q19CounterBits + n));
    memory.SetData(Q19Flags, flags);
    uint8_t visible = 0;
    for (int p = 0; p < PageCount; ++p)
        visible |= FLcdPages[std::size_t(p)].GetVisible() ? ChannelBit(p) : 0;
    memory.SetData(Q19PagesVisible, visible);
    memory.SetData(Q19LongPressedDelay, FormatLongPressedDelay(TypeId(), FLongPressedDelay));
    memory.SetData(Q19FixedByte, Q19FixedValue);
    memory.SetData(Q19LedBacklightIntensity, FLedBacklightIntensity);
    memory.SetData(Q19LedIntensity, FLedIntensity);
}

// The build argument is not used, here or in DoSerialize, so both work with the same addresses for
// each build.
void TKMQ19::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    ReadPushButtons20(memory, TPushButtonView(Channels(), FPushButtons->FromIdx(), FPushButtons->ToIdx()), 0);
    ReadSolarCalendar(memory, FPrograms.SolarCalendar(), Q19SolarCalendar, false);
    ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), Q19ProgramSteps);
    ReadLcdPages(memory, FLcdPages, Q19Pages, true);
    FLanguage = memory.Data(Q19Language);
    SetProgramStatusByte(this, memory.Data(Q19ProgramStatus));
    ReadAlarmTimes(memory, FPrograms.GetAlarm(0), Q19Alarm1);
    ReadAlarmTimes(memory, FPrograms.GetAlarm(1), Q19Alarm2);
    ReadModuleActions(*this, Q19ModuleActions);
    ReadEnergyCounters(*this, Q19EnergyCounters);
    Q19ReadTimer(memory, FDayTimer, Q19DayTimer);
    Q19ReadTimer(memory, FNightTimer, Q19NightTimer);
    // Only the four low bits are taken from this byte. The counter bits are not evaluated here,
    // since ReadEnergyCounters has already dealt with the list from its own area.
    const uint8_t flags = memory.Data(Q19Flags);
    FMasterClock.SetIsMasterClock(flags & Q19MasterClock);
    FBatteryWarning = flags & Q19BatteryWarning;
    FLcdPages.AutoReturn = flags & Q19AutoReturn;
    FLcdPages.ShowClock = flags & Q19ShowClock;
    const uint8_t visible = memory.Data(Q19PagesVisible);
    for (int p = 0; p < PageCount; ++p)
        FLcdPages[std::size_t(p)].Visible = visible & ChannelBit(p);
    FLedBacklightIntensity = memory.Data(Q19LedBacklightIntensity);
    FLedIntensity = memory.Data(Q19LedIntensity);
    FLongPressedDelay = ParseLongPressedDelay(TypeId(), memory.Data(Q19LongPressedDelay));
}

} // namespace Quorix
