/*
 * Turns the settings of the OLED glass panels into the module's memory image and back, and draws
 * the factory picture of each page. The image has two layouts: the base class uses A at every
 * build, while the V2 class asks UsesLayoutB and falls back to A's routines. Each serialise
 * routine has a deserialise twin that must use the same addresses and bits. Setting the build
 * fixes the action and step limits first and then renews the protection of the page pictures,
 * which also follows the address slots. Several bytes are shared by unrelated settings, so a
 * change to one field has to leave its neighbours' bits alone.
 */
#include "Quorix/Core/Models/OledGlassPanels.h"

#include "Quorix/Core/ActionLinks/ModuleActionTable.h"
#include "Quorix/Core/Blocks/PanelListBlocks.h"
#include "Quorix/Core/Blocks/ThermostatBlocks.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Programs/ProgramsMemory.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Memory.h"
#include "Quorix/Oled/OledFactoryPicture.h"
#include "Quorix/Translate.h"

namespace Quorix {

namespace {

// Button index / 8 gives the address slot, so slots 0 to 3 belong to the buttons and slot 4 is
// left for the thermostat.
constexpr int OledButtonsPerSlot = 8;
constexpr int OledButtonSlots = 4;
constexpr int OledSensorAddressIdx = 4;
constexpr int OledTouchPanes = 4;

// Both limits drop at the same build: 0x1414 is the last with the long values, 0x1415 the first
// with the short ones.
constexpr int OledLongActionLimit = 96;
constexpr int OledShortActionLimit = 83;
constexpr int OledRevisionActionLimit = 81;
constexpr int OledLongSteps = 170;
constexpr int OledShortSteps = 159;
constexpr int OledLastLongActionsBuild = 0x1414;
constexpr int OledFirstShortStepsBuild = 0x1415;

constexpr int32_t OledSettings = 640;
constexpr int32_t OledThermostatBlock = 705;
constexpr int32_t OledTerminator = 750;
constexpr int32_t OledMemoBits = 751;
constexpr int32_t OledStartupFlags = 752;
constexpr int32_t OledIntensityByte = 753;
constexpr int32_t OledLanguage = 754;
constexpr int32_t OledVisibleBits = 755;
constexpr int32_t OledPageFlags = 756;
constexpr int32_t OledRemoteSensorCount = 757;
constexpr int32_t OledEnergyCounters = 758;
// The distances fit actions of five bytes: 96 fill the 480 bytes from 1056 to 1536 exactly, 83
// take 415 of the 416 bytes from 1120, and 81 end at 1525. Likewise 159 steps of six bytes fill
// 1536 to 2490. Moving an address or raising a limit therefore needs the other checked.
constexpr int32_t OledRemoteSensorsA = 830;
constexpr int32_t OledModuleActionsA = 1056;
constexpr int32_t OledRemoteSensorsB = 832;
constexpr int32_t OledRemoteAnalogSensorsB = 1048;
constexpr int32_t OledModuleActionsB = 1120;
constexpr int32_t OledProgramSteps = 1536;
constexpr int32_t OledTailB = 2490;
constexpr int32_t OledLayerB = 2492;
constexpr int32_t OledCaptionB = 2494;
constexpr int32_t OledRevisionCapAddress = 1525;

// The language has the low three bits of its byte; layout B can keep the screensaver page code in
// the bits above.
constexpr uint8_t OledLanguageMask = 0x07;

} // namespace

// ---- Factory pictures ---------------------------------------------------------------------------

std::array<uint8_t, OledPageBytes> DefaultOledPageBytes(int index)
{
    std::array<uint8_t, OledPageBytes> bytes{};
    // A byte holds eight pixels of one column, bit 0 at the top, and the bytes run along x before
    // the next band of eight rows. Pixel (5, 10) is bit 2 of byte OledPageWidth + 5. Coordinates
    // are not checked, so callers must stay inside the picture.
    const auto lit = [&bytes](int x, int y) { bytes[std::size_t(OledPageWidth * (y / 8) + x)] |= uint8_t(1 << (y % 8)); };
    for (int x = 0; x < OledPageWidth; ++x) {
        lit(x, 0);
        lit(x, OledPageHeight - 1);
    }
    for (int y = 0; y < OledPageHeight; ++y) {
        lit(0, y);
        lit(OledPageWidth - 1, y);
    }
    // A label box in each corner, where the four buttons of the page sit.
    for (const int left : {3, OledPageWidth - 44}) {
        // Boxes are 41 wide and 10 high. The offsets 44 and 13 are that size plus 3, which leaves
        // the same three-pixel margin at the right and bottom as at the left and top.
        for (const int top : {3, OledPageHeight - 13}) {
            for (int x = left; x < left + 41; ++x) {
                lit(x, top);
                lit(x, top + 9);
            }
            for (int y = top; y < top + 10; ++y) {
                lit(left, y);
                lit(left + 40, y);
            }
        }
    }
    // The page number as dots of 2 x 2 in the middle.
    const int count = index + 1;
    // Dots stand 4 pixels apart and are 2 wide, so a row takes 4 * count - 2 pixels. Index 2 gives
    // three dots, 10 pixels, starting 5 left of the centre.
    const int first = OledPageWidth / 2 - (4 * count - 2) / 2;
    for (int d = 0; d < count; ++d)
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                lit(first + 4 * d + x, OledPageHeight / 2 - 1 + y);
    return bytes;
}

// ---- TOledGlassPanel ---------------------------------------------------------------------------

TOledGlassPanel::TOledGlassPanel(TModuleType typeId, bool programEditor)
    : TGlassPanel(typeId, OledButtons, OledTouchPanes, &CreateOledChannels), FProgramEditor(programEditor)
{
    // Pages() dereferences these pointers without a null check, so each page has to exist before
    // it is first asked for.
    for (auto& page : FPages)
        page = std::make_unique<TOledPage>();
    FEnergyCounters.SetLimit(MaxEnergyCounters);
    FRemoteSensors.SetLimit(MaxRemoteSensors);
    FRemoteAnalogSensors.SetLimit(MaxRemoteAnalogSensors);
    TBusAddresses& addresses = Addresses();
    for (int a = 0; a < OledButtonSlots; ++a) {
        // Only slot 0 is the panel's default address; slots 1 to 3 are page addresses. The caption
        // of slot 1 reads "Pushbuttons 9-16".
        addresses.SetAddressType(a, a == 0 ? TAddressType::atDefault : TAddressType::atPage);
        addresses.SetCaption(a, Format(Tr("Quorix.Core", "Pushbuttons %d-%d"),
                                       {OledButtonsPerSlot * a + 1, OledButtonsPerSlot * a + OledButtonsPerSlot}));
    }
    addresses.SetAddressType(OledSensorAddressIdx, TAddressType::atSensor);
    addresses.SetCaption(OledSensorAddressIdx, Tr("Quorix.Core", "Thermostat"));
}

void TOledGlassPanel::CreateOledChannels(TKMPB_V2& module, int channelCount)
{
    // Four button slots and the thermostat's: the channels added below refer to them by index.
    module.Addresses().SetCount(OledSensorAddressIdx + 1);
    CreateHub(module);
    for (int i = 0; i < channelCount; ++i) {
        // The ids repeat after eight buttons and only the address slot tells them apart. Button
        // index 10 gets ChannelBit(2), internal id 11 and slot 1. The list index starts at 1,
        // behind the hub.
        TPushButton_V2* button = AddChannel<TPushButton_V2>(
            module, {.Id = ChannelBit(i % OledButtonsPerSlot), .InternalId = i + 1, .ChannelIdx = i + 1,
                     .LimitType = TActionLimitType::altModule, .Limit = OledLongActionLimit,
                     .AddressIdx = i / OledButtonsPerSlot});
        InitNumberedCaption(*button, PushButtonCaptionFormat(), i + 1);
        button->SetHasFeedback(true);
        button->SetResponseTime(TResponseTime::rt65ms);
    }
    AddInputStepType(module, channelCount);
    AddGlassThermostat(module, OledSensorAddressIdx);
}

// The page returned can be changed even through a const panel. An index outside 0 to PageCount - 1
// raises Exception.
TOledPage& TOledGlassPanel::Pages(int index) const
{
    if (index < 0 || index >= PageCount)
        throw Exception(Format(Tr("Quorix.Core", "List index out of bounds (%d)"), {index}));
    return *FPages[std::size_t(index)];
}

void TOledGlassPanel::SetBuild(int value)
{
    TGlassPanel::SetBuild(value);
    // Build 0 leaves the limits as they are.
    if (value != 0)
        SetLayoutLimits(value);
    // Address changes made before the image had its size returned early without setting any
    // protection, so this is repeated once the build is known.
    DoAddressesChanged();
}

std::vector<int32_t> TOledGlassPanel::ProgramStatusAddresses() const
{
    return {OledSettings + ProgramRunBehindSettings};
}

void TOledGlassPanel::SetLayoutLimits(int build)
{
    SetModuleActionLimit(build > OledLastLongActionsBuild ? OledShortActionLimit : OledLongActionLimit);
    FPrograms.ProgramSteps().SetLimit(build < OledFirstShortStepsBuild ? OledLongSteps : OledShortSteps);
}

bool TOledGlassPanel::PageTransfers(int page) const
{
    // A page has four buttons and a slot eight, so two pages share a slot: pages 4 and 5 both
    // depend on slot 2.
    return Addresses().Address(page / 2) != EmptyAddress;
}

void TOledGlassPanel::DoAddressesChanged()
{
    TGlassPanel::DoAddressesChanged();
    // The image has its size once the build is set.
    if (Memory().Size() < GetMemorySize())
        return;
    for (int p = 0; p < PageCount; ++p) {
        const int32_t from = PagePictures + OledPageBytes * p;
        // Only the address counts here, and filling an empty slot lifts both protections again. A
        // hidden page with an address is still read; WritePages adds the visibility to the write
        // protection.
        const bool excluded = !PageTransfers(p);
        Memory().ReadProtect(from, from + OledPageBytes - 1, excluded);
        Memory().WriteProtect(from, from + OledPageBytes - 1, excluded);
    }
}

void TOledGlassPanel::DoFactoryDefaults()
{
    TGlassPanel::DoFactoryDefaults();
    for (int i = 0; i < PushButtons().Count(); ++i) {
        TPushButton_V2& button = *PushButtons().GetChannelBySubIdx(i);
        InitNumberedCaption(button, PushButtonCaptionFormat(), i + 1);
        button.SetBacklight(0);
        button.SetResponseTime(TResponseTime::rt65ms);
    }
    // The places run clockwise, so the third label is at the bottom right: on page index 1 that is
    // "Chan. 7".
    static const TTextPosition labelPlaces[] = {TTextPosition::tpTopLeft, TTextPosition::tpTopRight,
                                                TTextPosition::tpBottomRight, TTextPosition::tpBottomLeft};
    for (int p = 0; p < PageCount; ++p) {
        TOledPage& page = Pages(p);
        page.SetVisible(p == 0);
        page.Picture().Load(DefaultOledPageBytes(p));
        page.FactoryDefaults();
        for (int b = 0; b < 4; ++b)
            page.Picture().SetText(labelPlaces[b], Format(QStringLiteral("Chan. %d"), {4 * p + b + 1}));
        page.Picture().SetBold(true);
        // The drawer gets the picture after its labels and bold type are set, because it draws
        // from them. Without a drawer, or when it returns a null image, the bitmap stays as it is.
        if (const TOledPictureDrawer draw = OledFactoryPictureDrawer()) {
            if (QImage drawn = draw(page.Picture()); !drawn.isNull())
                page.Picture().Bitmap() = std::move(drawn);
        }
    }
    FWakeUpTouch = true;
    FUseInfrared = false;
    FGroupScroll = false;
    FShowClockPage = false;
    FShowSensorPages = false;
    FHideLocalSensor = false;
    FShowAnalogSensorPages = false;
    FStartupPage = TStartupPage::spFirstPage;
    FOledIntensity = TOledIntensity::olLevel3;
    FLanguage = 0;
    FEnergyCounters.Clear();
    FRemoteSensors.Clear();
    FRemoteAnalogSensors.Clear();
}

uint8_t TOledGlassPanel::StartupFlags(bool bit7) const
{
    // The low three bits name the startup page, one bit each, and none set means the last page
    // visited. First page with wake-up touch alone gives 0x11. Bit 7 is left to the caller: layout
    // A puts the program editor there, layout B the screensaver.
    uint8_t value = 0;
    switch (FStartupPage) {
    case TStartupPage::spFirstPage: value = 0x01; break;
    case TStartupPage::spEnergyCounter: value = 0x02; break;
    case TStartupPage::spSensor: value = 0x04; break;
    case TStartupPage::spLastPageVisited: break;
    }
    value |= (FGroupScroll ? 0x08 : 0) | (FWakeUpTouch ? 0x10 : 0) | (FUseInfrared ? 0x20 : 0) | (FKeyBeep ? 0x40 : 0)
             | (bit7 ? 0x80 : 0);
    return value;
}

void TOledGlassPanel::ReadStartupFlags(uint8_t value)
{
    // The lowest set bit wins, so 0x03 reads as the first page. Bit 7 is not looked at here, since
    // its meaning depends on the layout.
    FStartupPage = value & 0x01   ? TStartupPage::spFirstPage
                   : value & 0x02 ? TStartupPage::spEnergyCounter
                   : value & 0x04 ? TStartupPage::spSensor
                                  : TStartupPage::spLastPageVisited;
    FGroupScroll = value & 0x08;
    FWakeUpTouch = value & 0x10;
    FUseInfrared = value & 0x20;
    FKeyBeep = value & 0x40;
}

uint8_t TOledGlassPanel::PageFlags(bool bit7) const
{
    uint8_t value = 0;
    // One bit for each counter in the list, filled from bit 0: two counters give 0x03. More than
    // four would run into the clock page flag at 0x10.
    for (int n = 0; n < MaxEnergyCounters; ++n)
        if (FEnergyCounters.Count() > n)
            value |= uint8_t(1 << n);
    return value | (FShowClockPage ? 0x10 : 0) | (FShowSensorPages ? 0x20 : 0) | (FHideLocalSensor ? 0x40 : 0)
           | (bit7 ? 0x80 : 0);
}

void TOledGlassPanel::ReadPageFlags(uint8_t value)
{
    // The counter bits are skipped, as the list itself is read back from the counter records.
    FShowClockPage = value & 0x10;
    FShowSensorPages = value & 0x20;
    FHideLocalSensor = value & 0x40;
}

void TOledGlassPanel::WritePages()
{
    TModuleMemory& memory = Memory();
    uint8_t visible = 0;
    for (int p = 0; p < PageCount; ++p) {
        const TOledPage& page = Pages(p);
        const int32_t from = PagePictures + OledPageBytes * p;
        if (page.Visible())
            visible |= uint8_t(1 << p);
        // Protection left by an earlier serialise or an address change is lifted for the write and
        // set anew afterwards.
        memory.WriteProtect(from, from + OledPageBytes - 1, false);
        // Every page's picture goes into the image, so that the project keeps also a hidden page's
        // (the serialise before cleared its bytes). A hidden page, or one whose address slot is
        // empty, is never sent: the module keeps what it has.
        std::array<uint8_t, OledPageBytes> bytes;
        page.Picture().Save(bytes);
        memory.WriteArray(from, bytes);
        memory.WriteProtect(from, from + OledPageBytes - 1, !page.Visible() || !PageTransfers(p));
    }
    memory.SetData(OledVisibleBits, visible);
}

void TOledGlassPanel::ReadPages()
{
    const TModuleMemory& memory = Memory();
    const uint8_t visible = memory.Data(OledVisibleBits);
    for (int p = 0; p < PageCount; ++p) {
        TOledPage& page = Pages(p);
        const int32_t from = PagePictures + OledPageBytes * p;
        page.SetVisible(visible & (1 << p));
        // The state of the picture's first byte stands for the whole page.
        page.Picture().SetModuleRead(memory.SnapshotVerified(from));
        page.Picture().Load(memory.ReadArray(from, OledPageBytes));
    }
}

void TOledGlassPanel::DoSerialize(int)
{
    SerializeLayoutA();
}

void TOledGlassPanel::DoDeserialize(int)
{
    DeserializeLayoutA();
}

void TOledGlassPanel::SerializeLayoutA()
{
    TModuleMemory& memory = Memory();
    WriteButtonsAndSettings(OledSettings);
    WriteThermostatBlock(memory, Thermostat(), FPanelThermostat, OledThermostatBlock);
    WriteModuleActions(*this, OledModuleActionsA);
    // Bit 7 comes from the constructor's argument, so reading the image back does not change it.
    memory.SetData(OledStartupFlags, StartupFlags(FProgramEditor));
    memory.SetData(OledIntensityByte, IndexToLevelCode(FOledIntensity));
    memory.SetData(OledLanguage, FLanguage);
    memory.SetData(OledPageFlags, PageFlags(false));
    memory.SetData(OledRemoteSensorCount, uint8_t(FRemoteSensors.Count()));
    WriteEnergyCounters(*this, OledEnergyCounters);
    WriteRemoteSensors(*this, OledRemoteSensorsA, TRemoteSensorRecord::rsShort);
    WriteProgramSteps(memory, FPrograms.ProgramStepGroup(), OledProgramSteps);
    WritePages();
}

void TOledGlassPanel::DeserializeLayoutA()
{
    const TModuleMemory& memory = Memory();
    ReadButtonsAndSettings(OledSettings);
    ReadThermostatBlock(memory, Thermostat(), FPanelThermostat, OledThermostatBlock);
    ReadModuleActions(*this, OledModuleActionsA);
    ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), OledProgramSteps);
    ReadPages();
    ReadStartupFlags(memory.Data(OledStartupFlags));
    FOledIntensity = LevelCodeToIndex(memory.Data(OledIntensityByte));
    FLanguage = memory.Data(OledLanguage) & OledLanguageMask;
    ReadPageFlags(memory.Data(OledPageFlags));
    ReadEnergyCounters(*this, OledEnergyCounters);
    ReadRemoteSensors(*this, OledRemoteSensorsA, TRemoteSensorRecord::rsShort);
    // This layout keeps no analog sensors: its actions lie where the other layout keeps them.
}

