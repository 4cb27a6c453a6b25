// The colour palette page and the LED colour dialog through their widgets: rows and columns by
// module, the swatch of black, in-place edits that refuse what would split a file line, the
// palette file saved and loaded, and the dialog's fields and previews against the simulated bus.
#include "../ChannelWindowFixture.h"

#include "forms/common/FileDialogs.h"
#include "forms/config/dialogs/LedColorDialog.h"
#include "forms/config/pages/ColorPalettePage.h"

#include "app/QxApp/EditRules.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Translate.h"
#include "support/OnlineInstallation.h"
#include "support/SimulatedLedPwm.h"
#include "support/TestLanguage.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// In the language of the run.
QString PaletteTextNotice()
{
    // Taken through the translator in the dialog's own context, so a comparison holds in whichever
    // language the tests run. The in-place editors of the list are held to this same text.
    return Tr("LedColorDialog", "A name or remark in a palette file cannot hold \";\" or a line break: it was left out.");
}

// Drives the page by the object names of its widgets. A test fills the module's palettes, opens a
// page on it, installs the answerers and then triggers an action; the result is read back from
// both the module and the list.
class ColorPalettePageTest : public ChannelWindowFixture
{
protected:
    // The file dialog answerer is set through a free function and does not end with the test, so
    // an empty one takes its place before another test could receive this one's path.
    ~ColorPalettePageTest() override { SetFileDialogAnswerer({}); }

    // The page works on the caller's module and its callback captures the fixture, so the page has
    // to go before either of them. The tests keep it in a local declared after the module. The
    // fixed size and the show() give the list a real layout for grabs and editors.
    std::unique_ptr<TColorPaletteFrame> Page(TModule& module)
    {
        auto page = std::make_unique<TColorPaletteFrame>();
        page->SetModule(module);
        page->OnColorChanged = [this] { ++Changes; };
        page->resize(700, 600);
        page->show();
        return page;
    }
    // A missing or renamed object name in the form shows up here, since the tests reach the
    // widgets by name and not through members of the page.
    static QTreeWidget& List(QWidget& page) { return Find<QTreeWidget>(page, "lvPalette"); }
    static QAction& Action(QWidget& page, const char* name) { return Find<QAction>(page, QString::fromLatin1(name)); }
    // Clears first, because setSelected() on its own can add to a selection. The row is the
    // palette index for both modules used here, even where the number shown in the list is one
    // higher.
    static void Select(QWidget& page, int row)
    {
        List(page).clearSelection();
        List(page).topLevelItem(row)->setSelected(true);
    }
    // The texts as the list shows them, top to bottom, so that an expectation covers the
    // formatting and the refresh of the page and not just the value in the module.
    static QStringList Column(QWidget& page, int column)
    {
        QStringList texts;
        for (int row = 0; row < List(page).topLevelItemCount(); ++row)
            texts << List(page).topLevelItem(row)->text(column);
        return texts;
    }
    // The file dialogs answer with fileName, the message boxes with answer; their texts are kept.
    void AnswerFilesWith(const QString& fileName, QMessageBox::StandardButton answer = QMessageBox::Yes)
    {
        // Starts a new count, so that Messages afterwards holds just the boxes of the steps that
        // follow this call.
        Messages.clear();
        // The request is ignored: opening and saving get the same path, which lets one call serve
        // a save followed by a load. The path is copied into the lambda, so the caller's string
        // may go.
        SetFileDialogAnswerer([fileName](const TFileDialogRequest&) { return fileName; });
        SetMessageBoxAnswerer([this, answer](QMessageBox& box) {
            Messages << box.text();
            return answer;
        });
    }

