/*
 * Turns module models and the module type table into lines of text for the debug window. Some
 * dumps visit a fresh model of each supported type, the action limit check visits one per known
 * build, and others read the type table directly. The sunrise listing alone works on a module
 * given by the caller. Visited models are temporary, so each dump copies what it needs into its
 * lines during the visit. Numbers are formatted with the C locale, which keeps them the same in
 * every user language.
 */
#include "forms/tools/debug/ModelDumps.h"

#include "forms/tools/debug/DebugModels.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/PirChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Core/Programs/SolarCalendar.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QDate>
#include <QDateTime>

namespace Quorix {

namespace {

constexpr const char* ModelDumpsContext = "QxDebugDialog";
const QString ModelDumpsRuler = QStringLiteral("----------");

QString ModelDumpsBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Calls visit with a new model of every supported type, in type order.
template <typename Visit>
void ForEachSupportedModel(Visit visit)
{
    // A type for which the factory makes nothing is passed over. The model is destroyed after its
    // visit.
    for (int type = 0; type < ModuleTypeCount; ++type)
        if (auto model = TModuleFactory::CreateModule(TModuleType(type)))
            visit(*model);
}

// A module with programs uses the calendar of its program collection, and only then is a calendar
// of its own looked for. The result is a reference into the module, so it is valid only as long as
// the module is. With neither, the exception ends the listing before its first line.
TSolarCalendar& ModuleSolarCalendar(TModule& module)
{
    if (auto* programs = dynamic_cast<IPrograms*>(&module))
        return programs->GetProgramCollection().SolarCalendar();
    if (auto* calendar = dynamic_cast<ISolarCalendar*>(&module))
        return calendar->GetSolarCalendar();
    throw Exception(Tr(ModelDumpsContext, "Solar calendar not available"));
}

} // namespace

// Takes the names from the table without making models, so types that are not supported are listed
// as well.
QStringList PrintModuleTypeNames()
{
    QStringList lines;
    for (const TModuleTypeInfo& info : ModuleTypeTable())
        lines << info.Name;
    return lines;
}

QStringList PrintLedFeedbackCheck()
{
    QStringList lines;
    ForEachSupportedModel([&](TModule& model) {
        lines << ModuleTypeInfo(model.TypeId()).Name;
        // Channels without button feedback are left out, but the type's name and the blank line
        // after it are printed all the same.
        for (TChannel* channel : model.Channels())
            if (auto* feedback = dynamic_cast<IButtonFeedback*>(channel))
                lines << channel->GetFullCaption() + QStringLiteral(": ") + ModelDumpsBool(feedback->GetHasFeedback());
        lines << QString();
    });
    return lines;
}

QStringList PrintActionLimitCheck(const TFirmwareHistoryTable& histories)
{
    QStringList lines;
    ForEachKnownBuildModel(histories, [&](TModule& model) {
        for (TChannel* channel : model.Channels()) {
            const TChannelActions& actions = channel->Actions();
            // Only channels whose limit type is unknown are listed, so an empty result means that
            // no visited channel lacks one.
            if (actions.LimitType() != TActionLimitType::altUnknown)
                continue;
            lines << ModelDumpsRuler
                  << Format(QStringLiteral("%s %x"), {QString(ModuleTypeInfo(model.TypeId()).DisplayName), model.Build()},
                            QLocale::c())
                  << Format(QStringLiteral("%s -> [%d]: %d"),
                            {channel->GetFullCaption(), int(actions.LimitType()), actions.Limit()}, QLocale::c())
                  << ModelDumpsRuler;
        }
    });
    return lines;
}

QStringList PrintPirParameterSets()
{
    QStringList lines;
    ForEachSupportedModel([&](TModule& model) {
        // Loads the factory settings first, so the listed sets are those defaults.
        model.FactoryDefaults();
        for (TChannel* channel : model.Channels()) {
            auto* pir = dynamic_cast<TPirChannel*>(channel);
            if (!pir)
                continue;
            TPirParams& params = pir->PirParams();
            // The index picks the parameter set and is also printed as the third field, which
            // tells the sets of one channel apart.
            for (int i = 0; i < params.GetCount(); ++i) {
                const TPirParamArray& set = params.GetArrayE(TPirParamsE(i));
                lines << Format(QStringLiteral("%s;%s;%d;%d;%d;%d;%d;%d;%d"),
                                {QString(ModuleTypeInfo(model.TypeId()).Name), channel->GetCaption(), i, set.Value(),
                                 set.ReactionTime(), set.Timeout(), int(set.GetFlags()), set.MinTimeout(), set.Mode()},
                                QLocale::c());
            }
        }
    });
    return lines;
}

QStringList PrintSunriseSunsetCycle(TModule& module, const QLocale& locale)
{
    const TSolarCalendar& calendar = ModuleSolarCalendar(module);
    QStringList lines;
    const QString timeFormat = QStringLiteral("hh:mm");
    // Starts on 1 January and stops when the next day falls in 2012, which gives 365 lines.
    for (QDate day(2011, 1, 1); day.year() == 2011; day = day.addDays(1)) {
        const auto cycle = calendar.GetSunriseSunsetTimeAtDate(true, QDateTime(day, QTime(0, 0)));
        // The locale shapes only the date; the times are always hours and minutes. Both "(0)"
        // marks are fixed text and carry no value from the calendar.
        lines << locale.toString(day, QLocale::ShortFormat) + QStringLiteral(" | Up: ")
                     + cycle->Sunrise().toString(timeFormat) + QStringLiteral(" (0) - Down: ")
                     + cycle->Sunset().toString(timeFormat) + QStringLiteral(" (0)");
    }
    return lines;
}

QStringList PrintChannelIds()
{
    QStringList lines;
    for (int type = 0; type < ModuleTypeCount; ++type) {
        // The heading is written before the model is made, so a type without a model still
        // appears, with nothing below it.
        lines << ModuleTypeInfo(TModuleType(type)).DisplayName << QString();
        const auto model = TModuleFactory::CreateModule(TModuleType(type));
        if (!model)
            continue;
        const TChannels& channels = model->Channels();
        // Walks by sequence number, so the SEQ column is the position asked for, while both IDs
        // come from the channel itself.
        for (int i = 0; i < channels.Count(); ++i) {
            const TChannel& channel = *channels.GetChannelBySequenceNumber(i);
            lines << Format(QStringLiteral("%s | SEQ: %d | ID: %d | INTERNALID: %d"),
                            {channel.GetCaption(), i, int(channel.Id()), int(channel.InternalId())}, QLocale::c());
        }
    }
    return lines;
}

QStringList PrintModuleUsages()
{
    QStringList lines;
    for (int type = 0; type < 97; ++type) {
        // The current draw comes from the type table, so no model is made here.
        const TModuleTypeInfo& info = ModuleTypeInfo(TModuleType(type));
        if (info.Supported)
            lines << Format(QStringLiteral("%s;%f"), {QString(info.DisplayName), info.CurrentDraw}, QLocale::c());
    }
    return lines;
}

} // namespace Quorix
