/*
 * Checks the module memory image: work bytes, a snapshot with one verified mark per address, three
 * kinds of protection, and listeners bound to single addresses. Work and snapshot writes both
 * reach the listeners, while loading a dump does not. A byte counts as changed when it is not
 * write-protected and its snapshot is unverified or differs from the work byte. The later tests
 * carry images through hexadecimal texts, files and streams, and expect damaged or short input to
 * be refused before anything is stored.
 */
#include "Quorix/EncodedStringStream.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace Quorix;

namespace {

// Records every change an image reports for one address.
struct Recorder
{
    std::vector<uint8_t> Values;

    // The image takes ownership of the listener and the caller gets a plain pointer to it. The
    // callback holds this recorder by address, so the recorder must stay in place and alive for as
    // long as the image is written to.
    TMemoryListener* Listen(TModuleMemory& memory, int32_t addr)
    {
        return memory.AddListener(std::make_unique<TMemoryListener>(
            addr, [this](TModuleMemory&, int32_t, uint8_t value) { Values.push_back(value); }));
    }
};

// The first number is the refused address, the second the size of the image.
QString RangeMessage(int addr, int size)
{
    return QStringLiteral("Memory index out of bounds error. An attempt was made to access module memory at byte %1, "
                          "but only %2 bytes are available.")
        .arg(addr)
        .arg(size);
}

} // namespace

TEST(ModuleMemory, EmptyImageHasEmptyTexts)
{
    TModuleMemory memory(0);
    memory.Clear();
    EXPECT_EQ(memory.Serialize(), "");
    EXPECT_EQ(memory.SerializeSnapshot(), "");
    EXPECT_EQ(memory.SerializeSnapshotVerification(), "");
    EXPECT_EQ(memory.SnapshotUnverifiedAmount(), 0);
    // With no bytes there is nothing to divide by, and the share must still come out as 0.
    EXPECT_EQ(memory.PctChanged(), 0.0);
}

TEST(ModuleMemory, NewImageIsClearedUnprotectedAndUnverified)
{
    TModuleMemory memory(6660);
    EXPECT_EQ(memory.Data(0), 0xFF);
    EXPECT_EQ(memory.SnapshotData(6659), 0x00);
    EXPECT_FALSE(memory.WriteProtected(10));
    EXPECT_EQ(memory.SnapshotUnverifiedAmount(), 6660);
    // One bit per address: 6660 bits need 833 bytes, written as 1666 digits.
    EXPECT_EQ(memory.SerializeSnapshotVerification().size(), 1666);

    memory.SetSnapshotData(6659, 0x12);
    EXPECT_TRUE(memory.SnapshotVerified(6659));
    // Address 6659 is bit 3 of byte 832, since 832 * 8 = 6656, so the last byte of the text
    // becomes 08.
    EXPECT_TRUE(memory.SerializeSnapshotVerification().endsWith("08"));
    EXPECT_EQ(memory.SnapshotUnverifiedAmount(), 6659);
    // Writing an address that is already verified must not lower the unverified amount a second
    // time.
    memory.SetSnapshotData(6659, 0x13);
    EXPECT_EQ(memory.SnapshotUnverifiedAmount(), 6659);
}

TEST(ModuleMemory, ResizingClearsUnlessTheSizeStays)
{
    TModuleMemory memory(16);
    memory.SetData(0, 0x11);
    memory.SetData(1, 0x22);
    memory.SetClearProtected(1, true);
    memory.SetWriteProtected(1, true);
    memory.SetWriteProtected(2, true);
    memory.SetSnapshotData(3, 0x33);

    // Setting the current size again is no reset: bytes and protection stay.
    memory.SetSize(16);
    EXPECT_EQ(memory.Data(0), 0x11);
    EXPECT_TRUE(memory.WriteProtected(2));

    // A new size clears work bytes and write protection, except at address 1, which is
    // clear-protected. Snapshot bytes and their verified marks survive, as address 3 shows.
    memory.SetSize(20);
    EXPECT_EQ(memory.Data(0), 0xFF);
    EXPECT_EQ(memory.Data(1), 0x22);
    EXPECT_TRUE(memory.WriteProtected(1));
    EXPECT_FALSE(memory.WriteProtected(2));
    EXPECT_EQ(memory.Data(19), 0xFF);
    EXPECT_FALSE(memory.WriteProtected(19));
    EXPECT_FALSE(memory.SnapshotVerified(19));
    EXPECT_TRUE(memory.SnapshotVerified(3));
    EXPECT_EQ(memory.SnapshotData(3), 0x33);
}

