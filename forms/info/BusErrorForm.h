#pragma once

#include "forms/common/LinkHolder.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QTimer;
class QWidget;

namespace Quorix {

class TApplicationSettings;
class TQuorix;

// "Bus is experiencing difficulties": shows itself (on top, modeless) while the bus reports that
// it is off or that a module's buffer is full, and hides again at the first good status once it
// has been up for the minimum time after the last bad one. One for the run of the program.
class TBusErrorForm : public QDialog
{
public:
    static constexpr int DefaultMinimumShowTime = 5000;

    TBusErrorForm(QWidget* owner, TQuorix& installation, TApplicationSettings& settings);
    ~TBusErrorForm() override;

    // How long the window stays after the last bad status (ms).
    void SetMinimumShowTime(int ms);
    bool OfflinePanelVisible() const;
    bool BufferPanelVisible() const;
    // The minimum time has passed since the last bad status.
    bool MinimumTimeOver() const { return FMinimumTimeOver; }

private:
    void BusStatusChanged(bool busActive, bool bufferFull);
    void TimerFired();

    TQuorix& FInstallation;
    TApplicationSettings& FSettings;
    TProjectLinkHolder FLink;
    QTimer* FTimer = nullptr;
    bool FMinimumTimeOver = false;
    QWidget* FBufferPanel = nullptr;
    QWidget* FOfflinePanel = nullptr;
    QCheckBox* FDontShow = nullptr;
};

} // namespace Quorix