    // A palette file of the name in the test's folder with the text; its path.
    QString WriteFile(const char* name, const QByteArray& text)
    {
        const QString path = Folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        // A failed open is reported here, as the later load would otherwise fail for a reason hard
        // to trace. The file is closed, and so flushed, when the local goes out of scope, before a
        // page reads it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Calls of OnColorChanged, summed over the pages a test opens through Page().
    int Changes = 0;
    // Texts of the message boxes in the order they came up, noted before the answer is given.
    QStringList Messages;
};

TEST_F(ColorPalettePageTest, RowsAndColumnsFollowTheModuleAndItsMode)
{
    auto& led = Add<TKMQ06_20>(TModuleType::KMQ06_20, 0x2614);
    // 128 of 255 is 50.2 %, which the White column shows as 50 % once it is visible.
    led.GetColorPalettes().Item(2).SetWhite(128);
    auto ledPage = Page(led);
    EXPECT_EQ(List(*ledPage).topLevelItemCount(), 16);
    EXPECT_EQ(Column(*ledPage, 0).mid(0, 2), (QStringList{"0", "1"}));
    EXPECT_TRUE(List(*ledPage).isColumnHidden(3)) << "Brightness";
    EXPECT_TRUE(List(*ledPage).isColumnHidden(2)) << "White outside the RGBW mode";
    // The mode is switched in the module behind the page's back, so the column appears after the
    // Refresh() below.
    led.SetRGBWEnabled(true);
    ledPage->Refresh();
    EXPECT_FALSE(List(*ledPage).isColumnHidden(2));
    EXPECT_EQ(Column(*ledPage, 2).at(2), PercentText(50));

    // The same page now gets a module with a brightness level instead of a white one: the two
    // columns swap their visibility.
    auto& panel = Add<TKMQ75>(TModuleType::KMQ48_20);
    // Brightness runs from 0 to 127 and is stored as the saturation: 127 is 100 %.
    panel.GetColorPalettes().Item(1).SetSaturation(127);
    panel.GetColorPalettes().Item(2).SetSaturation(64);
    auto panelPage = Page(panel);
    // The palette has entries 0 to 31 and the last one, the ambient colour, has no row. The check
    // is fatal because the lines below index into the rows.
    ASSERT_EQ(List(*panelPage).topLevelItemCount(), 31) << "Ambient is not listed";
    // This module's numbers start at 1 while its entries start at 0, so row 0 is entry 0 and reads
    // "1". The LED controller above shows the index itself.
    EXPECT_EQ(Column(*panelPage, 0).first(), "1");
    EXPECT_EQ(Column(*panelPage, 0).last(), "31");
    EXPECT_EQ(Column(*panelPage, 4).first(), "Off");
    // Entry 0 is "Off" by default, and its row is disabled for the user.
    EXPECT_FALSE(List(*panelPage).topLevelItem(0)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(List(*panelPage).isColumnHidden(2));
    EXPECT_FALSE(List(*panelPage).isColumnHidden(3));
    EXPECT_EQ(Column(*panelPage, 3).mid(1, 2), (QStringList{PercentText(100), PercentText(50)}))
        << "64 / 127 is 50.4 %";
    SaveScreenshot(*panelPage, QStringLiteral("TColorPaletteFrame"));
}

TEST_F(ColorPalettePageTest, PureBlackShowsTheCheckerboardInTheListAndInTheDialog)
{
    auto& led = Add<TKMQ06_20>(TModuleType::KMQ06_20, 0x2614);
    // After the name come the brightness, red, green, blue and white. Here all are zero, the case
    // that gets the pattern.
    led.GetColorPalettes().Item(1).SetInitial("Night", 0, 0, 0, 0, 0);
    // Blue 1 is the darkest neighbour of black: it shows that the pattern is for exact zero and
    // not for colours that merely look black.
    led.GetColorPalettes().Item(2).SetInitial("Dim", 0, 0, 0, 1, 0);
    auto page = Page(led);
    QTreeWidget& list = List(*page);
    // The viewport is grabbed and not the whole list, so that the picture has the same origin as
    // the item rectangles and the header sections.
    const QImage shot = list.viewport()->grab().toImage();
    // The row's rectangle cut with the strip of column 1 gives the swatch cell. Two pixels side by
    // side at its centre are enough: they differ in the checkerboard and are equal in a plain
    // fill.
    const auto cellPixels = [&](int row) {
        const QRect cell = list.visualItemRect(list.topLevelItem(row)).intersected(
            QRect(list.header()->sectionPosition(1), 0, list.header()->sectionSize(1), shot.height()));
        const QPoint middle = cell.center();
        return std::pair{shot.pixelColor(middle), shot.pixelColor(middle + QPoint(1, 0))};
    };
    const auto [black, white] = cellPixels(1);
    // Which of the two pixels is the black one depends on where the centre falls. If the first is
    // black the second has to be white, otherwise the first has to be white.
    EXPECT_EQ(black.rgb() == qRgb(0, 0, 0) ? white.rgb() : black.rgb(), qRgb(255, 255, 255));
    EXPECT_NE(black.rgb(), white.rgb());
    const auto [blue, blueToo] = cellPixels(2);
    EXPECT_EQ(blue.rgb(), qRgb(0, 0, 1));
    EXPECT_EQ(blueToo.rgb(), qRgb(0, 0, 1));

    TLedColorDialog dialog(nullptr, led, 1, false, false);
    dialog.show();
    const QImage box = Find<QWidget>(dialog, "shpColor").grab().toImage();
    // The same test of two neighbours, taken at a point well inside the frame.
    EXPECT_NE(box.pixelColor(10, 10).rgb(), box.pixelColor(11, 10).rgb());
    EXPECT_EQ(box.pixelColor(0, 10).rgb(), qRgb(0, 0, 0)) << "framed black";
}

TEST_F(ColorPalettePageTest, NameAndRemarkAreEditedInPlaceWithoutSemicolonsAndActOnOneRowOnly)
{
    auto& led = Add<TKMQ06_20>(TModuleType::KMQ06_20, 0x2614);
    auto page = Page(led);
    // With no row selected there is nothing to edit.
    EXPECT_FALSE(Action(*page, "actEditName").isEnabled());
    Select(*page, 4);
    // Adds row 5 to the selection of row 4, which the actions for a single entry do not accept.
    List(*page).topLevelItem(5)->setSelected(true);
    EXPECT_FALSE(Action(*page, "actEditColor").isEnabled()) << "two rows";
    Select(*page, 4);
    ASSERT_TRUE(Action(*page, "actEditColor").isEnabled());

    // Typed ends in the refused semicolon, TypedThen is what follows it. "Sea" and "side blue and
    // more than 16" also run past the 16 characters of a name, so the cut is tested along with the
    // refusal.
    const struct
    {
        const char* Action;
        QString Typed, TypedThen;
    } edits[] = {{"actEditName", "Sea;", "side blue and more than 16"}, {"actEditRemark", "Hall;", " left"}};
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.Action);
        Action(*page, edit.Action).trigger();
        QLineEdit* editor = nullptr;
        // An editor closed in the previous round may still be a child of the viewport until it is
        // deleted, so the visible one is taken.
        for (QLineEdit* open : List(*page).viewport()->findChildren<QLineEdit*>())
            editor = open->isVisible() ? open : editor;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, edit.Typed);
        // Looked up between the two pieces of typing, right after the semicolon was refused. The
        // cast gives null when there is no notice, which the next check catches.
        const auto* notice = qobject_cast<const QLabel*>(EditNotice(*editor));
        ASSERT_NE(notice, nullptr) << "the user is told";
        EXPECT_EQ(notice->text(), PaletteTextNotice());
        QTest::keyClicks(editor, edit.TypedThen);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits and closes the editor once back in the event loop.
        QCoreApplication::processEvents();
    }
    // "Seaside blue and" is exactly 16 characters: the semicolon is gone and the rest is cut.
    EXPECT_EQ(led.GetColorPalettes().Item(4).Name(), "Seaside blue and");
    EXPECT_EQ(led.GetColorPalettes().Item(4).Remark(), "Hall left");
    EXPECT_EQ(Column(*page, 5).at(4), "Hall left");
    // One call for the name and one for the remark.
    EXPECT_EQ(Changes, 2);
}