TEST(ModuleMemory, UnverifiedAmountCountsOnlyUnverifiedAddressesAfterResizing)
{
    TModuleMemory memory(16);
    for (int a = 0; a < 16; ++a)
        memory.SetSnapshotData(a, uint8_t(a));
    // All ten remaining addresses are verified: FF covers 0 to 7, and 03 covers 8 and 9. The six
    // unused bits of the last byte must be 0.
    memory.SetSize(10);
    EXPECT_EQ(memory.SnapshotUnverifiedAmount(), 0);
    EXPECT_EQ(memory.SerializeSnapshotVerification(), "FF03");
    // Addresses 10 to 15 come back as unverified, which makes six.
    memory.SetSize(16);
    EXPECT_EQ(memory.SnapshotUnverifiedAmount(), 6);
    EXPECT_FALSE(memory.SnapshotVerified(12)); // its old bit must not come back
    EXPECT_TRUE(memory.SnapshotVerified(9));
}

TEST(ModuleMemory, ChangedFollowsProtectionVerificationAndSnapshot)
{
    TModuleMemory memory(4);
    memory.SetData(0, 0);
    EXPECT_TRUE(memory.Changed(0)); // never verified, although work and snapshot are both 0
    memory.SetSnapshotData(0, 0);
    EXPECT_FALSE(memory.Changed(0));
    memory.SetData(0, 1);
    EXPECT_TRUE(memory.Changed(0));
    // Write protection hides a difference: work is 1 and snapshot 0, yet the byte no longer counts
    // as changed.
    memory.SetWriteProtected(0, true);
    EXPECT_FALSE(memory.Changed(0));

    memory.CalculateNumChanged(); // addresses 1 to 3 are unverified
    // Address 0 is write-protected, so three of the four bytes count, which is 75 percent.
    EXPECT_EQ(memory.BytesChanged(), 3);
    EXPECT_TRUE(memory.HasChanges());
    EXPECT_DOUBLE_EQ(memory.PctChanged(), 75.0);
}

TEST(ModuleMemory, ClearKeepsClearProtectedBytesSnapshotsAndReadProtection)
{
    TModuleMemory memory(3);
    for (int a = 0; a < 3; ++a) {
        memory.SetData(a, 0x10);
        memory.SetSnapshotData(a, 0x20);
        memory.WriteProtect(a, true);
        memory.ReadProtect(a, true);
    }
    // Only address 1 is kept, so address 0 shows what Clear resets and address 1 what it leaves
    // alone.
    memory.ClearProtect(1, true);
    memory.Clear();
    EXPECT_EQ(memory.Data(0), 0xFF);
    EXPECT_FALSE(memory.WriteProtected(0));
    EXPECT_TRUE(memory.ReadProtected(0));
    EXPECT_EQ(memory.SnapshotData(0), 0x20);
    EXPECT_EQ(memory.Data(1), 0x10);
    EXPECT_TRUE(memory.WriteProtected(1));
}

