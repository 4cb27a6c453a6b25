#pragma once

#include "forms/common/LinkHolder.h"
#include "forms/common/UnfinishedWork.h"
#include "forms/tasks/TaskDialog.h"

#include <cstdint>
#include <memory>

class QProgressBar;

namespace Quorix {

class TQuorix;

// "Scanning...": asks the installation to scan a range of addresses, follows the scan's progress
// and closes when the scan ends, is stopped, or the bus fails. A scan that the lost bus cut short
// says so in the one box of that loss, shown when the window is freed. Freeing it aborts a scan
// that still runs.
class TScanProgressDialog : public TTaskDialog
{
public:
    TScanProgressDialog(QWidget* owner, TQuorix& project);
    ~TScanProgressDialog() override;

    // The range; 0 to 255 unless set before the dialog is shown.
    void SetRange(uint8_t addrFrom, uint8_t addrTo);

protected:
    void TaskStart() override;
    void Refresh() override;

private:
    void Stop();
    void BusLost();
    void BusStatusChanged(bool busActive, bool bufferFull);

    // Ends last, after the scan was aborted: its box never opens inside a bus notification.
    TUnfinishedWorkHold FHold;
    TQuorix& FProject;
    uint8_t FAddrFrom = 0;
    uint8_t FAddrTo = 255;
    TProjectLinkHolder FProjectLink;
    TBusLinkHolder FBusLink;
    QProgressBar* FProgress;
    // The scan's progress as last reported, shown on the next refresh.
    int FPosition = 0;
    int FCount = 256;
};

// Marks every module of the installation undetected and runs the scan of the range behind the
// scan window (window-modal on owner); returns when the scan has ended.
void ScanBus(QWidget* owner, TQuorix& project, uint8_t addrFrom, uint8_t addrTo);

} // namespace Quorix
