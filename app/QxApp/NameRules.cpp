/*
 * Fits names to what a module can store and words the notices about what changed. FixName does the
 * work for single names and for those from a file; TNamesFromFile gathers the changed ones over
 * many Fix calls, and Notice then reports them together. Nothing clears that list, so one object
 * serves one file.
 */
#include "app/QxApp/NameRules.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Text.h"

#include <QStringList>

#include <algorithm>

namespace Quorix {

namespace {
// A message box taller than the screen hides its buttons: the notice names so many names at most.
constexpr int NamesFromFileShown = 10;
} // namespace

TNameFix FixName(const QString& text, int maxLength, int* position)
{
    TNameFix fix;
    int end = position ? *position : int(text.size());
    fix.Text = StorableText(text, &end);
    // Compared before the cut, so that shortening alone does not count as a replacement.
    fix.Replaced = fix.Text != text;
    const int overflow = maxLength > 0 ? int(fix.Text.size()) - maxLength : 0;
    if (overflow > 0) {
        fix.Cut = true;
        // With a limit of 16, 20 characters and the position at 10, the characters 6 to 9 go and
        // the position becomes 6. At position 2 there are fewer than 4 characters before it, so
        // the end is cut and the position stays.
        const int from = end >= overflow ? end - overflow : maxLength;
        fix.Text.remove(from, overflow);
        // The limit matters when the end was cut in front of the position: 10 characters cut to 3
        // move a position of 5 to 3.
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

QString RefusedCharsNotice(const QString& refused)
{
    return Format(Tr("QxNames", "A module cannot store \"%s\": it was left out."), {QuotedPiece(refused)});
}

QString TNamesFromFile::Fix(const QString& inFile, int maxLength)
{
    const TNameFix fix = FixName(inFile, maxLength);
    // A name that occurs twice in the file is listed twice.
    if (fix.Changed())
        FChanged << Format(Tr("QxNames", "\"%s\" is stored as \"%s\"."), {QuotedPiece(inFile), QuotedPiece(fix.Text)});
    return fix.Text;
}

QString TNamesFromFile::Notice() const
{
    if (FChanged.isEmpty())
        return {};
    QStringList lines{Tr("QxNames", "A module stores a name of limited length, and \"?\" for each character it cannot "
                                    "store. These names from the file are stored otherwise:")};
    lines << FChanged.mid(0, NamesFromFileShown);
    // With 13 changed names, ten are listed and the last line counts the other 3.
    if (FChanged.size() > NamesFromFileShown)
        lines << Format(Tr("QxNames", "More names: %d."), {int(FChanged.size()) - NamesFromFileShown});
    return lines.join(QLatin1Char('\n'));
}

} // namespace Quorix
