/*
 * Computes MD5 digests through OpenSSL, and RC4 through OpenSSL or, where that lacks the cipher,
 * in plain code. Md5, SetKey and the two availability checks read one shared TCryptoLibrary, which
 * the first of them to run fills in. TRc4::SetKey chooses the implementation, and Apply follows
 * that choice until the next SetKey.
 */
#include "platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace Quorix {

namespace {

// Fetched once and kept for the life of the process, like the providers they come from.
struct TCryptoLibrary
{
    EVP_MD* Md5 = nullptr;
    EVP_CIPHER* Rc4 = nullptr;
};

const TCryptoLibrary& Library()
{
    // A static local is initialised once even when several threads arrive together, so no lock is
    // needed here.
    static const TCryptoLibrary library = [] {
        static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER* const standard = OSSL_PROVIDER_load(nullptr, "default");
        TCryptoLibrary result;
        if (standard != nullptr)
            result.Md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
        if (legacy != nullptr)
            result.Rc4 = EVP_CIPHER_fetch(nullptr, "RC4", nullptr);
        return result;
    }();
    return library;
}

} // namespace

bool CryptoAvailable()
{
    return Library().Md5 != nullptr;
}

bool LibraryRc4Available()
{
    return Library().Rc4 != nullptr;
}

std::optional<TMd5Digest> Md5(std::span<const uint8_t> data)
{
    const EVP_MD* md5 = Library().Md5;
    if (md5 == nullptr)
        return std::nullopt;
    TMd5Digest digest{};
    unsigned size = 0;
    // The size test guards the fixed 16-byte array against a digest of another length.
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, md5, nullptr) != 1 || size != digest.size())
        return std::nullopt;
    return digest;
}

TRc4State::TRc4State(std::span<const uint8_t> key)
{
    for (int i = 0; i < 256; ++i)
        FS[i] = uint8_t(i);
    uint8_t j = 0;
    for (std::size_t i = 0; i < 256; ++i) {
        // A short key repeats: with 5 bytes, step 7 takes key[2]. The modulo is why the key must
        // not be empty.
        j = uint8_t(j + FS[i] + key[i % key.size()]);
        std::swap(FS[i], FS[j]);
    }
}

void TRc4State::Apply(std::span<uint8_t> data)
{
    for (uint8_t& b : data) {
        // The uint8_t casts wrap both indices at 256, and as members they carry the stream on into
        // the next call.
        FI = uint8_t(FI + 1);
        FJ = uint8_t(FJ + FS[FI]);
        std::swap(FS[FI], FS[FJ]);
        b ^= FS[uint8_t(FS[FI] + FS[FJ])];
    }
}

TRc4::~TRc4()
{
    EVP_CIPHER_CTX_free(FContext);
}

bool TRc4::SetKey(std::span<const uint8_t> key)
{
    // The old key goes first, so after a failed SetKey Apply returns false instead of running on
    // with the previous stream.
    EVP_CIPHER_CTX_free(FContext);
    FContext = nullptr;
    FOwn.reset();
    if (key.empty() || key.size() > 256)
        return false;
    const EVP_CIPHER* rc4 = Library().Rc4;
    if (rc4 == nullptr) {
        FOwn.emplace(key);
        return true;
    }
    FContext = EVP_CIPHER_CTX_new();
    // The length must be set between choosing the cipher and giving the key, as RC4 otherwise
    // expects 16 bytes. The -1 keeps the direction set by the first call.
    const bool ok = FContext != nullptr && EVP_CipherInit_ex2(FContext, rc4, nullptr, nullptr, 1, nullptr) == 1
        && EVP_CIPHER_CTX_set_key_length(FContext, int(key.size())) == 1
        && EVP_CipherInit_ex2(FContext, nullptr, key.data(), nullptr, -1, nullptr) == 1;
    if (!ok) {
        EVP_CIPHER_CTX_free(FContext);
        FContext = nullptr;
    }
    return ok;
}

bool TRc4::Apply(std::span<uint8_t> data)
{
    if (FOwn) {
        FOwn->Apply(data);
        return true;
    }
    if (FContext == nullptr)
        return false;
    // EVP takes int lengths: feed larger spans in pieces.
    while (!data.empty()) {
        const int size = int(std::min<std::size_t>(data.size(), INT_MAX));
        int written = 0;
        if (EVP_CipherUpdate(FContext, data.data(), &written, data.data(), size) != 1 || written != size)
            return false;
        data = data.subspan(std::size_t(size));
    }
    return true;
}

} // namespace Quorix
