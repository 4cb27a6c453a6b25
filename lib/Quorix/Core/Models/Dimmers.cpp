/*
 * Maps dimmer modules to and from their memory images and applies their module type frames.
 * DoSerialize and DoDeserialize mirror each other, so an address or condition changed in one must
 * change in the other. Where a module has several layouts, targetBuild picks the one to write or
 * read, while SetBuild sets the matching action limit. The single dimmers get their addresses from
 * the virtual Table, the variable dimmers share helpers that walk a block of consecutive setting
 * bytes, and generation 20 uses captions, a common run and one fixed-size record per channel,
 * whatever the build.
 */
#include "Quorix/Core/Models/Dimmers.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "Quorix/Rounding.h"
#include "Quorix/Utils/Numbers.h"

#include <QCoreApplication>

#include <array>

namespace Quorix {

namespace {

// The action numbers in pair groups; number 7 is the atmosphere table.
constexpr int SingleDimmerGroups = 7;
constexpr int SingleDimmerAtmosphere = 7;
// The caption starts here, which leaves bytes 0 to 239 for the action tables.
constexpr int32_t SingleDimmerCaption = 240;

const char* const DimmerCaptionFormat = "Dimmer %d";

} // namespace

// ---- First generation --------------------------------------------------------------------------

TSingleDimmerModule::TSingleDimmerModule(TModuleType typeId, const char* captionFormat)
    : TModule(typeId), FCaptionFormat(captionFormat)
{
    TDimmer* dimmer = AddChannel<TDimmer>(*this, {.Id = ChannelBit(0), .ChannelIdx = 1});
    InitNumberedCaption(*dimmer, QString::fromUtf8(FCaptionFormat), 1);
    FDimmers = std::make_unique<TDimmers>(Channels(), 0, 0);
}

void TSingleDimmerModule::WriteProtect()
{
    TModule::WriteProtect();
    // Without a table for the build the use of the bytes below the caption is unknown, and
    // DoSerialize leaves them untouched. The flag is passed on in both cases, so the outcome
    // follows the current Build().
    const bool unknown = !Table(Build());
    Memory().WriteProtect(0, SingleDimmerCaption - 1, unknown);
    Memory().ClearProtect(0, SingleDimmerCaption - 1, unknown);
}

void TSingleDimmerModule::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    InitNumberedCaption(Dimmer(), QString::fromUtf8(FCaptionFormat), Dimmer().ChannelIdx());
    Dimmer().Actions().ClearOwnActions();
}

void TSingleDimmerModule::DoSerialize(int targetBuild)
{
    TDimmer& dimmer = Dimmer();
    // The caption has the same address in every build, so it is written before the table is looked
    // up and is saved even when there is none.
    Memory().WriteString(dimmer.GetCaption(), SingleDimmerCaption, dimmer.CaptionSize(), 0);
    const std::optional<TDimmerTable> table = Table(targetBuild);
    if (!table)
        return;
    SaveActions(dimmer.Actions(), 0, table->GroupSize, SingleDimmerGroups);
    // A negative SecondValues means that the layout has no second value table; the last argument
    // passes that on.
    SaveAtmospheres(dimmer.Actions(), table->Atmospheres, table->AtmosphereBytes, SingleDimmerAtmosphere,
                    table->FirstValues, table->SecondValues, table->SecondValues >= 0);
}

void TSingleDimmerModule::DoDeserialize(int targetBuild)
{
    TDimmer& dimmer = Dimmer();
    dimmer.SetCaption(Memory().ReadString(SingleDimmerCaption, dimmer.CaptionSize(), dimmer.GetCaption()));
    // Cleared before the table is checked, so a build without one leaves the dimmer with no own
    // actions instead of those it had before the read.
    dimmer.Actions().ClearOwnActions();
    const std::optional<TDimmerTable> table = Table(targetBuild);
    if (!table)
        return;
    LoadActions(dimmer.Actions(), 0, table->GroupSize, SingleDimmerGroups);
    LoadAtmospheres(dimmer.Actions(), table->Atmospheres, table->AtmosphereBytes, SingleDimmerAtmosphere,
                    table->FirstValues, table->SecondValues, table->SecondValues >= 0);
}

