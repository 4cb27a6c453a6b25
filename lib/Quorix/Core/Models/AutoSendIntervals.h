#pragma once

#include "Quorix/Interfaces/Capabilities.h"

// The auto-send interval of the sensor modules and channels that report it themselves: the tool
// keeps the interval code, which the apply packets send, and learns the module's own value from
// its status frames. The one option value besides the interval is the report type.
namespace Quorix {

class TReportedAutoSendInterval : public IAutoSendInterval
{
public:
    // packet: the frame that carries the interval (aitPacketE5 or aitPacketAA).
    TReportedAutoSendInterval(TAutoIntervalOption packet, int reportType, int interval);

    int AutoSendInterval() const { return FAutoSendInterval; }

    TAutoIntervalOptions GetAutoIntervalOptions() override;
    int GetAutoSendInterval() override { return FAutoSendInterval; }
    // Nothing is sent.
    void SetAutoSendInterval(int value) override { FAutoSendInterval = value; }
    // The report type; raises Exception for any other option.
    int GetAutoSendIntervalOptionValue(TAutoIntervalOption option) override;
    void SetAutoSendIntervalOptionValue(TAutoIntervalOption, int) override {}
    bool HasAutoSendIntervalValue() override { return FHasAutoSendIntervalValue; }

protected:
    // The module reported its interval.
    void ReportAutoSendInterval(int value);

private:
    TAutoIntervalOption FPacket;
    int FReportType;
    int FAutoSendInterval;
    bool FHasAutoSendIntervalValue = false;
};

} // namespace Quorix
