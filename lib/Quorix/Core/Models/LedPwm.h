#pragma once

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/DimmerChannels.h"
#include "Quorix/Core/Models/Generation20.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <QString>

#include <memory>

// The generation-20 LED controller with four PWM outputs, which work as four dimmers, as an RGB
// channel and one dimmer, or as one RGBW channel.
namespace Quorix {

// A colour channel of the LED controller (chRGBDimmer or chRGBWDimmer): its levels, and the colour
// it last reported as text.
class TRGBWChannel : public TLevelChannel, public IColorStatus
{
public:
    TRGBWChannel(TChannels& owner, uint8_t id, TChannelType typeId);

    // "#RRGGBB", or "#RRGGBB_WW%" for an RGBW channel; empty until reported.
    const QString& Color() const { return FColor; }

    TDimmerStatus GetDimmerStatus() override { return DimmerStatus(); }
    QString GetColor() override { return FColor; }

protected:
    // The colour values; ignored while hidden.
    void HandleValues(const TPacket& packet) override;
    // The level and colour of a level answer (setting 0x1A); ignored while hidden.
    void HandleSettings(const TPacket& packet) override;

private:
    // The colour from the data byte of red on.
    void SetColorFrom(const TPacket& packet, int red);

    QString FColor;
};

using TRGBWChannels = TSubChannels<TRGBWChannel>;

// Both colour channels and the four dimmers exist at all times; the combination in use shows
// its channels and is kept in the device-type bytes of the four output records.
class TKMQ06_20 : public TGeneration20Model, public IColorPalettes
{
public:
    TKMQ06_20();

    TRGBWChannel& RGBChannel() const { return *FRGBWChannels->GetChannelBySubIdx(0); }
    TRGBWChannel& RGBWChannel() const { return *FRGBWChannels->GetChannelBySubIdx(1); }
    TSubChannels<TDimChannel>& DimChannels() const { return *FDimChannels; }
    bool RGBEnabled() const { return FRGBEnabled; }
    void SetRGBEnabled(bool value) { FRGBEnabled = value; }
    bool RGBWEnabled() const { return FRGBWEnabled; }
    void SetRGBWEnabled(bool value) { FRGBWEnabled = value; }

    // Shows the channels of the combination in use and hides the others.
    void ToggleVisibility();
    // The combination from the device-type bytes of the memory image; bytes that match no colour
    // combination give the four dimmers.
    void UpdateVisibilityFromMemory();
    // Every hidden channel loses all its links; the other modules whose tables held some are
    // serialised.
    void ClearHiddenChannelActions();

    TColorPalettes& GetColorPalettes() override { return FColorPalettes; }

    int GetMemorySize() const override { return 2048; }
    void RequestSensorStatus() override;
    // Only the visible channels, after the combination has been taken from the memory image, so
    // that no link binds to a hidden channel.
    TChannel* GetChannelById(uint8_t address, int id, TActionType actionType) const override;

protected:
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    // The dimmers whose records the combination uses: all four, dimmer 4 alone, or none.
    int FirstDimmerInUse() const;
    void WriteDimmerRecord(int k);
    void ReadDimmerRecord(int k);
    void WriteColorRecord(const TRGBWChannel& channel, int k);

    std::unique_ptr<TRGBWChannels> FRGBWChannels;
    std::unique_ptr<TSubChannels<TDimChannel>> FDimChannels;
    TColorPalettes FColorPalettes{16};
    bool FRGBEnabled = false;
    bool FRGBWEnabled = false;
};

} // namespace Quorix
