#pragma once

#include "forms/config/framework/ConfigForm.h"

#include "Quorix/Core/Models/Receivers.h"

#include <memory>

class QPushButton;

namespace Quorix {

class TConnectionFollower;

// The 8-channel RF receiver (kmQ45): names and response times of its push-button channels, their
// button modes, the transmitters taught to the module and the program steps. Sends at once: erase
// all transmitters (0xB5 10), and through the learn wizard the learn mode (0xB5). "Add" and "Erase
// all" are there only while the installation is online and the module is not learning or erasing.
// The transmitters tab is laid out by hand: it holds commands, no setting.
class TConfigFormQ45 : public TConfigForm
{
public:
    TConfigFormQ45(QWidget* owner, TModule& module, const TApplicationSettings& settings);
    ~TConfigFormQ45() override;

private:
    QWidget* CreateTransmittersTab();
    void UpdateTransmitterButtons();
    void AddTransmitter();
    void EraseAll();
    void LearnModeChanged();

    TKMQ45& FModule;
    QPushButton* FEraseAll = nullptr;
    QPushButton* FAdd = nullptr;
    // lmErasing while an erase this window started runs.
    TLearnMode FCurrentLearnMode = TLearnMode::lmNormal;
    // The module reported erasing since this window sent the erase: only then is it done when the
    // module is normal again.
    bool FErasing = false;
    TListenerHolder<TKMQ45::TEvents> FLearnModeListener;
    std::unique_ptr<TConnectionFollower> FConnection;
};

} // namespace Quorix
