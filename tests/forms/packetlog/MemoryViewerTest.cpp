/*
 * Tests the memory viewer from its text functions up to the dialog: how bytes are shown and typed
 * in three number formats, the status line, filters, in-place editing, going to an address and the
 * export. The fixture prepares a module whose bytes equal their addresses, with parts that are
 * read back, changed, unread or write-protected, so expected values can be read off the row
 * number. Tests build a dialog on that module and reach its controls by object name. Message boxes
 * and file dialogs are answered by installed functions, which are removed again because they refer
 * to local objects. Modal dialogs are driven by a timer queued before the call that opens them.
 */
#include "forms/common/FileDialogs.h"
#include "forms/packetlog/GoToAddressDialog.h"
#include "forms/packetlog/MemoryDebugDialog.h"
#include "forms/packetlog/MemoryViewerModel.h"
#include "forms/packetlog/MemoryViewerTexts.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Memory.h"
#include "support/AddressNotation.h"
#include "support/Screenshots.h"
#include "support/SimulatedInstallation.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace QuorixTest {
namespace {

using namespace Quorix;

TEST(MemoryViewerTexts, BytesCharactersAndTypedValues)
{
    EXPECT_EQ(MemoryByteText(0x0A, TMemoryNumberFormat::nfHexadecimal), "0A");
    EXPECT_EQ(MemoryByteText(0x0A, TMemoryNumberFormat::nfBinary), "00001010");
    EXPECT_EQ(MemoryByteText(0x0A, TMemoryNumberFormat::nfDecimal), "10");
    // Characters 33 to 126 are shown. The space at 32 and everything tested outside that range
    // give an empty text.
    for (const auto& [value, text] : {std::pair<uint8_t, const char*>{32, ""}, {33, "!"}, {126, "~"}, {127, ""}, {0xFF, ""}})
        EXPECT_EQ(MemoryAsciiText(value), text) << int(value);
    using F = TMemoryNumberFormat;
    struct Case
    {
        F Format;
        const char* Text;
        std::optional<uint8_t> Value;
    };
    // The same digits depend on the format: "10" is 16, 10 or 2. Letter case and surrounding
    // blanks do not matter. Values past one byte are refused, such as 256 in decimal or nine
    // binary digits.
    for (const Case& c : {Case{F::nfHexadecimal, "FF", 0xFF}, Case{F::nfHexadecimal, "ff", 0xFF},
                          Case{F::nfHexadecimal, "10", 0x10}, Case{F::nfDecimal, "10", 10}, Case{F::nfBinary, "10", 2},
                          Case{F::nfDecimal, " 255 ", 255}, Case{F::nfBinary, "11111111", 0xFF},
                          // not a byte in the format: none, the byte stays
                          Case{F::nfHexadecimal, "zz", std::nullopt}, Case{F::nfHexadecimal, "", std::nullopt},
                          Case{F::nfHexadecimal, "100", std::nullopt}, Case{F::nfDecimal, "FF", std::nullopt},
                          Case{F::nfDecimal, "256", std::nullopt}, Case{F::nfDecimal, "-1", std::nullopt},
                          Case{F::nfBinary, "2", std::nullopt}, Case{F::nfBinary, "100000000", std::nullopt}})
        EXPECT_EQ(MemoryTypedByte(QString::fromLatin1(c.Text), c.Format), c.Value) << int(c.Format) << " " << c.Text;
}

TEST(MemoryViewerTexts, StatusLineAndExportBytes)
{
    // The second argument is the number of changed bytes: 200 - 50 = 150 synchronized, which is 75
    // percent.
    EXPECT_EQ(MemoryStatusText(200, 50), "Memory synchronized: 150/200 bytes (75.00%)");
    // An empty image divides by nothing.
    EXPECT_EQ(MemoryStatusText(0, 0), "Memory synchronized: 0/0 bytes (100.00%)");
    // A field is put in quotes only when it contains the separator. So x"y stays as it is, while
    // "q"; gets outer quotes and its inner ones doubled. The empty first field of the second row
    // leaves a line that starts with the separator.
    const QByteArray bytes = MemoryCsvBytes({{"a;b", "x\"y", "\"q\";"}, {"", "é"}});
    // The export is UTF-16, two bytes per character, hence half the byte count.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_EQ(text, "\"a;b\";x\"y;\"\"\"q\"\";\"\r\n;é\r\n");
    // The low byte comes first and no byte order mark precedes the text. The length is given
    // explicitly because the literal contains a zero byte.
    EXPECT_EQ(bytes.left(2), QByteArray("\"\0", 2));
}

// A viewer on a plain module of 64 bytes: bytes 0-15 read back from the module, 16-19 changed,
// 60-63 write-protected.
class MemoryViewerTest : public ::testing::Test
{
protected:
    MemoryViewerTest()
    {
        // Records the text and answers Ok at once, so that no message box waits for a user.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
        TModuleMemory& memory = Module.Memory();
        memory.SetSize(64);
        for (int addr = 0; addr < 64; ++addr)
            memory.SetData(addr, uint8_t(addr));
        // The snapshot is what was read from the module. Up to address 15 it equals the data; 16
        // to 19 hold 0x41, the letter A, and so differ. From 20 on nothing was read.
        for (int addr = 0; addr < 20; ++addr)
            memory.SetSnapshotData(addr, uint8_t(addr < 16 ? addr : 0x41));
        // Both ends are included: four bytes, 60 to 63.
        memory.WriteProtect(60, 63, true);
    }
    // The answerer captures this object and must not outlive it.
    ~MemoryViewerTest() override { SetMessageBoxAnswerer({}); }
    QString Cell(TMemoryDebugDialog& dialog, int row, int column) const
    {
        return dialog.Model().index(row, column).data().toString();
    }