namespace {

// Builds between these two limits, such as 0x0800, have no table.
constexpr int KMQ07LastLargeTableBuild = 0x0743;
constexpr int KMQ07FirstSmallTableBuild = 0x0819;

} // namespace

TKMQ07::TKMQ07(TModuleType typeId) : TSingleDimmerModule(typeId, DimmerCaptionFormat) {}

std::optional<TSingleDimmerModule::TDimmerTable> TKMQ07::Table(int build) const
{
    // Seven groups of 28 bytes take 0 to 195, so the atmosphere table starts at 196 and its values
    // at 196 + 28 = 224.
    if (build <= KMQ07LastLargeTableBuild)
        return TDimmerTable{28, 196, 28, 224, -1};
    // The same sum with groups of 26 bytes: 7 x 26 = 182 and 182 + 26 = 208.
    if (build >= KMQ07FirstSmallTableBuild)
        return TDimmerTable{26, 182, 26, 208, -1};
    return std::nullopt;
}

void TKMQ07::SetBuild(int value)
{
    TSingleDimmerModule::SetBuild(value);
    // The limit is half the group size, 14 for 28 bytes and 13 for 26, and has to change together
    // with Table. Without a table it is 0, because actions would not be saved.
    const int limit = !Table(value) ? 0 : value <= KMQ07LastLargeTableBuild ? 14 : 13;
    SetActionLimits(Dimmers(), TActionLimitType::altAction, limit);
}

void TKMQ07::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlBuildOnly));
}

TKMQ15::TKMQ15() : TSingleDimmerModule(TModuleType::KMQ15, "LED Dimmer %d")
{
    // Table returns one layout for every build, so the limit is set once here and not in SetBuild:
    // 12 actions for groups of 24 bytes.
    Dimmer().Actions().SetLimit(TActionLimitType::altAction, 12);
}

std::optional<TSingleDimmerModule::TDimmerTable> TKMQ15::Table(int) const
{
    // 7 x 24 = 168 is the start of the atmospheres, 168 + 24 = 192 that of the first values; the
    // second values follow 12 bytes later.
    return TDimmerTable{24, 168, 24, 192, 204};
}

void TKMQ15::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlBuildLast));
}

// ---- Variable dimmers --------------------------------------------------------------------------

