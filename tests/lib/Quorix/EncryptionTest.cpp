/*
 * Checks the stream cipher, first on buffers in memory and then on files. Known output bytes pin
 * the algorithm, round trips pin that deciphering undoes enciphering, and the rest covers the
 * start position, an output that cannot be written and a source that does not exist. The helpers
 * build the plain data, run one pass over buffers and turn hex text into bytes.
 */
#include "Quorix/Encryption.h"
#include "Quorix/Exception.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace Quorix;
using QuorixTest::Bytes;

namespace {

// 251 does not divide 512, so successive 512-byte blocks differ: byte 0 is 0 and byte 512 is 10. A
// block read twice or out of order would change the result.
QByteArray Pattern(int size)
{
    QByteArray data(size, 0);
    for (int i = 0; i < size; ++i)
        data[i] = char(i % 251);
    return data;
}

// The data is taken by value because QBuffer works on the array it is given, which has to live
// until the pass ends.
QByteArray Cipher(QByteArray data, const QString& password, TEncryptionMode mode, qint64 start = 0)
{
    QBuffer input(&data);
    input.open(QIODevice::ReadOnly);
    input.seek(start);
    QByteArray result;
    QBuffer output(&result);
    output.open(QIODevice::WriteOnly);
    TCrypt32::EncryptStream(input, output, mode, password);
    return result;
}

QByteArray Hex(const char* text)
{
    const std::vector<uint8_t> b = Bytes(text);
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

} // namespace

TEST(Encryption, StreamIsRc4UnderTheMd5OfThePassword)
{
    // 1300 bytes: the key stream runs on across the 512-byte blocks.
    const QByteArray out = Cipher(Pattern(1300), "firmware", TEncryptionMode::emEncrypt);
    ASSERT_EQ(out.size(), 1300);
    EXPECT_EQ(out.left(8), Hex("BB 87 0A D4 A1 ED 18 F3"));
    // These six bytes straddle the first block border: two before offset 512 and four after it. A
    // key stream restarted per block would differ from the third byte on.
    EXPECT_EQ(out.mid(510, 6), Hex("CB 3B 17 79 60 C9"));
    EXPECT_EQ(out.right(8), Hex("91 3C 36 9A 00 A9 DD EC"));
}

TEST(Encryption, DecipheringGivesTheInputBack)
{
    // Sizes on both sides of a block border, and none at all. The cipher text has the length of
    // the input, so there is no header or padding.
    for (int size : {0, 1, 511, 512, 513, 1300}) {
        for (const char* password : {"", "secret"}) {
            const QByteArray plain = Pattern(size);
            const QByteArray cipher = Cipher(plain, password, TEncryptionMode::emEncrypt);
            EXPECT_EQ(cipher.size(), size);
            // Empty input gives empty output, which equals the plain data.
            if (size > 0) {
                EXPECT_NE(cipher, plain);
            }
            EXPECT_EQ(Cipher(cipher, password, TEncryptionMode::emDecrypt), plain) << size << password;
        }
    }
}

TEST(Encryption, StreamStartsAtTheInputPosition)
{
    const QByteArray data = Pattern(100);
    // The key stream begins with the first byte read, not at the offset in the input, so
    // enciphering from 40 equals enciphering the tail alone.
    EXPECT_EQ(Cipher(data, "pw", TEncryptionMode::emEncrypt, 40), Cipher(data.mid(40), "pw", TEncryptionMode::emEncrypt));
}

TEST(Encryption, FailingOutputRaises)
{
    QByteArray data = Pattern(10);
    QBuffer input(&data);
    input.open(QIODevice::ReadOnly);
    QByteArray sink;
    QBuffer output(&sink);
    // Opened for reading, so that writes to it fail.
    output.open(QIODevice::ReadOnly);
    EXPECT_THROW(TCrypt32::EncryptStream(input, output, TEncryptionMode::emEncrypt, "pw"), Exception);
    EXPECT_TRUE(sink.isEmpty());
}

TEST(Encryption, FilesRoundTripAndAMissingSourceLeavesTheTargetAlone)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.bin");
    const QString cipher = dir.filePath("cipher.bin");
    const QString back = dir.filePath("back.bin");
    {
        // The inner scope closes the file, and so flushes it, before Encrypt reads it by name.
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Pattern(1000));
    }
    TCrypt32::Encrypt(plain, cipher, "pw");
    TCrypt32::Decrypt(cipher, back, "pw");
    QFile f(back);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Pattern(1000));

    try {
        TCrypt32::Encrypt(dir.filePath("missing.bin"), dir.filePath("new.bin"), "pw");
        // A non-fatal failure, so the check on the target below still runs.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot open file \"")) << e.what();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("new.bin")));
}
