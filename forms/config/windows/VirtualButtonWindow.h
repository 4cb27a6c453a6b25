#pragma once

#include "forms/config/framework/ConfigForm.h"

namespace Quorix {

// The window of the interface module with virtual buttons and motion inputs (KMQ47): names and
// reaction of the two virtual buttons, the two motion inputs, programs. The bus: none of its own.
class TConfigFormQ47 : public TConfigForm
{
public:
    TConfigFormQ47(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

} // namespace Quorix