// ---- TOledGlassPanel_V2 ------------------------------------------------------------------------

TOledGlassPanel_V2::TOledGlassPanel_V2(TModuleType typeId, bool programEditor) : TOledGlassPanel(typeId, programEditor)
{
    SetCaptionSize(NewerCaptionSize);
}

void TOledGlassPanel_V2::SetScreensaverTime(int value)
{
    // A time below the minimum is ignored and the old one kept, while one above the maximum is cut
    // to it. The upper end has to fit seven bits, because the image stores the time above the
    // terminator bit.
    if (value >= MinScreensaverTime)
        FScreensaverTime = uint8_t(std::min<int>(value, MaxScreensaverTime));
}

bool TOledGlassPanel_V2::IsV2() const
{
    // The KMQ38 counts at any build; the other types, its revision KMQ38_2 included, count from
    // build 0x1407 on.
    return TypeId() == TModuleType::KMQ38 || Build() > 0x1406;
}

void TOledGlassPanel_V2::SetLayoutLimits(int build)
{
    TOledGlassPanel::SetLayoutLimits(build);
    // Layout B keeps its actions from 1120 and its steps from 1536 up to the tail at 2490: 96
    // actions or 170 steps would run into the next area.
    if (build > LastLayoutABuild) {
        // Has to follow the base call, which gives builds up to 0x1414 the long limits.
        SetModuleActionLimit(OledShortActionLimit);
        FPrograms.ProgramSteps().SetLimit(OledShortSteps);
    }
}