TEST(ModuleMemory, AssignedImageTakesWorkBytesAndOnlyVerifiedSnapshotBytes)
{
    TModuleMemory source(10);
    source.Fill(0, 9, 0x11);
    source.SetSnapshotData(2, 0x22);
    source.SetWriteProtected(3, true);
    TModuleMemory dest(10);
    // Verified only in the destination, to show that assigning does not take this mark away.
    dest.SetSnapshotData(5, 0x55);
    Recorder heard;
    heard.Listen(dest, 2);

    dest.AssignImage(source);
    EXPECT_EQ(dest.Serialize(), source.Serialize());
    EXPECT_EQ(dest.SnapshotData(2), 0x22);
    EXPECT_TRUE(dest.SnapshotVerified(2));
    // An address the source never verified keeps the copy's own snapshot byte.
    EXPECT_EQ(dest.SnapshotData(5), 0x55);
    EXPECT_TRUE(dest.SnapshotVerified(5));
    // Addresses 2 and 5 are verified, which leaves 8 of 10.
    EXPECT_EQ(dest.SnapshotUnverifiedAmount(), 8);
    EXPECT_FALSE(dest.WriteProtected(3));
    // The work byte is written before the snapshot byte, and each write is reported.
    EXPECT_EQ(heard.Values, (std::vector<uint8_t>{0x11, 0x22}));

    TModuleMemory grown(4);
    // The destination takes over the size of the source, here growing from 4 to 10 bytes.
    grown.AssignImage(source);
    EXPECT_EQ(grown.Size(), 10);
    EXPECT_FALSE(grown.HasSameImage(dest)) << "the snapshot byte at 5";
    // Gives address 5 the same snapshot byte and verified mark as in dest, the last difference
    // between the two images.
    grown.SetSnapshotData(5, 0x55);
    EXPECT_TRUE(grown.HasSameImage(dest));
    grown.SetData(9, 0x00);
    EXPECT_FALSE(grown.HasSameImage(dest));
    EXPECT_FALSE(TModuleMemory(9).HasSameImage(TModuleMemory(10)));
}

TEST(ModuleMemory, RangeFormsOfProtection)
{
    TModuleMemory memory(8);
    memory.WriteProtect(2, 5, true);
    memory.ReadProtect(6, 7, true);
    // A range whose first address lies above its last touches nothing; the bounds are not swapped
    // and no error is raised.
    memory.ClearProtect(5, 3, true); // an empty range
    for (int a = 0; a < 8; ++a) {
        EXPECT_EQ(memory.WriteProtected(a), a >= 2 && a <= 5) << a;
        EXPECT_EQ(memory.ReadProtected(a), a >= 6) << a;
        EXPECT_FALSE(memory.ClearProtected(a)) << a;
    }
}

TEST(ModuleMemory, AddressesOutsideTheImageRaiseTheRangeError)
{
    TModuleMemory memory(4);
    // Runs one access and requires a range error that names the given address and the image size
    // of 4.
    const auto expectRangeError = [&](auto&& access, int addr) {
        try {
            access();
            ADD_FAILURE() << "no error for " << addr;
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), RangeMessage(addr, 4));
        }
    };
    expectRangeError([&] { memory.Data(-1); }, -1);
    expectRangeError([&] { memory.SetData(4, 0); }, 4);
    expectRangeError([&] { memory.SetSnapshotData(4, 0); }, 4);
    expectRangeError([&] { memory.Changed(5); }, 5);
    expectRangeError([&] { memory.SetReadProtected(4, true); }, 4);
    expectRangeError([&] { memory.ClearProtected(-2); }, -2);
    expectRangeError([&] { memory.Fill(1, 9, 0); }, 9);
    // Fill names the last address of the range in its error, even though here it is the first one,
    // -1, that lies outside.
    expectRangeError([&] { memory.Fill(-1, 2, 0); }, 2);
    EXPECT_EQ(memory.Data(1), 0xFF); // the failed fill changed nothing

    memory.SetData(2, 0);
    memory.SetData(3, 0);
    // Unlike Fill, a long word is written byte by byte without checking the whole span first. Low
    // byte first, 0x44 goes to 2 and 0x33 to 3 before address 4 fails.
    expectRangeError([&] { memory.WriteLongWord(2, 0x11223344, false); }, 4);
    EXPECT_EQ(memory.Data(2), 0x44); // bytes written before the failing one stay
    EXPECT_EQ(memory.Data(3), 0x33);
}

