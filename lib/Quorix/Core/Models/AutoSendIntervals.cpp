/*
 * Holds an auto-send interval that the tool can set and the module can report, with a flag that
 * tells whether a report has come.
 */
#include "Quorix/Core/Models/AutoSendIntervals.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

namespace Quorix {

TReportedAutoSendInterval::TReportedAutoSendInterval(TAutoIntervalOption packet, int reportType, int interval)
    : FPacket(packet), FReportType(reportType), FAutoSendInterval(interval)
{
}

TAutoIntervalOptions TReportedAutoSendInterval::GetAutoIntervalOptions()
{
    return {FPacket, TAutoIntervalOption::aitReportType};
}

int TReportedAutoSendInterval::GetAutoSendIntervalOptionValue(TAutoIntervalOption option)
{
    if (option != TAutoIntervalOption::aitReportType)
        throw Exception(Tr("Quorix.Core", "Unknown AutoIntervalIOption for implementation"));
    return FReportType;
}

// Replaces an interval set through SetAutoSendInterval. The flag then stays true, and later local
// changes do not clear it.
void TReportedAutoSendInterval::ReportAutoSendInterval(int value)
{
    FAutoSendInterval = value;
    FHasAutoSendIntervalValue = true;
}

} // namespace Quorix
