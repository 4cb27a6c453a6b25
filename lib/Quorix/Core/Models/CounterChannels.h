#pragma once

#include "Quorix/Core/Models/AlarmOutputs.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/EnergyCounter/Alarm.h"
#include "Quorix/EnergyCounter/Channels.h"
#include "Quorix/EnergyCounter/Power.h"
#include "Quorix/EnergyCounter/Settings.h"

// Inputs that also count the pulses of an energy or water meter, and the counter alarm outputs
// of the generation-20 8-input module.
namespace Quorix {

// What both counter inputs hold: the last readings, the counter settings and the counter's alarm.
class TCounterInput : public TPushButton_V2,
                      public IEnergyCounterAlarmChannelCaption,
                      public IEnergyCounterChannelCaption,
                      public IEnergyCounterAlarmChannel,
                      public IEnergyCounterSettings,
                      public IEnergyCounterAlarm,
                      public IEnergyCounterPower
{
public:
    TEnergyCounterSettings& GetEnergyCounterSettings() override { return FCounterSettings; }
    TEnergyCounterPulseType GetPulseType() override { return FCounterSettings.PulseType(); }
    TEnergyCounterAlarm& GetEnergyCounterAlarm() override { return FAlarm; }
    TEnergyCounterPower& GetEnergyCounterPower() override { return FPower; }

protected:
    TCounterInput(TChannels& owner, uint8_t id, TEnergyCounterPulseType pulseType, TAlarmConditionType alarmType);

    // Readings 0, settings at their factory values, alarm reset.
    void ResetCounter();

    TEnergyCounterPower FPower;
    TEnergyCounterSettings FCounterSettings;
    TEnergyCounterAlarm FAlarm;
};

// An input of the 7-input module: counter status frames (0xBE) from its own address.
class TPushButtonWithCounter : public TCounterInput
{
public:
    TPushButtonWithCounter(TChannels& owner, uint8_t id);

    // The input's alarm watches its own count.
    TChannel* GetCoupledChannel() override { return this; }
    void SetCoupledChannel(TChannel*) override {}
    QString GetCounterCaption() override { return GetCaption(); }
    void SetCounterCaption(const QString& value) override { SetCaption(value); }
    QString GetAlarmCaption() override { return GetCaption(); }
    void SetAlarmCaption(const QString& value) override { SetCaption(value); }

    // A counter with an alarm, a counter, or a plain input.
    TChannelType GetChannelType() const override;
    void TranslatePacket(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;

private:
    void HandleCounterStatus(const TPacket& packet);
};

// An input of the generation-20 8-input module: extended counter status frames (0xA4), and an
// alarm of its own that may watch another input's count.
class TPushButtonWithExtendedCounter : public TCounterInput
{
public:
    TPushButtonWithExtendedCounter(TChannels& owner, uint8_t id);

    // Required while the alarm is enabled; the channel belongs to the same module.
    TChannel* GetCoupledChannel() override { return FCoupledEnergyCounterChannel; }
    void SetCoupledChannel(TChannel* value) override { FCoupledEnergyCounterChannel = value; }
    // The input's own caption field.
    QString GetCounterCaption() override { return TPushButton_V2::GetCaption(); }
    void SetCounterCaption(const QString& value) override { TPushButton_V2::SetCaption(value); }
    QString GetAlarmCaption() override { return FAlarmName; }
    void SetAlarmCaption(const QString& value) override { FAlarmName = value; }
    // The factory caption of the alarm.
    const QString& DefaultAlarmName() const { return FDefaultAlarmName; }
    void SetDefaultAlarmName(const QString& value) { FDefaultAlarmName = value; }

    // A counter with an alarm, an alarm alone, a counter, or a plain input.
    TChannelType GetChannelType() const override;
    // No actions while the input is an alarm alone.
    TActionTypes GetActionType() const override;
    // The alarm's caption while the input has an alarm, else the input's.
    QString GetCaption() const override;
    void SetCaption(const QString& value) override;
    void TranslatePacket(const TPacket& packet) override;

protected:
    void DoFactoryDefaults() override;

private:
    bool ShowsAlarm() const;
    void HandleCounterStatus(const TPacket& packet);

    TChannel* FCoupledEnergyCounterChannel = nullptr;
    QString FAlarmName;
    QString FDefaultAlarmName;
};

// One of the 24 extra alarm outputs of the generation-20 8-input module.
class TCounterAlarm : public TAlarmOutput,
                      public IEnergyCounterAlarmChannelCaption,
                      public ISimulatableInput,
                      public IEnergyCounterAlarmChannel,
                      public IEnergyCounterAlarm
{
public:
    using TAlarmOutput::TAlarmOutput;

    TEnergyCounterAlarm& GetEnergyCounterAlarm() override { return FAlarm; }
    TChannel* GetCoupledChannel() override { return FCoupledChannel; }
    void SetCoupledChannel(TChannel* value) override { FCoupledChannel = value; }
    QString GetAlarmCaption() override { return GetCaption(); }
    void SetAlarmCaption(const QString& value) override { SetCaption(value); }

protected:
    void DoFactoryDefaults() override;
    // The lock and program bits come one byte later in the main address's frame than in the
    // frames of the module's other addresses.
    void HandleStatusFrame(const TPacket& packet) override;

private:
    TEnergyCounterAlarm FAlarm{TAlarmConditionType::actExtended};
    TChannel* FCoupledChannel = nullptr;
};

} // namespace Quorix
