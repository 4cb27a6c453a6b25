// The OLED picture editor, its drawing and packing, and the LCD icon dialog, through their widgets.
#include "forms/config/dialogs/LcdIconDialog.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/dialogs/OledPictureEditor.h"

#include "app/QxApp/ActionGuide.h"
#include "app/QxApp/MessageBoxes.h"
#include "forms/common/FileDialogs.h"
#include "support/AnsweredMessages.h"
#include "support/ModalWindows.h"
#include "support/Screenshots.h"

#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Module/ModuleFactory.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Drives the picture editor and the icon dialog through their widgets and checks what they draw as
// packed page bytes. A text or icon goes into a TOledPicture, DrawOledPicture turns it into an
// image, and PackOledPicture yields bytes in which each byte holds eight rows of one column, the
// top row in the lowest bit, at index band * OledPageWidth + x. The fixture stands in for the
// user: message boxes take their reply from Answer and leave their text in Messages, and file
// dialogs ask a function the test sets. Set answers before the action that asks.
QImage WhiteSquare(int side)
{
    QImage icon(side, side, QImage::Format_RGB32);
    icon.fill(Qt::white);
    return icon;
}

// The columns of the page bytes that hold a lit pixel.
QList<int> LitColumns(const std::array<uint8_t, OledPageBytes>& bytes)
{
    QList<int> columns;
    // The break lists a column once even when several bands are lit in it. The list is thus
    // ascending and free of duplicates, and first() and last() are the outermost lit columns.
    for (int x = 0; x < OledPageWidth; ++x)
        for (int band = 0; band < 4; ++band)
            if (bytes[std::size_t(band * OledPageWidth + x)] != 0) {
                columns << x;
                break;
            }
    return columns;
}

// The drawing comes last because it reads the text and the icon set before it. A null icon with a
// position other than ipNone is still handed over, which gives a picture with the same settings
// but no icon pixels.
TOledPicture PictureWith(TTextPosition position, const QString& text, TImagePosition iconPos, const QImage& icon)
{
    TOledPicture picture;
    picture.SetText(position, text);
    if (iconPos != TImagePosition::ipNone)
        picture.SetLcdIcon(iconPos, icon);
    picture.Bitmap() = DrawOledPicture(picture);
    return picture;
}

