#pragma once

#include "Quorix/Set.h"

#include <cstdint>

namespace Quorix {

// How the LEDs of a button module are wired, or whether its LED outputs serve as outputs.
enum class TLedConnectionType : uint8_t { lctCommonAnode = 0, lctCommonCathode = 1, lctOutput = 2 };
using TLedConnectionTypes = TSet<TLedConnectionType, 8>;

// The LED connection of a module, limited to the types that module accepts.
class TLedConnection
{
public:
    explicit TLedConnection(TLedConnectionTypes allowedTypes) : FAllowedValues(allowedTypes) {}

    TLedConnectionType Value() const { return FValue; }
    // Raises Exception "Given LedConnectionType not allowed." for a type outside AllowedValues.
    void SetValue(TLedConnectionType value);
    TLedConnectionTypes AllowedValues() const { return FAllowedValues; }

private:
    TLedConnectionType FValue = TLedConnectionType::lctCommonAnode;
    TLedConnectionTypes FAllowedValues;
};

class ILedConnectionType
{
public:
    virtual ~ILedConnectionType() = default;
    virtual TLedConnection& GetLedConnection() = 0;
};

} // namespace Quorix