TEST_F(ColorPalettePageTest, EditColorCopiesTheDialogsEntryIntoThePalette)
{
    auto& panel = Add<TKMQ75>(TModuleType::KMQ48_20);
    auto page = Page(panel);
    Select(*page, 3);
    // The answerer runs while the dialog is open inside trigger(), so it has to be installed
    // before the action, and the palette is checked after trigger() returns.
    SetDialogAnswerer([](QDialog& dialog) {
        EXPECT_FALSE(Find<QPushButton>(dialog, "btnSet").isEnabled()) << "offline";
        EXPECT_FALSE(Find<QSlider>(dialog, "tbWhite").isVisibleTo(&dialog));
        EXPECT_TRUE(Find<QSlider>(dialog, "tbBrightness").isVisibleTo(&dialog));
        auto& hex = Find<QLineEdit>(dialog, "edtHex");
        const QString before = hex.text();
        hex.selectAll();
        // insert() passes the validator as typing and pasting do, whereas setText() would bypass
        // it. The whole text is refused although "123" in it would be valid.
        hex.insert(QStringLiteral("xyz123"));
        EXPECT_EQ(hex.text(), before) << "pasted text that is not hex is refused";
        hex.selectAll();
        // Typed key by key, so the "g" and the space are dropped singly and "102030" remains.
        QTest::keyClicks(&hex, QStringLiteral("10g20 30"));
        EXPECT_EQ(Find<QSpinBox>(dialog, "seRed").value(), 0x10);
        EXPECT_EQ(Find<QSpinBox>(dialog, "seGreen").value(), 0x20);
        EXPECT_EQ(Find<QSpinBox>(dialog, "seBlue").value(), 0x30);
        Find<QSlider>(dialog, "tbBrightness").setValue(50);
        EXPECT_EQ(Find<QLabel>(dialog, "lblBrightnessValue").text(), PercentText(50));
        // Focus takes effect in an active window, and the fields below are to be typed into as a
        // user would.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (const char* name : {"edtColorName", "edtRemark"}) {
            auto& edit = Find<QLineEdit>(dialog, name);
            edit.setFocus();
            edit.selectAll();
            QTest::keyClicks(&edit, "Te;al");
            EXPECT_EQ(edit.text(), "Teal") << name;
            const auto* notice = qobject_cast<const QLabel*>(EditNotice(edit));
            EXPECT_EQ(notice ? notice->text() : QString(), PaletteTextNotice()) << name;
        }
        SaveScreenshot(dialog, QStringLiteral("TLedColorDialog"));
        dialog.accept();
    });
    Action(*page, "actEditColor").trigger();
    const TColorPalette& entry = panel.GetColorPalettes().Item(3);
    // Red is the lowest byte: red 0x10, green 0x20 and blue 0x30 give 0x302010.
    EXPECT_EQ(entry.GetColor(), 0x302010u);
    EXPECT_EQ(entry.Saturation(), 64) << "50 % of 127 is 63.5, rounded to even";
    EXPECT_EQ(entry.Name(), "Teal");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Column(*page, 4).at(3), "Teal");
    // The stored 64 is 50.4 % of 127, so the list shows the 50 % that was set.
    EXPECT_EQ(Column(*page, 3).at(3), PercentText(50));
}

