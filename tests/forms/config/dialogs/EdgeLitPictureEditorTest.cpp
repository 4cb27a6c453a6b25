// The edge-lit picture editor and its drawing, through their widgets.
#include "forms/config/dialogs/EdgeLitPictureDrawing.h"
#include "forms/config/dialogs/EdgeLitPictureEditor.h"
#include "forms/config/dialogs/LcdIconDialog.h"

#include "forms/common/FileDialogs.h"
#include "support/AnsweredMessages.h"
#include "support/ModalWindows.h"
#include "support/OledPictures.h"
#include "support/Screenshots.h"

#include "Quorix/RLEncoder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {


// The smallest rectangle of the area that holds every lit pixel (empty when none is lit).
QRect EdgeLitLitBounds(const QImage& bitmap, QRect area = QRect(0, 0, OledPictureSize, OledPictureSize))
{
    // One entry for each pixel, row after row: with 128 columns, pixel (3, 2) is entry 2 * 128 + 3
    // = 259. The area is not clipped, so it has to lie inside the picture.
    const TPictureData pixels = TRLEncoder(bitmap).PictureData();
    // A null rectangle united with a pixel becomes that pixel, so bounds stays empty until the
    // first lit one. Pixels (2, 4) and (4, 6) together give QRect(2, 4, 3, 3).
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (pixels[std::size_t(y * OledPictureSize + x)])
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Finds a widget by type and object name at any depth below the parent. A missing one is reported
// by name, but the test is not stopped and null comes back.
template <typename T>
T* EdgeLitChild(QWidget& parent, const QString& name)
{
    auto* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

// The page as the module gives it back: the project's lines with the bitmap decoded from the bytes.
void ReadBackFromModule(const TEdgeLitOledPicture& saved, TEdgeLitOledPicture& read)
{
    CopyEdgeLitLines(saved, read);
    // Only the first EncodedLength bytes of the buffer belong to the picture, so the span is cut
    // there.
    read.Bitmap() = DecodeOledPicture(std::span(saved.EncodedBytes().data(), std::size_t(saved.EncodedLength())));
    // Without this mark the editor takes the page for the project's own and never asks about it.
    read.SetModuleRead(true);
}

// Fixture for tests that open the editor: message boxes are collected in Messages and replied to
// with Answer.
class EdgeLitPictureEditor : public AnsweredMessages
{
protected:
    void TearDown() override
    {
        AnsweredMessages::TearDown();
        // An answerer may hold references to locals of the test that set it, so it must not
        // outlive that test.
        SetFileDialogAnswerer({});
    }
};

} // namespace

// Goes the whole way round: fill the widgets, save, decode the bytes as if a module had sent them,
// load them in a second editor and save again. The second save has to give the same bytes as the
// first.
TEST_F(EdgeLitPictureEditor, AComposedPicturePacksAndOpensAgainWithoutTheQuestion)
{
    TEdgeLitBitmapEditorDialog editor(nullptr);
    EdgeLitChild<QLineEdit>(editor, QStringLiteral("l0_l"))->setText(QStringLiteral("Living"));
    EdgeLitChild<QLineEdit>(editor, QStringLiteral("l4_m"))->setText(QStringLiteral("21.5°C"));
    EdgeLitChild<QLineEdit>(editor, QStringLiteral("l8_r"))->setText(QStringLiteral("Off"));
    EdgeLitChild<QCheckBox>(editor, QStringLiteral("chkBold"))->setChecked(true);
    EdgeLitChild<QSpinBox>(editor, QStringLiteral("edtFontSize"))->setValue(10);
    // The handler has to be in place before the click below opens the icon dialog.
    WhenShown<TLcdIconDialog>([](TLcdIconDialog& dialog) {
        dialog.SetIcon(WhiteIcon(5, 5));
        dialog.accept();
    });
    EdgeLitChild<QAbstractButton>(editor, QStringLiteral("btnImage0_m"))->click();
    editor.SetTextButton(1, QStringLiteral("Lights"));
    SaveScreenshot(editor, QStringLiteral("EdgeLitPictureEditor"));

    TEdgeLitOledPicture page;
    // Asserted, since everything after it reads the saved page.
    ASSERT_TRUE(editor.Save(page));
    EXPECT_EQ(page.Lines(4).TextMiddle(), QStringLiteral("21.5°C"));
    EXPECT_EQ(page.Lines(0).PictureMiddle().size(), QSize(5, 5));
    EXPECT_EQ(page.Size(), 10);
    EXPECT_TRUE(page.Bold());
    ASSERT_GT(page.EncodedLength(), 0);
    EXPECT_LT(page.EncodedLength(), OledRawSize) << "a mostly black page packs as records";
    // The bytes must decode to the saved bitmap. Both are compared as pixel maps, so image format
    // and colour table play no part.
    const QImage decoded =
        DecodeOledPicture(std::span(page.EncodedBytes().data(), std::size_t(page.EncodedLength())));
    EXPECT_EQ(TRLEncoder(decoded).PictureData(), TRLEncoder(page.Bitmap()).PictureData());
    // The area takes in columns 60 to 67 and rows 0 to 9 only, which leaves out the texts. An icon
    // 5 wide centred on 64 starts at 64 - 5 / 2 = 62.
    EXPECT_EQ(EdgeLitLitBounds(decoded, QRect(60, 0, 8, 10)), QRect(62, 4, 5, 5)) << "middle icon of line 0";

    TEdgeLitOledPicture read;
    ReadBackFromModule(page, read);
    TEdgeLitBitmapEditorDialog reopened(nullptr);
    reopened.Load(read);
    // The page is marked as read from a module, yet no question comes, as its pixels are those its
    // lines draw.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(EdgeLitChild<QLineEdit>(reopened, QStringLiteral("l0_l"))->text(), QStringLiteral("Living"));
    EXPECT_EQ(EdgeLitChild<QSpinBox>(reopened, QStringLiteral("edtFontSize"))->value(), 10);
    TEdgeLitOledPicture again;
    ASSERT_TRUE(reopened.Save(again));
    // The length is checked first because the next line compares whole buffers, in which the
    // length does not show.
    ASSERT_EQ(again.EncodedLength(), page.EncodedLength());
    EXPECT_EQ(again.EncodedBytes(), page.EncodedBytes());
}

// Loads the same foreign pixels three times: with the question declined, with it accepted, and as
// a picture of the project. Messages is never emptied, so the expected counts add up over the
// test.
TEST_F(EdgeLitPictureEditor, AForeignModulePictureAsksAndIsKeptUnlessTheUserProceeds)
{
    TEdgeLitOledPicture foreign;
    // The lines hold a text that the pixels do not show, so the two disagree.
    foreign.Lines(2).SetTextLeft(QStringLiteral("Hall"));
    std::array<uint8_t, 4> records{0x01, 0x5A, 0x00, 0x01}; // one group of pixels, then black
    foreign.Bitmap() = DecodeOledPicture(records);
    // The bitmap, the encoded bytes and their length are separate parts of a picture and are each
    // set by hand here.
    std::copy(records.begin(), records.end(), foreign.EncodedBytes().begin());
    foreign.SetEncodedLength(int32_t(records.size()));
    foreign.SetModuleRead(true);

    // Load itself asks the question, so the answer has to be chosen before it.
    Answer = QMessageBox::Cancel;
    TEdgeLitBitmapEditorDialog declined(nullptr);
    declined.Load(foreign);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("not aware of")));
    EXPECT_EQ(declined.ShowModal(), QDialog::Rejected) << "returns at once, never shown";
    // Still the four bytes set above: declining leaves the picture as it was.
    EXPECT_EQ(foreign.EncodedLength(), 4);

    // Proceeding redraws the page from its lines: the foreign pixels are gone.
    Answer = QMessageBox::Ok;
    TEdgeLitBitmapEditorDialog proceeded(nullptr);
    proceeded.Load(foreign);
    EXPECT_EQ(Messages.size(), 2);
    // Saves over the picture that was loaded, so the checks below see the redrawn bitmap.
    ASSERT_TRUE(proceeded.Save(foreign));
    EXPECT_TRUE(EdgeLitLitBounds(foreign.Bitmap(), QRect(0, 0, 8, 1)).isEmpty());
    EXPECT_FALSE(EdgeLitLitBounds(foreign.Bitmap()).isEmpty()) << "the line's text";

    // The project's own picture (not read from the module) never asks.
    TEdgeLitOledPicture fromProject;
    // The same pixels without the module mark; the count of messages stays at 2.
    fromProject.Bitmap() = DecodeOledPicture(records);
    TEdgeLitBitmapEditorDialog opened(nullptr);
    opened.Load(fromProject);
    EXPECT_EQ(Messages.size(), 2);
}