TEST(ModuleMemory, WordsAndLongWordsInBothByteOrders)
{
    // The flag chooses the byte order: false stores the lowest byte first, so 0x12345678 becomes
    // 78 56 34 12, and true stores the highest byte first.
    struct Case { bool msb; uint8_t b0, b1, b2, b3; };
    for (const Case& c : {Case{false, 0x78, 0x56, 0x34, 0x12}, Case{true, 0x12, 0x34, 0x56, 0x78}}) {
        TModuleMemory memory(0x20);
        memory.WriteLongWord(0x10, 0x12345678, c.msb);
        EXPECT_EQ(memory.ReadArray(0x10, 4), (TRawMemory{c.b0, c.b1, c.b2, c.b3}));
        EXPECT_EQ(memory.ReadLongWord(0x10, c.msb), 0x12345678u);
    }
    TModuleMemory memory(0x20);
    memory.WriteWord(0x10, 0x1234, false);
    EXPECT_EQ(memory.ReadArray(0x10, 2), (TRawMemory{0x34, 0x12}));
    EXPECT_EQ(memory.ReadWord(0x10, false), 0x1234);
    memory.WriteWord(0x10, 0x1234, true);
    EXPECT_EQ(memory.ReadArray(0x10, 2), (TRawMemory{0x12, 0x34}));
    EXPECT_EQ(memory.ReadWord(0x10, true), 0x1234);
}

TEST(ModuleMemory, WriteFlagTellsTheListenerTwiceWhenSetting)
{
    TModuleMemory memory(2);
    memory.SetData(0, 0x05);
    Recorder recorder;
    recorder.Listen(memory, 0);
    // Setting a flag first clears its bits and then writes them: 0x05 becomes 0x01 and then 0x05
    // again, so a listener briefly sees the flag off. Clearing 0x01 afterwards is a single write
    // that leaves 0x04.
    memory.WriteFlag(0, true, 0x04);
    memory.WriteFlag(0, false, 0x01);
    EXPECT_EQ(recorder.Values, (std::vector<uint8_t>{0x01, 0x05, 0x04}));
}

TEST(ModuleMemory, TimesDropOutOfRangeFields)
{
    TModuleMemory memory(4);
    memory.WriteTime(0, 1, QTime(13, 45, 30, 500));
    // Only hour and minute have an address, so the 30 seconds and 500 milliseconds are lost.
    EXPECT_EQ(memory.ReadArray(0, 2), (TRawMemory{13, 45}));
    EXPECT_EQ(memory.ReadTime(0, 1), QTime(13, 45, 0));
    // Hour 24 and minute 60 are both one past the highest valid value, and each is read as 0.
    memory.SetData(2, 24);
    memory.SetData(3, 60);
    EXPECT_EQ(memory.ReadTime(2, 3), QTime(0, 0, 0));
}

