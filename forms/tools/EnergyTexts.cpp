/*
 * Turns the enumerators of the energy set-up and a channel into translated text, and derives from
 * a meter preset the counter types and the pulse row that go with it. The functions keep no state
 * and don't call one another. Fixed wording is looked up on each call in one shared translation
 * context.
 */
#include "forms/tools/EnergyTexts.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/EnergyCounter/Table.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

namespace Quorix {

namespace {
// The wiring diagram uses the same context string, so renaming it here alone would split the
// wizard's texts over two contexts.
constexpr const char* EnergyTextsContext = "QxEnergyWizard";
}

QString CounterTypeText(TEnergyCounterType type)
{
    switch (type) {
    case TEnergyCounterType::ectConsumption: return Tr(EnergyTextsContext, "Consumption");
    case TEnergyCounterType::ectInjection: return Tr(EnergyTextsContext, "Injection");
    case TEnergyCounterType::ectProduction: return Tr(EnergyTextsContext, "Solar production");
    }
    // Reached only by a value without a case above, such as one cast from an integer; the caller
    // then gets a null QString. Leaving out a default lets the compiler warn about a new
    // enumerator.
    return {};
}

QString ActivationLevelText(TEnergyConsumerActivationLevel level)
{
    using enum TEnergyConsumerActivationLevel;
    switch (level) {
    case calUntilMaxConsumption: return Tr(EnergyTextsContext, "Under maximum consumption");
    case calAlways: return Tr(EnergyTextsContext, "Always");
    case calInjecting: return Tr(EnergyTextsContext, "Injecting");
    case calMinInjection: return Tr(EnergyTextsContext, "Under minimum injection");
    }
    return {};
}

QString EnergyFunctionText(TEnergyFunction function)
{
    using enum TEnergyFunction;
    switch (function) {
    case efShowConsumption: return Tr(EnergyTextsContext, "Add a display for energy consumption");
    case efShowInjection: return Tr(EnergyTextsContext, "Add a display for energy injection");
    case efShowProduction: return Tr(EnergyTextsContext, "Add a display for energy production");
    case efLightUpOverConsumption: return Tr(EnergyTextsContext, "Light up red when exceeding the maximum consumption");
    case efLightUpConsumption: return Tr(EnergyTextsContext, "Light up orange when there is consumption");
    case efLightUpInjection: return Tr(EnergyTextsContext, "Light up green when injecting into the energy net");
    case efLightUpOverInjection:
        return Tr(EnergyTextsContext, "Light up light green while under the minimum injection");
    }
    return {};
}

QString EnergyChannelText(const TChannel& channel)
{
    // The pattern is translated too, so its separator can differ by language.
    return Format(Tr(EnergyTextsContext, "%s - %s"), {channel.Parent().FullCaption(), channel.GetFullCaption()});
}

std::vector<TEnergyCounterType> CounterTypesOf(const TEnergyCounterPresetValue& preset)
{
    using enum TEnergyCounterType;
    if (preset.IsBidirectional)
        return {ectConsumption, ectInjection, ectProduction};
    // Consumption comes first in both lists, so the result is never empty and its front is the
    // same for either kind of meter.
    return {ectConsumption};
}

int PresetTableIndex(const TEnergyCounterPresetValue& preset, int previous)
{
    // Row 0 is a valid match, hence >= 0: with previous 3, a lookup of 0 selects row 0, while a
    // negative one keeps row 3.
    const int index = FindPowerSettingIndex(preset.Factor, int(preset.Pulses));
    return index >= 0 ? index : previous;
}

} // namespace Quorix
