/*
 * Compares chosen parts of an event's timestamp with fixed numbers. The constructor takes a
 * format, whose letters name the parts, and a run of digits, and turns them into a set of parts
 * and an array of numbers. It raises on a text it cannot use, so Evaluate works on values that
 * were checked once. Evaluate splits the event's timestamp and compares the parts in the set. The
 * part table, the array of numbers and the split timestamp share one index, the value of
 * TBooleanTimestampComparator, so their order must stay the same.
 */
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Exception.h"
#include "Quorix/Expressiontree/Equations.h"
#include "Quorix/Expressiontree/FilterContext.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Text.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

namespace Quorix {

namespace {

constexpr const char* TimestampUnit = "Quorix.Expressiontree";

using C = TBooleanTimestampComparator;

// A letter of the format, the digits it takes and the error of a second occurrence.
struct TTimestampPart
{
    char16_t Letter;
    int Length;
    // Only marked for translation in the table; it is translated when the error is raised.
    const char* Repeated;
};

// Indexed by TBooleanTimestampComparator.
constexpr TTimestampPart TimestampParts[TimestampComparatorCount] = {
    {u'y', 4, QT_TRANSLATE_NOOP("Quorix.Expressiontree", "Year already parsed")},
    {u'm', 2, QT_TRANSLATE_NOOP("Quorix.Expressiontree", "Month already parsed")},
    {u'd', 2, QT_TRANSLATE_NOOP("Quorix.Expressiontree", "Day already parsed")},
    {u'h', 2, QT_TRANSLATE_NOOP("Quorix.Expressiontree", "Hour already parsed")},
    {u'i', 2, QT_TRANSLATE_NOOP("Quorix.Expressiontree", "Minutes already parsed")},
    {u's', 2, QT_TRANSLATE_NOOP("Quorix.Expressiontree", "Seconds already parsed")},
    {u'l', 3, QT_TRANSLATE_NOOP("Quorix.Expressiontree", "Milliseconds already parsed")},
};

// The two sets tell Evaluate which halves of the timestamp it has to split.
const TBooleanTimestampComparators DateParts{C::Year, C::Month, C::Day};
const TBooleanTimestampComparators TimeParts{C::Hour, C::Minute, C::Second, C::Millisecond};

} // namespace

TBooleanTimestampEquation::TBooleanTimestampEquation(TBooleanLiteralOperator anOperator, const QString& value)
    : TBooleanEquation(anOperator, value)
{
    const QStringList& args = CompareTo();
    if (args.size() != 2)
        throw Exception(Tr(TimestampUnit, "Invalid arguments"));
    const QString& format = args[0];
    const QString& digits = args[1];

    // Where each named part starts in the digits: right behind the part before it in the format.
    std::array<qsizetype, TimestampComparatorCount> starts{};
    // Grows by the length of each part named. For the format "hi" and the digits "1230", h starts
    // at 0, i starts at 2 and 4 digits are expected.
    qsizetype expectedLength = 0;
    for (const QChar c : format) {
        for (int k = 0; k < TimestampComparatorCount; ++k) {
            if (c != TimestampParts[k].Letter)
                continue;
            if (FTimestampComperators.Contains(C(k)))
                throw Exception(Tr(TimestampUnit, TimestampParts[k].Repeated));
            FTimestampComperators.Include(C(k));
            starts[k] = expectedLength;
            expectedLength += TimestampParts[k].Length;
        }
    }
    if (FTimestampComperators.IsEmpty())
        throw Exception(Tr(TimestampUnit, "Nothing to compare to"));
    if (digits.size() != expectedLength)
        throw Exception(Tr(TimestampUnit, "Invalid expected length - actual length"));

    // Parts the format leaves out need values that pass the date check below. January has 31 days
    // and 2000 is a leap year, so a format of "d" with "31" and one of "md" with "0229" are both
    // accepted.
    FTimestampCompareTo = {2000, 1, 1, 0, 0, 0, 0};
    for (int k = 0; k < TimestampComparatorCount; ++k) {
        if (FTimestampComperators.Contains(C(k))
            && !TryStrToInt(digits.mid(starts[k], TimestampParts[k].Length), FTimestampCompareTo[k]))
            throw Exception(Tr(TimestampUnit, "Not a number"));
    }
    const auto& v = FTimestampCompareTo;
    // QDate accepts negative years, so the year has its own range check.
    if (v[0] < 1 || v[0] > 9999 || !QDate::isValid(v[0], v[1], v[2]) || !QTime::isValid(v[3], v[4], v[5], v[6]))
        throw Exception(Tr(TimestampUnit, "Invalid date or time"));
}

bool TBooleanTimestampEquation::Evaluate(const TFilterContext& context) const
{
    const TTimestamp stamp = context.Event()->Timestamp();
    std::array<int, TimestampComparatorCount> parts{};
    // A half without a named part is not split. Its entries stay 0 and are never compared, because
    // the loop below skips parts outside the set.
    if (!(FTimestampComperators * DateParts).IsEmpty())
        stamp.Date().getDate(&parts[0], &parts[1], &parts[2]);
    if (!(FTimestampComperators * TimeParts).IsEmpty()) {
        const QTime time = stamp.Time();
        parts[3] = time.hour();
        parts[4] = time.minute();
        parts[5] = time.second();
        parts[6] = time.msec();
    }
    // "<>" is "==" negated: not every named part is equal.
    const bool notEqual = Operator() == TBooleanLiteralOperator::BLO_NOTEQUAL;
    const TBooleanLiteralOperator partOperator = notEqual ? TBooleanLiteralOperator::BLO_EQUAL : Operator();
    bool all = true;
    for (int k = 0; k < TimestampComparatorCount && all; ++k)
        all = !FTimestampComperators.Contains(C(k)) || CompareValues(partOperator, parts[k], FTimestampCompareTo[k]);
    // For "hi" with "1230" and an event at 12:45, the hour is equal and the minute is not, so all
    // is false: "==" answers false and "<>" answers true.
    return all != notEqual;
}

} // namespace Quorix