TEST(ModuleMemory, StringsArePaddedCutAndOffset)
{
    struct Case { QString text; int offset; TRawMemory bytes; };
    const Case cases[] = {
        {"AB", 0, {0x41, 0x42, 0xFF, 0xFF}},
        {"AB", 0x20, {0x21, 0x22, 0xFF, 0xFF}},
        {"ABCDEF", 0, {0x41, 0x42, 0x43, 0x44}},
        {"", 0, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        TModuleMemory memory(8);
        // Zeros around the four-byte field at 2 to 5 reveal a write that runs over. The array read
        // below spans 1 to 6, one byte beyond the field on either side.
        memory.Fill(0, 7, 0x00);
        // The offset is subtracted from each character: with 0x20, "A" (0x41) is stored as 0x21.
        // Unused bytes of the field become 0xFF, and text beyond the field is dropped.
        memory.WriteString(c.text, 2, 4, c.offset);
        EXPECT_EQ(memory.ReadArray(1, 6), (TRawMemory{0x00, c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3], 0x00}))
            << c.text.toStdString();
        EXPECT_EQ(memory.ReadString(2, 4, c.offset), c.text.left(4));
    }

    TModuleMemory memory(8);
    memory.WriteStringWithFill("A", 0, 3, 0, 0x20);
    EXPECT_EQ(memory.ReadArray(0, 3), (TRawMemory{0x41, 0x20, 0x20}));
    // The start position counts from 1, so three characters from position 3 of "Kitchen" are
    // "tch". Position 9 lies past the seven characters and stores an empty text.
    memory.WritePartialString("Kitchen", 4, 3, 3);
    EXPECT_EQ(memory.ReadString(4, 4, 0), "tch");
    memory.WritePartialString("Kitchen", 4, 9, 3);
    EXPECT_EQ(memory.ReadString(4, 4, 0), "");

    // With an offset the byte is judged, not the character: U+0100 is byte 0xD0 past '0', and a
    // character below the offset or 0xFF past it is "?" (byte 0x0F).
    memory.WriteString(QStringLiteral("/0\u0100\u012F"), 0, 4, '0');
    EXPECT_EQ(memory.ReadArray(0, 4), (TRawMemory{0x0F, 0x00, 0xD0, 0x0F}));
    // U+012E less 0x30 is 0xFE, the highest byte a character can be stored as.
    memory.WriteString(QStringLiteral("\u00FF\u012E"), 0, 2, '0');
    EXPECT_EQ(memory.ReadArray(0, 2), (TRawMemory{0xCF, 0xFE}));
}

TEST(ModuleMemory, ReadStringWithDefault)
{
    TModuleMemory memory(4);
    memory.SetData(0, 0x00);
    memory.SetData(1, 0x41);
    // A text as third argument is the default, a number is the offset. The default is returned
    // when the first byte is 0x00.
    EXPECT_EQ(memory.ReadString(0, 4, QStringLiteral("Default")), "Default");
    EXPECT_EQ(memory.ReadString(0, 2, 0), QString(QChar(0)) + "A"); // a 0x00 byte does not end the text
    memory.SetData(0, 0xFF);
    // A leading 0xFF is an empty text that was really stored, so the default does not apply.
    EXPECT_EQ(memory.ReadString(0, 4, QStringLiteral("Default")), "");
}

TEST(ModuleMemory, ArraysAreBoundedByTheArrayGiven)
{
    TModuleMemory memory(8);
    const TRawMemory bytes{1, 2, 3};
    memory.WritePartialArray(0, bytes, 2);
    EXPECT_EQ(memory.ReadArray(0, 3), (TRawMemory{1, 2, 0xFF}));
    // Four bytes would fit the image of eight, but the array holds only three. The count is
    // checked against the array too, so nothing is read past its end.
    EXPECT_THROW(memory.WritePartialArray(0, bytes, 4), ERangeError);
    std::vector<uint8_t> target(2);
    EXPECT_THROW(memory.ReadIntoArray(0, target, 3), ERangeError);
    // Reads addresses 1 and 2: the 2 written above and a byte that was never written.
    memory.ReadIntoArray(1, target, 2);
    EXPECT_EQ(target, (std::vector<uint8_t>{2, 0xFF}));
}

TEST(ModuleMemory, ListenersHearOnlyTheirAddressInRegistrationOrder)
{
    TModuleMemory memory(4);
    std::vector<int> calls;
    for (int id : {1, 2}) {
        // Packs listener, address and value into one number: 1107 is listener 1, address 1, value
        // 7.
        memory.AddListener(std::make_unique<TMemoryListener>(
            1, [&calls, id](TModuleMemory&, int32_t addr, uint8_t value) { calls.push_back(id * 1000 + addr * 100 + value); }));
    }
    // No listener is bound to address 0, so this write leaves no entry.
    memory.SetData(0, 5);
    memory.SetData(1, 7);
    // A snapshot write reaches the same listeners as a work write, and the callback's arguments do
    // not say which of the two it was.
    memory.SetSnapshotData(1, 8);
    memory.SetData(1, 7); // unchanged values are told too
    EXPECT_EQ(calls, (std::vector<int>{1107, 2107, 1108, 2108, 1107, 2107}));
    memory.RemoveListener(nullptr); // not registered: ignored
    EXPECT_EQ(memory.ListenerCount(), 2);
}