    THexadecimalAddresses Notation;
    TModule Module;
    QStringList Messages;
};

TEST_F(MemoryViewerTest, CellsFiltersAndStatus)
{
    TMemoryDebugDialog dialog(Module);
    EXPECT_FALSE(dialog.WarningVisible());
    // The columns are address, byte to write, its character, byte read and its character. Without
    // a filter the row number equals the address.
    EXPECT_EQ(Cell(dialog, 0x10, 0), "0010");
    EXPECT_EQ(Cell(dialog, 0x21, 1), "21");
    EXPECT_EQ(Cell(dialog, 0x21, 2), "!");
    // A byte that was not read shows question marks and has no character.
    EXPECT_EQ(Cell(dialog, 0x21, 3), "??");
    EXPECT_EQ(Cell(dialog, 0x21, 4), "");
    EXPECT_EQ(Cell(dialog, 0x10, 3), "41");
    EXPECT_EQ(Cell(dialog, 0x10, 4), "A");
    // Changed: 16-19 and every unread byte that is not protected (20-59).
    EXPECT_EQ(dialog.StatusText(), "Memory synchronized: 20/64 bytes (31.25%)");
    auto* filter = dialog.findChild<QComboBox*>("cmbViewFilter");
    filter->setCurrentIndex(int(TMemoryViewFilter::vfModified));
    // Four changed bytes (16-19) and forty unread ones (20-59) make 44, which leaves 64 - 44 = 20
    // in the status line. Unread bytes under write protection do not count as changed.
    EXPECT_EQ(dialog.Model().rowCount(), 44);
    // With a filter the row number no longer equals the address: the first row is now address 16.
    EXPECT_EQ(Cell(dialog, 0, 0), "0010");
    filter->setCurrentIndex(int(TMemoryViewFilter::vfWriteProtected));
    EXPECT_EQ(dialog.Model().rowCount(), 4);
    dialog.findChild<QComboBox*>("cmbNumberFormat")->setCurrentIndex(int(TMemoryNumberFormat::nfBinary));
    // The filter for protected bytes is still active, so row 0 is address 60, or 00111100 in
    // binary.
    EXPECT_EQ(Cell(dialog, 0, 1), "00111100");
    dialog.show();
    SaveScreenshot(dialog, "MemoryDebugDialog");
}

// A click opens the "To write" editor with the shown text. Left as it opened (Enter, or a click
// on another row) it stores nothing, in every format; a typed text is read in the shown format,
// and one that is no byte in it keeps the byte.
TEST_F(MemoryViewerTest, TheEditorStoresOnlyWhatIsTypedReadInTheShownFormat)
{
    using F = TMemoryNumberFormat;
    // The rows lie between 2 and 15, where data and snapshot both equal the address. Stored equal
    // to Row therefore means that nothing was written. Row 0 is kept free as the target for
    // clicking away.
    const struct
    {
        F Format;
        int Row;
        const char* Typed; // nullptr: left untouched
        bool ClickAway;    // left by a click on another row, else by Enter
        uint8_t Stored;
    } cases[] = {
        {F::nfDecimal, 10, nullptr, false, 10},  {F::nfDecimal, 11, nullptr, true, 11},
        {F::nfBinary, 2, nullptr, false, 2},     {F::nfBinary, 3, nullptr, true, 3},
        {F::nfHexadecimal, 12, nullptr, false, 12},
        {F::nfDecimal, 5, "200", false, 200},    {F::nfBinary, 6, "00010001", true, 17},
        {F::nfHexadecimal, 7, "ff", false, 0xFF},
        {F::nfDecimal, 8, "FF", false, 8},       {F::nfDecimal, 9, "256", false, 9},
        {F::nfBinary, 13, "2", false, 13},       {F::nfHexadecimal, 14, "1FF", false, 14},
        {F::nfHexadecimal, 15, "", false, 15},
    };
    TMemoryDebugDialog dialog(Module);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTableView& list = dialog.List();
    const auto openEditor = [&]() -> QLineEdit* {
        // A closed editor can remain as a child until its deferred deletion runs, so only a
        // visible one counts as open.
        for (QLineEdit* edit : list.viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    };
    const auto click = [&](int row) {
        // A click on any column edits "To write".
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
    };
    const QString status = dialog.StatusText();
    for (const auto& c : cases) {
        dialog.findChild<QComboBox*>("cmbNumberFormat")->setCurrentIndex(int(c.Format));
        // Brings the low rows into view, so that visualRect gives a place inside the viewport to
        // click on.
        list.scrollToTop();
        click(c.Row);
        QLineEdit* editor = openEditor();
        ASSERT_NE(editor, nullptr) << c.Row;
        EXPECT_EQ(editor->text(), MemoryByteText(uint8_t(c.Row), c.Format)) << c.Row;
        // Delete empties the editor before typing, so an empty Typed text leaves it really empty,
        // unlike nullptr, which leaves the shown text alone.
        if (c.Typed) {
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClicks(editor, QString::fromLatin1(c.Typed));
        }
        if (c.ClickAway) {
            click(0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor() != editor; }, 5000)) << c.Row;
            // The click on row 0 opens an editor there as well. Escape closes it without storing
            // anything, so the next case starts with no editor open.
            if (QLineEdit* other = openEditor())
                QTest::keyClick(other, Qt::Key_Escape);
        } else {
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // The delegate commits after the key, from the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor() == nullptr; }, 5000)) << c.Row;
        EXPECT_EQ(Module.Memory().Data(c.Row), c.Stored) << c.Row;
        EXPECT_EQ(Module.Memory().Changed(c.Row), c.Stored != c.Row) << c.Row;
    }
    // Three bytes typed; nothing else changed.
    EXPECT_TRUE(dialog.StatusText().startsWith("Memory synchronized: 17/64 bytes")) << dialog.StatusText().toStdString();
    EXPECT_NE(dialog.StatusText(), status);
}

// "&Factory defaults" and "Full write" follow the connection while the viewer is open.
TEST(MemoryViewerConnection, FactoryDefaultsAndFullWriteFollowTheBus)
{
    TSimulatedInstallation bus;
    TModule* module = bus.Installation.Modules().Add(TModule::CreateNew<TTestModel>());
    // The viewer is opened while the bus is still offline and stays open through the connects and
    // the loss below.
    TMemoryDebugDialog dialog(*module);
    const QList<QAction*> actions{dialog.findChild<QAction*>("actFactoryDefaults"),
                                  dialog.findChild<QAction*>("actFullWrite")};
    const auto enabled = [&](bool value) {
        // Requires the same state of both actions, so one that lags behind keeps the wait going.
        return std::all_of(actions.begin(), actions.end(), [&](const QAction* a) { return a->isEnabled() == value; });
    };
    EXPECT_TRUE(enabled(false));
    ASSERT_TRUE(bus.Connect(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return enabled(true); }, 10000));
    bus.LoseConnection();
    // Waits for the installation to notice the loss first, so that the next wait measures just the
    // reaction of the viewer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bus.Installation.Online(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return enabled(false); }, 10000));
    // A second connection shows that the viewer still follows after a loss.
    ASSERT_TRUE(bus.Connect(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return enabled(true); }, 10000));
}