void TOledGlassPanel_V2::WriteProtect()
{
    TOledGlassPanel::WriteProtect();
    if (UsesLayoutB())
        Memory().WriteProtect(OledTailB, OledTailB + 1, true);
}

void TOledGlassPanel_V2::DoFactoryDefaults()
{
    TOledGlassPanel::DoFactoryDefaults();
    FScreensaver = true;
    SetWakeUpTouch(true);
    FThermostat = TThermostat();
    FScreensaverTime = MinScreensaverTime;
    FScreensaverPage = TScreenPage::spCurrentPage;
}

void TOledGlassPanel_V2::DoSerialize(int targetBuild)
{
    if (!UsesLayoutB()) {
        SerializeLayoutA();
        return;
    }
    TModuleMemory& memory = Memory();
    WriteButtonsAndSettings(OledSettings);
    WriteOledThermostatBlock(memory, Thermostat(), FThermostat, OledThermostatBlock);
    // Written as a whole byte, with the terminator in bit 0; the screensaver time is merged in
    // further down.
    memory.SetData(OledTerminator, CanSetTerminator() && Terminator() ? 1 : 0);
    uint8_t memo = 0;
    for (int p = 0; p < PageCount; ++p)
        if (Pages(p).ShowMemo())
            memo |= uint8_t(1 << p);
    memory.SetData(OledMemoBits, memo);
    memory.SetData(OledStartupFlags, StartupFlags(FScreensaver));
    memory.SetData(OledIntensityByte, IndexToLevelCode(OledIntensity()));
    memory.SetData(OledLanguage, Language());
    memory.SetData(OledPageFlags, PageFlags(ShowAnalogSensorPages()));
    WriteEnergyCountersV2(*this, OledEnergyCounters);
    memory.SetData(OledRemoteSensorCount, uint8_t(GetRemoteSensors().Count()));
    WriteRemoteSensors(*this, OledRemoteSensorsB, TRemoteSensorRecord::rsShort);
    WriteRemoteAnalogSensors(*this, OledRemoteAnalogSensorsB, TRemoteSensorRecord::rsShort);
    WriteModuleActions(*this, OledModuleActionsB);
    WriteProgramSteps(memory, FPrograms.ProgramStepGroup(), OledProgramSteps);
    WritePages();
    memory.WriteString(Caption(), OledCaptionB, CaptionSize(), 0);
    memory.WriteWord(OledTailB, 0, false);
    memory.WriteWord(OledLayerB, uint16_t(Layer()), false);
    // Must come after the terminator and language bytes are written, since those writes replace
    // the whole byte. With the terminator on, a time of 30 gives 60 | 1 = 61; language 2 with page
    // code 3 gives 2 | 24 = 26. The target build decides whether the fields are stored, but the
    // page codes come from the module's own build.
    if (targetBuild > LastPlainScreensaverBuild) {
        const uint8_t code = TScreenPageHelper::GetPages(TypeId(), uint16_t(Build())).Code(FScreensaverPage);
        memory.SetData(OledTerminator, uint8_t(memory.Data(OledTerminator) | FScreensaverTime << 1));
        memory.SetData(OledLanguage, uint8_t(memory.Data(OledLanguage) | code << 3));
    }
}

