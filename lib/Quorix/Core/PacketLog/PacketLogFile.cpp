/*
 * Saves a packet log as text and loads it back. On loading, TStreamReader cuts the stream into
 * lines, TFields splits a line at blanks, ReadFrame turns the fields from the fourth on into the
 * frame, and TClock builds the time stamp from the first two. Frame errors throw with the line
 * number, while time stamp errors fall back to default parts. On saving, the events format
 * themselves into one large buffer that is flushed in pieces.
 */
#include "Quorix/Core/PacketLog/PacketLogFile.h"

#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QFile>

#include <string_view>

namespace Quorix {

namespace {

// The fields of a line: runs of characters above the blank. A frame holds at most
// MaxPacketSize bytes, so a line never needs more than three fields and one byte field too many.
class TFields
{
public:
    // The one field too many lets ReadFrame notice an overlong line, though the splitting stops
    // here.
    static constexpr int Max = 3 + MaxPacketSize + 1;

    // The fields are views into the line's own buffer, so the line must outlive this object and
    // stay unchanged while it is used.
    explicit TFields(const QByteArray& line)
    {
        const char* p = line.constData();
        const char* end = p + line.size();
        while (FCount < Max) {
            // The cast keeps characters from 0x80 up, negative where char is signed, from counting
            // as blanks.
            while (p < end && uint8_t(*p) <= ' ')
                ++p;
            if (p == end)
                break;
            const char* start = p;
            while (p < end && uint8_t(*p) > ' ')
                ++p;
            FFields[FCount++] = std::string_view(start, std::size_t(p - start));
        }
    }

    int Count() const { return FCount; }
    std::string_view operator[](int i) const { return FFields[std::size_t(i)]; }

private:
    std::array<std::string_view, Max> FFields;
    int FCount = 0;
};

// The first N parts of text between separators; the rest is ignored.
template <int N>
struct TParts
{
    TParts(std::string_view text, char separator)
    {
        // Even an empty text yields one empty part, so Part[0] is always set. Splitting
        // 12:34:56.789 at the colon gives 12, 34 and 56.789.
        while (Count < N) {
            const std::size_t at = text.find(separator);
            Part[std::size_t(Count++)] = text.substr(0, at);
            if (at == std::string_view::npos)
                break;
            text.remove_prefix(at + 1);
        }
    }
    std::array<std::string_view, N> Part;
    int Count = 0;
};

// A decimal number of at most nine digits with an optional sign.
bool ParseNumber(std::string_view text, int& value)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

// value is written only on success; TClock relies on this to keep the earlier component when a
// part is bad.
bool InRange(std::string_view text, int low, int high, int& value)
{
    int v = 0;
    if (!ParseNumber(text, v) || v < low || v > high)
        return false;
    value = v;
    return true;
}

// A time stamp being read field by field: it starts as the present moment and every part that
// reads well replaces its component; the first part that does not stops the reading.
struct TClock
{
    explicit TClock(TTimestamp now)
    {
        now.Date().getDate(&Year, &Month, &Day);
        const int msecs = now.Time().msecsSinceStartOfDay();
        Hour = msecs / 3600000;
        Minute = msecs / 60000 % 60;
        Second = msecs / 1000 % 60;
        MSec = msecs % 1000;
    }

    void Read(std::string_view date, std::string_view time)
    {
        // Day 1 exists in every month, so the date stays valid wherever the reading stops. For
        // 31/02/2024 the year and month are taken, the day is refused, and the result is 1
        // February 2024 with the present time of day.
        Day = 1;
        Month = 1;
        const TParts<3> d(date, '/');
        int day = 0;
        if (d.Count < 3 || !InRange(d.Part[2], 1, 9999, Year) || !InRange(d.Part[1], 1, 12, Month)
            || !InRange(d.Part[0], 1, 31, day) || !QDate::isValid(Year, Month, day))
            return;
        Day = day;
        // Five slots, so that a time of five or more parts counts as 5 and only one of exactly
        // four has its last part read as milliseconds.
        const TParts<5> t(time, ':');
        // The hour is taken before the count is checked: a time of just 12 sets the hour and keeps
        // the present minute, second and millisecond.
        if (!InRange(t.Part[0], 0, 23, Hour) || t.Count < 2 || !InRange(t.Part[1], 0, 59, Minute) || t.Count < 3)
            return;
        std::string_view second = t.Part[2];
        std::string_view msec;
        if (t.Count == 4) {
            msec = t.Part[3];
        } else {
            const TParts<2> s(second, '.');
            second = s.Part[0];
            if (s.Count == 2)
                msec = s.Part[1];
        }
        // The last part is a count of milliseconds, not a fraction: 007 means 7. If it is absent,
        // the empty text fails to parse and MSec stays as it was.
        if (InRange(second, 0, 59, Second))
            InRange(msec, 0, 999, MSec);
    }

