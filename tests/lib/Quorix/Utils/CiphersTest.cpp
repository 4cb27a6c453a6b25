/*
 * Checks the text ciphers and the passwords they use for stored strings. The Radix64 and RC4 tests
 * need no setup, while the stored-string tests run in a fixture that points the process-wide
 * settings file into a temporary folder. There a role index selects a password, from the settings
 * or else from the defaults, and the string is encrypted under it. Fixed outputs pin the format,
 * and round trips cover lengths, byte values and roles.
 */
#include "Quorix/Exception.h"
#include "Quorix/Utils/Ciphers.h"
#include "Quorix/Utils/StoredPasswords.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <set>

using namespace Quorix;

namespace {

// Reads the stored passwords from a settings file of the test's own.
class StoredCiphers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        StoredPasswords::SetSettingsFile(SettingsFile());
    }
    // Runs before FDir is destroyed, so the settings path is changed before the folder disappears.
    void TearDown() override { StoredPasswords::SetSettingsFile(QString()); }
    QString SettingsFile() const { return FDir.filePath("settings.ini"); }

private:
    QTemporaryDir FDir;
};

// Since 37 is odd, 256 characters in a row take every value from 0 to 255 once, starting 11, 48,
// 85. Sizes of 256 and more therefore include NUL and the upper half of Latin-1.
QString Latin1Text(int size)
{
    QString text;
    for (int i = 0; i < size; ++i)
        text += QChar(char16_t((i * 37 + 11) % 256));
    return text;
}

} // namespace

TEST(Radix64, EncodeAndDecode)
{
    struct Case { const char* text; const char* encoded; };
    // Six bits make one character and nothing is padded: "a" is 0x61, split into 24 and 16, hence
    // two characters; two bytes need three and three bytes need four.
    for (const Case& c : {Case{"", ""}, Case{"a", "OG"}, Case{"ab", "OM8"}, Case{"abc", "OM9Z"}}) {
        EXPECT_EQ(Radix64Encode(c.text), c.encoded) << c.text;
        EXPECT_EQ(Radix64Decode(c.encoded), c.text) << c.text;
    }
    const QString all = Latin1Text(256);
    // 85 groups of three bytes give 340 characters, and the one byte left over gives 2 more.
    EXPECT_EQ(Radix64Encode(all).size(), 342);
    EXPECT_EQ(Radix64Decode(Radix64Encode(all)), all);
}

TEST(Radix64, DecodingStopsAtACharacterOutsideTheAlphabet)
{
    // What was decoded before the foreign character is kept and the rest is dropped without an
    // error.
    EXPECT_EQ(Radix64Decode("OM9Z-OM9Z"), "abc");
    EXPECT_EQ(Radix64Decode("OM8=OG"), "ab");
    EXPECT_EQ(Radix64Decode("="), "");
}

TEST(Rc4String, ReversesCipherAndReversesAgain)
{
    const QString cipher = RC4EncryptString("Hello, bus!", "pw");
    const QByteArray expected = QByteArray::fromHex("8A9FE558EEF3EB1F574B33");
    // Cipher text holds one Latin-1 character per byte, so it is as long as the input and may
    // contain control characters.
    EXPECT_EQ(cipher, QString::fromLatin1(expected));
    EXPECT_EQ(RC4DecryptString(cipher, "pw"), "Hello, bus!");
    EXPECT_EQ(RC4EncryptString("abc", ""), QString::fromLatin1(QByteArray::fromHex("B20E06")));
    const QString all = Latin1Text(600);
    EXPECT_EQ(RC4DecryptString(RC4EncryptString(all, "x"), "x"), all);
}

TEST(Rc4String, CharactersOutsideTheCodePageRaiseInsteadOfBeingLost)
{
    // Both characters lie above U+00FF and have no single byte; a substitute could not be turned
    // back when decoding.
    EXPECT_THROW(RC4EncryptString(QString::fromUtf8("\u20AC 5"), "pw"), Exception);
    EXPECT_THROW(Radix64Encode(QString::fromUtf8("\u0142")), Exception);
}

TEST_F(StoredCiphers, KnownOutputsUnderTheDefaultPasswords)
{
    // The lengths fit one encoding before the cipher and another after it: 9 characters become 12,
    // then 16; 4 become 6, then 8.
    EXPECT_EQ(EncryptStoredStringRadix64("installer", StoredPasswords::GatewayUserName), "neswouuIoVcMwEz3");
    EXPECT_EQ(EncryptStoredStringRadix64("8445", StoredPasswords::GatewayPort), "7BwYKYG6");
    EXPECT_EQ(EncryptStoredString("key", StoredPasswords::AuthorizationKey), "3nYITA==");
    // 57 bytes fill one MIME line exactly: it ends with CR LF too.
    EXPECT_EQ(EncryptStoredString(QString(57, u'k'), StoredPasswords::AuthorizationKey),
              "re8tEiaqz3F8Q/9fhGfAaCZyDK5zTNg9NYyQczsBj+6WLW1X/HE8qFvDOgrQLW9CQYq76uWDuURO\r\n"
              "mRC8yp6Qkn/YPbqlKN1hMvvLNlNz");
}

TEST_F(StoredCiphers, RoundTripsForEveryRoleAndLength)
{
    for (uint8_t index = 0; index < StoredPasswords::Count; ++index) {
        // 0 to 3 cover each remainder of a three-byte group, and 56 to 58 surround the line break
        // at 57 bytes.
        for (int size : {0, 1, 2, 3, 56, 57, 58, 200}) {
            const QString text = Latin1Text(size);
            const QString radix = EncryptStoredStringRadix64(text, index);
            // Encrypting the same text twice gives the same result: nothing random goes into it.
            EXPECT_EQ(radix, EncryptStoredStringRadix64(text, index));
            EXPECT_EQ(DecryptStoredStringRadix64(radix, index), text) << int(index) << ' ' << size;
            const QString base64 = EncryptStoredString(text, index);
            EXPECT_EQ(DecryptStoredString(base64, index), text) << int(index) << ' ' << size;
        }
    }
    EXPECT_NE(EncryptStoredStringRadix64("same", 0), EncryptStoredStringRadix64("same", 1));
    EXPECT_THROW(EncryptStoredString("x", 5), Exception);
}

TEST_F(StoredCiphers, PasswordsComeFromTheSettings)
{
    std::set<QString> defaults;
    for (int i = 0; i < StoredPasswords::Count; ++i) {
        EXPECT_EQ(StoredPasswords::Get(i), StoredPasswords::Defaults[i]);
        defaults.insert(StoredPasswords::Get(i));
    }
    // A set drops duplicates, so the full count proves that no two roles share a default.
    EXPECT_EQ(defaults.size(), std::size_t(StoredPasswords::Count));
    EXPECT_FALSE(defaults.count(QString()));

    const QString before = EncryptStoredStringRadix64("installer", 0);
    {
        // The block ends the QSettings object, whose destructor writes the value to the file
        // before Get reads it.
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        settings.setValue(StoredPasswords::SettingName(0), "our own key");
    }
    EXPECT_EQ(StoredPasswords::Get(0), "our own key");
    // The password is looked up at each call, so the changed setting takes effect at once.
    const QString after = EncryptStoredStringRadix64("installer", 0);
    EXPECT_NE(after, before);
    EXPECT_EQ(DecryptStoredStringRadix64(after, 0), "installer");
    EXPECT_THROW(StoredPasswords::Get(-1), Exception);
    EXPECT_THROW(StoredPasswords::Get(StoredPasswords::Count), Exception);
}
