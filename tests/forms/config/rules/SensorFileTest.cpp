// The sensor configuration file: its exact layout, a round trip, the keys as the reader takes
// them, and files the reader refuses as a whole.
#include "forms/config/rules/SensorFile.h"

#include "Quorix/Exception.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace Quorix;

namespace {

std::vector<std::pair<int32_t, double>> PointsOf(const TAnalogData& data)
{
    std::vector<std::pair<int32_t, double>> points;
    for (const TAnalogXYPoint& p : data.XYPoints())
        points.emplace_back(p.Measure, p.Readout);
    return points;
}

TSensorFileRead Read(const QString& text, TSensorType type = TSensorType::stVoltage)
{
    return ReadSensorFile(text.toUtf8(), type, TAnalogData());
}

TEST(SensorFile, IsWrittenWithByteOrderMarkCrLfAndDecimalCommas)
{
    TSensorFileContents contents{QStringLiteral("Boiler"), QStringLiteral("°C"), 1, TSensorType::stVoltage,
                                 {{0, 0}, {5002, 12.3}, {40000, 100}}};
    const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF") +
        QStringLiteral("[Info]\r\nName=Boiler\r\nManufacturer=\r\nDescription=\r\nSensorName=Boiler\r\n"
                       "UnitCharacter=°C\r\nPrecision=1\r\nSensorType=0\r\n[Data]\r\n0=0\r\n1250,5=12,3\r\n"
                       "10000=100\r\n").toUtf8();
    EXPECT_EQ(WriteSensorFile(contents), expected);

    const TSensorFileRead read = ReadSensorFile(expected, TSensorType::stPeriod, TAnalogData());
    EXPECT_EQ(read.SensorType, TSensorType::stVoltage);
    EXPECT_EQ(read.UnitCharacter, QStringLiteral("°C"));
    EXPECT_EQ(read.SensorName, QStringLiteral("Boiler"));
    EXPECT_EQ(read.Data.DecimalPoints(), 1);
    EXPECT_EQ(PointsOf(read.Data), (std::vector<std::pair<int32_t, double>>{{0, 0}, {5002, 12.3}, {40000, 100}}));
    EXPECT_EQ(read.Data.ConfigurationPoints().Count(), 3);

    // A value is everything after the key's "=".
    contents.Caption = QStringLiteral("A=B");
    contents.UnitCharacter = QStringLiteral("m=s");
    const TSensorFileRead withSigns = ReadSensorFile(WriteSensorFile(contents), TSensorType::stPeriod, TAnalogData());
    EXPECT_EQ(withSigns.SensorName, QStringLiteral("A=B"));
    EXPECT_EQ(withSigns.UnitCharacter, QStringLiteral("m=s"));
}

TEST(SensorFile, ReadsTheKeysAsTheyAreMeant)
{
    // The unit as the input's record stores it: "?" for each character a module cannot store (one
    // for a surrogate pair or a combining mark), then cut to six characters; a word when the file's
    // unit is not kept as it stands. "Â" goes first.
    const struct
    {
        const char* Unit;
        const char* Kept;
    } units[] = {
        {"Â°C", "°C"},
        {" abcdef ", "abcdef"},
        {"abcdefghij", "abcdef"},
        {"°C€", "°C?"},
        {"abcdef\U0001F321x", "abcdef"},
        {"abcde\U0001F321x", "abcde?"},
        {"\U0001F321\U0001F321\U0001F321\U0001F321", "????"},
        {"abcde\u0301fg", "abcde?"},
        {"Gÿm", "G?m"},
    };
    for (const auto& u : units) {
        SCOPED_TRACE(u.Unit);
        const TSensorFileRead read =
            Read(QStringLiteral("[Info]\nUnitCharacter=") + QString::fromUtf8(u.Unit) + QStringLiteral("\n[Data]"));
        EXPECT_EQ(read.UnitCharacter, QString::fromUtf8(u.Kept));
        const QString inFile = QString::fromUtf8(u.Unit).remove(QChar(0x00C2)).trimmed();
        EXPECT_EQ(read.UnitNotice.isEmpty(), inFile == QString::fromUtf8(u.Kept));
    }
    EXPECT_EQ(Read(QStringLiteral("[Info]\nUnitCharacter=°C€\n[Data]")).UnitNotice,
              QStringLiteral("The unit \"°C€\" of the file is stored as \"°C?\": a module stores at most 6 characters "
                             "of a unit, and \"?\" for each character it cannot store."));
    EXPECT_TRUE(Read(QStringLiteral("[Info]\nUnitCharacter=<img src=/dev/zero>\n[Data]"))
                    .UnitNotice.startsWith(QStringLiteral("The unit \"<img src=/dev/zero>\" of the file is stored as \"<img s\"")));
    EXPECT_EQ(Read(QStringLiteral("[Info]\nPrecision=-1\n[Data]")).Data.DecimalPoints(), 0);
    EXPECT_EQ(Read(QStringLiteral("[Info]\nPrecision=2\n[Data]")).Data.DecimalPoints(), 2);
    EXPECT_EQ(Read(QStringLiteral("[Info]\nPrecision=258\n[Data]")).Data.DecimalPoints(), 2);
    // Unknown keys and keys without a value that nothing reads are passed over.
    const TSensorFileRead other = Read(QStringLiteral("[Info]\nName=x=y\nColour=red\nRemark\n[Data]\n1=2\n3=4"));
    EXPECT_FALSE(other.SensorType || other.UnitCharacter || other.SensorName);
    EXPECT_EQ(PointsOf(other.Data), (std::vector<std::pair<int32_t, double>>{{4, 2}, {12, 4}}));
    // Either decimal separator.
    EXPECT_EQ(PointsOf(Read(QStringLiteral("0.25=1.5\n1=2")).Data), PointsOf(Read(QStringLiteral("0,25=1,5\n1=2")).Data));
    EXPECT_EQ(PointsOf(Read(QStringLiteral("0,25=1,5\n1=2")).Data).front(), (std::pair<int32_t, double>{1, 1.5}));
}

TEST(SensorFile, ADataLineTakesTheStepOfTheSensorTypeInForceThere)
{
    const QString dataFirst = QStringLiteral("[Data]\r\n10=1\r\n20=2\r\n[Info]\r\nSensorType=1\r\n");
    EXPECT_EQ(PointsOf(Read(dataFirst).Data), (std::vector<std::pair<int32_t, double>>{{40, 1}, {80, 2}}));
    const QString infoFirst = QStringLiteral("[Info]\r\nSensorType=1\r\n[Data]\r\n10=1\r\n20=2\r\n");
    EXPECT_EQ(PointsOf(Read(infoFirst).Data), (std::vector<std::pair<int32_t, double>>{{2, 1}, {4, 2}}));
    // A half step rounds to even: 0.375 mV is raw 1.5, read as 2.
    EXPECT_EQ(PointsOf(Read(QStringLiteral("0,375=1")).Data).front().first, 2);
}

// A file whose points are not in order of measurement (an earlier build kept them as entered)
// opens with its points in order, and gives the curve of the same file in order.
TEST(SensorFile, PointsOutOfOrderAreReadInOrder)
{
    const TSensorFileRead shuffled = Read(QStringLiteral("[Data]\r\n9999,75=1000\r\n0=0\r\n1234,25=123\r\n"));
    const TSensorFileRead ordered = Read(QStringLiteral("[Data]\r\n0=0\r\n1234,25=123\r\n9999,75=1000\r\n"));
    EXPECT_EQ(PointsOf(shuffled.Data), (std::vector<std::pair<int32_t, double>>{{0, 0}, {4937, 123}, {39999, 1000}}));
    const auto segments = [](const TAnalogData& data) {
        std::vector<std::tuple<int32_t, int32_t, int16_t, uint8_t>> all;
        for (int k = 0; k < data.ConfigurationPoints().Count(); ++k) {
            const TAnalogSensorConfigurationPoint& p = data.ConfigurationPoints().Item(k);
            all.emplace_back(p.Limit, p.Start, p.Factor, p.Divisor);
        }
        return all;
    };
    EXPECT_EQ(segments(shuffled.Data), segments(ordered.Data));
    EXPECT_EQ(shuffled.Data.RawToReadout(20000, 0), 500);
}

// An empty file, or one cut before its "[Data]" line, would clear the input's points; a whole one
// whose data holds no point, or one of points before any section line, is read.
TEST(SensorFile, RefusesAnEmptyOrCutFile)
{
    const char* refused[] = {"", "\xEF\xBB\xBF", "\xEF\xBB\xBF[Info]\r\nName=Tank\r\nUnitCharacter=bar\r\nSensorType=1\r\n[Dat"};
    for (const char* file : refused) {
        try {
            ReadSensorFile(QByteArray(file), TSensorType::stVoltage, TAnalogData());
            ADD_FAILURE() << "accepted: " << file;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String("it has no \"[Data]\" line"))) << e.Message().toStdString();
        }
    }
    EXPECT_TRUE(Read(QStringLiteral("[Info]\r\nSensorType=1\r\n[Data]\r\n")).Data.XYPoints().empty());
    EXPECT_EQ(Read(QStringLiteral("1=2\r\n")).Data.XYPoints().size(), 1u);
}