// Measures the drawing by its lit pixels, first with single icons at fixed places, then by
// comparing the same texts with and without icons.
TEST(EdgeLitPictureDrawing, ItemsStandAtTheirLinePositionsAndMakeRoomForIcons)
{
    const QImage icon = WhiteIcon(3, 3);
    struct TCase
    {
        const char* What;
        int Line;
        // A pointer to the setter lets one loop cover the left, middle and right icons.
        void (TEdgeLitOledLine::*SetIcon)(QImage);
        QRect Expected;
    };
    // Icons: x = 2 (left), centred on 64 (middle), ending at 126 (right); 2 below the anchor in
    // lines 0 to 3, centred on row 64 in line 4, 2 above the anchor in lines 5 to 8.
    for (const TCase& c : {TCase{"left icon, line 0", 0, &TEdgeLitOledLine::SetPictureLeft, QRect(2, 4, 3, 3)},
                           TCase{"right icon, line 8", 8, &TEdgeLitOledLine::SetPictureRight, QRect(123, 123, 3, 3)},
                           TCase{"middle icon, line 4", 4, &TEdgeLitOledLine::SetPictureMiddle, QRect(63, 62, 3, 3)},
                           TCase{"middle icon kept in line 5, which has no button", 5,
                                 &TEdgeLitOledLine::SetPictureMiddle, QRect(63, 75, 3, 3)}}) {
        // A new picture for each case, so that the icon is the only thing lit.
        TEdgeLitOledPicture picture;
        (picture.Lines(c.Line).*c.SetIcon)(icon);
        EXPECT_EQ(EdgeLitLitBounds(DrawEdgeLitPicture(picture)), c.Expected) << c.What;
    }

    // Texts: a left text starts 7 pixels after the icon's width, a right one ends 5 before its
    // icon; a middle text moves away from its icon, down in the top lines and up in the bottom ones.
    TEdgeLitOledPicture plain;
    // Side texts and middle texts go to different lines, so that each can be measured in an area
    // of its own.
    plain.Lines(1).SetTextLeft(QStringLiteral("Hall"));
    plain.Lines(1).SetTextRight(QStringLiteral("On"));
    plain.Lines(0).SetTextMiddle(QStringLiteral("Top"));
    plain.Lines(8).SetTextMiddle(QStringLiteral("End"));
    const QImage before = DrawEdgeLitPicture(plain);
    TEdgeLitOledPicture withIcons;
    // Both pictures get the same texts, so a shift between the drawings comes from the icons
    // alone.
    CopyEdgeLitLines(plain, withIcons);
    withIcons.Lines(1).SetPictureLeft(icon);
    withIcons.Lines(1).SetPictureRight(icon);
    withIcons.Lines(0).SetPictureMiddle(icon);
    withIcons.Lines(8).SetPictureMiddle(icon);
    const QImage after = DrawEdgeLitPicture(withIcons);

    // The areas leave out the icons themselves: the left one covers columns 2 to 4 and the areas
    // begin at 5; the right one covers 123 to 125 and the areas end at 118.
    const QRect leftArea(5, 18, 55, 16), rightArea(64, 18, 55, 16);
    EXPECT_GE(EdgeLitLitBounds(before, QRect(0, 18, 64, 16)).left(), 2);
    // The text moves from 2 to 3 + 7 = 10, a shift of 8. On the right the icon's 3 and the gap of
    // 5 make 8 as well.
    EXPECT_EQ(EdgeLitLitBounds(after, leftArea).left(), EdgeLitLitBounds(before, QRect(0, 18, 64, 16)).left() + 8);
    EXPECT_LE(EdgeLitLitBounds(before, QRect(64, 18, 64, 16)).right(), 126);
    EXPECT_EQ(EdgeLitLitBounds(after, rightArea).right(), EdgeLitLitBounds(before, QRect(64, 18, 64, 16)).right() - 8);
    // Here too the icons are cut off: the top one fills rows 4 to 6 and the area starts at 8, the
    // bottom one starts at row 123 and the area ends at 122.
    const QRect topText(40, 8, 48, 30), bottomText(40, 90, 48, 33);
    EXPECT_EQ(EdgeLitLitBounds(after, topText).top(), EdgeLitLitBounds(before, QRect(40, 0, 48, 30)).top() + 8);
    EXPECT_EQ(EdgeLitLitBounds(after, bottomText).bottom(), EdgeLitLitBounds(before, QRect(40, 90, 48, 38)).bottom() - 8);
}