TEST_F(MemoryViewerTest, AnEmptyImageAndANeverReadModule)
{
    TModule empty;
    TMemoryDebugDialog none(empty);
    EXPECT_EQ(none.Model().rowCount(), 0);
    EXPECT_EQ(none.StatusText(), "Memory synchronized: 0/0 bytes (100.00%)");
    // There is no row to select, which SelectAddress reports by returning false.
    EXPECT_FALSE(none.SelectAddress(0));

    TModule unread;
    // The image has a size but no snapshot. This raises the warning, unlike the empty image or a
    // module that was read in part.
    unread.Memory().SetSize(8);
    TMemoryDebugDialog dialog(unread);
    EXPECT_TRUE(dialog.WarningVisible());
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(Cell(dialog, row, 3), "??");
}

TEST_F(MemoryViewerTest, GoToAddressSelectsTheRowOrRefusesTheText)
{
    TMemoryDebugDialog dialog(Module);
    dialog.show();
    const auto goTo = [&](const char* text) {
        // GoToAddress returns after its dialog has closed, so the input is queued first and runs
        // in the dialog's event loop. A refused text leaves the dialog open, and without the
        // reject() the call would not return.
        QTimer::singleShot(0, [&dialog, text] {
            auto* goToDialog = dynamic_cast<TGoToAddressDialog*>(dialog.findChild<QDialog*>("GoToAddressDialog"));
            ASSERT_NE(goToDialog, nullptr);
            EXPECT_EQ(goToDialog->windowModality(), Qt::WindowModal);
            goToDialog->AddressEdit().setText(QString::fromLatin1(text));
            goToDialog->accept();
            // A text that is no address keeps the dialog open.
            if (goToDialog->isVisible())
                goToDialog->reject();
        });
        dialog.GoToAddress();
    };
    // The text is read as hexadecimal, in lower case too: 2a is address 42, which is also the row
    // because no filter is set.
    goTo("2a");
    ASSERT_EQ(dialog.List().selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(dialog.List().selectionModel()->selectedRows().first().row(), 0x2A);
    goTo("zz");
    EXPECT_EQ(Messages, QStringList{"Invalid address"});
    // 0x80 is 128 and the last address is 63. The row selected by the first call must be
    // deselected as well.
    goTo("80"); // beyond the image: nothing selected
    EXPECT_TRUE(dialog.List().selectionModel()->selectedRows().isEmpty());
}

TEST_F(MemoryViewerTest, ExportWritesTheVisibleRows)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath("memory.csv");
    SetFileDialogAnswerer([&](const TFileDialogRequest& request) {
        EXPECT_EQ(request.Title, "Save memory debug");
        return fileName;
    });
    TMemoryDebugDialog dialog(Module);
    dialog.findChild<QComboBox*>("cmbViewFilter")->setCurrentIndex(int(TMemoryViewFilter::vfWriteProtected));
    dialog.ExportToCsv();
    // The answerer refers to local variables of this test and is removed before they go.
    SetFileDialogAnswerer({});
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    // The filter leaves four rows under the heading. These bytes were not read, so the last field
    // is empty and the lines end with the separator.
    EXPECT_EQ(text, "Addr.;To write;ASCII;From read;ASCII\r\n003C;3C;<;??;\r\n003D;3D;=;??;\r\n"
                    "003E;3E;>;??;\r\n003F;3F;?;??;\r\n");
}

} // namespace
} // namespace QuorixTest