TEST(SensorFile, RefusesABadFileAsAWholeNamingTheLine)
{
    QString tooMany = QStringLiteral("[Data]\n");
    for (int i = 0; i < 21; ++i)
        tooMany += QStringLiteral("%1=%2\n").arg(i * 10).arg(i);
    const struct
    {
        QString File;
        const char* Line;
    } cases[] = {
        {QStringLiteral("[Info]\nSensorType=7\n[Data]\n1=1"), "Line 2 "},
        {QStringLiteral("[Info]\nSensorType=-1"), "Line 2 "},
        {QStringLiteral("[Info]\nPrecision=4"), "Line 2 "},
        {QStringLiteral("[Info]\nPrecision=251"), "Line 2 "},
        {QStringLiteral("[Info]\nPrecision=two"), "Line 2 "},
        {QStringLiteral("[Info]\nUnitCharacter"), "Line 2 "},
        {QStringLiteral("[Data]\n1=1\n\n2=2"), "Line 3 "},
        {QStringLiteral("[Data]\n1=1\n2"), "Line 3 "},
        {QStringLiteral("[Data]\n1=1\nx=2"), "Line 3 "},
        {QStringLiteral("[Data]\n1=nan"), "Line 2 "},
        {QStringLiteral("[Data]\n1=1\n2=2=3"), "Line 3 "},
        {QStringLiteral("[Data]\n1=1\n1,1=2"), "Line 3 "}, // the same raw value
        {QStringLiteral("[Data]\n-5=1"), "Line 2 "},
        {QStringLiteral("[Data]\n1e300=1"), "Line 2 "},
        {tooMany, "Line 22 "},
    };
    for (const auto& c : cases) {
        try {
            Read(c.File);
            ADD_FAILURE() << "accepted: " << c.File.toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QLatin1String(c.Line))) << e.Message().toStdString();
        }
    }

    // A value of any length is quoted in short.
    const QString huge(1 << 20, u'x');
    const QString quoted = QLatin1Char('"') + QString(40, u'x') + QStringLiteral("\u2026\"");
    const struct
    {
        QString File;
        QString Message;
    } longValues[] = {
        {QStringLiteral("[Data]\n") + huge + QStringLiteral("=1"), quoted + QStringLiteral(" is not a number")},
        {QStringLiteral("[Info]\nPrecision=") + huge, quoted + QStringLiteral(" is not a whole number")},
    };
    for (const auto& c : longValues) {
        try {
            Read(c.File);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Line 2 of the sensor file: ") + c.Message);
        }
    }
}

} // namespace
