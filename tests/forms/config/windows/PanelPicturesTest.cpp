// The panels' pictures as the user sees them at the display scaling the test runs at (ctest runs this
// suite at 150 % and 200 % as well): the page on the panel's page, the picture editor's canvas, the
// icon dialog and the editor's icon button show a white on black picture in pure white and black only,
// and the icon dialog and the icon button a chequered icon as an even chequer.
#include "../ChannelWindowFixture.h"

#include "forms/common/FileDialogs.h"
#include "forms/config/dialogs/EdgeLitPictureEditor.h"
#include "forms/config/dialogs/OledPictureEditor.h"

#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/OledGlassPanels.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// An icon whose every pixel is an edge: a blend of neighbours shows on each.
QImage ChequeredIcon()
{
    QImage icon(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            icon.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
    return icon;
}

class PanelPictures : public ChannelWindowFixture
{
protected:
    ~PanelPictures() override { SetFileDialogAnswerer({}); }

    // Fails for each screen pixel wholly inside area (in the widget's coordinates) that is neither pure
    // white nor pure black, and when the area shows no white or no black at all.
    static void ExpectPureWhiteOnBlack(QWidget& widget, const QRect& area)
    {
        const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal scale = shown.devicePixelRatio();
        const QRect pixels(QPoint(int(std::ceil(area.left() * scale)), int(std::ceil(area.top() * scale))),
                           QPoint(int(std::floor((area.left() + area.width()) * scale)) - 1,
                                  int(std::floor((area.top() + area.height()) * scale)) - 1));
        int white = 0;
        int black = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QRgb pixel = shown.pixel(x, y) & RGB_MASK;
                ASSERT_TRUE(pixel == 0xFFFFFF || pixel == 0)
                    << widget.objectName().toStdString() << " at scaling " << scale << ": " << std::hex << pixel
                    << std::dec << " at " << x << "," << y;
                ++(pixel ? white : black);
            }
        EXPECT_GT(white, 0) << widget.objectName().toStdString();
        EXPECT_GT(black, 0) << widget.objectName().toStdString();
    }
    // The picture, enlarged by zoom and centred in the frame, in pure white and black, and the middle
    // of each picture pixel in that pixel's colour.
    static void ExpectPixelForPixel(QFrame& frame, const QImage& picture, int zoom)
    {
        ASSERT_FALSE(picture.isNull()) << frame.objectName().toStdString();
        const QRect area = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, picture.size() * zoom, frame.contentsRect());
        ExpectPureWhiteOnBlack(frame, area);
        const QImage shown = frame.grab().toImage();
        const qreal scale = shown.devicePixelRatio();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QPointF middle = (QPointF(area.topLeft()) + QPointF(x + 0.5, y + 0.5) * zoom) * scale;
                ASSERT_EQ(shown.pixel(int(middle.x()), int(middle.y())) & RGB_MASK, picture.pixel(x, y) & RGB_MASK)
                    << frame.objectName().toStdString() << " pixel " << x << "," << y;
            }
    }
    // Across and down the middle of the widget, each pixel of the chequered picture it shows takes the
    // same whole number of screen pixels: an even chequer, not stripes of one and two.
    static void ExpectEvenChequer(QWidget& widget, const QImage& chequer)
    {
        const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint middle = (QPointF(widget.rect().center()) * shown.devicePixelRatio()).toPoint();
        for (const bool across : {true, false}) {
            SCOPED_TRACE(testing::Message() << widget.objectName().toStdString() << (across ? " across" : " down")
                                            << " at scaling " << shown.devicePixelRatio());
            QList<QRgb> line;
            for (int i = 0; i < (across ? shown.width() : shown.height()); ++i)
                line << (shown.pixel(across ? QPoint(i, middle.y()) : QPoint(middle.x(), i)) & RGB_MASK);
            // From the first white picture pixel to the last, each run of one colour is one picture
            // pixel: all but one of the chequer's pixels on the line.
            const qsizetype first = line.indexOf(0xFFFFFF);
            const qsizetype last = line.lastIndexOf(0xFFFFFF);
            std::vector<int> runs;
            for (qsizetype i = first; first >= 0 && i <= last; ++i) {
                if (i == first || line[i] != line[i - 1])
                    runs.push_back(0);
                ++runs.back();
            }
            ASSERT_EQ(int(runs.size()), (across ? chequer.width() : chequer.height()) - 1);
            EXPECT_EQ(std::count(runs.begin(), runs.end(), runs.front()), qsizetype(runs.size()))
                << "runs of " << testing::PrintToString(runs);
        }
    }
    // The icon, side x side in the middle of the button, its outer pixels left aside: the button's
    // style places it within half a pixel.
    static void ExpectIconPureWhiteOnBlack(QAbstractButton& button, int side)
    {
        QRect area(0, 0, side - 2, side - 2);
        area.moveCenter(button.rect().center());
        ExpectPureWhiteOnBlack(button, area);
    }
};

