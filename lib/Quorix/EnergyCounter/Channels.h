#pragma once

#include <QString>

namespace Quorix {

class TChannel;

// Counter alarms: the counter input whose count the alarm watches (nullptr: none).
class IEnergyCounterAlarmChannel
{
public:
    virtual ~IEnergyCounterAlarmChannel() = default;
    virtual TChannel* GetCoupledChannel() = 0;
    virtual void SetCoupledChannel(TChannel* value) = 0;
};

// Counter inputs: the caption of the counter.
class IEnergyCounterChannelCaption
{
public:
    virtual ~IEnergyCounterChannelCaption() = default;
    virtual QString GetCounterCaption() = 0;
    virtual void SetCounterCaption(const QString& value) = 0;
};

// Counter alarms: the caption of the alarm.
class IEnergyCounterAlarmChannelCaption
{
public:
    virtual ~IEnergyCounterAlarmChannelCaption() = default;
    virtual QString GetAlarmCaption() = 0;
    virtual void SetAlarmCaption(const QString& value) = 0;
};

} // namespace Quorix