    TTimestamp Timestamp() const
    {
        return TTimestamp::FromDateAndTime(QDate(Year, Month, Day), QTime(Hour, Minute, Second, MSec));
    }

    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

// The callers mark their text with QT_TRANSLATE_NOOP for the translation files; the lookup happens
// here, when the error is raised.
[[noreturn]] void LineError(const char* text, int lineNumber, const QString& field = QString())
{
    throw Exception(Format(Tr("Quorix.Core", text), {lineNumber, field}));
}

bool HexDigit(char c, int& digit)
{
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else
        return false;
    return true;
}

// A hexadecimal field of any length gives its low 8 bits.
bool ParseHexByte(std::string_view text, uint8_t& value)
{
    int v = 0;
    for (char c : text) {
        int digit = 0;
        if (!HexDigit(c, digit))
            return false;
        // Masking at each step keeps v within a byte, however long the field: 1A7 goes 0x01, 0x1A,
        // 0xA7.
        v = ((v << 4) | digit) & 0xFF;
    }
    value = uint8_t(v);
    return true;
}

TPacket ReadFrame(const TFields& fields, int lineNumber)
{
    TPacket packet;
    // Must come before the loop, since it keeps the index i - 3 below MaxPacketSize.
    if (fields.Count() > 3 + MaxPacketSize)
        LineError(QT_TRANSLATE_NOOP("Quorix.Core", "Line %d holds more bytes than a frame can hold."), lineNumber);
    for (int i = 3; i < fields.Count(); ++i) {
        if (!ParseHexByte(fields[i], packet.Raw()[std::size_t(i - 3)]))
            LineError(QT_TRANSLATE_NOOP("Quorix.Core", "Line %d: \"%s\" is not a hexadecimal byte."), lineNumber,
                      QuotedPiece(QString::fromLatin1(fields[i].data(), qsizetype(fields[i].size()))));
    }
    // The length nibble can announce up to 15 data bytes; a frame holds 8.
    if ((packet.Raw()[3] & 0x0F) > MaxDataSize)
        LineError(QT_TRANSLATE_NOOP("Quorix.Core", "Line %d: the frame announces more than 8 data bytes."), lineNumber);
    return packet;
}

} // namespace

bool TStreamReader::Fill()
{
    const qint64 read = FStream.read(FBuffer.data(), qint64(FBuffer.size()));
    FPos = 0;
    // End of stream (0) and a read error (-1) both give an empty buffer.
    FFill = read > 0 ? int(read) : 0;
    return FFill > 0;
}

bool TStreamReader::ReadLine(QByteArray& line)
{
    line.clear();
    for (;;) {
        if (FPos == FFill && !Fill())
            break;
        const char* start = FBuffer.data() + FPos;
        const char* end = FBuffer.data() + FFill;
        const char* p = start;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        // Appends rather than assigns, because a line may be spread over several fills of the
        // buffer or have an LF inside it.
        line.append(start, p - start);
        FPos = int(p - FBuffer.data());
        if (p == end)
            continue;
        ++FPos;
        // Only CR ends the line. The LF of a CR LF pair is therefore met at the start of the next
        // call, adds nothing and is passed over.
        if (*p == '\r')
            break;
    }
    return !line.isEmpty();
}

void TPacketLogWriter::SaveToFile(const QString& fileName)
{
    // SaveToStream is virtual, so each writer supplies only its format and shares this way of
    // saving.
    SaveWholeFile(fileName, [this](QIODevice& file) { SaveToStream(file); });
}

void TPacketLogTextWriter::SaveToStream(QIODevice& stream)
{
    // Whole lines are gathered in a buffer and written in large pieces.
    std::array<char, 65536> buffer;
    int fill = 0;
    const auto flush = [&] {
        // A short write counts as a failure too, as part of the lines would be missing.
        if (fill > 0 && stream.write(buffer.data(), fill) != fill)
            throw Exception(Format(Tr("Quorix.Core", "Cannot write the packet log. %s"), {stream.errorString()}));
        fill = 0;
    };
    for (const TPacketLogEvent& event : PacketLog()) {
        // Flushes once fewer than MaxLineLength bytes are free, that is above 65536 - 96 = 65440,
        // so WriteLine always has room for a full line.
        if (fill > int(buffer.size()) - TPacketLogEvent::MaxLineLength)
            flush();
        fill += event.WriteLine(buffer.data() + fill);
    }
    // Writes the lines still waiting in the buffer; for an empty log there is nothing to write.
    flush();
}

void TPacketLogReader::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format(Tr("Quorix.Core", "Cannot open file \"%s\". %s"), {fileName, file.errorString()}));
    LoadFromStream(file);
}

void TPacketLogTextReader::LoadFromStream(QIODevice& stream)
{
    TPacketLog& log = PacketLog();
    log.Clear();
    // Taken once, so that all lines of one load fall back to the same moment.
    const TClock now(TTimestamp::Now());
    TStreamReader reader(stream);
    QByteArray line;
    for (int lineNumber = 1; reader.ReadLine(line); ++lineNumber) {
        const TFields fields(line);
        const TPacket packet = ReadFrame(fields, lineNumber);
        if (fields.Count() < 3)
            LineError(QT_TRANSLATE_NOOP("Quorix.Core", "Line %d holds fewer than three fields."), lineNumber);
        // Each line starts from a fresh copy, so parts read from one line never carry over to the
        // next.
        TClock clock = now;
        clock.Read(fields[0], fields[1]);
        // Any third field other than exactly RECV counts as sent.
        const TPacketDirection direction = fields[2] == "RECV" ? TPacketDirection::pIn : TPacketDirection::pOut;
        log.Add(clock.Timestamp(), direction, packet);
    }
}

} // namespace Quorix