namespace {

constexpr int32_t VarPageSize = 256;
constexpr int32_t VarDimmerCaption = 240;
// For earlier builds the dim speed is neither written nor read, so reading such an image leaves
// FDimSpeed as it was.
constexpr int VarFirstDimSpeedBuild = 0x1915;
constexpr uint8_t VarFastByte = 2;
constexpr uint8_t VarSlowByte = 5;
constexpr uint8_t VarLinearByte = 255;
constexpr uint8_t VarLogByte = 0;
// Goes into the byte after preset 12, where preset 13 would follow. It is skipped on reading, so
// preset 13 is not saved and keeps its value in the object.
constexpr uint8_t VarFixedByte = 255;

// How a layout stores the minimum control factor, if at all.
enum class TVarControlFactor { vcfNone, vcfRaw, vcfScaled };

// The settings of one dimmer from the address of its presets: presets 0 to 12, 255, the curve
// byte (where the layout has one, else left), mode, start and switch-off delay, then in the second
// layouts the auto status and the control factor.
struct TVarSettingsForm
{
    bool Curve;
    TVarControlFactor ControlFactor;
};

// Percent kept as 255 - percent x 2.55.
uint8_t VarScaledControlFactor(int percent)
{
    // The scale is inverted: 0 % is 255, 40 % is 255 - 102 = 153 and 100 % is 0. The clamp keeps a
    // percentage outside 0 to 100 within a byte.
    return uint8_t(ClampToByte(int(Round(255 - percent * 2.55))));
}

int VarControlFactorFromScaled(uint8_t value)
{
    // Undoes the scaling: 153 gives 102 / 2.55 = 40. One percent is 2.55 steps wide, so each whole
    // percentage from 0 to 100 survives the rounding both ways.
    return int(Round((255 - value) / 2.55));
}

void WriteVarSettings(TModuleMemory& memory, const TVariableDimmer& dimmer, int32_t presets, TVarSettingsForm form)
{
    // Counted from the presets, the offsets are 0 to 12 for presets, 13 fixed, 14 curve, 15 mode,
    // 16 and 17 the delays, 18 auto status and 19 control factor. ReadVarSettings must walk the
    // same offsets.
    for (int i = 0; i < TVariableDimmer::StoredPresets; ++i)
        memory.SetData(presets + i, dimmer.GetPreset(i));
    int32_t a = presets + TVariableDimmer::StoredPresets;
    memory.SetData(a++, VarFixedByte);
    if (form.Curve)
        memory.SetData(a, dimmer.DimCurve() == TDimCurve::dcLog ? VarLogByte : VarLinearByte);
    // The curve byte keeps its place even in a layout that does not use it, so the step is taken
    // in either case; otherwise mode and delays would move down by one.
    ++a;
    memory.SetData(a++, dimmer.Mode() ? 1 : 0);
    memory.SetData(a++, dimmer.StartDelay());
    memory.SetData(a++, dimmer.SwitchOffDelay());
    // The first layout has no room for more: with presets at 222 the switch-off delay lies at 239,
    // right before the caption at 240.
    if (form.ControlFactor == TVarControlFactor::vcfNone)
        return;
    memory.SetData(a++, dimmer.AutoStatus());
    memory.SetData(a, form.ControlFactor == TVarControlFactor::vcfScaled ? VarScaledControlFactor(dimmer.MinControlFactor())
                                                                         : uint8_t(dimmer.MinControlFactor()));
}

void ReadVarSettings(const TModuleMemory& memory, TVariableDimmer& dimmer, int32_t presets, TVarSettingsForm form)
{
    for (int i = 0; i < TVariableDimmer::StoredPresets; ++i)
        dimmer.SetPreset(i, memory.Data(presets + i));
    // The extra 1 skips the fixed byte.
    int32_t a = presets + TVariableDimmer::StoredPresets + 1;
    // Any value but 0 reads as linear, not just the 255 that is written.
    if (form.Curve)
        dimmer.SetDimCurve(memory.Data(a) != 0 ? TDimCurve::dcLinear : TDimCurve::dcLog);
    ++a;
    dimmer.SetMode(memory.Data(a++) != 0);
    dimmer.SetStartDelay(memory.Data(a++));
    dimmer.SetSwitchOffDelay(memory.Data(a++));
    // The dimmer keeps its present auto status and control factor when the layout has no bytes for
    // them.
    if (form.ControlFactor == TVarControlFactor::vcfNone)
        return;
    dimmer.SetAutoStatus(memory.Data(a++));
    dimmer.SetMinControlFactor(form.ControlFactor == TVarControlFactor::vcfScaled
                                   ? VarControlFactorFromScaled(memory.Data(a))
                                   : memory.Data(a));
}

// The first layout's page: actions from its start, settings from 222, caption at 240.
constexpr int32_t VarLayout1Presets = 222;

void WriteVarLayout1Page(TModule& module, TVariableDimmer& dimmer, int32_t page, bool curve)
{
    // Records are six bytes long, so the limit of 37 that SetBuild sets for this layout ends the
    // actions at 37 x 6 = 222, where the presets begin.
    module.SaveActions6(dimmer.Actions(), page);
    WriteVarSettings(module.Memory(), dimmer, page + VarLayout1Presets, {curve, TVarControlFactor::vcfNone});
    module.Memory().WriteString(dimmer.GetCaption(), page + VarDimmerCaption, dimmer.CaptionSize(), 0);
}

void ReadVarLayout1Page(TModule& module, TVariableDimmer& dimmer, int32_t page, bool curve)
{
    module.LoadActions6(dimmer.Actions(), page);
    ReadVarSettings(module.Memory(), dimmer, page + VarLayout1Presets, {curve, TVarControlFactor::vcfNone});
    dimmer.SetCaption(module.Memory().ReadString(page + VarDimmerCaption, dimmer.CaptionSize(), dimmer.GetCaption()));
}

} // namespace