// An empty entry and a 0 both leave the loaded size of 14 in force, while a usable number replaces
// it.
TEST_F(EdgeLitPictureEditor, ClearingOrZeroingTheFontSizeKeepsTheSize)
{
    TEdgeLitOledPicture page;
    page.SetSize(14);
    TEdgeLitBitmapEditorDialog editor(nullptr);
    editor.Load(page);
    auto* size = EdgeLitChild<QSpinBox>(editor, QStringLiteral("edtFontSize"));
    // The line edit inside the spin box takes text that setValue could not express, such as an
    // empty entry.
    auto* entry = size->findChild<QLineEdit*>();
    ASSERT_NE(entry, nullptr);
    for (const QString& typed : {QString(), QStringLiteral("0")}) {
        entry->setText(typed);
        // Setting the text from code does not emit editingFinished, so the test emits it as
        // leaving the box would.
        Q_EMIT size->editingFinished();
        TEdgeLitOledPicture saved;
        ASSERT_TRUE(editor.Save(saved));
        EXPECT_EQ(saved.Size(), 14) << typed.toStdString();
    }
    // No editingFinished this time: Save has to pick up a size that was typed but not yet
    // finished.
    entry->setText(QStringLiteral("9"));
    TEdgeLitOledPicture saved;
    ASSERT_TRUE(editor.Save(saved));
    EXPECT_EQ(saved.Size(), 9);
}

