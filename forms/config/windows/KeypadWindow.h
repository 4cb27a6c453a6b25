#pragma once

#include "forms/config/framework/ConfigForm.h"

namespace Quorix {

// The keypad (KMKP): its two user-group outputs and its tamper alarm as push buttons, NO/NC, a
// generator of the key sequences to type on the keypad itself, and program steps. The keypad keeps
// its codes and cards alone: nothing of the generator is stored in the model or sent, and the
// master code lives only in its edit.
class TConfigFormKP : public TConfigForm
{
public:
    // The push-button rows of the user groups and the tamper alarm.
    static constexpr int KeypadInputs = 3;

    TConfigFormKP(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    void Load() override;

private:
    QWidget* FButtons;
};

} // namespace Quorix