class OledPictureEditor : public AnsweredMessages
{
protected:
    // The answerer outlives the test body and may hold references to its local variables, so it is
    // cleared before another test can open a file dialog.
    void TearDown() override
    {
        AnsweredMessages::TearDown();
        SetFileDialogAnswerer({});
    }
    // Uses EXPECT_TRUE because a fatal assertion can only return from a void function. The path is
    // returned even when saving failed.
    QString WriteBitmap(const QString& name, const QImage& image)
    {
        const QString path = Folder.filePath(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    QTemporaryDir Folder;
};

} // namespace

// A round trip: one editor composes the picture, its bytes are loaded back as if read from a
// module, and a second editor must pack them to the same bytes.
TEST_F(OledPictureEditor, AComposedPicturePacksAndOpensAgainWithoutTheQuestion)
{
    TBitmapEditorDialog editor(nullptr);
    editor.findChild<QLineEdit*>(QStringLiteral("txtTopLeft"))->setText(QStringLiteral("Living"));
    editor.findChild<QLineEdit*>(QStringLiteral("txtCenter"))->setText(QStringLiteral("21.5°C"));
    editor.findChild<QLineEdit*>(QStringLiteral("txtBottomRight"))->setText(QStringLiteral("Off"));
    editor.findChild<QCheckBox*>(QStringLiteral("chkBold"))->setChecked(true);
    editor.findChild<QCheckBox*>(QStringLiteral("chkHorizontalDivider"))->setChecked(true);
    editor.findChild<QCheckBox*>(QStringLiteral("chkVerticalDivider"))->setChecked(true);
    // Registered before the click below, which opens the dialog; the lambda then fills it and
    // accepts it in the user's place.
    WhenShown<TLcdIconDialog>([](TLcdIconDialog& dialog) {
        dialog.SetIcon(WhiteSquare(3));
        dialog.accept();
    });
    editor.findChild<QAbstractButton*>(QStringLiteral("btnBottomLeftIcon"))->click();
    editor.SetTextButton(1, QStringLiteral("Lights"));
    SaveScreenshot(editor, QStringLiteral("OledPictureEditor"));

    const TOledPicture made = editor.OledPicture();
    EXPECT_EQ(made.GetText(TTextPosition::tpCenter), QStringLiteral("21.5°C"));
    EXPECT_TRUE(made.Bold());
    const std::array<uint8_t, OledPageBytes> bytes = PackOledPicture(made);
    // Column 64 is 0xFF in all four bands, so the divider covers the rows 0 to 31 without a gap.
    for (int band = 0; band < 4; ++band)
        EXPECT_EQ(bytes[std::size_t(band * OledPageWidth + 64)], 0xFF) << "vertical divider, band " << band;
    // Band 2 starts at row 2 * 8 = 16, so bit 0 is the divider's row. The columns are both ends of
    // the page and one between them.
    for (int x : {0, 30, 127})
        EXPECT_TRUE(bytes[std::size_t(2 * OledPageWidth + x)] & 1) << "horizontal divider at row 16, column " << x;
    // Bit 1 of band 2 is row 17. The white 3 x 3 icon therefore has its upper left pixel directly
    // under the divider, one column in from the edge.
    EXPECT_TRUE(bytes[std::size_t(2 * OledPageWidth + 1)] & 0x02) << "icon at (1, 17)";

    // The module's bytes with the project's texts and icons redraw identically.
    TOledPicture read = made;
    read.Load(bytes);
    // Without this mark the editor would not ask in any case, and the check for empty Messages
    // would prove nothing.
    read.SetModuleRead(true);
    TBitmapEditorDialog reopened(nullptr);
    reopened.SetOledPicture(read);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(PackOledPicture(reopened.OledPicture()), bytes);
    EXPECT_EQ(reopened.findChild<QLineEdit*>(QStringLiteral("txtTopLeft"))->text(), QStringLiteral("Living"));
}

// Each button's caption stands beside the display where the panel's factory picture labels that
// button: a text typed beside a caption labels that button on the panel.
TEST_F(OledPictureEditor, EachCaptionStandsWhereTheFactoryPictureLabelsItsButton)
{
    RegisterModelClasses();
    const std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ38);
    module->FactoryDefaults();
    // Pages count from 0, so index 1 is page 2. The cast to a reference throws std::bad_cast if
    // the module is not a glass panel.
    const TOledPicture& factory = dynamic_cast<TOledGlassPanel&>(*module).PagePicture(1);
    TBitmapEditorDialog editor(nullptr);
    editor.SetOledPicture(factory);
    editor.show();
    // The captions and the canvas have their final places only once the window is laid out and
    // shown, so the positions are read after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const auto* canvas = editor.findChild<QWidget*>(QStringLiteral("imgCanvas"));
    // This point and the caption centres are both mapped to the editor's coordinates, otherwise
    // they could not be compared.
    const QPoint middle = canvas->mapTo(&editor, canvas->rect().center());
    for (int button = 1; button <= 4; ++button) {
        SCOPED_TRACE(button);
        // Page 2 holds the buttons 5 to 8.
        const QString label = QStringLiteral("Chan. %1").arg(4 + button);
        QString place;
        // Finds the field by the text it shows, then uses its object name as the place: button 1
        // looks for "Chan. 5", and the name of the field holding it says which corner it labels.
        for (const QLineEdit* edit : editor.findChildren<QLineEdit*>())
            if (edit->text() == label)
                place = edit->objectName();
        ASSERT_FALSE(place.isEmpty()) << label.toStdString();
        const auto* caption = editor.findChild<QLabel*>(QStringLiteral("lblButton%1").arg(button));
        const QPoint at = caption->mapTo(&editor, caption->rect().center());
        // Each check compares two truths, so it holds both ways: a caption right of the middle
        // needs a name ending in "Right", and one to the left needs a name that does not. The next
        // line does the same for above and below.
        EXPECT_EQ(at.x() > middle.x(), place.endsWith(QLatin1String("Right"))) << place.toStdString();
        EXPECT_EQ(at.y() > middle.y(), place.startsWith(QLatin1String("txtBottom"))) << place.toStdString();
    }
}

TEST_F(OledPictureEditor, AForeignModulePictureAsksAndIsKeptUnlessTheUserProceeds)
{
    TOledPicture foreign;
    std::array<uint8_t, OledPageBytes> bytes{};
    // One byte that no text or icon of this picture accounts for. 0x5A has the bits 1, 3, 4 and 6
    // set, so it lights these rows in column 5.
    bytes[5] = 0x5A;
    foreign.Load(bytes);
    foreign.SetModuleRead(true);

    // SetOledPicture itself asks the question, so the reply has to be in place before it is
    // called.
    Answer = QMessageBox::Cancel;
    TBitmapEditorDialog declined(nullptr);
    declined.SetOledPicture(foreign);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("not aware of")));
    // After Cancel the dialog is already decided: ShowModal gives Rejected without waiting for
    // input, which would otherwise block the test.
    EXPECT_EQ(declined.ShowModal(), QDialog::Rejected) << "returns at once, never shown";
    EXPECT_EQ(PackOledPicture(foreign)[5], 0x5A);

    // The same bytes not read from the module (the project's own) never ask.
    foreign.SetModuleRead(false);
    TBitmapEditorDialog fromProject(nullptr);
    fromProject.SetOledPicture(foreign);
    // Still the one message of the declined dialog, since Messages is not cleared in between.
    EXPECT_EQ(Messages.size(), 1);
}