TKMVAR::TKMVAR(TModuleType typeId, int dimmers) : TModule(typeId)
{
    SetDynamicAddress(true);
    for (int i = 0; i < dimmers; ++i) {
        // The id is the channel's bit, and TVariableDimmer compares it with the id in a status
        // frame; the index counts from 1 and also numbers the caption.
        TVariableDimmer* dimmer = AddChannel<TVariableDimmer>(*this, {.Id = ChannelBit(i), .ChannelIdx = i + 1});
        InitNumberedCaption(*dimmer, QString::fromUtf8(DimmerCaptionFormat), i + 1);
    }
    FDimmers = std::make_unique<TVariableDimmers>(Channels(), 0, dimmers - 1);
}

void TKMVAR::HandleModuleType(const TPacket& packet)
{
    ApplyModuleTypeFrame(*this, ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlSerialBuild));
}

uint8_t TKMVAR::DimSpeedByte() const
{
    return FDimSpeed == TDimSpeed::dsSlow ? VarSlowByte : VarFastByte;
}

void TKMVAR::SetDimSpeedByte(uint8_t value)
{
    // Only the slow byte selects slow; any other value reads as fast.
    FDimSpeed = value == VarSlowByte ? TDimSpeed::dsSlow : TDimSpeed::dsFast;
}

void TKMVAR::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    for (int i = 0; i < FDimmers->Count(); ++i) {
        TVariableDimmer& dimmer = *FDimmers->GetChannelBySubIdx(i);
        InitNumberedCaption(dimmer, QString::fromUtf8(DimmerCaptionFormat), dimmer.ChannelIdx());
        dimmer.Actions().ClearOwnActions();
    }
    // The dim speed is one setting for the whole module, so it is reset outside the loop.
    FDimSpeed = TDimSpeed::dsFast;
}

namespace {

constexpr int Q18FirstLayout2Build = 0x1434;
constexpr int Q18Pages = 4;
// In the second layout 32 records of six bytes end at 191 and the settings take 192 to 211. Dim
// speed, terminator, the reserved bytes, the layer word and a part of the module caption follow
// without overlap up to 239.
constexpr int32_t Q18Layout2Presets = 192;
constexpr int32_t Q18Reserved = 214;
constexpr int32_t Q18ReservedLast = 221;
// Dim speed, terminator and layer are used without a page offset, so they are stored in the first
// page only.
constexpr int32_t Q18DimSpeed = 212;
constexpr int32_t Q18Terminator = 213;
constexpr int32_t Q18Layer = 222;

// The module caption in 16-character parts, one per page.
constexpr std::array<TTextPart, Q18Pages> Q18CaptionParts{
    {{224, 16}, {VarPageSize + 224, 16}, {2 * VarPageSize + 224, 16}, {3 * VarPageSize + 224, 16}}};

bool Q18IsLayout2(int build)
{
    return build >= Q18FirstLayout2Build;
}

} // namespace

TKMQ18::TKMQ18() : TKMVAR(TModuleType::KMQ18, Q18Pages) {}

void TKMQ18::SetBuild(int value)
{
    TKMVAR::SetBuild(value);
    // The limit has to fit the presets address of the layout: 32 x 6 = 192 and 37 x 6 = 222. With
    // a larger one, records could run into the settings.
    SetActionLimits(Dimmers(), TActionLimitType::altChannel, Q18IsLayout2(value) ? 32 : 37);
}

void TKMQ18::RequestSensorStatus()
{
    // With no bus address assigned there is nobody to ask, so no packet is sent.
    if (MainAddress() != EmptyAddress)
        Send(*BuildPacket(TPriority::yqLow, MainAddress(), {Cmd::StatusRequest, 0x0F}));
}

