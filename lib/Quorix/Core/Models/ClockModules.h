#pragma once

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/MasterClock.h"
#include "Quorix/Interfaces/Time.h"

#include <cstdint>

// The clock and interface modules: TKMQ53, TKMQ54 and TKMQ55 (the family TKMQ54Base), which act
// as the bus's master clock and keep, from build 0x1908 on, a small image with their caption and
// clock settings; and the later interface modules TKMQ53_20 and TKMQ53_21, which have no memory
// and only report their identity. None has channels.
namespace Quorix {

class TKMQ54Base : public TModule, public IMasterClock, public ITime
{
public:
    // From this build on the module keeps a memory image, and from the next its time zone.
    static constexpr int FirstMemoryBuild = 0x1908;
    static constexpr int FirstTimeZoneBuild = 0x1948;

    TMasterClock& GetMasterClock() override { return FMasterClock; }
    TTimeCollection& GetTimeCollection() override { return FTime; }

    int TimezoneHour() const { return FTimezoneHour; }
    void SetTimezoneHour(int value) { FTimezoneHour = int8_t(value); }
    int TimezoneMinute() const { return FTimezoneMinute; }
    void SetTimezoneMinute(int value) { FTimezoneMinute = uint8_t(value); }
    int DSTOffsetHour() const { return FDSTOffsetHour; }
    void SetDSTOffsetHour(int value) { FDSTOffsetHour = int8_t(value); }
    int DSTOffsetMinute() const { return FDSTOffsetMinute; }
    void SetDSTOffsetMinute(int value) { FDSTOffsetMinute = uint8_t(value); }
    bool DSTActive() const { return FDSTActive; }
    void SetDSTActive(bool value) { FDSTActive = value; }
    // The real-time clock the module reports (0 DS1390, 1 DS3234), kept as it came: bits 0, 2 and
    // 3 of the module-type frame's flags byte shifted right by one, which may name neither.
    uint8_t RTCType() const { return FRTCType; }
    // The PC reaches the bus through this module.
    bool IsConnectedThroughModulePort() const { return FIsConnectedThroughModulePort; }

    int GetMemorySize() const override;
    int GetTruncatedMemorySize() const override;
    void SetBuild(int value) override;
    bool CanSetTerminator() const override { return false; }
    void HandleModuleType(const TPacket& packet) override;

protected:
    explicit TKMQ54Base(TModuleType typeId);

    void WriteProtect() override;
    void DoFactoryDefaults() override;
    void DoSerialize(int targetBuild) override;
    void DoDeserialize(int targetBuild) override;

private:
    TTimeCollection FTime{true};
    TMasterClock FMasterClock{true};
    int8_t FTimezoneHour = 0;
    uint8_t FTimezoneMinute = 0;
    int8_t FDSTOffsetHour = 0;
    uint8_t FDSTOffsetMinute = 0;
    bool FDSTActive = false;
    uint8_t FRTCType = 0;
    bool FIsConnectedThroughModulePort = false;
};

class TKMQ53 : public TKMQ54Base
{
public:
    TKMQ53() : TKMQ54Base(TModuleType::KMQ53) {}
};

class TKMQ54 : public TKMQ54Base
{
public:
    TKMQ54() : TKMQ54Base(TModuleType::KMQ54) {}
};

class TKMQ55 : public TKMQ54Base
{
public:
    TKMQ55() : TKMQ54Base(TModuleType::KMQ55) {}
};

// The later interface modules: no memory, no channels, the terminator and the module-port flag
// from the module-type frame.
class TInterfaceModule : public TModule
{
public:
    bool IsConnectedThroughModulePort() const { return FIsConnectedThroughModulePort; }
    int GetMemorySize() const override { return 0; }
    bool CanSetTerminator() const override { return false; }
    void HandleModuleType(const TPacket& packet) override;

protected:
    explicit TInterfaceModule(TModuleType typeId);

private:
    bool FIsConnectedThroughModulePort = false;
};

class TKMQ53_20 : public TInterfaceModule
{
public:
    TKMQ53_20() : TInterfaceModule(TModuleType::KMQ53_20) {}
};

class TKMQ53_21 : public TInterfaceModule
{
public:
    TKMQ53_21() : TInterfaceModule(TModuleType::KMQ53_21) {}
};

} // namespace Quorix
