/*
 * Turns the settings of an OLED edge-lit panel into its memory image and back, in one of two byte
 * layouts. The target build picks the layout: A below EdgeLitBlocksBuild, B from it on. Both first
 * pass the shared panel parts to the base class, then handle the single setting bytes, and end
 * with page colours, counters, remote sensors and page pictures, which differ only in their
 * addresses. Page choices travel as codes looked up by module type and build, with the current
 * page as the logged fallback. SetBuild has to run with the module's build before memory is read
 * or written, since it places the picture blocks.
 */
#include "Quorix/Core/Models/EdgeLitOled.h"

#include "Quorix/Core/Blocks/PanelBlocks.h"
#include "Quorix/Core/Blocks/PanelListBlocks.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

#include <algorithm>

namespace Quorix {

namespace {

// Older areas first, then the counted ones. The addresses fit together with the tails below: 2920
// + 164 * 6 = 3904 for the older steps, and 2980 + 4 + 170 * 6 = 4004 with a four-byte count in
// front. Changing a limit or a start therefore means checking its neighbours too.
constexpr TEdgeLitLayout ELOLayout{{1960, 192, 2920, 164}, {2056, 184, 2980, 170}};
constexpr int ELOProgramSteps = 162;
// Buttons fill the list from index 1, so 33 is the first index behind 32 of them, and they take
// address slots 0 to 3, which leaves slot 4. The thermostat's eight outputs follow at 34 to 41 and
// the open collector at 42.
constexpr int ELOThermostatIdx = 33;
constexpr int ELOThermostatSlot = 4;
constexpr int ELOPageSlots = 4;
constexpr int ELOCountersOlder = 4;
constexpr int ELOCountersNewer = 8;
constexpr int ELOTruncatedOlder = 20372;
constexpr int ELOTruncatedNewer = 20472;
// The five bits a page code has in layout A.
constexpr uint8_t ELOShortCode = 0x1F;

// The flags byte of both layouts (670 in A, 674 in B) besides the key beep in bit 0.
constexpr uint8_t ELOEdgeOffInScreensaver = 0x02;
constexpr uint8_t ELOOnlyGroupNavigation = 0x04;
constexpr uint8_t ELOLowPrio = 0x08;
constexpr uint8_t ELOMidPrio = 0x10;
constexpr uint8_t ELOHighPrio = 0x20;
constexpr uint8_t ELOMemoOnScreens = 0x40;
// Used by layout B only; layout A keeps the wake-up bit in its startup byte, as ELAWakeUp.
constexpr uint8_t ELOWakeUpB = 0x80;
// Layout A reads the priority bits from this build on and the memo-screens bit after the second.
constexpr int ELOPriorityBitsAfter = 0x194F;
// Both limits are compared with a strict greater-than, so 0x1950 is the first build whose priority
// bits are read and 0x2113 the first for the memo-screens bit.
constexpr int ELOMemoScreensAfter = 0x2112;

// The page colours: continuous from a layout's address, slow and fast behind them.
constexpr int32_t ELOSlowOptions = 32;
// Each group holds four bytes a page for eight pages, so the three groups span 96 bytes: from 1328
// they end right at 1424, where layout A's program status part starts.
constexpr int32_t ELOFastOptions = 64;

// Layout A.
constexpr TEdgeLitPlaces ELAPanel{668, 680, 684, 1324, 1424, 1492, 1544, 3904};
constexpr TEdgeLitOledPlaces ELAOwn{1328, 1560, 1640, 1880};
constexpr int32_t ELAMemo = 671;
constexpr int32_t ELALanguage = 672;
constexpr int32_t ELAScreensaverTime = 673;
constexpr int32_t ELAIntensity = 674;
constexpr int32_t ELAStartup = 675;
constexpr int32_t ELAVisible = 676;
constexpr int32_t ELAPresence = 677;
constexpr int32_t ELAPictures = 3972;
constexpr uint8_t ELAWakeUp = 0x20;
constexpr int ELAScrollShift = 6;
constexpr int ELACodeShift = 3;
constexpr uint8_t ELALanguageBits = 0x07;
// Byte 679.
constexpr uint8_t ELAShowClock = 0x20;
constexpr uint8_t ELAAllowMenu = 0x40;
constexpr uint8_t ELAShowLocal = 0x10;

// Layout B.
constexpr TEdgeLitPlaces ELBPanel{672, 696, 700, 1340, 1440, 1508, 1560, 4004};
// The step from 1576 to 1736 is 160 bytes against 80 in layout A (1560 to 1640), which matches the
// counter limit growing from four to eight.
constexpr TEdgeLitOledPlaces ELBOwn{1344, 1576, 1736, 1976};
constexpr int32_t ELBFilled = 668;
constexpr int32_t ELBMemo = 675;
constexpr int32_t ELBScreensaverPage = 676;
constexpr int32_t ELBScreensaverTime = 677;
constexpr int32_t ELBScroll = 678;
constexpr int32_t ELBStartup = 679;
constexpr int32_t ELBIntensity = 680;
constexpr int32_t ELBIntensities = 681;
// Written by every panel using layout B; TKMQ33_20 then replaces it with its own two intensities.
constexpr uint8_t ELBFixedIntensities = 0x30;
constexpr int32_t ELBLanguage = 682;
constexpr int32_t ELBReserved = 683;
constexpr int32_t ELBVisible = 688;
constexpr int32_t ELBCounterBits = 689;
constexpr int32_t ELBSensorBits = 690;
constexpr int32_t ELBSensorBits2 = 691;
constexpr int32_t ELBMoreBits = 692;
constexpr int32_t ELBZeros = 693;
constexpr int32_t ELBGap = 1506;
constexpr int32_t ELBPictures = 4072;
constexpr uint8_t ELBShowLocal = 0x01;
constexpr uint8_t ELBShowClock = 0x02;
constexpr uint8_t ELBAllowMenu = 0x04;
constexpr uint8_t Q33ReservedValue = 254;

// The first count bits of a mask from bit `from` on, as far as the byte goes.
uint8_t ELOBits(int count, int from)
{
    // Bits that would pass bit 7 are dropped, so a count too large for the byte is harmless to the
    // caller's other bytes. For example, count 3 from bit 5 gives 0xE0, and count 0 gives 0.
    uint8_t bits = 0;
    for (int i = 0; i < count && from + i < 8; ++i)
        bits |= uint8_t(1u << (from + i));
    return bits;
}

} // namespace

TEdgeLitOled::TEdgeLitOled(TModuleType typeId, TEdgeLitFactoryPictureSet pictures)
    : TEdgeLit(typeId, ELOProgramSteps, ELOLayout), FPictureSet(pictures)
{
    // The counter limit starts at the older, smaller value and is raised by SetBuild once a newer
    // build is known.
    FRemoteSensors.SetLimit(MaxRemoteSensors);
    FEnergyCounters.SetLimit(ELOCountersOlder);
    FRemoteAnalogSensors.SetLimit(MaxRemoteAnalogSensors);
    for (int p = 0; p < PageCount; ++p)
        FPages.push_back(std::make_unique<TEdgeLitOledPage>());
    SetUpAddresses(ELOPageSlots);
    AddPushButtons(ButtonCount, ButtonCount);
    AddThermostatAndOutput(ELOThermostatIdx, ELOThermostatSlot);
    // PushButtons() and OpenCollector() dereference pointers that start out null, so the step
    // group can be filled only after the channels have been added.
    TProgramStepGroup& steps = FPrograms.ProgramStepGroup();
    steps.Add(TProgramStepTypeName::pstnInput, TProgramStepActionType::psatInput, PushButtons());
    steps.Add(TProgramStepTypeName::pstnThermostat, TProgramStepActionType::psatExtendedThermostat,
              TSubChannels<TChannel>(Channels(), ELOThermostatIdx, ELOThermostatIdx));
    const int outputIdx = OpenCollector().ChannelIdx();
    steps.Add(TProgramStepTypeName::pstnOutput, TProgramStepActionType::psatOpenCollector,
              TSubChannels<TChannel>(Channels(), outputIdx, outputIdx));
    // Address 0 serves until SetBuild gets a build other than 0 and constructs the blocks again at
    // the layout's picture address.
    FBitmapBlocks = TMemoryBlockFactory::ConstructEdgeLitBitmapsBlock(Memory(), 0);
}

int TEdgeLitOled::GetTruncatedMemorySize() const
{
    // Both sizes lie 16400 bytes behind their layout's picture start: 20372 - 3972 and 20472 -
    // 4072. An unknown build, 0, counts as older.
    return Build() >= EdgeLitBlocksBuild ? ELOTruncatedNewer : ELOTruncatedOlder;
}

void TEdgeLitOled::SetBuild(int value)
{
    TEdgeLit::SetBuild(value);
    // Build 0 tells nothing about the layout, so the picture blocks and the counter limit stay as
    // they were.
    if (value == 0)
        return;
    // The same comparison picks the layout in DoSerialize and DoDeserialize; if the two drifted
    // apart, pictures would be placed for one layout and settings for the other.
    const bool newer = value >= EdgeLitBlocksBuild;
    FBitmapBlocks = TMemoryBlockFactory::ConstructEdgeLitBitmapsBlock(Memory(), newer ? ELBPictures : ELAPictures);
    FEnergyCounters.SetLimit(newer ? ELOCountersNewer : ELOCountersOlder);
}

bool TEdgeLitOled::CanSkipRead(int addr) const
{
    if (TEdgeLit::CanSkipRead(addr))
        return true;
    // The first picture block holding the address decides: its unused part may be skipped, its
    // used part must be read. Addresses outside the picture blocks are not skipped, so the
    // settings are read in full.
    for (const auto& block : FBitmapBlocks)
        if (block->Contains(addr))
            return !block->IsInUse(addr);
    return false;
}

std::vector<int32_t> TEdgeLitOled::ProgramStatusAddresses() const
{
    return ProgramStatusAt(Build() >= EdgeLitBlocksBuild ? ELBPanel : ELAPanel);
}

uint8_t TEdgeLitOled::PageCode(TScreenPage page, int targetBuild, const QString& what)
{
    // The table depends on the module type and the target build, so a page that exists for one
    // build may have no code for another. Such a page is logged and replaced instead of making the
    // whole write fail.
    const TScreenPageTable& table = TScreenPageHelper::GetPages(TypeId(), uint16_t(targetBuild));
    if (const auto code = table.FindCode(page))
        return *code;
    LogWrite(QStringLiteral("Serialize"),
             Tr("Quorix.Core", "The %s page %d is not among the module's screen pages; the current page is written"),
             {what, int(page)});
    return table.Code(TScreenPage::spCurrentPage);
}

TScreenPage TEdgeLitOled::CodePage(uint8_t code, int targetBuild, const QString& what)
{
    // The reverse of PageCode: an unknown code from memory is logged and becomes the current page,
    // so reading goes on with a valid value.
    if (const auto page = TScreenPageHelper::GetBytes(TypeId(), uint16_t(targetBuild)).FindPage(code))
        return *page;
    LogWrite(QStringLiteral("Deserialize"),
             Tr("Quorix.Core", "The %s page code %d is not among the module's screen pages; the current page is read"),
             {what, int(code)});
    return TScreenPage::spCurrentPage;
}

uint8_t TEdgeLitOled::ShortPageCode(TScreenPage page, int targetBuild, const QString& what)
{
    const uint8_t code = PageCode(page, targetBuild, what);
    // Layout A shares the code's byte with other settings, so only values up to 31 fit. A larger
    // code is cut to its low five bits to keep it out of the neighbouring bits: 35 (0x23) becomes
    // 3, and the log names both values.
    if (code <= ELOShortCode)
        return code;
    LogWrite(QStringLiteral("Serialize"),
             Tr("Quorix.Core", "The %s page code %d does not fit the module's five bits; %d is written"),
             {what, int(code), int(code & ELOShortCode)});
    return code & ELOShortCode;
}

uint8_t TEdgeLitOled::Flags() const
{
    // The screensaver bit is inverted: it is set when the edge light is off during the
    // screensaver. The key beep in bit 0 and layout B's wake-up bit are not part of this result;
    // WritePanel and WriteLayoutB add them.
    return uint8_t((FEdgeLitDuringScreensaver ? 0 : ELOEdgeOffInScreensaver)
                   | (FOnlyGroupNavigation ? ELOOnlyGroupNavigation : 0) | (FEdgeLitDuringActionLowPrio ? ELOLowPrio : 0)
                   | (FEdgeLitDuringActionMidPrio ? ELOMidPrio : 0) | (FEdgeLitDuringActionHighPrio ? ELOHighPrio : 0)
                   | (FShowMemoTextOnSpecificScreens ? ELOMemoOnScreens : 0));
}

void TEdgeLitOled::SetFlags(uint8_t flags, bool priorityBits, bool memoScreensBit)
{
    FEdgeLitDuringScreensaver = !IsBitSet(flags, ELOEdgeOffInScreensaver);
    FOnlyGroupNavigation = IsBitSet(flags, ELOOnlyGroupNavigation);
    // Builds without these bits leave the members at their present values, because a zero bit
    // there does not mean that the setting was switched off.
    if (priorityBits) {
        FEdgeLitDuringActionLowPrio = IsBitSet(flags, ELOLowPrio);
        FEdgeLitDuringActionMidPrio = IsBitSet(flags, ELOMidPrio);
        FEdgeLitDuringActionHighPrio = IsBitSet(flags, ELOHighPrio);
    }
    if (memoScreensBit)
        FShowMemoTextOnSpecificScreens = IsBitSet(flags, ELOMemoOnScreens);
}

uint8_t TEdgeLitOled::PageBits(bool (TEdgeLitOledPage::*get)() const) const
{
    // One byte carries one bit for each page, so the same loop serves the memo and the visible
    // flags, with the getter passed as a member pointer. SetPageBits is its counterpart and must
    // use the same bit order.
    uint8_t bits = 0;
    for (int p = 0; p < PageCount; ++p)
        if ((Page(p).*get)())
            bits |= ChannelBit(p);
    return bits;
}

void TEdgeLitOled::SetPageBits(void (TEdgeLitOledPage::*set)(bool), uint8_t bits)
{
    // Each page gets a value, set or cleared, so no flag from before the read survives.
    for (int p = 0; p < PageCount; ++p)
        (Page(p).*set)(IsBitSet(bits, ChannelBit(p)));
}

void TEdgeLitOled::WriteOwnParts(const TEdgeLitOledPlaces& at)
{
    TModuleMemory& memory = Memory();
    // Options are grouped by kind, not by page. In layout A the slow option of page 2 lies at 1328
    // + 32 + 4 * 2 = 1368.
    for (int p = 0; p < PageCount; ++p) {
        TEdgeLitOledPage& page = Page(p);
        WriteColorEdgeOption(memory, page.ContinuousFeedbackParams(), at.PageOptions + 4 * p);
        WriteColorEdgeOption(memory, page.SlowFeedbackParams(), at.PageOptions + ELOSlowOptions + 4 * p);
        WriteColorEdgeOption(memory, page.FastFeedbackParams(), at.PageOptions + ELOFastOptions + 4 * p);
    }
    WriteEnergyCountersEdgeLit(*this, at.Counters);
    WriteRemoteSensors(*this, at.RemoteSensors, TRemoteSensorRecord::rsLong);
    WriteRemoteAnalogSensors(*this, at.AnalogSensors, TRemoteSensorRecord::rsLong);
    // The picture addresses come from the blocks that SetBuild placed and not from the places
    // passed in, so the build given there has to be on the same side of EdgeLitBlocksBuild as the
    // target build.
    WriteOledPages(memory, FBitmapBlocks, FPages);
}

void TEdgeLitOled::ReadOwnParts(const TEdgeLitOledPlaces& at)
{
    const TModuleMemory& memory = Memory();
    for (int p = 0; p < PageCount; ++p) {
        TEdgeLitOledPage& page = Page(p);
        ReadColorEdgeOption(memory, page.ContinuousFeedbackParams(), at.PageOptions + 4 * p);
        ReadColorEdgeOption(memory, page.SlowFeedbackParams(), at.PageOptions + ELOSlowOptions + 4 * p);
        ReadColorEdgeOption(memory, page.FastFeedbackParams(), at.PageOptions + ELOFastOptions + 4 * p);
    }
    // The counts of counters and sensors are not taken from the presence bits by either layout's
    // reader; these lists are left to the calls here.
    ReadEnergyCountersEdgeLit(*this, at.Counters);
    ReadRemoteSensors(*this, at.RemoteSensors, TRemoteSensorRecord::rsLong);
    ReadRemoteAnalogSensors(*this, at.AnalogSensors, TRemoteSensorRecord::rsLong);
    ReadOledPages(memory, FBitmapBlocks, FPages);
}

void TEdgeLitOled::WriteLayoutA(int targetBuild)
{
    TModuleMemory& memory = Memory();
    WritePanel(ELAPanel, targetBuild, Flags());
    memory.SetData(ELAMemo, PageBits(&TEdgeLitOledPage::ShowMemo));
    // Language in bits 0 to 2, page code in bits 3 to 7. Language 2 with code 9 gives 2 | 72 =
    // 0x4A, and reading splits it into 0x4A & 7 = 2 and 0x4A >> 3 = 9.
    memory.SetData(ELALanguage, uint8_t((FLanguage & ELALanguageBits)
                                        | ShortPageCode(FScreensaverPage, targetBuild, Tr("Quorix.Core", "screensaver")) << ELACodeShift));
    memory.SetData(ELAScreensaverTime, FScreensaverTime);
    memory.SetData(ELAIntensity, IndexToLevelCode2(FOledIntensity));
    // Page code in bits 0 to 4, wake-up in bit 5, scroll effect in bits 6 and 7. The five-bit
    // limit of ShortPageCode is what keeps the upper three bits intact.
    memory.SetData(ELAStartup, uint8_t(ShortPageCode(FStartupPage, targetBuild, Tr("Quorix.Core", "startup"))
                                       | (FWakeUpTouch ? ELAWakeUp : 0) | uint8_t(FScrollEffect) << ELAScrollShift));
    memory.SetData(ELAVisible, PageBits(&TEdgeLitOledPage::Visible));
    const int counters = FEnergyCounters.Count();
    const int sensors = FRemoteSensors.Count();
    const int analog = FRemoteAnalogSensors.Count();
    // The twelve remote sensors are spread over three bytes: the first three in bits 5 to 7 here,
    // the next eight in the following byte, the last in bit 0 of the third. With five sensors the
    // bytes get 0xE0, 0x03 and 0 as their sensor part.
    memory.SetData(ELAPresence, uint8_t(ELOBits(std::min(counters, 3), 0) | (counters == 4 ? 0x08 : 0)
                                        | (FShowLocalSensor ? ELAShowLocal : 0) | ELOBits(std::min(sensors, 3), 5)));
    memory.SetData(ELAPresence + 1, ELOBits(std::clamp(sensors - 3, 0, 8), 0));
    // Besides the twelfth remote sensor this byte holds the analog sensors in bits 1 to 4, then
    // the clock page and the menu bit.
    memory.SetData(ELAPresence + 2, uint8_t((sensors == 12 ? 0x01 : 0) | ELOBits(std::min(analog, 3), 1) | (analog == 4 ? 0x10 : 0)
                                            | (FShowClockPage ? ELAShowClock : 0) | (FAllowShowMenu ? ELAAllowMenu : 0)));
    WriteOwnParts(ELAOwn);
}

void TEdgeLitOled::ReadLayoutA(int targetBuild)
{
    const TModuleMemory& memory = Memory();
    // ReadPanel returns the whole key-beep byte, whose further bits are the OLED flags. Which of
    // them count depends on the module's own build, whereas the page tables use the target build.
    SetFlags(ReadPanel(ELAPanel, targetBuild), Build() > ELOPriorityBitsAfter, Build() > ELOMemoScreensAfter);
    SetPageBits(&TEdgeLitOledPage::SetShowMemo, memory.Data(ELAMemo));
    const uint8_t language = memory.Data(ELALanguage);
    FLanguage = language & ELALanguageBits;
    FScreensaverPage = CodePage(language >> ELACodeShift, targetBuild, Tr("Quorix.Core", "screensaver"));
    FScreensaverTime = memory.Data(ELAScreensaverTime);
    FOledIntensity = LevelCodeToIndex2(memory.Data(ELAIntensity));
    const uint8_t startup = memory.Data(ELAStartup);
    FStartupPage = CodePage(startup & ELOShortCode, targetBuild, Tr("Quorix.Core", "startup"));
    FWakeUpTouch = IsBitSet(startup, ELAWakeUp);
    // The shift leaves just the two effect bits, so no mask is needed.
    FScrollEffect = TScreensaverScrollEffect(startup >> ELAScrollShift);
    SetPageBits(&TEdgeLitOledPage::SetVisible, memory.Data(ELAVisible));
    FShowLocalSensor = IsBitSet(memory.Data(ELAPresence), ELAShowLocal);
    const uint8_t more = memory.Data(ELAPresence + 2);
    FShowClockPage = IsBitSet(more, ELAShowClock);
    FAllowShowMenu = IsBitSet(more, ELAAllowMenu);
    ReadOwnParts(ELAOwn);
}

void TEdgeLitOled::WriteLayoutB(int targetBuild)
{
    TModuleMemory& memory = Memory();
    // Fill includes its end address: these are the four bytes 668 to 671, directly in front of the
    // button settings at 672.
    memory.Fill(ELBFilled, ELBFilled + 3, 0xFF);
    // The wake-up bit joins the flags here because layout B gives the startup page a full byte of
    // its own, which also lets PageCode be used without the five-bit cut.
    WritePanel(ELBPanel, targetBuild, uint8_t(Flags() | (FWakeUpTouch ? ELOWakeUpB : 0)));
    memory.SetData(ELBMemo, PageBits(&TEdgeLitOledPage::ShowMemo));
    memory.SetData(ELBScreensaverPage, PageCode(FScreensaverPage, targetBuild, Tr("Quorix.Core", "screensaver")));
    memory.SetData(ELBScreensaverTime, FScreensaverTime);
    memory.SetData(ELBScroll, uint8_t(FScrollEffect));
    memory.SetData(ELBStartup, PageCode(FStartupPage, targetBuild, Tr("Quorix.Core", "startup")));
    memory.SetData(ELBIntensity, IndexToLevelCode2(FOledIntensity));
    memory.SetData(ELBIntensities, ELBFixedIntensities);
    memory.SetData(ELBLanguage, FLanguage);
    // Bytes 683 to 687, up to the visible-pages byte at 688. TKMQ33_20 overwrites the first of
    // them afterwards.
    memory.Fill(ELBReserved, ELBReserved + 4, 0xFF);
    memory.SetData(ELBVisible, PageBits(&TEdgeLitOledPage::Visible));
    const int sensors = FRemoteSensors.Count();
    const int analog = FRemoteAnalogSensors.Count();
    memory.SetData(ELBCounterBits, ELOBits(FEnergyCounters.Count(), 0));
    // Bit 0 is the local sensor, so only seven remote sensors fit here; the other five and the
    // first three analog sensors share the next byte. Nine remote and two analog sensors give 0xFE
    // here, without the local sensor, and 0x03 | 0x60 = 0x63 there.
    memory.SetData(ELBSensorBits, uint8_t((FShowLocalSensor ? ELBShowLocal : 0) | ELOBits(std::min(sensors, 7), 1)));
    memory.SetData(ELBSensorBits2, uint8_t(ELOBits(std::clamp(sensors - 7, 0, 5), 0) | ELOBits(std::min(analog, 3), 5)));
    memory.SetData(ELBMoreBits, uint8_t((analog == 4 ? 0x01 : 0) | (FShowClockPage ? ELBShowClock : 0)
                                        | (FAllowShowMenu ? ELBAllowMenu : 0)));
    memory.Fill(ELBZeros, ELBZeros + 2, 0);
    // Bytes 1506 and 1507 sit just below the thermostat at 1508. The fill follows WritePanel, so
    // 0xFF is what remains in them.
    memory.Fill(ELBGap, ELBGap + 1, 0xFF);
    WriteOwnParts(ELBOwn);
}

void TEdgeLitOled::ReadLayoutB(int targetBuild)
{
    const TModuleMemory& memory = Memory();
    const uint8_t flags = ReadPanel(ELBPanel, targetBuild);
    // Each build with layout B has the priority and memo-screens bits, so both are taken without a
    // build check.
    SetFlags(flags, true, true);
    FWakeUpTouch = IsBitSet(flags, ELOWakeUpB);
    SetPageBits(&TEdgeLitOledPage::SetShowMemo, memory.Data(ELBMemo));
    FScreensaverPage = CodePage(memory.Data(ELBScreensaverPage), targetBuild, Tr("Quorix.Core", "screensaver"));
    FScreensaverTime = memory.Data(ELBScreensaverTime);
    // The mask keeps the value within the two bits that layout A also uses, even when the byte
    // holds something else, such as 0xFF.
    FScrollEffect = TScreensaverScrollEffect(memory.Data(ELBScroll) & 0x03);
    FStartupPage = CodePage(memory.Data(ELBStartup), targetBuild, Tr("Quorix.Core", "startup"));
    FOledIntensity = LevelCodeToIndex2(memory.Data(ELBIntensity));
    FLanguage = memory.Data(ELBLanguage);
    SetPageBits(&TEdgeLitOledPage::SetVisible, memory.Data(ELBVisible));
    FShowLocalSensor = IsBitSet(memory.Data(ELBSensorBits), ELBShowLocal);
    const uint8_t more = memory.Data(ELBMoreBits);
    FShowClockPage = IsBitSet(more, ELBShowClock);
    FAllowShowMenu = IsBitSet(more, ELBAllowMenu);
    ReadOwnParts(ELBOwn);
}

void TEdgeLitOled::DoSerialize(int targetBuild)
{
    // Build 0x2310 itself already uses layout B. DoDeserialize needs the same condition, or a
    // written image would be read at the wrong addresses.
    if (targetBuild >= EdgeLitBlocksBuild)
        WriteLayoutB(targetBuild);
    else
        WriteLayoutA(targetBuild);
}

void TEdgeLitOled::DoDeserialize(int targetBuild)
{
    if (targetBuild >= EdgeLitBlocksBuild)
        ReadLayoutB(targetBuild);
    else
        ReadLayoutA(targetBuild);
}

void TEdgeLitOled::DoFactoryDefaults()
{
    TEdgeLit::DoFactoryDefaults();
    for (int p = 0; p < PageCount; ++p) {
        TEdgeLitOledPage& page = Page(p);
        // The page is reset first, so that the visibility and the picture set next are what
        // remains. Only the first page starts out visible, and each page takes the picture of its
        // own number from the panel's set.
        page.FactoryDefaults();
        page.SetVisible(p == 0);
        SetEdgeLitFactoryPicture(page.Picture(), FPictureSet, p);
    }
    FRemoteSensors.Clear();
    FEnergyCounters.Clear();
    FRemoteAnalogSensors.Clear();
    FWakeUpTouch = true;
    FLanguage = 0;
    FShowClockPage = false;
    FScreensaverPage = TScreenPage::spCurrentPage;
    FStartupPage = TScreenPage::spCurrentPage;
    FScrollEffect = TScreensaverScrollEffect::seVertical;
    FEdgeLitDuringScreensaver = true;
    FScreensaverTime = 15;
    FShowLocalSensor = false;
    FOledIntensity = TOledIntensity::olLevel3;
    FOnlyGroupNavigation = false;
    FAllowShowMenu = true;
    FShowMemoTextOnSpecificScreens = false;
    FThermostat = TThermostat();
}

// ---- TKMQ33_20 ---------------------------------------------------------------------------------

void TKMQ33_20::DoFactoryDefaults()
{
    // The base defaults choose vertical scrolling and wake-up by touch, so they have to run before
    // this panel's different values are set.
    TEdgeLitOled::DoFactoryDefaults();
    SetScrollEffect(TScreensaverScrollEffect::seBlank);
    SetWakeUpTouch(false);
    FBacklightIntensity = 3;
    FFeedbackIntensity.SetValue(3);
}

void TKMQ33_20::DoSerialize(int targetBuild)
{
    // The base writes fixed values to the two bytes set below, so it must run first or this
    // panel's values would be lost.
    TEdgeLitOled::DoSerialize(targetBuild);
    // In layout A these bytes belong to the colour time.
    if (targetBuild < EdgeLitBlocksBuild)
        return;
    // Feedback goes in the high four bits and backlight in the low four, each cut to 15. Feedback
    // 5 with backlight 3 gives 0x53.
    Memory().SetData(ELBIntensities, uint8_t((FFeedbackIntensity.Value() & 0x0F) << 4 | (FBacklightIntensity & 0x0F)));
    Memory().SetData(ELBReserved, Q33ReservedValue);
}

void TKMQ33_20::DoDeserialize(int targetBuild)
{
    TEdgeLitOled::DoDeserialize(targetBuild);
    // Layout A has no place for the two intensities, so they keep their present values after such
    // a read.
    if (targetBuild < EdgeLitBlocksBuild)
        return;
    const uint8_t intensities = Memory().Data(ELBIntensities);
    FBacklightIntensity = intensities & 0x0F;
    FFeedbackIntensity.SetValue(uint8_t(intensities >> 4));
}

} // namespace Quorix
