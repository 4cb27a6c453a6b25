#pragma once

#include "Quorix/Core/Models/AnalogData.h"
#include "Quorix/Core/Models/AnalogSensorType.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The sensor configuration file (.qzs) of an analog input: its type, readout unit, precision and
// data points as text, UTF-8 with a byte-order mark and CR LF line ends. Measurements and readouts
// are written with a decimal comma; either separator is read.
namespace Quorix {

// What a file is written from.
struct TSensorFileContents
{
    QString Caption;
    QString UnitCharacter;
    int Precision = 0;
    TSensorType SensorType = TSensorType::stVoltage;
    // Raw counts and their readouts, in list order.
    std::vector<TAnalogXYPoint> Points;
};

// What a file read gives: the conversion with the file's points and precision, and the keys the
// file holds. The unit is as the input's record stores it (FixName): at most
// TAnalogInChannel::UnitCharacterSize characters, "?" for a character a module cannot store; when
// that is not the file's unit, UnitNotice says so. The name is as the file has it.
struct TSensorFileRead
{
    TAnalogData Data;
    std::optional<TSensorType> SensorType;
    std::optional<QString> UnitCharacter;
    QString UnitNotice;
    std::optional<QString> SensorName;
};

// The line that tells the user that the sensor name of a file is stored otherwise (FixName); it
// quotes a short piece of a long name (QuotedPiece).
QString SensorFileNameNotice(const QString& inFile, const QString& stored, int size);

QByteArray WriteSensorFile(const TSensorFileContents& contents);

// Reads a file for an input of the sensor type whose conversion is data: the result starts from
// data without its points, and a data line takes the step of the sensor type in force at that
// line. Raises Exception naming the line for a line that is no data point, a number that is none,
// a sensor type outside 0 to 3, a precision of 4 to 251, more than 20 points or a point the
// conversion cannot hold, and for a file (empty, or cut short) with neither a "[Data]" line nor a
// data point; nothing of the file is then taken.
TSensorFileRead ReadSensorFile(const QByteArray& bytes, TSensorType type, const TAnalogData& data);

} // namespace Quorix
