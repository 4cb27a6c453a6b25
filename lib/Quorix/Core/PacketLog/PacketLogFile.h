#pragma once

#include <QByteArray>
#include <QString>

#include <array>

class QIODevice;

namespace Quorix {

class TPacketLog;

// Reads a stream line by line, each byte as the Latin-1 character of the same code: a line ends
// at CR (consumed) or at the end of the stream; LF is skipped wherever it stands.
class TStreamReader
{
public:
    explicit TStreamReader(QIODevice& stream) : FStream(stream) {}

    // False for an empty line and at the end of the stream.
    bool ReadLine(QByteArray& line);
    QIODevice& Stream() const { return FStream; }

private:
    bool Fill();

    QIODevice& FStream;
    std::array<char, 65536> FBuffer;
    int FPos = 0;
    int FFill = 0;
};

// Saves a packet log; the log is not owned.
class TPacketLogWriter
{
public:
    explicit TPacketLogWriter(const TPacketLog& packetLog) : FPacketLog(packetLog) {}
    virtual ~TPacketLogWriter() = default;

    // Writes the whole file or, on any failure, leaves an existing file as it was.
    void SaveToFile(const QString& fileName);
    virtual void SaveToStream(QIODevice& stream) = 0;
    const TPacketLog& PacketLog() const { return FPacketLog; }

private:
    const TPacketLog& FPacketLog;
};

// Writes the packet-log text file: one line per event, in the order of the log.
class TPacketLogTextWriter : public TPacketLogWriter
{
public:
    using TPacketLogWriter::TPacketLogWriter;
    void SaveToStream(QIODevice& stream) override;
};

// Loads a packet log; the log is not owned.
class TPacketLogReader
{
public:
    explicit TPacketLogReader(TPacketLog& packetLog) : FPacketLog(packetLog) {}
    virtual ~TPacketLogReader() = default;

    void LoadFromFile(const QString& fileName);
    virtual void LoadFromStream(QIODevice& stream) = 0;
    TPacketLog& PacketLog() const { return FPacketLog; }

private:
    TPacketLog& FPacketLog;
};

// Replaces the log with the events of a packet-log text file. Loading stops at the first empty
// line. A damaged line (a byte field that is not hexadecimal, fewer than three fields, more bytes
// than a frame holds) raises Exception naming the line; the events before it stay loaded.
// Date and time fields that cannot be read leave the time stamp partly set, never an error.
class TPacketLogTextReader : public TPacketLogReader
{
public:
    using TPacketLogReader::TPacketLogReader;
    void LoadFromStream(QIODevice& stream) override;
};

} // namespace Quorix