void TKMQ18::WriteProtect()
{
    TKMVAR::WriteProtect();
    // Bytes the module keeps in every page of the second layout; in the first the dimmer's last
    // action records lie there.
    if (!Q18IsLayout2(Build()))
        return;
    // The range repeats every 256 bytes: 214 to 221 in page 0, 470 to 477 in page 1.
    for (int page = 0; page < Q18Pages; ++page)
        Memory().WriteProtect(page * VarPageSize + Q18Reserved, page * VarPageSize + Q18ReservedLast, true);
}

void TKMQ18::DoSerialize(int targetBuild)
{
    TModuleMemory& memory = Memory();
    for (int i = 0; i < Dimmers().Count(); ++i) {
        TVariableDimmer& dimmer = *Dimmers().GetChannelBySubIdx(i);
        const int32_t p = i * VarPageSize;
        // The layout follows the targetBuild argument and not Build(), and the same test must
        // decide in DoDeserialize.
        if (!Q18IsLayout2(targetBuild)) {
            WriteVarLayout1Page(*this, dimmer, p, true);
            continue;
        }
        SaveActions6(dimmer.Actions(), p);
        WriteVarSettings(memory, dimmer, p + Q18Layout2Presets, {true, TVarControlFactor::vcfScaled});
        memory.WriteString(dimmer.GetCaption(), p + VarDimmerCaption, dimmer.CaptionSize(), 0);
    }
    // The first layout stores no module settings: caption, dim speed, terminator and layer are
    // left out.
    if (!Q18IsLayout2(targetBuild))
        return;
    // The caption parts lie at 224, 480, 736 and 992, which gives room for 64 characters.
    WriteTextParts(memory, Caption(), Q18CaptionParts);
    if (targetBuild >= VarFirstDimSpeedBuild)
        memory.SetData(Q18DimSpeed, DimSpeedByte());
    memory.SetData(Q18Terminator, Terminator() ? 1 : 0);
    memory.WriteWord(Q18Layer, uint16_t(Layer()), false);
}

void TKMQ18::DoDeserialize(int targetBuild)
{
    const TModuleMemory& memory = Memory();
    for (int i = 0; i < Dimmers().Count(); ++i) {
        TVariableDimmer& dimmer = *Dimmers().GetChannelBySubIdx(i);
        const int32_t p = i * VarPageSize;
        // Read with the wrong layout, the presets at 192 would be taken from action records, which
        // reach up to 221 in the first layout.
        if (!Q18IsLayout2(targetBuild)) {
            ReadVarLayout1Page(*this, dimmer, p, true);
            continue;
        }
        LoadActions6(dimmer.Actions(), p);
        ReadVarSettings(memory, dimmer, p + Q18Layout2Presets, {true, TVarControlFactor::vcfScaled});
        dimmer.SetCaption(memory.ReadString(p + VarDimmerCaption, dimmer.CaptionSize(), dimmer.GetCaption()));
    }
    // After reading a first-layout image the module keeps its present caption, dim speed,
    // terminator and layer.
    if (!Q18IsLayout2(targetBuild))
        return;
    SetCaption(ReadTextParts(memory, Q18CaptionParts));
    if (targetBuild >= VarFirstDimSpeedBuild)
        SetDimSpeedByte(memory.Data(Q18DimSpeed));
    SetTerminatorStatus(memory.Data(Q18Terminator) != 0);
    SetLayer(memory.ReadWord(Q18Layer, false));
}

namespace {

// The second layout starts earlier here than in TKMQ18: build 0x1410 already has it, while TKMQ18
// changes at 0x1434.
constexpr int Q21LastLayout1Build = 0x140F;
// 24 records of six bytes end at 143 and the settings take 144 to 163. Byte 158, the place of the
// curve, is left as it is.
constexpr int32_t Q21Layout2Presets = 144;
constexpr int32_t Q21DimSpeed = 166;
constexpr int32_t Q21Terminator = 167;
constexpr int32_t Q21Layer = 168;
constexpr int32_t Q21ModuleCaption = 176;

} // namespace

TKMQ21::TKMQ21(TModuleType typeId) : TKMVAR(typeId, 1) {}

bool TKMQ21::IsV2(int build) const
{
    return build > Q21LastLayout1Build;
}

