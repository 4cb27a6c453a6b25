/*
 * Turns entered text into a name within the storable characters and the size limit, and words a
 * notice from the flags set on the way.
 */
#include "forms/common/NameRules.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Text.h"

#include <QStringList>

#include <algorithm>

namespace Quorix {

TNameFix FixName(const QString& text, int maxLength, int* position)
{
    TNameFix fix;
    int end = position ? *position : int(text.size());
    fix.Text = StorableText(text, &end);
    fix.Replaced = fix.Text != text;
    const int overflow = maxLength > 0 ? int(fix.Text.size()) - maxLength : 0;
    if (overflow > 0) {
        fix.Cut = true;
        // The excess goes from just before the cursor, where the newest input ends: "abcXYde" with
        // limit 5 and the cursor at 5 loses "XY" and leaves the cursor at 3. A cursor nearer the
        // start than the excess makes the tail go.
        const int from = end >= overflow ? end - overflow : maxLength;
        fix.Text.remove(from, overflow);
        end = std::min(end >= overflow ? from : end, maxLength);
    }
    if (position)
        *position = end;
    return fix;
}

QString NameFixNotice(const TNameFix& fix, int maxLength)
{
    QStringList lines;
    if (fix.Replaced)
        lines << Tr("QxNames", "Characters that a module cannot store were replaced by \"?\".");
    if (fix.Cut)
        lines << Format(Tr("QxNames", "The name was cut to %d characters."), {maxLength});
    return lines.join(QLatin1Char(' '));
}

} // namespace Quorix
