#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

struct evp_cipher_ctx_st;

namespace Quorix {

// MD5 and RC4 over OpenSSL, giving the same bytes as the Windows cryptography calls that the
// system's stored secrets and firmware images were made with. Usable from any thread.

using TMd5Digest = std::array<uint8_t, 16>;

// Sets the library up once per process: the "legacy" provider (RC4) and the "default" provider
// (MD5; loading legacy explicitly stops OpenSSL from loading default by itself) are loaded and
// kept until the process ends. False when MD5 cannot be had.
bool CryptoAvailable();

// True when the library serves RC4; TRc4 falls back to TRc4State when it does not.
bool LibraryRc4Available();

// The MD5 digest of the bytes; nullopt when the library fails.
std::optional<TMd5Digest> Md5(std::span<const uint8_t> data);

// RC4 in software.
class TRc4State
{
public:
    // key: 1 to 256 bytes.
    explicit TRc4State(std::span<const uint8_t> key);
    void Apply(std::span<uint8_t> data);

private:
    std::array<uint8_t, 256> FS{};
    uint8_t FI = 0;
    uint8_t FJ = 0;
};

// One RC4 key stream that runs on from call to call: the library's RC4 where it has one, our own
// otherwise. Enciphering and deciphering are the same transformation.
class TRc4
{
public:
    TRc4() = default;
    ~TRc4();
    TRc4(const TRc4&) = delete;
    TRc4& operator=(const TRc4&) = delete;

    // False when the key is empty or longer than 256 bytes, or the library refuses it.
    bool SetKey(std::span<const uint8_t> key);
    // Transforms the bytes in place; false (bytes unusable) when no key is set or the library fails.
    bool Apply(std::span<uint8_t> data);

private:
    evp_cipher_ctx_st* FContext = nullptr;
    std::optional<TRc4State> FOwn;
};

} // namespace Quorix