void TOledGlassPanel_V2::DoDeserialize(int targetBuild)
{
    if (!UsesLayoutB()) {
        DeserializeLayoutA();
        return;
    }
    const TModuleMemory& memory = Memory();
    ReadButtonsAndSettings(OledSettings);
    ReadOledThermostatBlock(memory, Thermostat(), FThermostat, OledThermostatBlock);
    // A module whose terminator cannot be set keeps its status, whatever the image holds.
    if (CanSetTerminator())
        SetTerminatorStatus(memory.Data(OledTerminator) & 0x01);
    const uint8_t memo = memory.Data(OledMemoBits);
    SetOledIntensity(LevelCodeToIndex(memory.Data(OledIntensityByte)));
    SetLanguage(memory.Data(OledLanguage));
    ReadPages();
    for (int p = 0; p < PageCount; ++p)
        Pages(p).SetShowMemo(memo & (1 << p));
    const uint8_t startup = memory.Data(OledStartupFlags);
    ReadStartupFlags(startup);
    // In this layout bit 7 is the screensaver, which ReadStartupFlags leaves out.
    FScreensaver = startup & 0x80;
    const uint8_t pageFlags = memory.Data(OledPageFlags);
    ReadPageFlags(pageFlags);
    SetShowAnalogSensorPages(pageFlags & 0x80);
    ReadEnergyCountersV2(*this, OledEnergyCounters);
    ReadRemoteSensors(*this, OledRemoteSensorsB, TRemoteSensorRecord::rsShort);
    ReadRemoteAnalogSensors(*this, OledRemoteAnalogSensorsB, TRemoteSensorRecord::rsShort);
    ReadModuleActions(*this, OledModuleActionsB);
    ReadProgramSteps(memory, FPrograms.ProgramStepGroup(), OledProgramSteps);
    SetCaption(memory.ReadString(OledCaptionB, CaptionSize(), Caption()));
    SetLayer(memory.ReadWord(OledLayerB, false));
    if (targetBuild > LastPlainScreensaverBuild) {
        // The shift drops the terminator bit: 61 gives 30 again. A stored time below the minimum
        // leaves the current one, as SetScreensaverTime ignores it.
        SetScreensaverTime(memory.Data(OledTerminator) >> 1);
        FScreensaverPage = TScreenPageHelper::GetBytes(TypeId(), uint16_t(Build())).Page(memory.Data(OledLanguage) >> 3);
    }
}

// ---- Members -----------------------------------------------------------------------------------

TKMQ38::TKMQ38(TModuleType typeId) : TOledGlassPanel_V2(typeId, true)
{
    // Holds until a build is set, because build 0 does not reach SetLayoutLimits.
    SetModuleActionLimit(OledShortActionLimit);
}

void TKMQ38::SetLayoutLimits(int build)
{
    TOledGlassPanel_V2::SetLayoutLimits(build);
    // The base allows 96 actions for early builds in layout A; this type stays at 83 at every
    // build. The step limit is taken over from the base.
    SetModuleActionLimit(OledShortActionLimit);
}

TKMQ38_2::TKMQ38_2() : TTouchPrintRevision(TModuleType::KMQ38_2, OledRevisionActionLimit, OledRevisionCapAddress) {}

void TKMQ38_2::SetLayoutLimits(int build)
{
    TKMQ38::SetLayoutLimits(build);
    // Set last, because the call above has just put the limit back to 83. With five bytes an
    // action, 81 actions from 1120 end right before the address 1525 given to the constructor.
    SetModuleActionLimit(OledRevisionActionLimit);
}

} // namespace Quorix
