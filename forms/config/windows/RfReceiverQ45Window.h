#pragma once

#include "forms/config/framework/ConfigForm.h"

#include "Quorix/Core/Models/Receivers.h"

class QPushButton;

namespace Quorix {

// The 8-channel RF receiver (kmQ45): names and response times of its push-button channels, their
// button modes, the transmitters taught to the module and the program steps. Sends at once: erase
// all transmitters (0xB5 10), and through the learn wizard the learn mode (0xB5). The transmitters
// tab is laid out by hand: it holds commands, no setting.
class TConfigFormQ45 : public TConfigForm
{
public:
    TConfigFormQ45(QWidget* owner, TModule& module, const TApplicationSettings& settings);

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
    TListenerHolder<TKMQ45::TEvents> FLearnModeListener;
};

} // namespace Quorix
