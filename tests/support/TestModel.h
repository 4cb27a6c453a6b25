#pragma once

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Blocks/PushButtonSettings.h"
#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/EnergyCounter/Settings.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/Memory.h"

#include <functional>
#include <memory>
#include <vector>

namespace QuorixTest {

// A channel for tests; with a response time when asked for one.
class TTestChannel : public Quorix::TChannel
{
public:
    TTestChannel(Quorix::TChannels& owner, uint8_t id, Quorix::TChannelType typeId,
                 Quorix::TActionTypes actionType = {Quorix::TActionType::atSubject})
        : TChannel(owner, id, typeId)
    {
        SetActionType(actionType);
    }

    int FactoryDefaultsCalls = 0;

protected:
    void DoFactoryDefaults() override { ++FactoryDefaultsCalls; }
};

class TTestResponseTimeChannel : public TTestChannel, public Quorix::IResponseTime
{
public:
    using TTestChannel::TTestChannel;

    Quorix::TResponseTime GetResponseTime() override { return ResponseTime; }
    void SetResponseTime(Quorix::TResponseTime value) override { ResponseTime = value; }

    Quorix::TResponseTime ResponseTime = Quorix::TResponseTime::rt1s;
};

// A push button with its block settings.
class TTestPushButton : public TTestResponseTimeChannel, public Quorix::IPushButtonSettings
{
public:
    TTestPushButton(Quorix::TChannels& owner, uint8_t id)
        : TTestResponseTimeChannel(owner, id, Quorix::TChannelType::chPushButton, {Quorix::TActionType::atInitiator})
    {
    }

    Quorix::TPushButtonSettings& GetPushButtonSettings() override { return Settings; }

    Quorix::TPushButtonSettings Settings;
};

// Adds count channels of the type, ids 1, 2, 4, ... on address slot 0.
inline void AddTestChannels(Quorix::TModule& module, int count, Quorix::TChannelType typeId = Quorix::TChannelType::chRelay,
                            Quorix::TActionTypes actionType = {Quorix::TActionType::atSubject})
{
    Quorix::TChannels& channels = module.Channels();
    for (int i = 0; i < count; ++i)
        channels.AddNew(std::make_unique<TTestChannel>(channels, uint8_t(1u << (i % 8)), typeId, actionType));
}

// A small module model for tests: its memory size, the truncated part of it, its channels and the
// model part of serialising, deserialising and factory defaults are set by the test. By default
// the model keeps its layer in memory bytes 0 and 1.
class TTestModel : public Quorix::TModule
{
public:
    explicit TTestModel(Quorix::TModuleType typeId = Quorix::TModuleType::KMQ08, int memorySize = 256)
        : TModule(typeId), MemorySize(memorySize)
    {
    }

    void AddChannels(int count, Quorix::TChannelType typeId = Quorix::TChannelType::chRelay,
                     Quorix::TActionTypes actionType = {Quorix::TActionType::atSubject})
    {
        AddTestChannels(*this, count, typeId, actionType);
    }

    // Serial number from data bytes 2 and 3, build from data bytes 5 and 6, as most models read
    // a module-type answer.
    void HandleModuleType(const Quorix::TPacket& packet) override
    {
        if (packet.DataSize() < 7)
            return;
        SetSerial(packet.Data(2) << 8 | packet.Data(3));
        SetBuild(packet.Data(5) << 8 | packet.Data(6));
    }
    void DoTranslatePacket(const Quorix::TPacket& packet) override { Translated.push_back(packet); }

    int GetMemorySize() const override { return MemorySize; }
    int GetTruncatedMemorySize() const override { return TruncatedSize < 0 ? MemorySize : TruncatedSize; }
    bool CanSetTerminator() const override { return TerminatorAllowed; }

    int MemorySize;
    int TruncatedSize = -1;
    // The packets the model's own handling received.
    std::vector<Quorix::TPacket> Translated;
    bool TerminatorAllowed = true;
    // Replace the model's part of the operations; each may raise.
    std::function<void(int targetBuild)> OnSerialize = [this](int) {
        Memory().WriteWord(0, uint16_t(Layer()), false);
    };
    std::function<void(int targetBuild)> OnDeserialize = [this](int) { SetLayer(Memory().ReadWord(0, false)); };
    std::function<void()> OnFactoryDefaults;
    std::function<void()> OnWriteProtect;