TEST(ModuleMemory, ListenerRemovedDuringANotificationIsNotCalledAfterwards)
{
    TModuleMemory memory(4);
    std::vector<int> calls;
    TMemoryListener* second = nullptr;
    // The callback takes second by reference, because the pointer is only filled in by the next
    // registration. No write to address 0 may come before that.
    TMemoryListener* first = memory.AddListener(std::make_unique<TMemoryListener>(0, [&](TModuleMemory& m, int32_t, uint8_t) {
        calls.push_back(1);
        m.RemoveListener(second);
        m.AddListener(std::make_unique<TMemoryListener>(0, [&](TModuleMemory&, int32_t, uint8_t) { calls.push_back(3); }));
    }));
    second = memory.AddListener(std::make_unique<TMemoryListener>(0, [&](TModuleMemory&, int32_t, uint8_t) { calls.push_back(2); }));
    memory.SetData(0, 1);
    EXPECT_EQ(calls, (std::vector<int>{1})); // the one added during the notification waits for the next
    memory.RemoveListener(first);
    // The first two listeners are gone by now, so only the one added during the earlier
    // notification answers.
    memory.SetData(0, 2);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(ModuleMemory, ListenerCanRemoveItselfWhileBeingCalled)
{
    TModuleMemory memory(2);
    int calls = 0;
    TMemoryListener* self = nullptr;
    // self is captured by reference, since it gets its value only after AddListener has returned.
    self = memory.AddListener(std::make_unique<TMemoryListener>(0, [&](TModuleMemory& m, int32_t, uint8_t) {
        // The lambda still uses its captures after this line, so the image must keep a removed
        // listener alive until its running call has ended.
        m.RemoveListener(self);
        m.SetData(1, 0); // a nested write while the removed listener's call is still running
        ++calls;
    }));
    memory.SetData(0, 1);
    memory.SetData(0, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(memory.ListenerCount(), 0);
}

TEST(ModuleMemory, TextsRoundTripWorkSnapshotAndVerification)
{
    TModuleMemory source(21);
    for (int a = 0; a < 21; ++a) {
        // The first four work bytes are 0, 13, 26 and 39, in digits 00 0D 1A 27.
        source.SetData(a, uint8_t(a * 13));
        if (a % 3 == 0)
            source.SetSnapshotData(a, uint8_t(0xF0 - a));
    }
    EXPECT_EQ(source.Serialize().left(8), "000D1A27");
    // Every third address is verified, lowest bit first. Addresses 0, 3 and 6 give 0x49, addresses
    // 9, 12 and 15 give 0x92, and address 18 gives 0x04.
    EXPECT_EQ(source.SerializeSnapshotVerification(), "499204");

    TModuleMemory copy(21);
    copy.Deserialize(source.Serialize(), source.SerializeSnapshot(), source.SerializeSnapshotVerification());
    EXPECT_EQ(copy.Serialize(), source.Serialize());
    EXPECT_EQ(copy.SerializeSnapshot(), source.SerializeSnapshot());
    EXPECT_EQ(copy.SerializeSnapshotVerification(), source.SerializeSnapshotVerification());
    EXPECT_EQ(copy.SnapshotUnverifiedAmount(), source.SnapshotUnverifiedAmount());

    TModuleMemory workOnly(21);
    workOnly.Deserialize(source.Serialize());
    EXPECT_EQ(workOnly.Serialize(), source.Serialize());
    // A work text alone verifies nothing, so all 21 addresses still count as unverified.
    EXPECT_EQ(workOnly.SnapshotUnverifiedAmount(), 21);
}

// A text of whole bytes for a larger image of the module (another version of the program gave it
// more memory) is read up to the image's size. A shorter one, a digit too many or too few (which
// would shift every later byte) and any other character (which would be read as 0) are refused.
TEST(ModuleMemory, LongerTextsAreReadUpToTheImageSizeAndDamagedOnesAreRefused)
{
    const QString work = QStringLiteral("0102030405060708");
    const QString snapshot = QStringLiteral("1112131415161718");
    struct Case { QString work, snapshot, verification; };
    // Each row damages one of the three texts for an image of eight bytes, whose complete
    // verification text is "FF".
    const Case cases[] = {
        {work.left(14), snapshot, "FF"},          // one byte short: the last byte must not repeat
        {work.left(15), snapshot, "FF"},          // a digit missing
        {work + "0", snapshot, "FF"},             // a stray digit
        {work + "0A0", snapshot, "FF"},           // one and a half bytes more
        {work + "0a", snapshot, "FF"},            // lower case in the bytes beyond the image
        {"0a" + work.mid(2), snapshot, "FF"},     // lower case
        {work.left(8) + "0 " + work.mid(10), snapshot, "FF"},
        {work, snapshot.left(2), "FF"},
        {work, snapshot.left(14) + "1G", "FF"},
        {work, snapshot, ""},
        {work, snapshot, "FF0"},
        {work, snapshot, "fF"},
        {work, snapshot + "1", "FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.work + " " + c.snapshot + " " + c.verification).toStdString());
        TModuleMemory memory(8);
        // Marks the last byte. Together with the untouched byte 0 and the unverified amount it
        // proves that all texts are checked before any of them is stored.
        memory.SetData(7, 0x77);
        EXPECT_THROW(memory.Deserialize(c.work, c.snapshot, c.verification), Exception);
        EXPECT_EQ(memory.Data(7), 0x77);
        EXPECT_EQ(memory.Data(0), 0xFF);
        EXPECT_EQ(memory.SnapshotUnverifiedAmount(), 8);
        // With the other two texts intact the fault lies in the work text, so the form that takes
        // only that text has to refuse it as well.
        if (c.snapshot == snapshot && c.verification == "FF") {
            EXPECT_THROW(memory.Deserialize(c.work), Exception);
            EXPECT_EQ(memory.Data(0), 0xFF);
        }
    }
    // Positions in the messages count from 1: the character placed after the first four is at
    // position 5.
    const struct
    {
        QString Work;
        QString Verification;
        QString Message;
    } messages[] = {
        {work.left(14), "FF", "The memory text has 14 characters, but a memory image of 8 bytes needs 16."},
        {work + "0", "FF", "The memory text has an odd number of characters (17), but each byte is two digits."},
        {work.left(4) + "\u00E9" + work.mid(5), "FF",
         "The memory text holds \"\u00E9\" at position 5, which is not one of the digits 0-9 and A-F."},
        // The verification text's own length is named with the size of the image.
        {work, "", "The snapshot verification text has 0 characters, but a memory image of 8 bytes needs 2."},
    };
    for (const auto& m : messages) {
        TModuleMemory memory(8);
        try {
            memory.Deserialize(m.Work, snapshot, m.Verification);
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), m.Message);
        }
    }

    // Nine bytes and two verification bytes for an image of eight: the first eight and their bits.
    TModuleMemory memory(8);
    // 0F marks addresses 0 to 3 as verified. The second byte, FF, belongs to addresses beyond the
    // image and is ignored. Snapshot bytes of unverified addresses are not taken over, so 4 to 7
    // stay 00 although the text holds values for them.
    memory.Deserialize(work + "09", snapshot + "19", "0FFF");
    EXPECT_EQ(memory.Serialize(), work);
    EXPECT_EQ(memory.SerializeSnapshot(), QStringLiteral("1112131400000000"));
    EXPECT_EQ(memory.SerializeSnapshotVerification(), "0F");
    // Seven bytes plus 0A fill the image, and 0B is the ninth byte, which is left out.
    memory.Deserialize(work.left(14) + "0A0B");
    EXPECT_EQ(memory.Serialize(), work.left(14) + "0A");
}

TEST(EncodedStringStream, ReadsDigitPairsAndRefusesToReadPastTheEnd)
{
    // At this level a lower-case digit counts as 0, so "0a" reads as 0x00. Deserialize refuses
    // such characters itself rather than rely on the stream.
    TEncodedStringStream stream(QStringLiteral("0a0AF"));
    EXPECT_EQ(stream.ReadByte(), 0x00);
    EXPECT_EQ(stream.ReadByte(), 0x0A);
    // Nibbles() holds the two digits of the pair read last.
    EXPECT_EQ(stream.Nibbles()[1], QChar(u'A'));
    // The single F left over is half a byte and must not be read as a whole one.
    EXPECT_THROW(stream.ReadByte(), Exception);

    TEncodedStringStream out;
    out.WriteByte(0x3C);
    out.WriteByte(0x05);
    EXPECT_EQ(out.DataString(), "3C05");
}

TEST(ModuleMemory, DumpFilesRoundTripAndLoadOnlyWholeImages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath("module.mod");

    TModuleMemory source(5);
    source.WriteArray(0, TRawMemory{1, 2, 3, 4, 5});
    source.SaveToFile(fileName);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the bare work bytes, with no header and no size, so a loader can judge it
    // only by its length.
    EXPECT_EQ(file.readAll(), QByteArray("\x01\x02\x03\x04\x05"));
    file.close();

    TModuleMemory target(5);
    Recorder recorder;
    recorder.Listen(target, 0);
    target.SetWriteProtected(1, true);
    target.LoadFromFile(fileName);
    EXPECT_EQ(target.ReadArray(0, 5), (TRawMemory{1, 2, 3, 4, 5}));
    EXPECT_TRUE(recorder.Values.empty()); // loading tells no listener
    // Write protection neither blocks loading, since address 1 received its byte, nor is it lifted
    // by it.
    EXPECT_TRUE(target.WriteProtected(1));
    EXPECT_EQ(target.SnapshotUnverifiedAmount(), 5);

    TModuleMemory smaller(3);
    smaller.LoadFromFile(fileName); // the bytes beyond the image are not read
    EXPECT_EQ(smaller.ReadArray(0, 3), (TRawMemory{1, 2, 3}));

    // Five bytes cannot fill six, and the load is all or nothing: the image must not end up with a
    // mix of old and new bytes.
    TModuleMemory larger(6);
    try {
        larger.LoadFromFile(fileName);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Stream read error: the memory data holds 5 bytes, but the memory image needs 6.");
    }
    EXPECT_EQ(larger.ReadArray(0, 6), TRawMemory(6, 0xFF)); // nothing of the short file was taken

    EXPECT_THROW(larger.LoadFromFile(dir.filePath("missing.mod")), Exception);
    // Saving does not create missing folders; it fails with an exception.
    EXPECT_THROW(source.SaveToFile(dir.filePath("no/such/folder/x.mod")), Exception);
}

TEST(ModuleMemory, StreamsCarryExactlyTheWorkBytes)
{
    TModuleMemory memory(3);
    memory.WriteArray(0, TRawMemory{7, 8, 9});
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    memory.SaveToStream(buffer);
    // Further data follows the image in the stream. Loading must stop after three bytes and leave
    // the position there, so that a caller can read on.
    buffer.write("tail");
    buffer.seek(0);
    TModuleMemory copy(3);
    copy.LoadFromStream(buffer);
    EXPECT_EQ(copy.ReadArray(0, 3), (TRawMemory{7, 8, 9}));
    EXPECT_EQ(buffer.pos(), 3);
}