// Return and the keypad's Enter in the dialog's name or remark press OK, as in its other fields: the
// line break that those fields leave out and say is one pasted, never the key.
TEST_F(ColorPalettePageTest, EnterInTheDialogsNameOrRemarkPressesOk)
{
    auto& panel = Add<TKMQ75>(TModuleType::KMQ48_20);
    auto page = Page(panel);
    Select(*page, 3);
    const struct
    {
        const char* Field;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QString Typed;
    } cases[] = {
        {"edtColorName", Qt::Key_Return, Qt::NoModifier, "Teal"},
        {"edtColorName", Qt::Key_Enter, Qt::KeypadModifier, "Navy"},
        {"edtRemark", Qt::Key_Return, Qt::NoModifier, "Hall"},
        {"edtRemark", Qt::Key_Enter, Qt::KeypadModifier, "Porch"},
    };
    // The four rounds edit the same entry. Each one selects the old text before typing, so nothing
    // of the round before is left in the field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        bool pressedOk = false;
        SetDialogAnswerer([&](QDialog& dialog) {
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto& edit = Find<QLineEdit>(dialog, c.Field);
            edit.setFocus();
            edit.selectAll();
            QTest::keyClicks(&edit, c.Typed);
            // The clipboard holds a line break and nothing else, so the paste must leave the text
            // as typed and still raise the notice.
            QGuiApplication::clipboard()->setText(QStringLiteral("\r\n"));
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(edit.text(), c.Typed);
            const auto* notice = qobject_cast<const QLabel*>(EditNotice(edit));
            EXPECT_EQ(notice ? notice->text() : QString(), PaletteTextNotice()) << "a pasted line break is said";
            // A keyboard gives both keys the text "\r".
            QTest::sendKeyEvent(QTest::Click, &edit, c.Key, QStringLiteral("\r"), c.Modifiers);
            // Nothing in this answerer calls accept(), so a closed dialog with the result Accepted
            // can only come from the key.
            pressedOk = dialog.result() == QDialog::Accepted && !dialog.isVisible();
        });
        Action(*page, "actEditColor").trigger();
        EXPECT_TRUE(pressedOk);
        const TColorPalette& entry = panel.GetColorPalettes().Item(3);
        // The field's name decides whether the remark or the name of the entry has to hold the
        // typed text.
        EXPECT_EQ(QString::fromLatin1(c.Field) == "edtRemark" ? entry.Remark() : entry.Name(), c.Typed);
    }
}

