/*
 * Supplies default touch-controller registers from tables fixed at compile time. Each table has
 * three rows, one per sensitivity, and the builder functions fill in the registers that rows of a
 * generation have in common. Provide validates the sensitivity, lets AdvancedRowsOf map the module
 * type to a table, and returns a copy of the row whose index is the sensitivity's number. Module
 * types with equal defaults point to the same table, so editing one table changes all of them.
 */
#include "Quorix/AdvancedCapParameters.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <array>

namespace Quorix {

namespace {

using THead = std::array<uint8_t, 13>;
using TThresholds = std::array<uint8_t, 8>;
using TTail = std::array<uint8_t, 7>;
using TAdvancedSensitivityRows = std::array<TAdvancedCapParameters, 3>;

// Joins 13 + 8 + 7 bytes into the 28 fields by position: h ends at RecalConfig, t fills Threshold1
// to Threshold8, and e starts at NoiseThreshold. Reordering the struct's fields would silently
// shift values into other registers, since all have the same type.
constexpr TAdvancedCapParameters Compose(const THead& h, const TThresholds& t, const TTail& e)
{
    return {h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11], h[12],
            t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7],
            e[0], e[1], e[2], e[3], e[4], e[5], e[6]};
}

// The first edge-lit generation: the sensitivities differ in their thresholds.
constexpr TAdvancedCapParameters FirstGeneration(uint8_t mainControl, uint8_t sensitivity, const TThresholds& t)
{
    return Compose({mainControl, sensitivity, 0x28, 0xFF, 0xF0, 0x00, 0x38, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x0A}, t,
                   {0x01, 0x00, 0x39, 0x02, 0x40, 0x40, 0xFF});
}

// Generation 20: the sensitivities differ in Config1 only.
constexpr TAdvancedSensitivityRows Generation20(const TThresholds& t)
{
    // The argument lands in the third byte, Config1; the thresholds are the same for all three
    // rows.
    const auto row = [&t](uint8_t config1) {
        return Compose({0x00, 0x03, config1, 0x2F, 0xFF, 0xF0, 0x00, 0xF0, 0xFF, 0xFF, 0x00, 0x0E, 0x13}, t,
                       {0xAA, 0xAA, 0x03, 0x7F, 0x00, 0x01, 0x00});
    };
    // Row order follows TTouchSensitivity: tsLow gets 0x2F, tsNormal 0x1F and tsExtra 0x0F.
    return {row(0x2F), row(0x1F), row(0x0F)};
}

// Rows run from tsLow to tsExtra and must stay in that order, because Provide indexes them by the
// enum value. Here Threshold1 falls from 0x5A through 0x3C to 0x1E as the sensitivity rises.
constexpr TAdvancedSensitivityRows KMQ48Rows{
    FirstGeneration(0xC0, 0x3F, {0x5A, 0x3C, 0x5A, 0x3C, 0x5A, 0x3C, 0x5A, 0x3C}),
    FirstGeneration(0xC0, 0x3F, {0x3C, 0x28, 0x3C, 0x28, 0x3C, 0x28, 0x3C, 0x28}),
    FirstGeneration(0xC0, 0x3F, {0x1E, 0x14, 0x1E, 0x14, 0x1E, 0x14, 0x1E, 0x14}),
};
constexpr TAdvancedSensitivityRows KMQ49Rows{
    FirstGeneration(0xC0, 0x3F, {0x78, 0x3C, 0x78, 0x5A, 0x78, 0x3C, 0x78, 0x5A}),
    FirstGeneration(0xC0, 0x3F, {0x50, 0x28, 0x50, 0x3C, 0x50, 0x28, 0x50, 0x3C}),
    FirstGeneration(0xC0, 0x3F, {0x28, 0x14, 0x28, 0x1E, 0x28, 0x14, 0x28, 0x1E}),
};
constexpr TAdvancedSensitivityRows KMQ50Rows{
    FirstGeneration(0x80, 0x3F, {0x78, 0x3C, 0x78, 0x3C, 0x78, 0x3C, 0x78, 0x3C}),
    FirstGeneration(0x80, 0x3F, {0x50, 0x28, 0x50, 0x28, 0x50, 0x28, 0x50, 0x28}),
    FirstGeneration(0x80, 0x3F, {0x28, 0x14, 0x28, 0x14, 0x28, 0x14, 0x28, 0x14}),
};
// Differs from the other first-generation tables in the Sensitivity register as well, 0x2F instead
// of 0x3F.
constexpr TAdvancedSensitivityRows KMQ51Rows{
    FirstGeneration(0x80, 0x2F, {0x78, 0x78, 0x78, 0x78, 0x78, 0x5A, 0x41, 0x78}),
    FirstGeneration(0x80, 0x2F, {0x50, 0x5A, 0x50, 0x5A, 0x50, 0x46, 0x32, 0x5A}),
    FirstGeneration(0x80, 0x2F, {0x28, 0x3C, 0x28, 0x3C, 0x28, 0x32, 0x23, 0x3C}),
};
// Only Threshold3 sets this table apart from KMQ49_20Rows: 0x3C instead of 0x50.
constexpr TAdvancedSensitivityRows KMQ48_20Rows = Generation20({0x50, 0x50, 0x3C, 0x50, 0x50, 0x50, 0x50, 0x50});
constexpr TAdvancedSensitivityRows KMQ49_20Rows = Generation20({0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50});
constexpr TAdvancedSensitivityRows KMQ31_20Rows = Generation20({0x46, 0x46, 0x3C, 0x46, 0x46, 0x46, 0x46, 0x46});
constexpr TAdvancedSensitivityRows KMQ32_20Rows = Generation20({0x46, 0x46, 0x46, 0x46, 0x46, 0x46, 0x46, 0x46});