    // The model keeps the whole image as its state, so that every byte a read brings in is
    // serialised again and a write carries it back.
    void KeepImage()
    {
        OnDeserialize = [this](int) { Kept = Memory().ReadArray(0, Memory().Size()); };
        OnSerialize = [this](int) {
            if (int(Kept.size()) == Memory().Size())
                Memory().WriteArray(0, Kept);
        };
    }
    Quorix::TRawMemory Kept;

protected:
    void WriteProtect() override
    {
        if (OnWriteProtect)
            OnWriteProtect();
    }
    void DoSerialize(int targetBuild) override
    {
        if (OnSerialize)
            OnSerialize(targetBuild);
    }
    void DoDeserialize(int targetBuild) override
    {
        if (OnDeserialize)
            OnDeserialize(targetBuild);
    }
    void DoFactoryDefaults() override
    {
        if (OnFactoryDefaults)
            OnFactoryDefaults();
    }
};

// A panel for tests: it shows sensors and counters of other modules and keeps a clock.
class TTestPanel : public TTestModel,
                   public Quorix::IRemoteSensors,
                   public Quorix::IRemoteAnalogSensors,
                   public Quorix::IEnergyCounters,
                   public Quorix::ITime
{
public:
    explicit TTestPanel(int limit = 4) : TTestModel(Quorix::TModuleType::KMQ38_2)
    {
        RemoteSensors.SetLimit(limit);
        RemoteAnalogSensors.SetLimit(limit);
        EnergyCounters.SetLimit(limit);
    }

    Quorix::TRemoteSensors& GetRemoteSensors() override { return RemoteSensors; }
    Quorix::TRemoteSensors& GetRemoteAnalogSensors() override { return RemoteAnalogSensors; }
    Quorix::TEnergyCounters& GetEnergyCounters() override { return EnergyCounters; }
    Quorix::TTimeCollection& GetTimeCollection() override { return Time; }

    void ShowSensor(Quorix::TChannel* sensor)
    {
        RemoteSensors.Add(std::make_unique<Quorix::TRemoteSensor>(Quorix::TRemoteSensor{sensor, true}));
    }
    void ShowAnalogSensor(Quorix::TChannel* sensor)
    {
        RemoteAnalogSensors.Add(std::make_unique<Quorix::TRemoteSensor>(Quorix::TRemoteSensor{sensor, false}));
    }

    Quorix::TRemoteSensors RemoteSensors;
    Quorix::TRemoteSensors RemoteAnalogSensors;
    Quorix::TEnergyCounters EnergyCounters;
    Quorix::TTimeCollection Time{false};
};

// A module with a temperature sensor: its first channel.
class TTestTemperatureModule : public TTestModel, public Quorix::ITemperatureSensor
{
public:
    explicit TTestTemperatureModule(Quorix::TModuleType typeId = Quorix::TModuleType::KMQ12) : TTestModel(typeId)
    {
        AddChannels(1, Quorix::TChannelType::chSensor);
    }

    Quorix::TChannel* GetTemperatureSensor() override { return Channels().Item(0); }
    bool GetCanUseForRemoteControl() override { return true; }
};

// A counter input with its counter settings.
class TTestCounterChannel : public TTestChannel, public Quorix::IEnergyCounterSettings
{
public:
    TTestCounterChannel(Quorix::TChannels& owner, uint8_t id)
        : TTestChannel(owner, id, Quorix::TChannelType::chPushButton, {Quorix::TActionType::atInitiator})
    {
    }

    Quorix::TEnergyCounterSettings& GetEnergyCounterSettings() override { return Settings; }
    Quorix::TEnergyCounterPulseType GetPulseType() override { return Settings.PulseType(); }

    Quorix::TEnergyCounterSettings Settings{Quorix::TEnergyCounterPulseType::cptRegular};
};

// Makes the module factory create the model class for the type code while the object lives; the
// type's own class comes back afterwards.
class TRegisteredModelClass
{
public:
    TRegisteredModelClass(Quorix::TModuleType typeId, Quorix::TModelClass modelClass)
        : FTypeId(typeId), FPrevious(Quorix::TModuleFactory::ModelClass(typeId))
    {
        Quorix::TModuleFactory::RegisterModelClass(typeId, std::move(modelClass));
    }
    ~TRegisteredModelClass() { Quorix::TModuleFactory::RegisterModelClass(FTypeId, FPrevious); }
    TRegisteredModelClass(const TRegisteredModelClass&) = delete;
    TRegisteredModelClass& operator=(const TRegisteredModelClass&) = delete;

private:
    Quorix::TModuleType FTypeId;
    Quorix::TModelClass FPrevious;
};

// A test model of memorySize bytes as the model class of a type code.
inline Quorix::TModelClass TestModelClass(Quorix::TModuleType typeId, int memorySize = 256)
{
    return [typeId, memorySize] { return Quorix::TModule::CreateNew<TTestModel>(typeId, memorySize); };
}

// The same, keeping the whole image as its state (KeepImage): a read and a write back are
// byte-exact.
inline Quorix::TModelClass ImageKeepingModelClass(Quorix::TModuleType typeId, int memorySize)
{
    return [typeId, memorySize] {
        auto module = Quorix::TModule::CreateNew<TTestModel>(typeId, memorySize);
        module->KeepImage();
        return std::unique_ptr<Quorix::TModule>(std::move(module));
    };
}

} // namespace QuorixTest