TEST(OledPictureDrawing, IconsMoveTheirTextAndEmptyTextsStillShowTheirIcon)
{
    const QImage icon = WhiteSquare(3);
    // An empty text draws only its icon, at the corner point.
    const auto iconOnly = PictureWith(TTextPosition::tpTopRight, QString(), TImagePosition::ipTopRight, icon);
    EXPECT_EQ(LitColumns(PackOledPicture(iconOnly)), (QList<int>{112, 113, 114}));

    struct TCase
    {
        TTextPosition Text;
        TImagePosition Icon;
        // Columns the text moves when its icon is present, signed: a left icon pushes it 16 to the
        // right, a right icon 16 to the left.
        int Shift;
    };
    for (const TCase& c : {TCase{TTextPosition::tpTopLeft, TImagePosition::ipTopLeft, 16},
                           TCase{TTextPosition::tpBottomRight, TImagePosition::ipBottomRight, -16}}) {
        // The same position with a null image is the baseline: an icon position alone must leave
        // the text where it is.
        const QList<int> plain = LitColumns(PackOledPicture(PictureWith(c.Text, QStringLiteral("Hall"), c.Icon, QImage())));
        // Leave out the icon's own columns to compare the text alone.
        QList<int> moved = LitColumns(PackOledPicture(PictureWith(c.Text, QStringLiteral("Hall"), c.Icon, icon)));
        // The left icon stands in columns 1 to 3 and the right one in 112 to 114, the same columns
        // as in the check above.
        moved.removeIf([](int x) { return x <= 3 || (x >= 112 && x <= 114); });
        ASSERT_FALSE(plain.isEmpty());
        // These bounds keep the moved text clear of the removed icon columns: a first column of at
        // least 1 moves to 17 or more, and a last column of at most 127 moves to 111 or less.
        EXPECT_GE(plain.first(), 1);
        EXPECT_LE(plain.last(), 127);
        QList<int> shifted;
        for (int x : plain)
            shifted << x + c.Shift;
        EXPECT_EQ(moved, shifted) << int(c.Text);
    }
}

TEST(OledPictureDrawing, TextsAreDrawnInPureWhiteAndTheSameEveryTime)
{
    TOledPicture picture;
    picture.SetText(TTextPosition::tpCenter, QStringLiteral("Kitchen 23°"));
    picture.SetBold(true);
    const QImage first = DrawOledPicture(picture);
    EXPECT_EQ(first, DrawOledPicture(picture));
    // Guards against an entirely black picture, which would pass each pixel check of the loop.
    bool lit = false;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            // The mask drops the alpha byte. Any grey left by antialiasing would fail here, and
            // the fatal assertion stops at the first such pixel.
            const QRgb pixel = first.pixel(x, y) & RGB_MASK;
            ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << x << "," << y;
            lit = lit || pixel != 0;
        }
    EXPECT_TRUE(lit);
}

