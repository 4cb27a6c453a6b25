#pragma once

#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/DimmerChannels.h"
#include "Quorix/Core/Models/Generation20.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"

#include <memory>
#include <optional>

// The dimmer modules of three generations: the single dimmers of the first generation (TKMQ07,
// TKMQ20, the LED dimmer TKMQ15), the variable dimmers (TKMVAR: TKMQ18, TKMQ21, TKMQ44) and the
// generation-20 dimmer controllers (TKMQ73_20: TKMQ36_20, TKMQ58_20).
namespace Quorix {

using TDimmers = TSubChannels<TDimmer>;
using TVariableDimmers = TSubChannels<TVariableDimmer>;
using TDimChannels = TSubChannels<TDimChannel>;

// ---- First generation --------------------------------------------------------------------------

// A module with one dimmer (id 1) in a 256-byte image: the links of action numbers 0 to 6 in groups
// of address/bit-mask pairs from address 0, those of number 7 in an atmosphere table with the
// parameters of each pair in arrays of their own, and the dimmer's caption at 240.
class TSingleDimmerModule : public TModule
{
public:
    TDimmers& Dimmers() const { return *FDimmers; }
    TDimmer& Dimmer() const { return *FDimmers->GetChannelBySubIdx(0); }
    int GetMemorySize() const override { return 256; }

protected:
    // Where a build keeps its action table; SecondValues is -1 when the atmospheres have one
    // parameter.
    struct TDimmerTable
    {
        int GroupSize;
        int32_t Atmospheres;
        int AtmosphereBytes;
        int32_t FirstValues;
        int32_t SecondValues;
    };

    // captionFormat: the dimmer's default caption, with its number.
    TSingleDimmerModule(TModuleType typeId, const char* captionFormat);

    // None for the builds whose table layout is not known: the table area stays as the module
    // has it, and the dimmer takes no actions.
    virtual std::optional<TDimmerTable> Table(int build) const = 0;

    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    const char* FCaptionFormat;
    std::unique_ptr<TDimmers> FDimmers;
};

class TKMQ07 : public TSingleDimmerModule
{
public:
    TKMQ07() : TKMQ07(TModuleType::KMQ07) {}

    void SetBuild(int value) override;
    void HandleModuleType(const TPacket& packet) override;

protected:
    explicit TKMQ07(TModuleType typeId);
    std::optional<TDimmerTable> Table(int build) const override;
};

class TKMQ20 : public TKMQ07
{
public:
    TKMQ20() : TKMQ07(TModuleType::VOR20) {}
};

// The LED dimmer: the build in the last two bytes of its module-type answer.
class TKMQ15 : public TSingleDimmerModule
{
public:
    TKMQ15();

    void HandleModuleType(const TPacket& packet) override;

protected:
    std::optional<TDimmerTable> Table(int build) const override;
};

// ---- Variable dimmers --------------------------------------------------------------------------

// One 256-byte page per dimmer. In the first layout a page holds the dimmer's 6-byte action
// records, its presets and settings and its caption; the second layout of each member adds the
// module's caption, terminator, layer and dim speed.
class TKMVAR : public TModule
{
public:
    TVariableDimmers& Dimmers() const { return *FDimmers; }
    TDimSpeed DimSpeed() const { return FDimSpeed; }
    void SetDimSpeed(TDimSpeed value) { FDimSpeed = value; }
    void HandleModuleType(const TPacket& packet) override;

protected:
    TKMVAR(TModuleType typeId, int dimmers);

    // The byte of the dim speed, from build 0x1915 on.
    uint8_t DimSpeedByte() const;
    void SetDimSpeedByte(uint8_t value);
    void DoFactoryDefaults() override;

private:
    std::unique_ptr<TVariableDimmers> FDimmers;
    TDimSpeed FDimSpeed = TDimSpeed::dsFast;
};

// Four dimmers in four pages.
class TKMQ18 : public TKMVAR
{
public:
    TKMQ18();

    int GetMemorySize() const override { return 1024; }
    void SetBuild(int value) override;
    // "Status request" for all four dimmers.
    void RequestSensorStatus() override;

protected:
    void WriteProtect() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;
};

// One dimmer in one page.
class TKMQ21 : public TKMVAR
{
public:
    TKMQ21() : TKMQ21(TModuleType::VIZ21) {}

    int GetMemorySize() const override { return 256; }
    void SetBuild(int value) override;
    // The build keeps the second layout.
    virtual bool IsV2(int build) const;

protected:
    explicit TKMQ21(TModuleType typeId);

    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;
};

class TKMQ44 : public TKMQ21
{
public:
    TKMQ44() : TKMQ21(TModuleType::KMQ44) {}

    bool IsV2(int) const override { return true; }
};

// ---- Generation 20 -----------------------------------------------------------------------------

// Dim channels (ids 1, 2, 4, ...; numbers 1 to N) that carry the module's actions, with programs
// and a clock: captions, the common run, then one 100-byte record of levels and scenes per channel.
class TKMQ73_20 : public TGeneration20Model
{
public:
    TDimChannels& DimChannels() const { return *FDimChannels; }

    int GetMemorySize() const override { return 2048; }
    // "Request settings" of every channel's level.
    void RequestSensorStatus() override;

protected:
    // records: the first address of the channel records.
    TKMQ73_20(TModuleType typeId, int channels, const TCommonRunLayout& layout, int32_t records);

    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    int32_t FRecords;
    std::unique_ptr<TDimChannels> FDimChannels;
};

class TKMQ36_20 : public TKMQ73_20
{
public:
    TKMQ36_20();
};

class TKMQ58_20 : public TKMQ73_20
{
public:
    TKMQ58_20();
};

} // namespace Quorix