// Offers two unusable files to an icon that is already set, and expects one message for each and
// the old icon kept.
TEST_F(EdgeLitPictureEditor, IconFilesOfAnotherSizeOrNoBitmapChangeNothing)
{
    QTemporaryDir folder;
    const QString large = folder.filePath(QStringLiteral("large.bmp"));
    // A readable bitmap, so its size is the only thing wrong with it.
    ASSERT_TRUE(WhiteIcon(40, 40).save(large, "BMP"));
    const QString notes = folder.filePath(QStringLiteral("notes.bmp"));
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Starts with the two letters that mark a bitmap file, but no valid header follows.
    text.write("BM not a bitmap");
    // Closing writes the buffered text out before the dialog reads the file.
    text.close();

    TEdgeLitOledPicture page;
    page.Lines(3).SetPictureLeft(WhiteIcon(4, 4));
    TEdgeLitBitmapEditorDialog editor(nullptr);
    editor.Load(page);
    QStringList chosen{large, notes};
    // Each request takes the next path off the list: large for the first click on btnLoad, notes
    // for the second. A third request would find the list empty.
    SetFileDialogAnswerer([&](const TFileDialogRequest&) { return chosen.takeFirst(); });
    WhenShown<TLcdIconDialog>([](TLcdIconDialog& dialog) {
        auto* load = dialog.findChild<QAbstractButton*>(QStringLiteral("btnLoad"));
        load->click();
        load->click();
        dialog.accept();
    });
    EdgeLitChild<QAbstractButton>(editor, QStringLiteral("btnImage3_l"))->click();
    // The messages come in the order of the files, each naming its own.
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[0].contains(large)) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[1].contains(notes)) << Messages[1].toStdString();
    TEdgeLitOledPicture saved;
    ASSERT_TRUE(editor.Save(saved));
    EXPECT_EQ(saved.Lines(3).PictureLeft().size(), QSize(4, 4)) << "the icon stays";
}

