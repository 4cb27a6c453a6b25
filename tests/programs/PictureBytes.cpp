// Draws a fixed set of panel pictures with both picture editors' drawing and writes their pixels to
// the file named by the one argument: the OLED pages in bold and regular, and the edge-lit pages at
// every size the editor offers, in bold and regular. The tests run it under other font settings and
// compare the files.
#include "forms/config/dialogs/EdgeLitPictureDrawing.h"
#include "forms/config/dialogs/OledPictureDrawing.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

namespace {

using namespace Quorix;

// Accents above capitals, descenders and cedillas, digits that hinting draws wide, at the edges
// and in the middle of a page: the nine texts of an OLED page, top left to bottom right, and the
// left texts of the edge-lit lines from the top (their right texts from the bottom).
const QString OledTexts[] = {QStringLiteral("Âge"), QStringLiteral("Ô"),  QStringLiteral("Ère"),
                             QStringLiteral("gj"),  QStringLiteral("Ç"),  QStringLiteral("py"),
                             QStringLiteral("ÉÈ"),  QStringLiteral("q"),  QStringLiteral("Chan. 22")};
const QString LineTexts[] = {QStringLiteral("Âge Ère"), QStringLiteral("Chan. 12"), QStringLiteral("ÊËÉÈ gjpqy"),
                             QStringLiteral("Ç ç Ôô"),  QStringLiteral("22 23 13"), QStringLiteral("Àà Ää Ïï"),
                             QStringLiteral("Garden"),  QStringLiteral("ÂÄ ÔÖ"),    QStringLiteral("Ü Ý ß")};

void Write(QFile& out, const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        out.write(reinterpret_cast<const char*>(picture.constScanLine(y)), picture.bytesPerLine());
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    using enum TTextPosition;
    const TTextPosition positions[] = {tpTopLeft,     tpTopCenter,  tpTopRight,     tpCenterLeft, tpCenter,
                                       tpCenterRight, tpBottomLeft, tpBottomCenter, tpBottomRight};
    for (const bool bold : {false, true}) {
        TOledPicture page;
        page.SetBold(bold);
        for (std::size_t i = 0; i < std::size(positions); ++i)
            page.SetText(positions[i], OledTexts[i]);
        Write(out, DrawOledPicture(page));
        for (int size = EdgeLitMinFontSize; size <= EdgeLitMaxFontSize; ++size) {
            TEdgeLitOledPicture edgeLit;
            edgeLit.SetSize(size);
            edgeLit.SetBold(bold);
            for (int line = 0; line < TEdgeLitOledPicture::LineCount; ++line) {
                edgeLit.Lines(line).SetTextLeft(LineTexts[std::size_t(line)]);
                edgeLit.Lines(line).SetTextRight(LineTexts[std::size_t(8 - line)]);
            }
            Write(out, DrawEdgeLitPicture(edgeLit));
        }
    }
    return out.flush() && out.error() == QFileDevice::NoError ? 0 : 1;
}