TEST_F(ColorPalettePageTest, AnUneditedOkGivesEveryLevelBackAsItWas)
{
    // The bars stand in whole percents: every stored level, not only those a percent hits.
    auto& panel = Add<TKMQ75>(TModuleType::KMQ48_20);
    TColorPalette& brightness = panel.GetColorPalettes().Item(3);
    // 128 levels share 101 percents, so going through the bar would lose some: 63 is 49.6 %, shown
    // as 50 %, and 50 % gives 64. A bar that was not moved must hand back the level it was given.
    for (int saturation = 0; saturation <= 127; ++saturation) {
        brightness.SetSaturation(uint8_t(saturation));
        TLedColorDialog dialog(nullptr, panel, 3, false, true);
        EXPECT_EQ(dialog.ColorPalette()->Saturation(), saturation);
    }
    auto& led = Add<TKMQ06_20>(TModuleType::KMQ06_20, 0x2614);
    TColorPalette& white = led.GetColorPalettes().Item(2);
    // The same for the 256 levels of white: 127 is 49.8 %, shown as 50 %, which would come back as
    // 128.
    for (int level = 0; level <= 255; ++level) {
        white.SetWhite(uint8_t(level));
        TLedColorDialog dialog(nullptr, led, 2, true, false);
        EXPECT_EQ(dialog.ColorPalette()->White(), level);
    }

    // Through the page of the LED controller out of its RGBW mode: the hidden white and
    // brightness stay; a bar moved off its value takes its percent.
    white.SetInitial("Warm", 40, 250, 200, 150, 201);
    auto page = Page(led);
    Select(*page, 2);
    // Accepts without touching a field, so whatever differs afterwards was changed by opening and
    // closing the dialog.
    SetDialogAnswerer([](QDialog& dialog) { dialog.accept(); });
    Action(*page, "actEditColor").trigger();
    EXPECT_EQ(white.White(), 201);
    EXPECT_EQ(white.Saturation(), 40);
    // 150, 200 and 250 are 0x96, 0xC8 and 0xFA, with red in the lowest byte.
    EXPECT_EQ(white.GetColor(), 0x96C8FAu);
    led.SetRGBWEnabled(true);
    page->Refresh();
    SetDialogAnswerer([](QDialog& dialog) {
        // The bar stood at 79 % for 201, so this is a real move. The brightness, which has no
        // visible bar here, has to survive it.
        Find<QSlider>(dialog, "tbWhite").setValue(50);
        dialog.accept();
    });
    Action(*page, "actEditColor").trigger();
    EXPECT_EQ(white.White(), 128) << "50 % of 255 is 127.5, rounded to even";
    EXPECT_EQ(white.Saturation(), 40);
}