void TKMQ21::SetBuild(int value)
{
    TKMVAR::SetBuild(value);
    // The second layout has room for 24 records before the presets.
    SetActionLimits(Dimmers(), TActionLimitType::altModule, IsV2(value) ? 24 : 37);
}

void TKMQ21::DoFactoryDefaults()
{
    TKMVAR::DoFactoryDefaults();
    TVariableDimmer& dimmer = *Dimmers().GetChannelBySubIdx(0);
    // Differs from the defaults of TVariableDimmer, where the mode is off, so it is set after the
    // base call.
    dimmer.SetMode(true);
    // TVariableDimmer::DoFactoryDefaults leaves the control factor alone, so it is reset here.
    dimmer.SetMinControlFactor(0);
}

void TKMQ21::DoSerialize(int targetBuild)
{
    TVariableDimmer& dimmer = *Dimmers().GetChannelBySubIdx(0);
    if (!IsV2(targetBuild)) {
        WriteVarLayout1Page(*this, dimmer, 0, false);
        return;
    }
    TModuleMemory& memory = Memory();
    SaveActions6(dimmer.Actions(), 0);
    // vcfRaw stores the percentage itself: 40 is kept as 40, where the scaled form of TKMQ18 would
    // give 153.
    WriteVarSettings(memory, dimmer, Q21Layout2Presets, {false, TVarControlFactor::vcfRaw});
    if (targetBuild >= VarFirstDimSpeedBuild)
        memory.SetData(Q21DimSpeed, DimSpeedByte());
    memory.SetData(Q21Terminator, Terminator() ? 1 : 0);
    memory.WriteWord(Q21Layer, uint16_t(Layer()), false);
    // With a single page the module caption is one string and needs no splitting into parts.
    memory.WriteString(Caption(), Q21ModuleCaption, NewerCaptionSize, 0);
    memory.WriteString(dimmer.GetCaption(), VarDimmerCaption, dimmer.CaptionSize(), 0);
}

void TKMQ21::DoDeserialize(int targetBuild)
{
    TVariableDimmer& dimmer = *Dimmers().GetChannelBySubIdx(0);
    if (!IsV2(targetBuild)) {
        ReadVarLayout1Page(*this, dimmer, 0, false);
        return;
    }
    const TModuleMemory& memory = Memory();
    LoadActions6(dimmer.Actions(), 0);
    ReadVarSettings(memory, dimmer, Q21Layout2Presets, {false, TVarControlFactor::vcfRaw});
    if (targetBuild >= VarFirstDimSpeedBuild)
        SetDimSpeedByte(memory.Data(Q21DimSpeed));
    SetTerminatorStatus(memory.Data(Q21Terminator) != 0);
    SetLayer(memory.ReadWord(Q21Layer, false));
    SetCaption(memory.ReadString(Q21ModuleCaption, NewerCaptionSize, QString()));
    dimmer.SetCaption(memory.ReadString(VarDimmerCaption, dimmer.CaptionSize(), dimmer.GetCaption()));
}

// ---- Generation 20 -----------------------------------------------------------------------------

namespace {

// The offsets below count from the start of a channel's record. Scene levels are 5 bytes apart, so
// scene 15 lies at 4 + 5 x 15 = 79, well before the zeros at 94.
constexpr int32_t Q73RecordSize = 100;
constexpr uint8_t Q73RecordMark = 5;
constexpr int32_t Q73MinimumLevel = 1;
constexpr int32_t Q73MaximumLevel = 2;
constexpr int32_t Q73Fade = 3;
constexpr int32_t Q73Scenes = 4;
constexpr int32_t Q73SceneStride = 5;
constexpr int32_t Q73Zeros = 94;
constexpr int32_t Q73ControlVoltage = 96;

} // namespace