TEST_F(OledPictureEditor, BitmapFilesOfAnotherSizeOrNoBitmapAreRefused)
{
    // One bit per pixel on purpose: the reader has to convert the image to RGB32, as the format
    // check shows.
    QImage page(OledPageWidth, OledPageHeight, QImage::Format_Mono);
    page.fill(1);
    const TPictureFile good = ReadPagePictureFile(WriteBitmap(QStringLiteral("page.bmp"), page));
    EXPECT_TRUE(good.Error.isEmpty());
    EXPECT_EQ(good.Image.format(), QImage::Format_RGB32);
    EXPECT_EQ(good.Image.size(), QSize(OledPageWidth, OledPageHeight));

    QFile text(Folder.filePath(QStringLiteral("notes.bmp")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a bitmap");
    // Closing writes out the buffered text, so the readers below find it on disk.
    text.close();
    struct TCase
    {
        QString File;
        bool Icon;
    };
    // A page must have exactly the page size, so 130 x 130 and 16 x 16 both fail; an icon may have
    // at most 16 pixels a side, so 17 is the smallest square refused. The text file has the right
    // extension but the wrong content.
    for (const TCase& c : {TCase{WriteBitmap(QStringLiteral("wide.bmp"), WhiteSquare(130)), false},
                           TCase{WriteBitmap(QStringLiteral("small.bmp"), WhiteSquare(16)), false},
                           TCase{text.fileName(), false},
                           TCase{WriteBitmap(QStringLiteral("big.bmp"), WhiteSquare(17)), true},
                           TCase{text.fileName(), true},
                           TCase{Folder.filePath(QStringLiteral("missing.bmp")), true}}) {
        const TPictureFile file = c.Icon ? ReadLcdIconFile(c.File) : ReadPagePictureFile(c.File);
        EXPECT_TRUE(file.Image.isNull()) << c.File.toStdString();
        EXPECT_TRUE(file.Error.contains(c.File)) << file.Error.toStdString();
    }
}

TEST_F(OledPictureEditor, TheIconDialogLoadsOnlyIconSizedBitmaps)
{
    TLcdIconDialog dialog(nullptr);
    dialog.SetIcon(WhiteSquare(4));
    // The answerer captures this variable by reference, so assigning a new path later changes what
    // the next click loads.
    QString chosen = WriteBitmap(QStringLiteral("large.bmp"), WhiteSquare(40));
    SetFileDialogAnswerer([&](const TFileDialogRequest&) { return chosen; });
    auto* load = dialog.findChild<QAbstractButton*>(QStringLiteral("btnLoad"));
    load->click();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("16 x 16")));
    EXPECT_EQ(dialog.Icon().size(), QSize(4, 4)) << "the icon stays";

    // Neither square nor full size: 9 x 7 shows that 16 x 16 is a limit and not a required size.
    QImage arrow(9, 7, QImage::Format_RGB32);
    arrow.fill(Qt::black);
    chosen = WriteBitmap(QStringLiteral("arrow.bmp"), arrow);
    load->click();
    EXPECT_EQ(dialog.Icon().size(), QSize(9, 7));
    SaveScreenshot(dialog, QStringLiteral("LcdIconDialog"));
    dialog.findChild<QAbstractButton*>(QStringLiteral("btnClear"))->click();
    EXPECT_TRUE(dialog.Icon().isNull());
}

// "LCD Icons" is the maker's folder and does not ship: without it, "&Load..." starts in the program's
// folder with no file name, where Qt's dialog would take the missing folder for the name.
TEST_F(OledPictureEditor, TheIconDialogLoadsFromTheIconFolderOrElseFromTheProgramsFolder)
{
    // The first half needs the folder to be absent, so one remaining from an interrupted run stops
    // the test here.
    const QDir icons(TLcdIconDialog::IconFolder());
    ASSERT_FALSE(icons.exists()) << "left behind: " << icons.path().toStdString();
    QString start;
    SetFileDialogAnswerer([&](const TFileDialogRequest& request) {
        start = request.Folder;
        // An empty name means the user cancelled, so nothing is loaded and only the start folder
        // is recorded.
        return QString();
    });
    TLcdIconDialog dialog(nullptr);
    auto* load = dialog.findChild<QAbstractButton*>(QStringLiteral("btnLoad"));
    load->click();
    EXPECT_EQ(start.toStdString(), QCoreApplication::applicationDirPath().toStdString());

    ASSERT_TRUE(QDir().mkdir(icons.path()));
    load->click();
    // Removed before the check, so the folder is gone whatever the result and the next run meets
    // its precondition.
    QDir().rmdir(icons.path());
    EXPECT_EQ(start.toStdString(), icons.path().toStdString());
}

TEST_F(OledPictureEditor, ViewListOpensTheListBesideTheProgramWithTheDesktop)
{
    QList<QUrl> opened;
    SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    const QDir icons(TLcdIconDialog::IconFolder());
    // Remembers what was there beforehand, so that the cleanup removes only what this test
    // created.
    const bool madeFolder = !icons.exists();
    ASSERT_TRUE(QDir().mkpath(icons.path()));
    const QString list = icons.filePath(QStringLiteral("guide_kmq38_01_lcd_icons.html"));
    const bool madeList = !QFile::exists(list);
    if (madeList) {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TLcdIconDialog dialog(nullptr);
    // Emits the label's signal directly, as a click on its link would, so the dialog need not be
    // shown.
    Q_EMIT dialog.findChild<QLabel*>(QStringLiteral("lblViewList"))->linkActivated(QStringLiteral("list"));
    // The opener refers to the local list, so it is taken out before that list goes away.
    SetUrlOpener(nullptr);
    // The file goes first because rmdir removes only an empty folder. The comparison comes after
    // the cleanup and also fails if the link opened more than one address.
    if (madeList)
        QFile::remove(list);
    if (madeFolder)
        QDir().rmdir(icons.path());
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(list)});
}