// Names a file gives are what the module will hold: "?" for a character it cannot store, cut to
// its record; one message names those stored otherwise, so many at most that its buttons stay on
// the screen.
TEST_F(ColorPalettePageTest, NamesFromAFileAreWhatThePanelWillHoldAndTheLoadSaysSoOnce)
{
    auto& panel = Add<TKMQ75>(TModuleType::KMQ48_20);
    auto page = Page(panel);
    QString data = QStringLiteral("[Info]\r\nVersion=1\r\n[Data]\r\n");
    for (int i = 1; i <= 12; ++i)
        data += QStringLiteral("%1;1;2;3;4;Zee \u20AC%1;\r\n").arg(i);
    // Entry 13 is too long and entry 14 fits. With the twelve euro names that makes 13 names
    // stored otherwise.
    data += QStringLiteral("13;1;2;3;4;A name longer than its record;\r\n14;1;2;3;4;Plain;\r\n");
    // The box is shown, so that it lays out its text as it does for the user.
    const auto shownAs = [this](const QString& shot) {
        // Replaces the message box answerer set by AnswerFilesWith, so it has to be called after
        // it. The file answerer stays in place.
        SetMessageBoxAnswerer([this, shot](QMessageBox& box) {
            Messages << box.text();
            box.show();
            SaveScreenshot(box, shot);
            box.hide();
            return QMessageBox::Ok;
        });
    };
    AnswerFilesWith(WriteFile("names.qzc", data.toUtf8()));
    shownAs(QStringLiteral("PaletteFileNamesNotice"));
    Action(*page, "actLoadPalette").trigger();
    const TColorPalettes& palettes = panel.GetColorPalettes();
    EXPECT_EQ(palettes.Item(1).Name(), "Zee ?1");
    EXPECT_EQ(Column(*page, 4).at(1), "Zee ?1") << "the list shows what the panel holds";
    // Cut to 16 characters, with no character replaced.
    EXPECT_EQ(palettes.Item(13).Name(), "A name longer th");
    EXPECT_EQ(palettes.Item(14).Name(), "Plain");
    ASSERT_EQ(Messages.size(), 1);
    const QStringList lines = Messages.first().split(QLatin1Char('\n'));
    // One heading, ten names and the line that counts the rest: 13 names less the ten listed
    // leaves 3.
    ASSERT_EQ(lines.size(), 12) << Messages.first().toStdString();
    EXPECT_EQ(lines.at(1), QString::fromUtf16(u"\"Zee \u20AC1\" is stored as \"Zee ?1\"."));
    EXPECT_EQ(lines.last(), "More names: 3.");
    // Writes the palette to the module's image and reads it again. A name that changed on this way
    // would mean that the list had shown something the module cannot hold.
    panel.Serialize();
    panel.Deserialize();
    EXPECT_EQ(palettes.Item(1).Name(), "Zee ?1") << "read back from the image";

    // One name more than the box names, and a name of a megabyte, which the box quotes in short.
    const QString huge = QStringLiteral("Huge ") + QString(1 << 20, u'x');
    // Entry 1 with the huge name and the ten euro names after it make 11, one above the ten that
    // are listed.
    data = QStringLiteral("[Info]\r\nVersion=1\r\n[Data]\r\n1;1;2;3;4;") + huge + QStringLiteral(";\r\n");
    for (int i = 2; i <= 11; ++i)
        data += QStringLiteral("%1;1;2;3;4;Zee \u20AC%1;\r\n").arg(i);
    AnswerFilesWith(WriteFile("huge.qzc", data.toUtf8()));
    shownAs(QStringLiteral("PaletteFileHugeNameNotice"));
    Action(*page, "actLoadPalette").trigger();
    EXPECT_EQ(palettes.Item(1).Name(), "Huge xxxxxxxxxxx");
    ASSERT_EQ(Messages.size(), 1);
    // A generous bound: it fails if the megabyte name gets into the text whole.
    EXPECT_LT(Messages.first().size(), 1000);
    // The quote keeps 40 characters, the five of "Huge " and 35 more, and marks the cut with an
    // ellipsis.
    const QString quoted = QStringLiteral("\"Huge ") + QString(35, u'x') + QStringLiteral("\u2026\"");
    EXPECT_EQ(Messages.first().split(QLatin1Char('\n')).at(1),
              quoted + QStringLiteral(" is stored as \"Huge xxxxxxxxxxx\"."));
    EXPECT_TRUE(Messages.first().endsWith(QLatin1String("\nMore names: 1.")))
        << Messages.first().right(300).toStdString();

    // A file whose names the panel holds as they stand loads without a word.
    Messages.clear();
    AnswerFilesWith(WriteFile("plain.qzc", QByteArrayLiteral("[Info]\r\nVersion=1\r\n[Data]\r\n3;1;2;3;4;Sea;\r\n")));
    Action(*page, "actLoadPalette").trigger();
    EXPECT_EQ(palettes.Item(3).Name(), "Sea");
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ColorPalettePageTest, APaletteSavedAndLoadedComesBackWholeAndABadFileChangesNothing)
{
    auto& panel = Add<TKMQ75>(TModuleType::KMQ48_20);
    TColorPalettes& palettes = panel.GetColorPalettes();
    // Entry 0 has a disabled row and entry 31 has none, yet the file has to carry both.
    palettes.Item(0).SetInitial("Dark", 3, 1, 2, 3, 0);
    palettes.Item(31).SetInitial("Glow", 4, 4, 5, 6, 0);
    palettes.Item(9).SetRemark("Kitchen");
    auto page = Page(panel);
    const QString fileName = Folder.filePath("colors.qzc");
    AnswerFilesWith(fileName);
    Action(*page, "actSavePalette").trigger();
    // The file did not exist yet, so there was no question about overwriting.
    EXPECT_TRUE(Messages.isEmpty());

    // Overwriting needs a Yes.
    const QByteArray saved = [&] {
        QFile file(fileName);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // Makes the palette differ from the file, so that a save in spite of the No would change its
    // bytes.
    palettes.Item(9).SetRemark("Changed");
    AnswerFilesWith(fileName, QMessageBox::No);
    Action(*page, "actSavePalette").trigger();
    EXPECT_EQ(Messages, QStringList{"File already exists, overwrite?"});
    QFile unchanged(fileName);
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), saved);

    // Wipes the entries, so the values checked below can only have come from the file. "Kitchen"
    // also shows that the refused save did not write "Changed".
    palettes.FactoryDefaults();
    AnswerFilesWith(fileName);
    Action(*page, "actLoadPalette").trigger();
    EXPECT_EQ(palettes.Item(0).Name(), "Dark");
    EXPECT_EQ(palettes.Item(0).GetColor(), 0x030201u);
    EXPECT_EQ(palettes.Item(31).Name(), "Glow");
    EXPECT_EQ(palettes.Item(9).Remark(), "Kitchen");
    EXPECT_EQ(Column(*page, 4).first(), "Dark");
    EXPECT_EQ(Changes, 0) << "loading fires no colour change";

    // A bad line: the box names the file, says that nothing of it was loaded and names the line;
    // the palette stays as it was.
    const QString bad = WriteFile("bad.qzc", "[Info]\r\nVersion=1\r\n[Data]\r\n1;9;9;9;9;New;\r\n2;1;2;3\r\n");
    const struct
    {
        const char* Language;
        const char* Box;
    } boxes[] = {
        {"en", "\"%1\" was not loaded.\nLine 5 of the palette file: a palette entry has 7 fields separated by \";\""},
        {"nl", "\"%1\" is niet geladen.\nRegel 5 van het paletbestand: een paletitem heeft 7 velden gescheiden door \";\""},
        {"fr", "«\u00a0%1\u00a0» n'a pas été chargé.\nLigne 5 du fichier de palette\u00a0: une entrée de palette a 7 champs "
               "séparés par «\u00a0;\u00a0»"},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.Language);
        // Stays in scope for the whole round, so the load below words its message in this
        // language, on a page that was opened before the switch.
        const TInterfaceLanguage language(QString::fromLatin1(box.Language));
        // An empty error means that the language was loaded; without it the comparison of texts
        // would say nothing.
        ASSERT_EQ(language.Error(), QString());
        AnswerFilesWith(bad);
        Action(*page, "actLoadPalette").trigger();
        EXPECT_EQ(Messages, QStringList{QString::fromUtf8(box.Box).arg(bad)});
        EXPECT_NE(palettes.Item(1).Name(), "New");
    }
}

