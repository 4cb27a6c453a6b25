/*
 * Puts programmed actions into words. The description of a link starts with the wrapped title of
 * its action map, adds a line for each parameter that has a value, and ends with a note when the
 * link runs on release. These parts share one line break, which GetActionDescription also relies
 * on to strip empty lines from the end.
 */
#include "app/QxApp/ActionTexts.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Actions/Parameter.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Core/Texts/ActionParameterTexts.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QStringList>

namespace Quorix {

namespace {

constexpr int ActionTitleWidth = 100;
const QString ActionTextLineBreak = QStringLiteral("\r\n");

bool HasParameterValue(TQuorixActionParameterType type)
{
    using P = TQuorixActionParameterType;
    return type != P::vtNone && type != P::vtChannelId && type != P::vtChannelId7 && type != P::vtChannelBits20;
}

} // namespace

QString WrapActionText(const QString& text, int width, const QString& lineBreak)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        // The 1 is the joining blank: at width 10, "hello" and "world" need 11 and are split,
        // while "hello" and "moon" need exactly 10 and stay together.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        if (!line.isEmpty())
            line += QLatin1Char(' ');
        line += word;
    }
    lines << line;
    return lines.join(lineBreak);
}

QString GetActionMapTitle(const TQuorixActionMap& map)
{
    return WrapActionText(QString::number(map.Id()) + QLatin1String(". ") + map.Name(), ActionTitleWidth,
                          ActionTextLineBreak);
}

QString GetActionMapCaption(const TQuorixActionMap& map, const TChannel* channel)
{
    // Map 140 stands for mode 0 and map 143 for mode 3; other ids fail the range check below and
    // get the plain name.
    const int mode = map.Id() - 140;
    const auto* input = dynamic_cast<const TAnalogInChannel*>(channel);
    if (!input || !input->IsConfigured() || mode < 0 || mode >= TAnalogInChannel::ModeCount)
        return map.Name();
    // The offset is 0, so the threshold is shown without the input's calibration.
    const double readout = input->AnalogData().RawToReadout(int32_t(input->Mode(mode)), 0);
    return map.Name() + QLatin1String(" (") + Format(QStringLiteral("%g"), {readout}) + input->UnitCharacter() +
           QLatin1Char(')');
}

QString GetActionDescription(const TQuorixAction& action, const TActionParameterBytes& parameters, TChannel* subject)
{
    QStringList lines{GetActionMapTitle(*action.ActionMap())};
    const TQuorixActionParameterList& slots = action.Parameters();
    if (slots.Count() > 0 && ActionsLoader) {
        lines << QString();
        // One byte can carry several elementary parameters; each part is given the whole byte, and
        // its type tells the formatter how to read it.
        for (int k = 0; k < slots.Count() && k < int(parameters.size()); ++k)
            for (const TQuorixActionParameter* part : ActionsLoader->UnwrapParameter(slots.Items(k)))
                if (part && HasParameterValue(part->ParameterType()))
                    lines << part->Name() + QLatin1String(": ") +
                                 FormatActionParameter(subject, part->ParameterType(), uint8_t(parameters[std::size_t(k)]));
    }
    QString text = lines.join(ActionTextLineBreak);
    // When no parameter has a value, the blank line after the title would be left at the end; this
    // removes it.
    while (text.endsWith(ActionTextLineBreak))
        text.chop(ActionTextLineBreak.size());
    return text;
}

QString GetChannelActionDescription(const TChannelAction& link)
{
    TChannel& subject = link.Subject();
    const TQuorixAction& action = ChannelAction(ActionsLoader, subject, link.Id());
    QString text = GetActionDescription(action, link.Parameters(), &subject);
    if (action.SupportsOnRelease() && link.ExecuteOnRelease())
        text += ActionTextLineBreak + ActionTextLineBreak +
                Tr("QxApp", "This action will be executed when the initiator releases/opens.");
    return text;
}

} // namespace Quorix
