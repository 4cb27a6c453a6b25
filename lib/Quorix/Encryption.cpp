/*
 * Runs RC4 over a stream or from file to file. Encrypt and Decrypt differ only in the mode they
 * pass to EncryptDecrypt, which opens the source and lets SaveWholeFile call EncryptStream with
 * the target. The key is set up anew for each stream, and failures leave as Exception.
 */
#include "Quorix/Encryption.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Utils/Text.h"
#include "platform/Crypto.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QFile>

#include <array>

namespace Quorix {

namespace {

constexpr int BlockSize = 512;

// The names of the failing steps are those of the platform calls the cipher was defined with.
[[noreturn]] void Failed(const char* step)
{
    throw Exception(QString::fromLatin1(step));
}

// The text needs two placeholders, the file name first and then the reason, and must be marked for
// translation where it is passed.
[[noreturn]] void FileError(const char* text, const QString& fileName, const QString& reason)
{
    throw Exception(Format(Tr("Quorix.Encryption", text), {fileName, reason}));
}

} // namespace

void TCrypt32::EncryptStream(QIODevice& input, QIODevice& output, TEncryptionMode mode, const QString& password)
{
    if (!CryptoAvailable())
        Failed("CryptAcquireContext");
    const QByteArray key = ToAnsi(password);
    const auto digest = Md5({reinterpret_cast<const uint8_t*>(key.constData()), std::size_t(key.size())});
    if (!digest)
        Failed("CryptHashData");
    // The cipher is keyed once, outside the loop, because its state carries on from block to
    // block; keying it per block would change everything after the first 512 bytes.
    TRc4 rc4;
    if (!rc4.SetKey(*digest))
        Failed("CryptDeriveKey");

    std::array<uint8_t, BlockSize> buffer{};
    for (;;) {
        const qint64 count = input.read(reinterpret_cast<char*>(buffer.data()), BlockSize);
        if (count < 0)
            throw Exception(input.errorString());
        // A read of 0 bytes counts as the end, so the input must already hold all its data.
        if (count == 0)
            break;
        // Only the bytes just read are transformed: 700 bytes pass as 512 and 188, and the output
        // is as long as the input. The mode merely selects the name of the failing step.
        if (!rc4.Apply({buffer.data(), std::size_t(count)}))
            Failed(mode == TEncryptionMode::emEncrypt ? "CryptEncrypt" : "CryptDecrypt");
        // A partial write counts as a failure, since the next block would land at the wrong
        // offset.
        if (output.write(reinterpret_cast<const char*>(buffer.data()), count) != count)
            throw Exception(output.errorString());
    }
}

void TCrypt32::EncryptDecrypt(const QString& sourceFile, const QString& targetFile, TEncryptionMode mode,
                              const QString& password)
{
    QFile source(sourceFile);
    // Opening the source first means that an unreadable one fails before the target is dealt with.
    if (!source.open(QIODevice::ReadOnly))
        FileError(QT_TRANSLATE_NOOP("Quorix.Encryption", "Cannot open file \"%s\". %s"), sourceFile, source.errorString());
    SaveWholeFile(targetFile, [&](QIODevice& target) { EncryptStream(source, target, mode, password); });
}

void TCrypt32::Encrypt(const QString& sourceFile, const QString& targetFile, const QString& password)
{
    EncryptDecrypt(sourceFile, targetFile, TEncryptionMode::emEncrypt, password);
}

void TCrypt32::Decrypt(const QString& sourceFile, const QString& targetFile, const QString& password)
{
    EncryptDecrypt(sourceFile, targetFile, TEncryptionMode::emDecrypt, password);
}

} // namespace Quorix