TEST_F(ColorPalettePageTest, AnRgbwPaletteComesBackWithItsWhitesAndAFileWithoutThemKeepsThem)
{
    auto& led = Add<TKMQ06_20>(TModuleType::KMQ06_20, 0x2614);
    led.SetRGBWEnabled(true);
    TColorPalettes& palettes = led.GetColorPalettes();
    // Entries 0 to 15 get 255 down to 150 in steps of 7: all different, so that a mix-up of rows
    // shows, and none equal to the 3 set below.
    for (int i = 0; i < palettes.Count(); ++i)
        palettes.Item(i).SetWhite(uint8_t(255 - i * 7));
    auto page = Page(led);
    const QString fileName = Folder.filePath("rgbw.qzc");
    AnswerFilesWith(fileName);
    Action(*page, "actSavePalette").trigger();

    // Overwrites the whites after saving. The load that follows still gets the saved file's path
    // from the same answerer.
    for (int i = 0; i < palettes.Count(); ++i)
        palettes.Item(i).SetWhite(3);
    Action(*page, "actLoadPalette").trigger();
    EXPECT_TRUE(Messages.isEmpty());
    for (int i = 0; i < palettes.Count(); ++i)
        EXPECT_EQ(palettes.Item(i).White(), 255 - i * 7) << i;
    EXPECT_EQ(Column(*page, 2).at(1), "97%") << "248 of 255";

    // A file in the layout without whites (another tool's) changes the colours, not the whites.
    const QString plain = WriteFile("plain.qzc", "\xEF\xBB\xBF[Info]\r\nVersion=1\r\n[Data]\r\n1;9;8;7;0;Plain;\r\n");
    AnswerFilesWith(plain);
    Action(*page, "actLoadPalette").trigger();
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(palettes.Item(1).Name(), "Plain");
    // Still the white from the load before: 255 less 7.
    EXPECT_EQ(palettes.Item(1).White(), 248);
}

