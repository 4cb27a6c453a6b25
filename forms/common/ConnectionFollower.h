#pragma once

#include "forms/common/LinkHolder.h"

#include <functional>

class QObject;

namespace Quorix {

class TModule;

// Tells a window that its module's installation went online or offline: changed runs once the
// bus event has been handled (a queued call on context), so it reads the new state. A module
// outside an installation never calls back. Must not outlive the installation.
class TConnectionFollower
{
public:
    TConnectionFollower(QObject* context, const TModule& module, std::function<void()> changed);

private:
    TBusLinkHolder FLink;
};

} // namespace Quorix
