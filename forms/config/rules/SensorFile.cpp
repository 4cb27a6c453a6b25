/*
 * Writes an analog input's sensor settings as a text file and reads such a file back. Writing
 * lists the keys first and the points after "[Data]", converting raw counts to measurements by the
 * step of the sensor type. Reading splits the text into lines and feeds them in order to one
 * TSensorFileReader, which gathers a TSensorFileRead of its own. Any failure leaves by exception
 * before that result is returned, so the caller's conversion, passed as const, stays untouched.
 */
#include "forms/config/rules/SensorFile.h"

#include "app/QxApp/NameRules.h"

#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace Quorix {

namespace {

const char* const SensorFileContext = "SensorFile";
constexpr int SensorFileMaxPoints = TAnalogSensorConfigurationPoints::MaxPoints;

// The general number format with a decimal comma, whatever the user's locale.
QString SensorFileNumber(double value)
{
    return Format(QStringLiteral("%g"), {value}, QLocale::c()).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Never returns, so the code after a failed check can rely on the value being good. The message is
// already translated; only the line number is put in front.
[[noreturn]] void RaiseSensorFileLine(int line, const QString& message)
{
    throw Exception(Format(Tr(SensorFileContext, "Line %d of the sensor file: %s"), {line, message}));
}

double SensorFileDouble(const QString& text, int line)
{
    // The separators are replaced in a copy, so the message can quote the text as the file has it.
    // Every comma counts as a decimal point: "1,5" reads 1.5, and "1.234,5" is refused because it
    // ends up with two points.
    QString number = text;
    bool ok = false;
    const double value = QLocale::c().toDouble(number.replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    // The parser also takes words such as "inf" and "nan"; the finite test keeps them out of the
    // curve.
    if (!ok || !std::isfinite(value))
        RaiseSensorFileLine(line, Format(Tr(SensorFileContext, "\"%s\" is not a number"), {QuotedPiece(text)}));
    return value;
}

qlonglong SensorFileInteger(const QString& text, int line)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        RaiseSensorFileLine(line, Format(Tr(SensorFileContext, "\"%s\" is not a whole number"), {QuotedPiece(text)}));
    return value;
}

// The raw count of a measured value; one the curve refuses when it lies far outside any range.
int32_t SensorFileRaw(double measure, TSensorType type)
{
    const double raw = std::nearbyint(measure / AnalogInSensorRange(type).Step);
    // The range is tested on the double, before the cast: converting a value that int32_t cannot
    // hold is undefined. With a step of 0.5, a measure of 2.6 gives 5.2 and is stored as 5; a
    // negative count becomes -1.
    return raw >= 0 && raw <= TAnalogData::HighestCurveRaw ? int32_t(raw) : -1;
}

// Holds the state of one read: the section, the sensor type in force and the result so far. Call
// ReadLine for the lines in file order, then HoldsData, then Finish once, as Finish moves the
// result out.
class TSensorFileReader
{
public:
    TSensorFileReader(TSensorType type, const TAnalogData& data) : FType(type)
    {
        // The caller's conversion is copied before it is cleared, so settings that Clear leaves
        // alone carry over when the file does not name them.
        FRead.Data = data;
        FRead.Data.Clear();
    }

    void ReadLine(const QString& text, int line)
    {
        // Only these exact lines switch the section. FSawData stays true once a "[Data]" line was
        // met, even if "[Info]" follows.
        if (text == QLatin1String("[Info]") || text == QLatin1String("[Data]")) {
            FInfo = text == QLatin1String("[Info]");
            FSawData = FSawData || !FInfo;
            return;
        }
        // The key or measurement, and everything after the first "=": a name or unit may hold one.
        const qsizetype is = text.indexOf(QLatin1Char('='));
        // Without "=" the index is -1 and left(-1) gives the whole line, so parts has one entry;
        // Value and ReadPoint recognise a missing value by that. "UnitCharacter=" gives two
        // entries, the second empty, and is a valid empty unit.
        QStringList parts{text.left(is).trimmed()};
        if (is >= 0)
            parts << text.mid(is + 1).trimmed();
        if (FInfo)
            ReadKey(parts, line);
        else
            ReadPoint(parts, line);
    }

    // A "[Data]" line or a data point was read.
    bool HoldsData() const { return FSawData || !FRead.Data.XYPoints().empty(); }

    TSensorFileRead Finish()
    {
        // The segments follow the precision the file ends with.
        FRead.Data.CalculateConfigurationPointsFromXY();
        return std::move(FRead);
    }

private:
    static const QString& Value(const QStringList& parts, int line)
    {
        if (parts.size() < 2)
            RaiseSensorFileLine(line, Format(Tr(SensorFileContext, "\"%s\" has no value"), {parts[0]}));
        return parts[1];
    }

    // Keys not named here are skipped, blank lines and "Name" among them, so files with further
    // keys can be read. When a key is repeated, the last one counts.
    void ReadKey(const QStringList& parts, int line)
    {
        const QString& key = parts[0];
        if (key == QLatin1String("UnitCharacter")) {
            QString unit = Value(parts, line);
            // A degree sign whose UTF-8 bytes were taken for Latin-1 shows as U+00C2 before the
            // sign; dropping that character restores it. The notice then compares with the unit
            // after this removal.
            unit.remove(QChar(0x00C2)).remove(QChar(0x00E2));
            const TNameFix fix = FixName(unit, TAnalogInChannel::UnitCharacterSize);
            FRead.UnitCharacter = fix.Text;
            // Set in both cases, so a second unit line that fits also clears the notice of the
            // first.
            FRead.UnitNotice =
                fix.Changed() ? Format(Tr(SensorFileContext, "The unit \"%s\" of the file is stored as \"%s\": a module "
                                                             "stores at most %d characters of a unit, and \"?\" for each "
                                                             "character it cannot store."),
                                       {QuotedPiece(unit), fix.Text, TAnalogInChannel::UnitCharacterSize})
                              : QString();
        } else if (key == QLatin1String("Precision")) {
            // Only the low byte counts, and 252 to 255 stand for 0: "-1" becomes 255 and then 0,
            // while "4" is refused.
            uint8_t precision = uint8_t(SensorFileInteger(Value(parts, line), line) & 0xFF);
            if (precision >= 252)
                precision = 0;
            if (precision > 3)
                RaiseSensorFileLine(line, Format(Tr(SensorFileContext, "a precision of %d digits is not 0 to 3"),
                                                 {int(precision)}));
            FRead.Data.SetDecimalPoints(precision);
        } else if (key == QLatin1String("SensorType")) {
            const qlonglong type = SensorFileInteger(Value(parts, line), line);
            if (type < 0 || type > 3)
                RaiseSensorFileLine(line, Format(Tr(SensorFileContext, "the sensor type %d is not 0 to 3"), {type}));
            // FType changes the step for the data lines that follow; points read before this line
            // keep the counts they got from the earlier type.
            FType = TSensorType(type);
            FRead.SensorType = FType;
        } else if (key == QLatin1String("SensorName")) {
            FRead.SensorName = Value(parts, line);
        }
    }

    void ReadPoint(const QStringList& parts, int line)
    {
        if (parts.size() < 2)
            RaiseSensorFileLine(line, Tr(SensorFileContext, "a data point is a measurement, \"=\" and a readout"));
        const double measure = SensorFileDouble(parts[0], line);
        const double readout = SensorFileDouble(parts[1], line);
        // Checked before adding, so the point that fills the last place is accepted and the next
        // one raises.
        if (int(FRead.Data.XYPoints().size()) >= SensorFileMaxPoints)
            RaiseSensorFileLine(line, Format(Tr(SensorFileContext, "a sensor holds at most %d data points"),
                                             {SensorFileMaxPoints}));
        // SensorFileRaw divides by the step, so a type without one has to be stopped here.
        if (AnalogInSensorRange(FType).Step == 0)
            RaiseSensorFileLine(line, Tr(SensorFileContext, "the sensor type has no measurement unit"));
        // The conversion refuses a point without knowing the line; catching the exception here
        // adds the number.
        try {
            FRead.Data.AddXYPoint(SensorFileRaw(measure, FType), readout);
        } catch (const Exception& e) {
            RaiseSensorFileLine(line, e.Message());
        }
    }

    TSensorFileRead FRead;
    TSensorType FType;
    // Lines before any section line are data points.
    bool FInfo = false;
    bool FSawData = false;
};

} // namespace

QString SensorFileNameNotice(const QString& inFile, const QString& stored, int size)
{
    return Format(Tr(SensorFileContext, "The sensor name \"%s\" of the file is stored as \"%s\": a module stores at "
                                        "most %d characters of a name, and \"?\" for each character it cannot store."),
                  {QuotedPiece(inFile), stored, size});
}

QByteArray WriteSensorFile(const TSensorFileContents& contents)
{
    QStringList lines{QStringLiteral("[Info]"),
                      QStringLiteral("Name=") + contents.Caption,
                      QStringLiteral("Manufacturer="),
                      QStringLiteral("Description="),
                      QStringLiteral("SensorName=") + contents.Caption,
                      QStringLiteral("UnitCharacter=") + contents.UnitCharacter,
                      QStringLiteral("Precision=") + QString::number(contents.Precision),
                      QStringLiteral("SensorType=") + QString::number(int(contents.SensorType)),
                      QStringLiteral("[Data]")};
    // The inverse of SensorFileRaw: with a step of 0.01, raw count 250 is written as "2,5". The
    // type stands in the keys above the points, so a reader knows the step before the first of
    // them.
    const double step = AnalogInSensorRange(contents.SensorType).Step;
    for (const TAnalogXYPoint& point : contents.Points)
        lines << SensorFileNumber(point.Measure * step) + QLatin1Char('=') + SensorFileNumber(point.Readout);
    return QByteArrayLiteral("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

TSensorFileRead ReadSensorFile(const QByteArray& bytes, TSensorType type, const TAnalogData& data)
{
    QString text = QString::fromUtf8(bytes);
    // A mark left in place would make the first line differ from "[Info]", and it would be read as
    // a data point.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CR LF comes first in the pattern so that the pair is one break. Taken singly, it would yield
    // an empty line between, which a data section refuses, and the line numbers would be off.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    TSensorFileReader reader(type, data);
    for (int i = 0; i < lines.size(); ++i)
        reader.ReadLine(lines[i], i + 1);
    // An empty file, or one cut before its data, would clear the input's points.
    if (!reader.HoldsData())
        throw Exception(Tr(SensorFileContext, "The file is empty or cut short: it has no \"[Data]\" line."));
    // Errors from the final calculation concern the points as a whole, so they name the file and
    // no line.
    try {
        return reader.Finish();
    } catch (const Exception& e) {
        throw Exception(Format(Tr(SensorFileContext, "The sensor file: %s"), {e.Message()}));
    }
}

} // namespace Quorix
