#pragma once

#include "forms/config/framework/ConfigForm.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace Quorix {

class IAutoSendInterval;
class TChannel;
class THintImageFrame;

// The text broken at blanks into lines of at most columns characters, joined by CR LF; a longer
// word keeps a line of its own.
QString WrapAtBlanks(const QString& text, int columns);

// The "Auto-send" group of the sensor pages: how often a module or channel reports its value, and
// "&Change". Immediate commands: the interval packet of the module or channel on "&Change", then a
// status request (or the read of the one memory address that holds the interval). A read still
// running when the frame goes is stopped: nothing is sent for a window that is gone.
// Laid out by hand: the interval is sent at once by "&Change" and never saved with the window, so it
// is no row.
class TAutoSendFrame : public TConfigPart
{
public:
    explicit TAutoSendFrame(QWidget* parent = nullptr);
    ~TAutoSendFrame() override;

    // Raise "Module does not support auto-send interface" or "Channel does not support auto-send
    // interface" without the capability.
    void SetInterface(TModule& module);
    void SetInterface(TChannel& channel);

    void StatusChanged(const TStatusSource&) override { RefreshStatus(); }
    void RefreshStatus();
    void Change();

private:
    void Bind(IAutoSendInterval& intf);
    bool Online() const;

    IAutoSendInterval* FIntf = nullptr;
    TModule* FBoundModule = nullptr;
    TChannel* FBoundChannel = nullptr;
    bool FReadStarted = false;
    QGroupBox* FBox;
    THintImageFrame* FHint;
    QLabel* FNotConnected;
    QLabel* FCurrentCaption;
    QLabel* FCurrent;
    QPushButton* FChange;
};

} // namespace Quorix
