#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <memory>

class QAction;
class QTabWidget;
class QTreeWidget;

namespace Quorix {

class TConnectionFollower;
class TKMQ26;
class TLedFeedbackFrame;
class TModalWait;

// The 4-channel RF receiver (KMQ26): names and response times of its receivers, their LED
// feedback, the learned transmitters and the program steps. Sends the learn mode (0xB5) when the
// user asks for it, and then waits until the module reports a transmitter or the user cancels.
// "&Learning Mode" is there only while the installation is online. The "General" tab is rows of the
// window's binder: a typed name goes into its receiver at once (the other tabs show it), a chosen
// response time at save. The transmitter list is laid out by hand: no row kind draws a list.
class TConfigFormRF : public TConfigForm
{
public:
    static constexpr int ReceiverCount = 4;
    static constexpr int NameSize = 15;

    TConfigFormRF(QWidget* owner, TModule& module, const TApplicationSettings& settings);
    ~TConfigFormRF() override;

protected:
    void Load() override;
    void StatusChanged(const TStatusSource& source) override;

private:
    void FillTransmitters();
    void TransmitterDetected();
    void UpdateEnabling();
    void Remove();
    void Rename();
    void LearningMode();

    TKMQ26& FModule;
    QTabWidget* FPages;
    QWidget* FGeneral;
    TLedFeedbackFrame* FFeedback;
    QTreeWidget* FTransmitters;
    QAction* FRemove;
    QAction* FRename;
    QAction* FLearningMode;
    // The detection window while it is shown.
    TModalWait* FDetection = nullptr;
    // "&Learning Mode" follows the connection.
    std::unique_ptr<TConnectionFollower> FConnection;
};

} // namespace Quorix
