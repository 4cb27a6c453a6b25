#pragma once

#include "Quorix/Core/Blocks/ValueCodecs.h"

// Capability interfaces of module models that the configuration pages ask for.
namespace Quorix {

// Modules with one delay before a long press of their inputs.
class IModuleLongPressedDelay
{
public:
    virtual ~IModuleLongPressedDelay() = default;
    virtual TLongPressedDelay GetLongPressedDelay() = 0;
    virtual void SetLongPressedDelay(TLongPressedDelay value) = 0;
};

} // namespace Quorix
