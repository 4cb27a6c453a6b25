#pragma once

#include <QString>

#include <cstdint>

class QIODevice;

namespace Quorix {

enum class TEncryptionMode : uint8_t { emEncrypt = 0, emDecrypt = 1 };

// The stream cipher of stored secrets and firmware images: RC4 keyed with the MD5 digest of the
// password's single-byte text, without salt or initialisation vector, so the same input and
// password always give the same output. Enciphering and deciphering are the same transformation.
// A failing step raises; nothing is written for a block that was not transformed.
class TCrypt32
{
public:
    // Transforms the input from its position to its end into the output at its position, in
    // 512-byte blocks of one unbroken key stream.
    static void EncryptStream(QIODevice& input, QIODevice& output, TEncryptionMode mode, const QString& password);

    // The same from file to file; the target is replaced only when the whole file was transformed.
    static void EncryptDecrypt(const QString& sourceFile, const QString& targetFile, TEncryptionMode mode,
                               const QString& password);
    static void Encrypt(const QString& sourceFile, const QString& targetFile, const QString& password);
    static void Decrypt(const QString& sourceFile, const QString& targetFile, const QString& password);
};

} // namespace Quorix