// Stores into a picture that already has content: bytes that are too long must leave it whole, and
// bytes of exactly the full size must replace it.
TEST(EdgeLitPictureDrawing, PicturesThatDoNotFitTheirPlaceAreRefusedAndTheOldOneKept)
{
    TEdgeLitOledPicture old;
    old.Lines(0).SetTextLeft(QStringLiteral("Old"));
    // One known byte with length 1, so that any change to the old content shows.
    old.EncodedBytes()[0] = 0x07;
    old.SetEncodedLength(1);
    TEdgeLitOledPicture made;
    made.Lines(0).SetTextLeft(QStringLiteral("New"));
    made.Bitmap() = DrawEdgeLitPicture(made);

    // One byte more than fits, 2048 + 1 = 2049, the number the message has to name.
    const std::vector<uint8_t> tooLong(std::size_t(OledRawSize) + 1, 0x5A);
    // The result is the error text; an empty one means the picture was stored.
    const QString error = StoreEdgeLitPicture(made, tooLong, old);
    EXPECT_TRUE(error.contains(QStringLiteral("2049"))) << error.toStdString();
    EXPECT_EQ(old.Lines(0).TextLeft(), QStringLiteral("Old"));
    EXPECT_EQ(old.EncodedLength(), 1);
    EXPECT_EQ(old.EncodedBytes()[1], 0) << "nothing written past the old bytes";

    // Noise packs no shorter than the plain map: it is stored whole as the 2048 bytes.
    QImage noise(OledPictureSize, OledPictureSize, QImage::Format_Mono);
    // In a one-bit image setPixel takes an index into this table: 0 is black and 1 is white, which
    // counts as lit.
    noise.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The fixed seed gives the same noise in every run.
    QRandomGenerator random(55);
    for (int y = 0; y < OledPictureSize; ++y)
        for (int x = 0; x < OledPictureSize; ++x)
            noise.setPixel(x, y, random.bounded(2));
    made.Bitmap() = noise;
    const TEncodedData encoded = TRLEncoder(noise).Encode();
    EXPECT_TRUE(StoreEdgeLitPicture(made, encoded, old).isEmpty());
    // One bit for each pixel: 128 * 128 / 8 = 2048 bytes.
    ASSERT_EQ(old.EncodedLength(), OledRawSize);
    EXPECT_EQ(TRLEncoder(DecodeOledPicture(old.EncodedBytes())).PictureData(), TRLEncoder(noise).PictureData());
    // The lines are stored along with the bytes, so the old text is gone.
    EXPECT_EQ(old.Lines(0).TextLeft(), QStringLiteral("New"));
}

