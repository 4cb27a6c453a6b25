#pragma once

#include "Quorix/Enums.h"

#include <cstdint>

namespace Quorix {

class TModules;
class TPacketLogEvent;

// What one evaluation of a filter looks at: the event and the project's modules. The caller owns
// both; a filter only borrows them while it evaluates.
class TFilterContext
{
public:
    const TPacketLogEvent* Event() const { return FEvent; }
    void SetEvent(const TPacketLogEvent* value) { FEvent = value; }
    // May be null: then no address belongs to a module.
    const TModules* Modules() const { return FModules; }
    void SetModules(const TModules* value) { FModules = value; }

private:
    const TPacketLogEvent* FEvent = nullptr;
    const TModules* FModules = nullptr;
};

// The type of the first module of the list whose bus addresses hold the address; false when none
// does or there is no list. Defined apart, so that a program that only parses and evaluates
// filters (the fuzz target) can link without the model core.
bool FindModuleTypeAt(const TModules* modules, uint8_t address, TModuleType& type);

} // namespace Quorix
