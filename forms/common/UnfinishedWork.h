#pragma once

#include <QString>

namespace Quorix {

// One message box per lost connection. A lost bus cuts short whatever runs over it: the main
// window has the bus's error to tell, and each task it cut short (a write, a scan, a restart, and
// the command that ran them) what it did not finish. Told in a box each, one loss would stack
// several boxes. So a task that can be cut short holds the report while it runs: what is told
// meanwhile is kept, and when the last hold ends one box tells all of it, the bus's error first.
// Without a hold a text is shown at once. UI thread only.
class TUnfinishedWorkHold
{
public:
    TUnfinishedWorkHold();
    // The last hold to end shows what was kept: never end one inside a model or bus notification.
    ~TUnfinishedWorkHold();
    TUnfinishedWorkHold(const TUnfinishedWorkHold&) = delete;
    TUnfinishedWorkHold& operator=(const TUnfinishedWorkHold&) = delete;
};

// The bus's error: kept while a hold runs (true); false when nothing holds it, and the caller
// tells it itself.
bool KeepBusError(const QString& text);
// What a task could not finish: kept while a hold runs, otherwise shown at once as a warning.
void ReportUnfinished(const QString& text);
// Something waits for the holds to end.
bool UnfinishedWorkKept();

} // namespace Quorix
