/*
 * Converts the energy-monitoring set-up to and from its XML element. Selections are stored as
 * references, a module address with a channel id or an address alone, so the modules must be in
 * place before reading resolves them. An entry whose channel or module is not found is dropped,
 * while an index or limit out of range raises an exception. Reading only adds to the lists and
 * does not clear them; ResetEnergyMonitoring is what empties them.
 */
#include "app/QxProj/EnergyElement.h"

#include "app/QxProj/ProjectNumbers.h"
#include "app/QxProj/ProjectRecords.h"
#include "app/QxProj/XmlTree.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/EnergyCounter/Table.h"
#include "Quorix/EnergyMonitoring/Builder.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QXmlStreamWriter>

namespace Quorix {

namespace {

// A qint64 holds the full range of an unsigned 32-bit limit, up to 4294967295, without a change of
// sign.
void WriteNumber(QXmlStreamWriter& writer, const QString& name, qint64 value)
{
    writer.writeTextElement(name, QString::number(value));
}

// A limit in watts: 0 to 2^32 - 1.
uint32_t ReadWatts(const QString& text)
{
    // An empty text counts as 0 W, but a text of blanks alone is not empty and raises the
    // exception below.
    if (text.isEmpty())
        return 0;
    // Parsed with 64 bits so that a value too large is seen: 4294967296 is refused here instead of
    // being cut to 0 by the cast.
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    if (!ok || value > 0xFFFFFFFFull)
        throw Exception(Format(Tr("QxProj", "'%s' is not a valid integer value"), {QuotedPiece(text)}));
    return uint32_t(value);
}

// The channel a selection names: the module that holds the address, its channel with that id on
// the given side; null when there is none.
TChannel* SelectedChannel(const TModules& modules, const TXmlElement& element, TActionType side)
{
    // Address and id alone do not settle the lookup: the caller adds the side, initiator for
    // counters and subject for consumers.
    const int address = ReadDecimal(element.ChildText(u"ModuleAddress"));
    const int id = ReadDecimal(element.ChildText(u"ChannelId"));
    // Must come before the cast to uint8_t, which would turn address 256 into 0 and select a
    // different module.
    if (address < 0 || address > 0xFF || id < 0 || id > 0xFF)
        return nullptr;
    return modules.GetChannelById(uint8_t(address), id, side);
}

// Derived from the enumerator efLightUpOverInjection, so it covers the values from 0 up to that
// one. An enumerator placed after it would be neither written nor read until this line is changed.
constexpr int EnergyFunctionCount = int(TEnergyFunction::efLightUpOverInjection) + 1;

// An index of the set-up's tables and enumerations; outside 0 .. count - 1 it raises Exception.
int ReadIndex(const TXmlElement& element, QStringView name, int count)
{
    // With a count of 3 the values 0 to 2 pass, which lets callers cast the result to an
    // enumeration or use it as a table index.
    const int value = ReadDecimal(element.ChildText(name));
    if (value < 0 || value >= count)
        throw Exception(Format(Tr("QxProj", "The energy-monitoring value %s of %d is out of range."), {name.toString(), value}));
    return value;
}

} // namespace

void WriteEnergyMonitoring(TEnergyMonitoringBuilder& energy, QXmlStreamWriter& writer)
{
    writer.writeStartElement(QStringLiteral("EnergyMonitoring"));
    writer.writeStartElement(QStringLiteral("Counters"));
    for (int i = 0; i < energy.Counters().Count(); ++i) {
        const TEnergyCounterSelection& counter = *energy.Counters().GetItem(i);
        writer.writeStartElement(QStringLiteral("Counter"));
        // The channel is saved by its module's main address and its own id, the pair
        // SelectedChannel looks up again. Each selection in the list must therefore have its
        // channel set, as the reader does before adding one.
        WriteNumber(writer, QStringLiteral("ModuleAddress"), counter.Channel()->Parent().MainAddress());
        WriteNumber(writer, QStringLiteral("ChannelId"), counter.Channel()->Id());
        WriteNumber(writer, QStringLiteral("Type"), int(counter.CounterType()));
        WriteNumber(writer, QStringLiteral("PresetIndex"), counter.CounterPresetIndex());
        WriteNumber(writer, QStringLiteral("TableIndex"), counter.CounterTableIndex());
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("Consumers"));
    for (int i = 0; i < energy.Consumers().Count(); ++i) {
        const TEnergyConsumerSelection& consumer = *energy.Consumers().GetItem(i);
        writer.writeStartElement(QStringLiteral("Consumer"));
        WriteNumber(writer, QStringLiteral("ModuleAddress"), consumer.Channel()->Parent().MainAddress());
        WriteNumber(writer, QStringLiteral("ChannelId"), consumer.Channel()->Id());
        // XML 1.0 does not allow most control characters, so they are taken out of the caption the
        // user can see.
        writer.writeTextElement(QStringLiteral("Caption"), StripControlChars(consumer.Caption()));
        WriteNumber(writer, QStringLiteral("Level"), int(consumer.Level()));
        WriteNumber(writer, QStringLiteral("Consumption"), consumer.Consumption());
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("Functions"));
    for (int i = 0; i < energy.Functions().Count(); ++i) {
        const TEnergyFunctionSelection& selection = *energy.Functions().GetItem(i);
        // A selection without functions gets no entry and so does not come back after saving and
        // reading.
        if (selection.Functions().IsEmpty())
            continue;
        writer.writeStartElement(QStringLiteral("Entry"));
        WriteNumber(writer, QStringLiteral("ModuleAddress"), selection.Module()->MainAddress());
        // Writes one Function element for each member of the set, in ascending order: a set of 0
        // and 2 gives two elements. The numbers are the enumerator values, so reordering the
        // enumeration would change the meaning of saved files.
        for (int f = 0; f < EnergyFunctionCount; ++f)
            if (selection.Functions().Contains(TEnergyFunction(f)))
                WriteNumber(writer, QStringLiteral("Function"), f);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("Settings"));
    writer.writeTextElement(QStringLiteral("AutoMaxConsumption"), BoolText(energy.AutoMaxConsumption()));
    WriteNumber(writer, QStringLiteral("MaxConsumption"), energy.GetMaxConsumption());
    WriteNumber(writer, QStringLiteral("MinInjection"), energy.MinInjection());
    WriteNumber(writer, QStringLiteral("IdleConsumption"), energy.IdleConsumption());
    writer.writeEndElement();
    writer.writeEndElement();
}

void ReadEnergyMonitoring(TEnergyMonitoringBuilder& energy, const TModules& modules, const TXmlElement& element)
{
    if (const TXmlElement* counters = element.Child(u"Counters"))
        for (const TXmlElement& item : counters->Children) {
            // The channel is looked up first, but a missing one is skipped only after the three
            // indexes are read. An index out of range thus raises the exception even for an entry
            // that would be dropped.
            TChannel* channel = SelectedChannel(modules, item, TActionType::atInitiator);
            const int type = ReadIndex(item, u"Type", int(TEnergyCounterType::ectProduction) + 1);
            const int preset = ReadIndex(item, u"PresetIndex", int(EnergyCounterPresets().size()));
            const int table = ReadIndex(item, u"TableIndex", int(EnergyCounterTable().size()));
            if (!channel)
                continue;
            // The selection is filled completely before it is moved into the list, which then owns
            // it.
            auto counter = std::make_unique<TEnergyCounterSelection>();
            counter->SetChannel(channel);
            counter->SetCounterType(TEnergyCounterType(type));
            counter->SetCounterPresetIndex(preset);
            counter->SetCounterTableIndex(table);
            energy.Counters().Add(std::move(counter));
        }
    if (const TXmlElement* consumers = element.Child(u"Consumers"))
        for (const TXmlElement& item : consumers->Children) {
            // A consumer is a relay: the subject of the links that switch it.
            TChannel* channel = SelectedChannel(modules, item, TActionType::atSubject);
            // Level and consumption are checked before the entry can be skipped, as with the
            // counters above.
            const int level = ReadIndex(item, u"Level", int(TEnergyConsumerActivationLevel::calMinInjection) + 1);
            const uint32_t consumption = ReadWatts(item.ChildText(u"Consumption"));
            if (!channel)
                continue;
            auto consumer = std::make_unique<TEnergyConsumerSelection>();
            consumer->SetChannel(channel);
            consumer->SetCaption(item.ChildText(u"Caption"));
            consumer->SetLevel(TEnergyConsumerActivationLevel(level));
            consumer->SetConsumption(consumption);
            energy.Consumers().Add(std::move(consumer));
        }
    if (const TXmlElement* functions = element.Child(u"Functions"))
        for (const TXmlElement& item : functions->Children) {
            const int address = ReadDecimal(item.ChildText(u"ModuleAddress"));
            // The range test protects the cast to uint8_t; an address outside 0 to 255 is treated
            // like one that no module holds.
            TModule* module = address >= 0 && address <= 0xFF ? modules.GetByAddress(uint8_t(address)) : nullptr;
            TEnergyFunctions set;
            for (const TXmlElement& function : item.Children) {
                if (function.Name != u"Function")
                    continue;
                const int value = ReadDecimal(function.Text);
                // A function number outside the known range is passed over instead of raising the
                // exception that ReadIndex would. The other functions of the entry are kept.
                if (value >= 0 && value < EnergyFunctionCount)
                    set.Include(TEnergyFunction(value));
            }
            if (!module)
                continue;
            // An entry with no usable function still becomes a selection with an empty set, which
            // the writer later leaves out.
            auto selection = std::make_unique<TEnergyFunctionSelection>();
            selection->SetModule(module);
            selection->SetFunctions(set);
            energy.Functions().Add(std::move(selection));
        }
    const TXmlElement* settings = element.Child(u"Settings");
    // Without a Settings element each name yields an empty text, so the limits below become 0.
    const auto setting = [settings](QStringView name) { return settings ? settings->ChildText(name) : QString(); };
    // The maximum is stored while automatic mode is off, and the mode from the file is applied
    // afterwards. Keep this order; ResetEnergyMonitoring follows the same one.
    energy.SetAutoMaxConsumption(false);
    energy.SetMaxConsumption(ReadWatts(setting(u"MaxConsumption")));
    energy.SetAutoMaxConsumption(ReadBooleanText(setting(u"AutoMaxConsumption"), true));
    energy.SetMinInjection(ReadWatts(setting(u"MinInjection")));
    energy.SetIdleConsumption(ReadWatts(setting(u"IdleConsumption")));
}

void ResetEnergyMonitoring(TEnergyMonitoringBuilder& energy)
{
    // The predicate accepts every item, so each of the three lists ends up empty.
    energy.Counters().RemoveIf([](const TEnergyCounterSelection&) { return true; });
    energy.Consumers().RemoveIf([](const TEnergyConsumerSelection&) { return true; });
    energy.Functions().RemoveIf([](const TEnergyFunctionSelection&) { return true; });
    // Switches automatic mode off to set the maximum to 0, then leaves it on.
    energy.SetAutoMaxConsumption(false);
    energy.SetMaxConsumption(0);
    energy.SetAutoMaxConsumption(true);
    energy.SetMinInjection(0);
    energy.SetIdleConsumption(0);
}

} // namespace Quorix
