#pragma once

#include "forms/config/framework/ConfigForm.h"

namespace Quorix {

// The window of the four-input analog module (KMQ46): one page per analog input, one alarm tab per
// alarm output with the "?" explanation behind them, programs. The bus: the input pages' and alarm
// pages' own commands.
class TConfigFormQ46 : public TConfigForm
{
public:
    static constexpr int AnalogInputs = 4;

    TConfigFormQ46(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

} // namespace Quorix
