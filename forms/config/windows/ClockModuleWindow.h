#pragma once

#include "forms/config/framework/ConfigForm.h"

namespace Quorix {

// The window of the clock and interface modules (KMQ53, KMQ54, KMQ55, from build 0x1908): module
// name, time zone and daylight-saving offset, master clock.
class TConfigFormQ54 : public TConfigForm
{
public:
    TConfigFormQ54(QWidget* owner, TModule& module, const TApplicationSettings& settings);
};

} // namespace Quorix
