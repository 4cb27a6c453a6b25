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

#include <gtest/gtest.h>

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
    for (const auto& [value, text] : {std::pair<uint8_t, const char*>{32, ""}, {33, "!"}, {126, "~"}, {127, ""}, {0xFF, ""}})
        EXPECT_EQ(MemoryAsciiText(value), text) << int(value);
    struct Case
    {
        const char* Text;
        std::optional<uint8_t> Value;
    };
    for (const Case& c : {Case{"FF", 0xFF}, Case{"ff", 0xFF}, Case{"7", 7}, Case{"zz", 0}, Case{"", 0},
                          Case{"100", std::nullopt}, Case{"1FF", std::nullopt}})
        EXPECT_EQ(MemoryTypedByte(QString::fromLatin1(c.Text)), c.Value) << c.Text;
}

TEST(MemoryViewerTexts, StatusLineAndExportBytes)
{
    EXPECT_EQ(MemoryStatusText(200, 50), "Memory synchronized: 150/200 bytes (75.00%)");
    // An empty image divides by nothing.
    EXPECT_EQ(MemoryStatusText(0, 0), "Memory synchronized: 0/0 bytes (100.00%)");
    const QByteArray bytes = MemoryCsvBytes({{"a;b", "x\"y", "\"q\";"}, {"", "é"}});
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_EQ(text, "\"a;b\";x\"y;\"\"\"q\"\";\"\r\n;é\r\n");
    EXPECT_EQ(bytes.left(2), QByteArray("\"\0", 2));
}

// A viewer on a plain module of 64 bytes: bytes 0-15 read back from the module, 16-19 changed,
// 60-63 write-protected.
class MemoryViewerTest : public ::testing::Test
{
protected:
    MemoryViewerTest()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
        TModuleMemory& memory = Module.Memory();
        memory.SetSize(64);
        for (int addr = 0; addr < 64; ++addr)
            memory.SetData(addr, uint8_t(addr));
        for (int addr = 0; addr < 20; ++addr)
            memory.SetSnapshotData(addr, uint8_t(addr < 16 ? addr : 0x41));
        memory.WriteProtect(60, 63, true);
    }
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
    EXPECT_EQ(Cell(dialog, 0x10, 0), "0010");
    EXPECT_EQ(Cell(dialog, 0x21, 1), "21");
    EXPECT_EQ(Cell(dialog, 0x21, 2), "!");
    EXPECT_EQ(Cell(dialog, 0x21, 3), "??");
    EXPECT_EQ(Cell(dialog, 0x21, 4), "");
    EXPECT_EQ(Cell(dialog, 0x10, 3), "41");
    EXPECT_EQ(Cell(dialog, 0x10, 4), "A");
    // Changed: 16-19 and every unread byte that is not protected (20-59).
    EXPECT_EQ(dialog.StatusText(), "Memory synchronized: 20/64 bytes (31.25%)");
    auto* filter = dialog.findChild<QComboBox*>("cmbViewFilter");
    filter->setCurrentIndex(int(TMemoryViewFilter::vfModified));
    EXPECT_EQ(dialog.Model().rowCount(), 44);
    EXPECT_EQ(Cell(dialog, 0, 0), "0010");
    filter->setCurrentIndex(int(TMemoryViewFilter::vfWriteProtected));
    EXPECT_EQ(dialog.Model().rowCount(), 4);
    dialog.findChild<QComboBox*>("cmbNumberFormat")->setCurrentIndex(int(TMemoryNumberFormat::nfBinary));
    EXPECT_EQ(Cell(dialog, 0, 1), "00111100");
    dialog.show();
    SaveScreenshot(dialog, "MemoryDebugDialog");
}

TEST_F(MemoryViewerTest, TypedValuesAreHexadecimalAndAboveFFRefused)
{
    TMemoryDebugDialog dialog(Module);
    dialog.findChild<QComboBox*>("cmbNumberFormat")->setCurrentIndex(int(TMemoryNumberFormat::nfDecimal));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTableView& list = dialog.List();
    const auto openEditor = [&]() -> QLineEdit* {
        for (QLineEdit* edit : list.viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    };
    const auto type = [&](int row, const char* text) {
        // A click on any column edits "To write".
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
        QLineEdit* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(text));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits after the key, from the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor() == nullptr; }, 5000));
    };
    type(5, "FF");
    EXPECT_EQ(Module.Memory().Data(5), 0xFF);
    EXPECT_EQ(Cell(dialog, 5, 1), "255");
    type(6, "1FF");
    EXPECT_EQ(Module.Memory().Data(6), 6);
    type(7, "xy");
    EXPECT_EQ(Module.Memory().Data(7), 0);
    EXPECT_TRUE(dialog.StatusText().startsWith("Memory synchronized: 18/64 bytes")) << dialog.StatusText().toStdString();
}

TEST_F(MemoryViewerTest, AnEmptyImageAndANeverReadModule)
{
    TModule empty;
    TMemoryDebugDialog none(empty);
    EXPECT_EQ(none.Model().rowCount(), 0);
    EXPECT_EQ(none.StatusText(), "Memory synchronized: 0/0 bytes (100.00%)");
    EXPECT_FALSE(none.SelectAddress(0));

    TModule unread;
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
    goTo("2a");
    ASSERT_EQ(dialog.List().selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(dialog.List().selectionModel()->selectedRows().first().row(), 0x2A);
    goTo("zz");
    EXPECT_EQ(Messages, QStringList{"Invalid address"});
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
    SetFileDialogAnswerer({});
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_EQ(text, "Addr.;To write;ASCII;From read;ASCII\r\n003C;3C;<;??;\r\n003D;3D;=;??;\r\n"
                    "003E;3E;>;??;\r\n003F;3F;?;??;\r\n");
}

} // namespace
} // namespace QuorixTest