// The returned pointer refers to a table with static storage, so it stays valid and must not be
// freed.
const TAdvancedSensitivityRows* AdvancedRowsOf(TModuleType moduleType)
{
    switch (moduleType) {
    case TModuleType::KMQ48:
    case TModuleType::KMQ52:
        return &KMQ48Rows;
    case TModuleType::KMQ49:
        return &KMQ49Rows;
    case TModuleType::KMQ50:
        return &KMQ50Rows;
    case TModuleType::KMQ51:
        return &KMQ51Rows;
    case TModuleType::KMQ48_20:
    case TModuleType::KMQ30_20:
        return &KMQ48_20Rows;
    case TModuleType::KMQ49_20:
    case TModuleType::KMQ50_20:
    case TModuleType::KMQ51_20:
    case TModuleType::KMQ61_20:
    case TModuleType::KMQ33_20:
        return &KMQ49_20Rows;
    case TModuleType::KMQ31_20:
        return &KMQ31_20Rows;
    case TModuleType::KMQ32_20:
    case TModuleType::KMQ42_20:
        return &KMQ32_20Rows;
    // A module type added to the enum without a case here ends up in this branch, and Provide then
    // throws for it.
    default:
        return nullptr;
    }
}

} // namespace

TAdvancedCapParameters TAdvancedCapParameterProvider::Provide(TModuleType moduleType,
                                                              TTouchSensitivity touchSensitivity)
{
    // The range check must come before the lookup because operator[] on the array does not check
    // its index. It also runs before the type check, so when both arguments are invalid the
    // sensitivity error is the one raised.
    const auto sensitivity = std::size_t(touchSensitivity);
    if (sensitivity > std::size_t(TTouchSensitivity::tsExtra))
        throw Exception(Tr("Quorix.AdvancedCapParameters", "Invalid TouchSensitivity"));
    const TAdvancedSensitivityRows* rows = AdvancedRowsOf(moduleType);
    if (!rows)
        throw Exception(Tr("Quorix.AdvancedCapParameters", "ModuleType invalid for AdvancedCapParameters"));
    // For KMQ52 with tsNormal this is row 1 of KMQ48Rows, whose Threshold1 is 0x3C.
    return (*rows)[sensitivity];
}

TAdvancedCapParameters TAdvancedCapParameterProvider::Provide(TModule&, TModuleType moduleType,
                                                              TTouchSensitivity touchSensitivity)
{
    return Provide(moduleType, touchSensitivity);
}

} // namespace Quorix
