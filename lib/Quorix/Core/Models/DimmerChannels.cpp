/*
 * Keeps the state of dimmer channels current from bus packets and converts a percentage into a
 * level of the dimming curve. A packet enters through TranslatePacket, which picks a handler by
 * command; the handler checks the data size before reading, updates the cached fields and, if the
 * frame concerns the channel, calls NotifyStatusChanged. TVariableDimmer handles its own status
 * command and passes the rest to TDimmer, whose virtual HandleStatus call comes back to the
 * override. TLevelChannel decodes the shared status bits, while TDimChannel supplies the reading
 * of values and settings. Data indexes count from 0, so reading data 6 demands seven bytes.
 */
#include "Quorix/Core/Models/DimmerChannels.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Generics/Collections.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Utils/Numbers.h"

#include <algorithm>
#include <cmath>

namespace Quorix {

namespace {

// The light output in percent of each level of the logarithmic dimming curve: 10 ^ ((n - 1) x 3 /
// 253 - 1), rounded half up to three decimals below 2 % and to two from there on; level 0 is dark.
const std::array<double, 255>& DimLevelOutputs()
{
    // Built once, on the first call. The index is the level: entry 1 is 0.1, entry 229 is 50.53
    // and entry 254 is 100, so the values rise and can be searched.
    static const std::array<double, 255> outputs = [] {
        std::array<double, 255> result{};
        for (int n = 1; n < int(result.size()); ++n) {
            const double x = std::pow(10.0, (n - 1) * 3.0 / 253.0 - 1.0);
            const double scale = x < 2.0 ? 1000.0 : 100.0;
            result[std::size_t(n)] = std::floor(x * scale + 0.5) / scale;
        }
        return result;
    }();
    return outputs;
}

// Scene 7 is 0, a used scene that is dark, whereas scenes 8 to 15 hold 255 and count as unused.
const std::array<uint8_t, TDaliColorLevelList::SceneCount> DimChannelSceneLevels{63,  127, 191, 254, 191, 127, 63,  0,
                                                                                 255, 255, 255, 255, 255, 255, 255, 255};
constexpr uint8_t DimChannelFade = 0x87;

} // namespace

uint8_t PercentToDimLevel(double percentage)
{
    if (percentage <= 0)
        return 0;
    if (percentage >= 100)
        return 254;
    const auto& outputs = DimLevelOutputs();
    // Finds the first output strictly above the percentage: 50 gives 229 (50.53 %), because level
    // 228 yields only 49.17 %, and exactly 0.1 gives 2 rather than 1.
    const auto it = std::upper_bound(outputs.begin() + 1, outputs.end(), percentage);
    return it == outputs.end() ? 254 : uint8_t(it - outputs.begin());
}

// ---- TDimmer -----------------------------------------------------------------------------------

TDimmer::TDimmer(TChannels& owner, uint8_t id) : TChannel(owner, id, TChannelType::chDimmer)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
}

void TDimmer::TranslatePacket(const TPacket& packet)
{
    // HandleStatus is virtual, so a derived dimmer receives this command in its own override.
    if (packet.HasCommand() && packet.Command() == Cmd::DimmerStatus)
        HandleStatus(packet);
    else
        TChannel::TranslatePacket(packet);
}

void TDimmer::HandleStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 3);
    FValue = packet.Data(2);
    NotifyStatusChanged();
}

// ---- TVariableDimmer ---------------------------------------------------------------------------

TVariableDimmer::TVariableDimmer(TChannels& owner, uint8_t id) : TDimmer(owner, id)
{
    // Fills the presets, which the member initialiser leaves at 0. No override of a further
    // derived class can run from a constructor.
    TVariableDimmer::DoFactoryDefaults();
}

uint8_t TVariableDimmer::GetPreset(int index) const
{
    if (index < 0 || index >= PresetCount)
        RaiseListIndexError(index);
    return FPresets[std::size_t(index)];
}

void TVariableDimmer::SetPreset(int index, uint8_t value)
{
    if (index < 0 || index >= PresetCount)
        RaiseListIndexError(index);
    FPresets[std::size_t(index)] = value;
}

void TVariableDimmer::TranslatePacket(const TPacket& packet)
{
    if (packet.HasCommand() && packet.Command() == Cmd::VariableDimmerStatus)
        HandleStatus(packet);
    else
        TDimmer::TranslatePacket(packet);
}

void TVariableDimmer::HandleStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 4);
    // Only the dimmer whose id the frame names takes it; another one stays unchanged and notifies
    // nobody.
    if (packet.Data(1) != Id())
        return;
    FValue = packet.Data(3);
    // A state byte above csDisabled is not accepted: the earlier state stays, while the value is
    // still taken.
    if (packet.Data(2) <= uint8_t(TChannelState::csDisabled))
        FState = TChannelState(packet.Data(2));
    NotifyStatusChanged();
}