// The glass panel's four buttons are the quarters of the panel, the display in their middle: each
// caption stands in its quarter's outer corner, beside the display, and hides none of its lines.
TEST_F(EdgeLitPictureEditor, TheGlassPanelShowsItsButtonsAsItsQuartersWithTheCaptionsBesideTheDisplay)
{
    TEdgeLitBitmapEditorDialog editor(nullptr);
    auto* one = EdgeLitChild<QLabel>(editor, QStringLiteral("lblButton1"));
    auto* two = EdgeLitChild<QLabel>(editor, QStringLiteral("lblButton2"));
    // Each letter has a row of its own, and the blank before the number takes one too.
    EXPECT_EQ(one->text(), QStringLiteral("B\nu\nt\nt\no\nn\n \n1")) << "beside an edge, written downwards";
    EXPECT_EQ(two->text(), QStringLiteral("Button 2"));

    // Changing the type rearranges a dialog that already exists, and the captions go back to a
    // single row.
    editor.SetModuleType(TModuleType::KMQ33_20);
    editor.SetTextButton(3, QStringLiteral("Blinds"));
    // Fills the corner lines of the display, those nearest to the captions.
    for (const char* line : {"l0_l", "l0_r", "l8_l", "l8_r"})
        EdgeLitChild<QLineEdit>(editor, QString::fromLatin1(line))->setText(QStringLiteral("Texts"));
    editor.show();
    // Positions and sizes are settled only once the window is laid out and shown, so all measuring
    // comes after this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    SaveScreenshot(editor, QStringLiteral("EdgeLitPictureEditorGlass"));
    EXPECT_EQ(one->text(), QStringLiteral("Button 1"));
    EXPECT_EQ(EdgeLitChild<QLabel>(editor, QStringLiteral("lblButton3"))->text(), QStringLiteral("Blinds"));
    const auto* canvas = EdgeLitChild<QWidget>(editor, QStringLiteral("imgCanvas"));
    // The display, and each label below, is mapped to the editor's coordinates so that they can be
    // compared.
    const QRect display(canvas->mapTo(&editor, QPoint(0, 0)), canvas->size());
    struct TQuarter
    {
        int Button;
        bool Right;
        bool Bottom;
    };
    // 1 and 2 on top, 4 and 3 below.
    for (const TQuarter quarter : {TQuarter{1, false, false}, TQuarter{2, true, false}, TQuarter{3, true, true},
                                   TQuarter{4, false, true}}) {
        SCOPED_TRACE(quarter.Button);
        auto* label = EdgeLitChild<QLabel>(editor, QStringLiteral("lblButton%1").arg(quarter.Button));
        ASSERT_TRUE(label->isVisible());
        // 125 x 121 of the display's pixels, shown at the display's scale.
        EXPECT_EQ(label->size() * OledPictureSize, QSize(125, 121) * canvas->width());
        const QRect area(label->mapTo(&editor, QPoint(0, 0)), label->size());
        // The corner of the quarter that points to the middle. QRect::right() is the last column
        // inside, so the edge is one further: left 10 and width 5 give right() 14 and the edge 15.
        const QPoint inner(quarter.Right ? area.left() : area.right() + 1, quarter.Bottom ? area.top() : area.bottom() + 1);
        // For an even size center() rounds down, 63 for columns 0 to 127, and the added 1 gives
        // the true middle 64. The 2 pixels allow for rounding when the display is scaled.
        EXPECT_LE((inner - (display.center() + QPoint(1, 1))).manhattanLength(), 2) << "the quarters meet in the display's middle";
        // Works out where the label draws its text: the size of the text placed by the label's
        // alignment inside its contents, then moved to the editor's coordinates.
        const QRect caption = QStyle::alignedRect(Qt::LeftToRight, label->alignment(),
                                                  label->fontMetrics().size(0, label->text()), label->contentsRect())
                                  .translated(area.topLeft());
        EXPECT_TRUE(area.contains(caption));
        EXPECT_FALSE(caption.intersects(display)) << "the caption lies over the display";
        // The caption has to lie on its own side of the middle; for button 4 that is left and
        // below.
        EXPECT_EQ(caption.center().x() > display.center().x(), quarter.Right);
        EXPECT_EQ(caption.center().y() > display.center().y(), quarter.Bottom);
    }
}
