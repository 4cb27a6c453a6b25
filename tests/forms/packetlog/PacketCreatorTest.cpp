/*
 * Checks the packet creator twice: first the free functions that build templates, read byte texts
 * and spell out the checksum, then the form itself. The form tests type and click as a user would,
 * and read the outcome from the labels, from the recorded message boxes or from the requests that
 * reach a simulated bus. Addresses and bytes start out in hexadecimal; a test that wants decimal
 * sets the global flag itself. Texts are compared exactly, so a changed wording fails here too.
 */
#include "forms/packetlog/ChecksumCalculatorForm.h"
#include "forms/packetlog/PacketCreatorForm.h"
#include "forms/packetlog/PacketCreatorTexts.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Commands/CommandNames.h"
#include "Quorix/Utils/Address.h"
#include "support/AddressNotation.h"
#include "support/PacketHelpers.h"
#include "support/Screenshots.h"
#include "support/SimulatedInstallation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace QuorixTest {
namespace {

using namespace Quorix;

// Takes the packet by value, so the calculation works on its own copy and the caller's packet
// stays as it was.
std::vector<QString> ChecksumTexts(TPacket packet)
{
    std::vector<QString> texts;
    for (const TChecksumLine& line : ChecksumCalculation(packet))
        texts.push_back(line.Text);
    return texts;
}

TEST(PacketCreatorTexts, ChecksumCalculationStepByStep)
{
    // 0F F8 01 00: sum 0x108, complement FFFFFEF7, low byte F7, plus one F8.
    const std::vector<QString> scan = ChecksumTexts(Frame(TPriority::yqHigh, 0x01, {}));
    // The raw line holds the whole frame, but the sum stops before the checksum F8 and the closing
    // 04.
    const std::vector<QString> expected{"Raw packet:", "0F F8 01 00 F8 04", "", "Calculation:", "00000000",
                                        "+ 0F = 0000000F", "+ F8 = 00000107", "+ 01 = 00000108", "+ 00 = 00000108",
                                        "negate = FFFFFEF7", "and ff = 000000F7", "+ 1 = 000000F8", "Checksum = F8"};
    EXPECT_EQ(scan, expected);
    // Bytes summing to a multiple of 256: "+ 1" reaches 256 and the checksum byte is 00.
    // 0F F8 F8 01 00 sum to 0x200.
    TPacket whole = Frame(TPriority::yqHigh, 0xF8, {0x00});
    // 0x200 inverts to FFFFFDFF, whose low byte is FF; adding one gives 0x100, and only its low
    // byte 00 goes into the frame. The lines are indexed from the end because their number grows
    // with the packet's bytes.
    const std::vector<QString> texts = ChecksumTexts(whole);
    EXPECT_EQ(texts[texts.size() - 4], "negate = FFFFFDFF");
    EXPECT_EQ(texts[texts.size() - 2], "+ 1 = 00000100");
    EXPECT_EQ(texts.back(), "Checksum = 00");
    TPacket copy = whole;
    const std::vector<TChecksumLine> lines = ChecksumCalculation(copy);
    // The last sum is underlined, as in written arithmetic, and the result below it is bold.
    EXPECT_TRUE(lines[lines.size() - 2].Underline);
    EXPECT_TRUE(lines.back().Bold);
}

TEST(PacketCreatorTexts, TemplatesAndByteTexts)
{
    const TPacket scan = CreatorTemplate(0, 0x1F);
    EXPECT_EQ(scan.Priority(), TPriority::yqLow);
    EXPECT_TRUE(scan.Rtr());
    EXPECT_EQ(scan.Address(), 0x1F);
    EXPECT_EQ(scan.DataSize(), 0);
    const TPacket block = CreatorTemplate(2, 0x05);
    // Ten bytes from the second on: priority, address, size and the seven data bytes. The checksum
    // and the closing byte are left out of the comparison.
    EXPECT_EQ(WireBytes(Frame(TPriority::yqLow, 0x05, {0xCA, 0x12, 0x34, 0x12, 0x34, 0x56, 0x78})).mid(1, 10),
              QByteArray(reinterpret_cast<const char*>(block.Raw().data()) + 1, 10));
    EXPECT_EQ(CreatorTemplate(1, 0).DataSize(), 4);
    struct Case
    {
        const char* Text;
        bool Decimal;
        int Value;
    };
    // Empty or unreadable text gives 0, and so does "1F" in decimal. 300 comes back whole: the
    // function does not limit the value to a byte.
    for (const Case& c : {Case{"", true, 0}, Case{"300", true, 300}, Case{"1F", false, 0x1F}, Case{"zz", false, 0},
                          Case{"1F", true, 0}}) {
        EXPECT_EQ(CreatorByteValue(QString::fromLatin1(c.Text), c.Decimal), c.Value) << c.Text;
    }
    EXPECT_EQ(CreatorByteText(10, false), "0A");
    EXPECT_EQ(CreatorByteText(10, true), "10");
}

// The creator on an installation connected to the simulated bus, in hexadecimal notation.
class PacketCreatorTest : public ::testing::Test
{
protected:
    // Message boxes are answered with Ok and their texts kept, so a test can check what the user
    // would have been told.
    PacketCreatorTest()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
    }
    // The answerer writes to Messages through this, so it has to be taken out before the members
    // are destroyed.
    ~PacketCreatorTest() override { SetMessageBoxAnswerer({}); }
    // Gives null when no child has both this name and this type, so a renamed widget makes the
    // callers below fail.
    template <typename T>
    T* Child(const char* name)
    {
        return Form.findChild<T*>(QString::fromLatin1(name));
    }
    // Clears first because the keys would otherwise add to the text already there. Real key
    // presses, unlike setText with a validator, respect what the box accepts.
    void Type(const char* name, const char* text)
    {
        auto* edit = Child<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    void Click(const char* name) { QTest::mouseClick(Child<QPushButton>(name), Qt::LeftButton); }

    // The order matters: the notation and the bus must exist before the form, which is built on
    // the bus wrapper, and they are destroyed after it.
    THexadecimalAddresses Notation;
    TSimulatedInstallation Bus;
    TPacketCreatorForm Form{Bus.Installation.BusWrapper()};
    QStringList Messages;
};

TEST_F(PacketCreatorTest, AComposedFrameReachesTheBusByteExact)
{
    ASSERT_TRUE(Bus.Connect(0));
    Form.show();
    // The enum value serves as the list index, so the entries must stand in the order of
    // TPriority.
    Child<QComboBox>("cmbPriority")->setCurrentIndex(int(TPriority::yqFirmware));
    Type("edtAddress", "2a");
    Child<QSpinBox>("spnDataSize")->setValue(3);
    Type("edtByte0", "FB");
    Type("edtByte1", "01");
    Type("edtByte2", "fe9"); // the box takes two hexadecimal digits
    // The first data byte is the command, so the label names FB.
    EXPECT_EQ(Child<QLabel>("lblCommand")->text(), GetCommandName(0xFB));
    Click("btnSend");
    const QByteArray expected = WireBytes(Frame(TPriority::yqFirmware, 0x2A, {0xFB, 0x01, 0xFE}));
    // The frame arrives some time after the click, hence the wait.
    ASSERT_TRUE(WaitUntil([&] { return !Bus.Simulated.Requests().empty(); }, 10000));
    EXPECT_EQ(WireBytes(Bus.Simulated.Requests().back()), expected);
    EXPECT_TRUE(Messages.isEmpty());
    SaveScreenshot(Form, "PacketCreatorForm");
}

TEST_F(PacketCreatorTest, AnAddressThatIsNoAddressIsRefused)
{
    ASSERT_TRUE(Bus.Connect(0));
    UseDecimalAddresses = true;
    Form.show();
    // Out of range, and (mended) a text that does not read as an address: never sent as address 0.
    for (const char* text : {"300", ""}) {
        // Cleared each round, so the exact comparison below also proves that one press shows one
        // box.
        Messages.clear();
        Type("edtAddress", text);
        Click("btnSend");
        EXPECT_EQ(Messages, QStringList{"Only addresses 00-FF (hex) or 0-255 (dec) are allowed"}) << text;
        EXPECT_EQ(Child<QLineEdit>("edtAddress")->text(), "0");
    }
    // A byte above 255 keeps its low eight bits.
    Type("edtAddress", "7");
    Child<QSpinBox>("spnDataSize")->setValue(1);
    Type("edtByte0", "300");
    Click("btnSend");
    ASSERT_TRUE(WaitUntil([&] { return !Bus.Simulated.Requests().empty(); }, 10000));
    // One request in all: neither of the two refused presses sent anything.
    ASSERT_EQ(Bus.Simulated.Requests().size(), 1u);
    EXPECT_EQ(Bus.Simulated.Requests().back().Address(), 7);
    // 300 is 0x12C, and its low byte 0x2C is 44. Read as hexadecimal, the text would have given
    // 0x300 and a byte of 00.
    EXPECT_EQ(Bus.Simulated.Requests().back().Data(0), 44);
}

TEST_F(PacketCreatorTest, TemplatesKeepTheAddressAndTheNotationSwitchConverts)
{
    Form.show();
    Type("edtAddress", "1F");
    auto* templates = Child<QComboBox>("cmbTemplate");
    templates->setCurrentIndex(0);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the test
    // emits it.
    Q_EMIT templates->activated(0);
    const TPacket scan = Form.BuildPacket();
    EXPECT_EQ(scan.Priority(), TPriority::yqLow);
    EXPECT_TRUE(scan.Rtr());
    EXPECT_EQ(scan.Address(), 0x1F);
    EXPECT_EQ(scan.DataSize(), 0);
    EXPECT_EQ(Child<QLabel>("lblCommand")->text(), "None");
    // The box still stands on entry 0; the signal's argument alone says which template was picked.
    Q_EMIT templates->activated(1);
    EXPECT_EQ(Child<QLineEdit>("edtAddress")->text(), "1F");
    EXPECT_EQ(Child<QLineEdit>("edtByte0")->text(), "FC");

    UseDecimalAddresses = true;
    Form.SwitchHexDec();
    EXPECT_EQ(Child<QLineEdit>("edtAddress")->text(), "31");
    EXPECT_EQ(Child<QLineEdit>("edtByte0")->text(), "252");
    // Three digits are needed for 255, where hexadecimal needs two.
    EXPECT_EQ(Child<QLineEdit>("edtAddress")->maxLength(), 3);
    // A second switch call without a change of notation changes nothing.
    Form.SwitchHexDec();
    // Converting once more would have read "31" as hexadecimal and shown 49.
    EXPECT_EQ(Child<QLineEdit>("edtAddress")->text(), "31");
    EXPECT_EQ(Form.BuildPacket().Address(), 31);
}

TEST_F(PacketCreatorTest, TheChecksumCalculatorIsModalOnTheCreator)
{
    Form.show();
    Type("edtAddress", "01");
    QString text;
    Qt::WindowModality modality = Qt::NonModal;
    // Set up before the click, because the click does not return while the modal dialog is open.
    // The timer fires inside the dialog's event loop, copies out what is checked later and accepts
    // the dialog, which lets the click return.
    QTimer::singleShot(0, [&] {
        auto* calculator = dynamic_cast<TChecksumCalculatorForm*>(Form.findChild<QDialog*>("ChecksumCalculatorForm"));
        ASSERT_NE(calculator, nullptr);
        modality = calculator->windowModality();
        text = calculator->Text();
        SaveScreenshot(*calculator, "ChecksumCalculatorForm");
        calculator->accept();
    });
    Click("btnChecksum");
    EXPECT_EQ(modality, Qt::WindowModal);
    // With the form's initial settings, address 01 gives the checksum of the frame 0F F8 01 00 in
    // the first test.
    EXPECT_TRUE(text.contains("Checksum = F8")) << text.toStdString();
}

} // namespace
} // namespace QuorixTest