void TVariableDimmer::DoFactoryDefaults()
{
    TDimmer::DoFactoryDefaults();
    // Clearing comes first, since the copy fills only presets 0 to 6; presets 7 to 13 keep 255.
    ClearPresets();
    static constexpr std::array<uint8_t, 7> presets{25, 50, 75, 100, 75, 50, 25};
    std::copy(presets.begin(), presets.end(), FPresets.begin());
    FDimCurve = TDimCurve::dcLinear;
    FMode = false;
    FStartDelay = 0;
    FSwitchOffDelay = 0;
    FState = TChannelState::csNormal;
}

// ---- TLevelChannel -----------------------------------------------------------------------------

TLevelChannel::TLevelChannel(TChannels& owner, uint8_t id, TChannelType typeId) : TChannel(owner, id, typeId)
{
    SetActionType({TActionType::atSubject, TActionType::atInitiator});
    ResetLevels();
}

bool TLevelChannel::GetForceStatus()
{
    return FDimmerStatus == TDimmerStatus::dsForcedOn || FDimmerStatus == TDimmerStatus::dsForcedOff;
}

bool TLevelChannel::IsActive() const
{
    // An override or an error counts as active even at level 0.
    return FDimmerStatus != TDimmerStatus::dsNone || FActualLevel.Level != 0;
}

uint8_t TLevelChannel::Bit() const
{
    const int idx = ChannelIdx();
    // Index 1 gives 0x01 and index 8 gives 0x80. Other indexes give 0, which matches no bit of a
    // status frame.
    return idx >= 1 && idx <= 8 ? uint8_t(1u << (idx - 1)) : 0;
}

void TLevelChannel::TranslatePacket(const TPacket& packet)
{
    if (!packet.HasCommand())
        return;
    switch (packet.Command()) {
    case Cmd::SetDimValueA5: HandleValues(packet); return;
    case Cmd::SensorSettings1: HandleSettings(packet); return;
    case Cmd::DimmerStatus: HandleDimmerStatus(packet); return;
    default: return;
    }
}

int TLevelChannel::ValueOffset(const TPacket& packet) const
{
    TModule::CheckDataSize(packet, 2);
    const int offset = ChannelIdx() - packet.Data(1);
    // With first channel 3 and six data bytes the frame holds channels 3 to 6; channel 5 gets
    // offset 2, so its value is data 4.
    return offset >= 0 && offset < packet.DataSize() - 2 ? offset : -1;
}

void TLevelChannel::HandleDimmerStatus(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 7);
    const uint8_t bit = Bit();
    const auto has = [&](int n) { return (packet.Data(n) & bit) != 0; };
    // A clear bit means dark; a set bit tells nothing of the level, so the last reported one
    // stays.
    if (!has(1))
        FActualLevel.Level = 0;
    // Several bits may be set at once and the first match wins: error, then forced off, forced on
    // and inhibited.
    FDimmerStatus = has(6)   ? TDimmerStatus::dsChannelError
                    : has(4) ? TDimmerStatus::dsForcedOff
                    : has(3) ? TDimmerStatus::dsForcedOn
                    : has(2) ? TDimmerStatus::dsInhibited
                             : TDimmerStatus::dsNone;
    // Inverted: a set bit in data 5 means that the program steps are disabled.
    FProgramStepsEnabled = !has(5);
    NotifyStatusChanged();
}

void TLevelChannel::ResetLevels()
{
    // FActualLevel is not among the fields reset, so the last reported level survives a return to
    // factory defaults.
    FMinimumLevel = 0;
    FMaximumLevel = 254;
    for (int s = 0; s < FScenes.Count(); ++s)
        FScenes.Item(s) = {DimChannelSceneLevels[std::size_t(s)], 0, 0, 0, 0};
    FFadeTimeRate.SetValue(DimChannelFade);
    FMinimumControlVoltage = 150;
    FDimmerStatus = TDimmerStatus::dsNone;
    FProgramStepsEnabled = true;
}

// ---- TDimChannel -------------------------------------------------------------------------------

TDimChannel::TDimChannel(TChannels& owner, uint8_t id) : TLevelChannel(owner, id, TChannelType::chDimmer) {}

void TDimChannel::HandleValues(const TPacket& packet)
{
    const int offset = ValueOffset(packet);
    if (offset < 0)
        return;
    SetActualLevel(packet.Data(2 + offset));
    NotifyStatusChanged();
}

void TDimChannel::HandleSettings(const TPacket& packet)
{
    TModule::CheckDataSize(packet, 4);
    // One level in data 3 serves every channel from data 1 upwards: if data 1 is 3, channels 1 and
    // 2 ignore the frame.
    if (ChannelIdx() < packet.Data(1))
        return;
    SetActualLevel(packet.Data(3));
    NotifyStatusChanged();
}

void TDimChannel::DoFactoryDefaults()
{
    TLevelChannel::DoFactoryDefaults();
    ResetLevels();
    FDeviceType = 0;
}

} // namespace Quorix
