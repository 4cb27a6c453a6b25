#pragma once

#include "forms/config/framework/ConfigForm.h"

namespace Quorix {

// The 7-input module (KMQ34): names and response times, button modes, counters, NO/NC and programs.
class TConfigFormIN_V2 : public TConfigForm
{
public:
    TConfigFormIN_V2(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

// The generation-20 8-input module (KMQ60_20): the same pages, with the counters' alarm outputs.
class TConfigFormQ60_20 : public TConfigForm
{
public:
    TConfigFormQ60_20(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

} // namespace Quorix