TEST_F(PanelPictures, AreShownPixelForPixelAtTheDisplayScaling)
{
    QTemporaryDir folder;
    const QString iconFile = folder.filePath(QStringLiteral("chequered.bmp"));
    const QImage icon = ChequeredIcon();
    ASSERT_TRUE(icon.save(iconFile, "BMP"));
    SetFileDialogAnswerer([&](const TFileDialogRequest&) { return iconFile; });
    // An edge-lit panel's factory artwork is no picture the editor draws: it asks before it resets it.
    SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Ok; });

    struct TCase
    {
        TModuleType Type;
        int Build;
        std::function<QImage(TModule&)> Page; // the first page's picture
        const char* EditCommand;
        const char* Editor;
        std::function<QImage(QDialog&)> Drawn; // the editor's picture
        const char* Text;
        const char* IconButton;
        int PreviewZoom;
        int CanvasZoom;
    };
    const TCase cases[] = {
        {TModuleType::KMQ38, 0x1650,
         [](TModule& panel) { return dynamic_cast<TOledGlassPanel&>(panel).PagePicture(0).Bitmap(); },
         "btnEditBitmap", "TBitmapEditorDialog",
         [](QDialog& editor) { return dynamic_cast<TBitmapEditorDialog&>(editor).OledPicture().Bitmap(); },
         "txtCenter", "btnTopLeftIcon", 2, 4},
        {TModuleType::KMQ51, 0x2310,
         [](TModule& panel) { return dynamic_cast<TEdgeLitOled&>(panel).Page(0).Picture().Bitmap(); },
         "btnEditImage", "TEdgeLitBitmapEditorDialog",
         [](QDialog& editor) {
             TEdgeLitOledPicture drawn;
             EXPECT_TRUE(dynamic_cast<TEdgeLitBitmapEditorDialog&>(editor).Save(drawn));
             return drawn.Bitmap();
         },
         "l4_m", "btnImage0_l", 2, 2},
    };
    // Both editors show the icon at least 16 pixels wide on its button: the glass panel's twice its
    // size, the edge-lit panel's in the middle of a black square of the largest icon.
    constexpr int iconSide = 16;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Editor);
        TModule& module = Add<TModule>(c.Type, c.Build);
        QStringList shown;
        SetDialogAnswerer([&](QDialog& dialog) {
            const QString name = dialog.objectName();
            shown << name;
            const QString screenshot = QStringLiteral("PanelPictures_%1_at_%2").arg(name).arg(dialog.devicePixelRatioF());
            if (name == "TLcdIconDialog") {
                Find<QAbstractButton>(dialog, "btnLoad").click();
                ExpectPixelForPixel(Find<QFrame>(dialog, "imgIcon"), icon, 4);
                ExpectEvenChequer(Find<QFrame>(dialog, "imgIcon"), icon);
                EXPECT_TRUE(SaveScreenshot(dialog, screenshot));
                dialog.accept();
            } else if (name == c.Editor) {
                QTest::keyClicks(&Find<QLineEdit>(dialog, c.Text), QStringLiteral("Hall 21°"));
                auto& iconButton = Find<QAbstractButton>(dialog, c.IconButton);
                iconButton.click();
                ExpectPixelForPixel(Find<QFrame>(dialog, "imgCanvas"), c.Drawn(dialog), c.CanvasZoom);
                ExpectIconPureWhiteOnBlack(iconButton, iconSide);
                ExpectEvenChequer(iconButton, icon);
                EXPECT_TRUE(SaveScreenshot(dialog, screenshot));
                dialog.accept();
            } else {
                auto& preview = Find<QFrame>(dialog, "imgPreview");
                ExpectPixelForPixel(preview, c.Page(module), c.PreviewZoom);
                Find<QAbstractButton>(dialog, c.EditCommand).click();
                ExpectPixelForPixel(preview, c.Page(module), c.PreviewZoom);
                EXPECT_TRUE(SaveScreenshot(dialog, screenshot));
                dialog.reject();
            }
        });
        ShowConfigurationForm(nullptr, module, Settings);
        EXPECT_EQ(shown.size(), 3) << shown.join(u' ').toStdString();
    }
}

} // namespace
