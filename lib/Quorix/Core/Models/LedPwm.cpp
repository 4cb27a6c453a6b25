/*
 * Runs an LED controller whose four outputs act as dimmers or are combined into a colour channel,
 * and converts its settings to and from the memory image. Two flags hold the combination:
 * ToggleVisibility turns them into shown and hidden channels, DoSerialize stores them as
 * device-type bytes, and UpdateVisibilityFromMemory recovers them from there. Channel look-ups and
 * DoDeserialize start with that recovery, because ids are shared and only visible channels may be
 * found. The colour channels also turn incoming packets into a colour text and announce the
 * change.
 */
#include "Quorix/Core/Models/LedPwm.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/ReferringModules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"

#include <array>

namespace Quorix {

namespace {

// The settings code of a level in a settings answer.
constexpr uint8_t LedLevelSetting = 0x1A;

constexpr int LedOutputs = 4;
// The four records start at 1644, 1744, 1844 and 1944, and the last one ends at 2043, within the
// 2048-byte image. The first byte of a record is its device type; the offsets below count from
// there.
constexpr int32_t LedRecords = 1644;
constexpr int32_t LedRecordSize = 100;
constexpr int32_t LedMinimumLevel = 1;
constexpr int32_t LedMaximumLevel = 2;
constexpr int32_t LedFade = 3;
constexpr int32_t LedScenes = 4;
// An entry is a level followed by red, green, blue and white; the side not in use is filled with
// LedUnused. Entries start at offset 4, so 18 of them would fit before LedZeros: 4 + 18 * 5 = 94.
constexpr int32_t LedSceneStride = 5;
constexpr int32_t LedZeros = 94;
constexpr uint8_t LedUnused = 255;

// The device-type bytes of the four records for each combination.
using TLedDeviceTypes = std::array<uint8_t, LedOutputs>;
// UpdateVisibilityFromMemory must be able to tell these rows apart, so a changed value here has to
// be checked against its conditions.
constexpr TLedDeviceTypes LedFourDimmers{6, 6, 6, 6};
constexpr TLedDeviceTypes LedRGBAndDimmer{240, 255, 255, 6};
constexpr TLedDeviceTypes LedRGBW{8, 255, 255, 255};

int32_t LedRecord(int k)
{
    return LedRecords + LedRecordSize * k;
}

// Padded to two digits, so that each colour part keeps its place in the text: 10 gives "0A".
QString LedHex(uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// ---- TRGBWChannel ------------------------------------------------------------------------------

TRGBWChannel::TRGBWChannel(TChannels& owner, uint8_t id, TChannelType typeId) : TLevelChannel(owner, id, typeId) {}

// The length check covers the last colour byte before any is read: with red = 4, an RGBW channel
// needs 8 data bytes and an RGB channel 7. The white byte is written as hexadecimal digits like
// the others and is not scaled, so 255, 128, 0, 64 gives "#FF8000_40%".
void TRGBWChannel::SetColorFrom(const TPacket& packet, int red)
{
    const bool white = GetChannelType() == TChannelType::chRGBWDimmer;
    TModule::CheckDataSize(packet, red + (white ? 4 : 3));
    FColor = QStringLiteral("#") + LedHex(packet.Data(red)) + LedHex(packet.Data(red + 1)) + LedHex(packet.Data(red + 2));
    if (white)
        FColor += QStringLiteral("_") + LedHex(packet.Data(red + 3)) + QStringLiteral("%");
}

void TRGBWChannel::HandleValues(const TPacket& packet)
{
    // Only the sign of ValueOffset matters here; the colour is read from byte 2 on in either case.
    // The level is left as it was, unlike in HandleSettings.
    if (!Visible() || ValueOffset(packet) < 0)
        return;
    SetColorFrom(packet, 2);
    NotifyStatusChanged();
}

void TRGBWChannel::HandleSettings(const TPacket& packet)
{
    if (!Visible())
        return;
    // Bytes 1 to 3 are needed for the tests and the level; SetColorFrom checks the longer length
    // for the colour itself.
    TModule::CheckDataSize(packet, 4);
    if (packet.Data(2) != LedLevelSetting || ChannelIdx() < packet.Data(1))
        return;
    SetColorFrom(packet, 4);
    SetActualLevel(packet.Data(3));
    NotifyStatusChanged();
}

// ---- TKMQ06_20 ---------------------------------------------------------------------------------

TKMQ06_20::TKMQ06_20() : TGeneration20Model(TModuleType::KMQ06_20, CommonRuns::KMQ06_20)
{
    const int actionLimit = CommonRuns::KMQ06_20.ActionsLimit;
    const QString captionFormat = QStringLiteral("Channel %d");
    // The order matters: RGB becomes item 0 and RGBW item 1, as RGBChannel() and RGBWChannel()
    // expect. Both have id 1, so a look-up can tell them apart only by visibility. They start
    // hidden, in line with both flags being false.
    for (const TChannelType type : {TChannelType::chRGBDimmer, TChannelType::chRGBWDimmer}) {
        auto channel = std::make_unique<TRGBWChannel>(Channels(), 1, type);
        ApplyChannelSetup(*channel, {.Id = 1, .InternalId = 1, .LimitType = TActionLimitType::altModule, .Limit = actionLimit});
        channel->SetVisible(false);
        InitNumberedCaption(*Channels().AddNew(std::move(channel), 1), captionFormat, 1);
    }
    for (int k = 1; k <= LedOutputs; ++k) {
        TDimChannel* dimmer = AddChannel<TDimChannel>(*this, {.Id = ChannelBit(k - 1), .InternalId = k, .ChannelIdx = k,
                                                              .LimitType = TActionLimitType::altModule, .Limit = actionLimit});
        InitNumberedCaption(*dimmer, captionFormat, k);
    }
    // The colour channels are items 0 and 1 and the dimmers items 2 to 5, so a channel added ahead
    // of them would shift both views.
    FRGBWChannels = std::make_unique<TRGBWChannels>(Channels(), 0, 1);
    FDimChannels = std::make_unique<TSubChannels<TDimChannel>>(Channels(), 2, 2 + LedOutputs - 1);
}

// The setters change only the flags, so this has to be called after them. With RGB on, dimmer 4 (k
// = 3) stays visible; with RGBW on, no dimmer does.
void TKMQ06_20::ToggleVisibility()
{
    for (int k = 0; k < LedOutputs; ++k)
        FDimChannels->GetChannelBySubIdx(k)->SetVisible(!FRGBWEnabled && (k == LedOutputs - 1 || !FRGBEnabled));
    RGBChannel().SetVisible(FRGBEnabled);
    RGBWChannel().SetVisible(FRGBWEnabled);
}

void TKMQ06_20::UpdateVisibilityFromMemory()
{
    const TModuleMemory& memory = Memory();
    // An image that does not reach the last type byte, at 1944, leaves the flags and the
    // visibility unchanged.
    if (memory.Size() <= LedRecord(LedOutputs - 1))
        return;
    TLedDeviceTypes types;
    for (int k = 0; k < LedOutputs; ++k)
        types[std::size_t(k)] = memory.Data(LedRecord(k));
    // RGBW needs all four bytes to match, while RGB accepts any fourth byte except 255. As RGBW
    // has 255 there, the two flags can't both become true here.
    FRGBWEnabled = types == LedRGBW;
    FRGBEnabled = types[0] == LedRGBAndDimmer[0] && types[1] == LedUnused && types[2] == LedUnused && types[3] != LedUnused;
    ToggleVisibility();
}

void TKMQ06_20::ClearHiddenChannelActions()
{
    ChangeLinks({this}, [this] {
        for (TChannel* channel : Channels())
            if (!channel->Visible())
                channel->Actions().Clear();
    });
}

// The flags follow the memory image here, so a combination chosen through the setters has to be
// serialised before a look-up, or the look-up puts the stored one back.
TChannel* TKMQ06_20::GetChannelById(uint8_t address, int id, TActionType actionType) const
{
    // The model's own channels are not const; only the look-up is.
    const_cast<TKMQ06_20*>(this)->UpdateVisibilityFromMemory();
    return Channels().GetVisibleChannelById(address, id, actionType);
}

void TKMQ06_20::RequestSensorStatus()
{
    if (MainAddress() != EmptyAddress)
        Send(*BuildPacket(TPriority::yqLow, MainAddress(), {Cmd::RequestSettings, 0xFF, 0xFF, LedLevelSetting}));
}

void TKMQ06_20::DoFactoryDefaults()
{
    TGeneration20Model::DoFactoryDefaults();
    FColorPalettes.FactoryDefaults();
    for (int k = 0; k < LedOutputs; ++k)
        FDimChannels->GetChannelBySubIdx(k)->SetMinimumLevel(1);
    FRGBEnabled = false;
    FRGBWEnabled = false;
    ToggleVisibility();
}

// Serves as the start of the loops over dimmer records: 0 runs through all four, 3 only through
// dimmer 4, and 4 ends the loop at once.
int TKMQ06_20::FirstDimmerInUse() const
{
    return FRGBWEnabled ? LedOutputs : FRGBEnabled ? LedOutputs - 1 : 0;
}

void TKMQ06_20::WriteDimmerRecord(int k)
{
    TModuleMemory& memory = Memory();
    const TDimChannel& dimmer = *FDimChannels->GetChannelBySubIdx(k);
    const int32_t r = LedRecord(k);
    memory.SetData(r + LedMinimumLevel, dimmer.MinimumLevel());
    memory.SetData(r + LedMaximumLevel, dimmer.MaximumLevel());
    memory.SetData(r + LedFade, dimmer.FadeTimeRate().Value());
    for (int s = 0; s < dimmer.Scenes().Count(); ++s) {
        const int32_t scene = r + LedScenes + LedSceneStride * s;
        memory.SetData(scene, dimmer.Scenes().Item(s).Level);
        memory.Fill(scene + 1, scene + LedSceneStride - 1, LedUnused);
    }
    // Clears offsets 94 and 95; the end of the range is included.
    memory.Fill(r + LedZeros, r + LedZeros + 1, 0);
}

void TKMQ06_20::ReadDimmerRecord(int k)
{
    const TModuleMemory& memory = Memory();
    TDimChannel& dimmer = *FDimChannels->GetChannelBySubIdx(k);
    const int32_t r = LedRecord(k);
    dimmer.SetCaption(memory.ReadString(16 * k, dimmer.CaptionSize(), dimmer.GetCaption()));
    // The signed type turns 240 into -16, and the cast back to uint8_t in DoSerialize gives 240
    // again.
    dimmer.SetDeviceType(int8_t(memory.Data(r)));
    dimmer.SetMinimumLevel(memory.Data(r + LedMinimumLevel));
    dimmer.SetMaximumLevel(memory.Data(r + LedMaximumLevel));
    dimmer.FadeTimeRate().SetValue(memory.Data(r + LedFade));
    for (int s = 0; s < dimmer.Scenes().Count(); ++s)
        dimmer.Scenes().Item(s) = {memory.Data(r + LedScenes + LedSceneStride * s), LedUnused, LedUnused, LedUnused, LedUnused};
}

// Called once for each output the colour channel takes up, so those records and captions all hold
// the same content. That is why DoDeserialize can read the colour settings from record 0 alone.
void TKMQ06_20::WriteColorRecord(const TRGBWChannel& channel, int k)
{
    TModuleMemory& memory = Memory();
    const int32_t r = LedRecord(k);
    memory.WriteString(channel.GetCaption(), 16 * k, channel.CaptionSize(), 0);
    memory.SetData(r + LedMinimumLevel, channel.MinimumLevel());
    memory.SetData(r + LedMaximumLevel, channel.MaximumLevel());
    memory.SetData(r + LedFade, channel.FadeTimeRate().Value());
    for (int s = 0; s < FColorPalettes.Count(); ++s) {
        const TColorPalette& palette = FColorPalettes.Item(s);
        memory.WriteArray(r + LedScenes + LedSceneStride * s,
                          std::array<uint8_t, 5>{LedUnused, palette.Red(), palette.Green(), palette.Blue(), palette.White()});
    }
    memory.Fill(r + LedZeros, r + LedZeros + 1, 0);
}

void TKMQ06_20::DoSerialize(int)
{
    TModuleMemory& memory = Memory();
    CommonRun().Write();
    // Captions of all four dimmers go in first, 16 bytes apart. WriteColorRecord then replaces
    // those of the outputs it takes over, so with RGB only the caption of dimmer 4, at 48,
    // remains.
    for (int k = 0; k < LedOutputs; ++k) {
        const TDimChannel& dimmer = *FDimChannels->GetChannelBySubIdx(k);
        memory.WriteString(dimmer.GetCaption(), 16 * k, dimmer.CaptionSize(), 0);
        memory.SetData(LedRecord(k), uint8_t(dimmer.DeviceType()));
    }
    for (int k = FirstDimmerInUse(); k < LedOutputs; ++k)
        WriteDimmerRecord(k);
    if (FRGBEnabled || FRGBWEnabled) {
        const TRGBWChannel& channel = FRGBWEnabled ? RGBWChannel() : RGBChannel();
        for (int k = 0; k < (FRGBWEnabled ? LedOutputs : LedOutputs - 1); ++k)
            WriteColorRecord(channel, k);
    }
    // Last, so that no device type of a dimmer takes the place of the combination.
    const TLedDeviceTypes& types = FRGBWEnabled ? LedRGBW : FRGBEnabled ? LedRGBAndDimmer : LedFourDimmers;
    for (int k = 0; k < LedOutputs; ++k)
        memory.SetData(LedRecord(k), types[std::size_t(k)]);
}

void TKMQ06_20::DoDeserialize(int)
{
    const TModuleMemory& memory = Memory();
    // Has to come first: ClearHiddenChannelActions goes by the visibility, and FirstDimmerInUse by
    // the flags, that are set here.
    UpdateVisibilityFromMemory();
    ClearHiddenChannelActions();
    CommonRun().Read();
    for (int k = FirstDimmerInUse(); k < LedOutputs; ++k)
        ReadDimmerRecord(k);
    const int32_t r = LedRecord(0);
    // Both colour channels are filled whatever the combination is, so with four dimmers they take
    // the caption, levels and fade time of dimmer 1.
    for (TRGBWChannel* channel : {&RGBChannel(), &RGBWChannel()}) {
        channel->SetCaption(memory.ReadString(0, channel->CaptionSize(), channel->GetCaption()));
        channel->SetMinimumLevel(memory.Data(r + LedMinimumLevel));
        channel->SetMaximumLevel(memory.Data(r + LedMaximumLevel));
        channel->FadeTimeRate().SetValue(memory.Data(r + LedFade));
    }
    for (int s = 0; s < FColorPalettes.Count(); ++s) {
        TColorPalette& palette = FColorPalettes.Item(s);
        // The first byte of an entry is the level place, which a palette does not use. For s = 2
        // the entry starts at 1658 and red is at 1659.
        const int32_t p = r + LedScenes + LedSceneStride * s;
        palette.SetSaturation(0);
        palette.SetRed(memory.Data(p + 1));
        palette.SetGreen(memory.Data(p + 2));
        palette.SetBlue(memory.Data(p + 3));
        palette.SetWhite(memory.Data(p + 4));
    }
}

} // namespace Quorix
