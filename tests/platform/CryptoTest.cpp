/*
 * Checks MD5 and two RC4 implementations, the program's own and the library's, against known
 * values. Expected bytes are written as hex text and compared as vectors. Both ciphers are given
 * the same keys and must produce the same stream, and the library one must refuse to work without
 * a valid key.
 */
#include "platform/Crypto.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Quorix;
using QuorixTest::Bytes;

namespace {

std::vector<uint8_t> Digest(const char* text)
{
    const auto d = Md5({reinterpret_cast<const uint8_t*>(text), std::strlen(text)});
    // A failed digest becomes an empty vector, which cannot equal the 16 expected bytes, so the
    // test fails without reading an empty result.
    return d ? std::vector<uint8_t>(d->begin(), d->end()) : std::vector<uint8_t>{};
}

struct Rc4Case { const char* key; const char* keyStream; };
// The first 16 bytes of key stream for two keys of the published RC4 test vectors.
const Rc4Case Rc4Cases[] = {
    {"01 02 03 04 05", "B2 39 63 05 F0 3D C0 27 CC C3 52 4A 0A 11 18 A8"},
    {"01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10", "9A C7 CC 9A 60 9D 1E F7 B2 93 28 99 CD E4 1B 97"},
};

} // namespace

TEST(Crypto, LibraryServesMd5AndRc4)
{
    EXPECT_TRUE(CryptoAvailable());
    EXPECT_TRUE(LibraryRc4Available());
}

TEST(Crypto, Md5)
{
    EXPECT_EQ(Digest(""), Bytes("D4 1D 8C D9 8F 00 B2 04 E9 80 09 98 EC F8 42 7E"));
    EXPECT_EQ(Digest("abc"), Bytes("90 01 50 98 3C D2 4F B0 D6 96 3F 7D 28 E1 7F 72"));
}

TEST(Crypto, BothRc4sGiveTheKnownKeyStream)
{
    for (const Rc4Case& c : Rc4Cases) {
        const std::vector<uint8_t> key = Bytes(c.key);
        // RC4 XORs its stream into the buffer in place, so zeros turn into the key stream itself.
        std::vector<uint8_t> own(16, 0);
        TRc4State(key).Apply(own);
        EXPECT_EQ(own, Bytes(c.keyStream)) << c.key;

        // The library's stream, fed in two uneven pieces: the key stream runs on.
        std::vector<uint8_t> library(16, 0);
        TRc4 rc4;
        ASSERT_TRUE(rc4.SetKey(key));
        ASSERT_TRUE(rc4.Apply(std::span(library).first(7)));
        // These 9 bytes must continue at the eighth stream byte; a restart would repeat the first
        // ones.
        ASSERT_TRUE(rc4.Apply(std::span(library).subspan(7)));
        EXPECT_EQ(library, Bytes(c.keyStream)) << c.key;
    }
}

TEST(Crypto, Rc4RefusesMissingOrBadKeys)
{
    TRc4 rc4;
    std::vector<uint8_t> data(4, 0x55);
    EXPECT_FALSE(rc4.Apply(data));
    EXPECT_FALSE(rc4.SetKey({}));
    // RC4 keys have at most 256 bytes, so 257 is one too many.
    EXPECT_FALSE(rc4.SetKey(std::vector<uint8_t>(257, 1)));
    EXPECT_FALSE(rc4.Apply(data));
    // Refused calls leave the buffer as it was, so a caller must check the result to know that
    // nothing was encrypted.
    EXPECT_EQ(data, std::vector<uint8_t>(4, 0x55));
}