// The preview frames of a panel's colour dialog: the colour as palette colour and its preview on,
// and the preview switched off when the dialog goes (once more for the preview used).
TEST_F(ColorPalettePageTest, ThePreviewOfALoadedPaletteReachesThePanelAndIsSwitchedOff)
{
    TSimulatedInstallation bus(TSimulatedTransport::stLoop);
    // Without a connection the dialog's preview button is disabled, so nothing after this would
    // make sense.
    ASSERT_TRUE(bus.Connect(0));
    std::unique_ptr<TModule> made = TModuleFactory::CreateModule(TModuleType::KMQ48_20);
    made->Addresses().SetMainAddress(0x50);
    made->FactoryDefaults();
    // The installation takes ownership and the test keeps a reference. The cast throws if the
    // factory made a module of another class.
    auto& panel = dynamic_cast<TKMQ75&>(*bus.Installation.Modules().Add(std::move(made)));
    // Entry 6 with red 255, green 0, blue 128 and brightness 32, values that are easy to find
    // again in the first frame.
    const QString fileName = WriteFile("preview.qzc", "[Info]\r\nVersion=1\r\n[Data]\r\n6;255;0;128;32;Pink;\r\n");
    auto page = Page(panel);
    AnswerFilesWith(fileName);
    Action(*page, "actLoadPalette").trigger();

    Select(*page, 6);
    // Drops what went over the bus before, so the frames compared below start with the dialog.
    bus.Simulated.ClearRequests();
    SetDialogAnswerer([](QDialog& dialog) {
        // The preview is used and the dialog then cancelled: the panel has to be switched back
        // although the entry is not taken over.
        Find<QPushButton>(dialog, "btnSet").click();
        dialog.reject();
    });
    Action(*page, "actEditColor").trigger();
    // The frames may arrive after the dialog has closed, so the test waits for four of them, at
    // most ten seconds.
    ASSERT_TRUE(WaitUntil([&] { return bus.Simulated.Requests().size() >= 4; }, 10000));
    QStringList frames;
    for (const TPacket& request : bus.Simulated.Requests())
        frames << TOnlineInstallation::Describe(request);
    // 50 is the address set above. In the first frame 06 is the entry, 20 the brightness 32, and
    // FF 00 80 the red, green and blue from the file. The order counts: the colour has to be there
    // before its preview goes on.
    EXPECT_EQ(frames, (QStringList{"FB 50: D4 06 20 FF 00 80", "FB 50: D4 0F FF 66", "FB 50: D4 0F FF 00",
                                   "FB 50: D4 0F FF 00"}));
    EXPECT_EQ(panel.GetColorPalettes().Item(6).Name(), "Pink") << "Cancel keeps the entry";
}

} // namespace