TKMQ73_20::TKMQ73_20(TModuleType typeId, int channels, const TCommonRunLayout& layout, int32_t records)
    : TGeneration20Model(typeId, layout), FRecords(records)
{
    for (int k = 1; k <= channels; ++k) {
        // The modulo keeps the bit number within 0 to 7, while InternalId numbers the channels
        // without wrapping.
        TDimChannel* channel = AddChannel<TDimChannel>(
            *this, {.Id = ChannelBit((k - 1) % 8), .InternalId = k, .ChannelIdx = k,
                    .LimitType = TActionLimitType::altModule, .Limit = layout.ActionsLimit});
        InitNumberedCaption(*channel, QStringLiteral("Channel %d"), k);
    }
    FDimChannels = std::make_unique<TDimChannels>(Channels(), 0, channels - 1);
}

void TKMQ73_20::RequestSensorStatus()
{
    if (MainAddress() != EmptyAddress)
        Send(*BuildPacket(TPriority::yqLow, MainAddress(), {Cmd::RequestSettings, 0xFF, 0x00, 0x1A}));
}

// The build is ignored because one layout serves every build.
void TKMQ73_20::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    // Captions are 16 bytes apart from address 0, so the eighth channel has its own at 112.
    for (int i = 0; i < FDimChannels->Count(); ++i) {
        TDimChannel& channel = *FDimChannels->GetChannelBySubIdx(i);
        memory.WriteString(channel.GetCaption(), 16 * i, channel.CaptionSize(), 0);
    }
    CommonRun().Write();
    for (int i = 0; i < FDimChannels->Count(); ++i) {
        const TDimChannel& channel = *FDimChannels->GetChannelBySubIdx(i);
        // With records from 1244, the third channel (i = 2) starts at 1244 + 200 = 1444.
        const int32_t r = FRecords + Q73RecordSize * i;
        memory.SetData(r, Q73RecordMark);
        memory.SetData(r + Q73MinimumLevel, channel.MinimumLevel());
        memory.SetData(r + Q73MaximumLevel, channel.MaximumLevel());
        memory.SetData(r + Q73Fade, channel.FadeTimeRate().Value());
        for (int s = 0; s < channel.Scenes().Count(); ++s)
            memory.SetData(r + Q73Scenes + Q73SceneStride * s, channel.Scenes().Item(s).Level);
        // These two bytes and the record mark are written but not read back, so they carry no
        // setting.
        memory.Fill(r + Q73Zeros, r + Q73Zeros + 1, 0);
        memory.SetData(r + Q73ControlVoltage, channel.MinimumControlVoltage());
    }
}

void TKMQ73_20::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    for (int i = 0; i < FDimChannels->Count(); ++i) {
        TDimChannel& channel = *FDimChannels->GetChannelBySubIdx(i);
        channel.SetCaption(memory.ReadString(16 * i, channel.CaptionSize(), channel.GetCaption()));
    }
    CommonRun().Read();
    for (int i = 0; i < FDimChannels->Count(); ++i) {
        TDimChannel& channel = *FDimChannels->GetChannelBySubIdx(i);
        const int32_t r = FRecords + Q73RecordSize * i;
        channel.SetMinimumLevel(memory.Data(r + Q73MinimumLevel));
        channel.SetMaximumLevel(memory.Data(r + Q73MaximumLevel));
        channel.FadeTimeRate().SetValue(memory.Data(r + Q73Fade));
        // Only the level of a scene is stored; its colour values stay as they are in the object.
        for (int s = 0; s < channel.Scenes().Count(); ++s)
            channel.Scenes().Item(s).Level = memory.Data(r + Q73Scenes + Q73SceneStride * s);
        channel.SetMinimumControlVoltage(memory.Data(r + Q73ControlVoltage));
    }
}

// Two records of 100 bytes take 1844 to 2043.
TKMQ36_20::TKMQ36_20() : TKMQ73_20(TModuleType::KMQ36_20, 2, CommonRuns::KMQ36_20, 1844) {}

// Eight records take 1244 to 2043 and so end at the same address as the two of TKMQ36_20. A
// further channel would need a lower start.
TKMQ58_20::TKMQ58_20() : TKMQ73_20(TModuleType::KMQ58_20, 8, CommonRuns::KMQ58_20, 1244) {}

} // namespace Quorix
