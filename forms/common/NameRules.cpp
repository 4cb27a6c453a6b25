#include "forms/common/NameRules.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QStringList>

#include <algorithm>

namespace Quorix {

namespace {
constexpr char32_t HighestStorableChar = 0xFE;
constexpr QChar Replacement = QLatin1Char('?');
} // namespace

bool IsStorableNameChar(char32_t c)
{
    return c <= HighestStorableChar;
}

bool IsStorableName(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return IsStorableNameChar(c.unicode()); });
}

TNameFix FixName(const QString& text, int maxLength, int* position)
{
    TNameFix fix;
    int end = position ? std::clamp(*position, 0, int(text.size())) : int(text.size());
    fix.Text.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsStorableNameChar(c.unicode())) {
            fix.Text.append(c);
            continue;
        }
        fix.Replaced = true;
        fix.Text.append(Replacement);
        // One "?" for the whole pair.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (i + 1 < end)
                --end;
            ++i;
        }
    }
    const int overflow = maxLength > 0 ? int(fix.Text.size()) - maxLength : 0;
    if (overflow > 0) {
        fix.Cut = true;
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
