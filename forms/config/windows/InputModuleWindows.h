#pragma once

#include "forms/config/framework/ConfigForm.h"

namespace Quorix {

// The relay module with one button input (KMQ13, KMQ13_20): the input's name and response time and
// the module's long-press time.
class TConfigFormQ13 : public TConfigForm
{
public:
    TConfigFormQ13(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

// The first-generation six-input module (KMQ05): the push-button page only.
class TConfigFormQ05 : public TConfigForm
{
public:
    TConfigFormQ05(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

} // namespace Quorix
