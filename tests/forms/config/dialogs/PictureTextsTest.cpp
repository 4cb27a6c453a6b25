// The texts of both picture editors' pictures: accents and descenders in a page's edge rows are
// drawn whole, and a picture is the same bytes under any font setting of the desktop and in every
// run.
#include "forms/config/dialogs/EdgeLitPictureDrawing.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/dialogs/PictureFace.h"

#include "support/PictureLetters.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Compares drawn texts with one another as pixel patterns, so no stored reference images are
// needed. OledRow and EdgeLitLine turn a place on a page into a function that draws a text there,
// and the same text in a middle row or column, where it has room, serves as the reference.
// LitCount tells whether pixels were lost, and Shape whether the pattern is equal wherever it
// stands. The spacing test draws with TPictureFace directly, and the last test runs a separate
// program under changed font settings and compares the bytes it writes.
bool Lit(const QImage& picture, int x, int y)
{
    return (picture.pixel(x, y) & RGB_MASK) == RGB_MASK;
}

// A letter cut at the edge of a page has fewer lit pixels than the same letter in the middle,
// while one that was merely moved has the same number.
int LitCount(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += Lit(picture, x, y) ? 1 : 0;
    return count;
}

// The bounding box of the lit pixels in columns from to to - 1.
QRect LitBox(const QImage& picture, int from, int to)
{
    // Starts as a null rectangle, which uniting replaces by the first lit pixel. With no lit pixel
    // it stays null, with top 0 and bottom -1.
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = from; x < to; ++x)
            if (Lit(picture, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The lit pixels within their bounding box, as '#' and '.' rows: the shape of what is drawn in
// columns from to to - 1, wherever it stands.
std::string Shape(const QImage& picture, int from = 0, int to = -1)
{
    // A negative end stands for the picture's width, which a default argument cannot refer to.
    const QRect box = LitBox(picture, from, to < 0 ? picture.width() : to);
    std::string rows;
    // QRect's bottom and right are inclusive, hence <=. For a null box the loop does not run, so
    // an unlit area gives an empty string.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            rows += Lit(picture, x, y) ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

// A text drawn alone in one row of a page, bold or regular.
using TRowDrawing = std::function<QImage(const QString& text, bool bold)>;

// The position is captured by value, so the returned function can be stored and called after this
// one has ended.
TRowDrawing OledRow(TTextPosition position)
{
    return [position](const QString& text, bool bold) {
        TOledPicture picture;
        picture.SetBold(bold);
        picture.SetText(position, text);
        return DrawOledPicture(picture);
    };
}

enum class TLineSide { Left, Middle, Right };

TRowDrawing EdgeLitLine(int line, int size, TLineSide side = TLineSide::Left)
{
    return [line, size, side](const QString& text, bool bold) {
        TEdgeLitOledPicture picture;
        picture.SetSize(size);
        picture.SetBold(bold);
        // A reference into the picture: the text set through it is what the drawing below shows.
        TEdgeLitOledLine& drawn = picture.Lines(line);
        switch (side) {
        case TLineSide::Left: drawn.SetTextLeft(text); break;
        case TLineSide::Middle: drawn.SetTextMiddle(text); break;
        case TLineSide::Right: drawn.SetTextRight(text); break;
        }
        return DrawEdgeLitPicture(picture);
    };
}

} // namespace

// Two checks complement each other: the count finds a mark that was cut, and the shape finds one
// that is whole but runs into its letter so that it reads as another.
TEST(PictureTextEdges, AccentsAndDescendersInAPagesEdgeRowsAreDrawnWholeAndEveryAccentShows)
{
    // Edge and Centre draw at the same side of the page and at the same size, so they differ only
    // in the row.
    struct TEdge
    {
        std::string What;
        TRowDrawing Edge;
        TRowDrawing Centre;
    };
    std::vector<TEdge> edges = {
        {"OLED top row", OledRow(TTextPosition::tpTopRight), OledRow(TTextPosition::tpCenterRight)},
        {"OLED bottom row", OledRow(TTextPosition::tpBottomLeft), OledRow(TTextPosition::tpCenterLeft)},
    };
    // The factory size, and sizes at which a cedilla lost its lowest row.
    for (const int size : {11, 12, 16})
        for (const int line : {0, 8})
            edges.push_back({"edge-lit line " + std::to_string(line) + " at " + std::to_string(size) + " pt",
                             EdgeLitLine(line, size), EdgeLitLine(4, size)});

    // Each accented capital with the letters it must not look like: its plain letter and the
    // letters with its other accents.
    const std::vector<QStringList> families = {{"A", "Â", "Ä", "À"}, {"E", "Ê", "Ë", "É", "È"}, {"C", "Ç"},
                                               {"O", "Ô", "Ö"}};
    const QStringList descenders = {"g", "j", "p", "q", "y"};

    for (const TEdge& edge : edges)
        for (const bool bold : {false, true}) {
            const std::string where = edge.What + (bold ? ", bold" : ", regular") + ": ";
            // Index 0 is the plain letter and serves only for comparison, so i starts at 1 while j
            // starts at 0. The five forms of E give four accented letters with four comparisons
            // each.
            for (const QStringList& family : families)
                for (qsizetype i = 1; i < family.size(); ++i) {
                    const QImage accented = edge.Edge(family[i], bold);
                    EXPECT_EQ(LitCount(accented), LitCount(edge.Centre(family[i], bold)))
                        << where << family[i].toStdString() << " drawn whole:\n" << Shape(accented);
                    for (qsizetype j = 0; j < family.size(); ++j)
                        if (j != i) {
                            // Compares shapes and not images, so a letter moved by its accent does
                            // not count as different for its place alone.
                            EXPECT_NE(Shape(accented), Shape(edge.Edge(family[j], bold)))
                                << where << family[i].toStdString() << " looks like " << family[j].toStdString();
                        }
                }
            for (const QString& letter : descenders) {
                const QImage drawn = edge.Edge(letter, bold);
                EXPECT_EQ(LitCount(drawn), LitCount(edge.Centre(letter, bold)))
                    << where << letter.toStdString() << " drawn whole:\n" << Shape(drawn);
            }
        }
}

// The middle of a line leaves room on both sides, so its shape is the whole letter. A mark cut at
// the left or right side changes the shape, while moving the letter inwards does not.
TEST(PictureTextEdges, MarksThatWouldLeaveAPagesSideAreMovedInAndDrawnWhole)
{
    // Marks wider than their letter's advance, and a descender that reaches back under the letter
    // before it.
    const QStringList texts = {"Î", "Ï", "Í", "Ì", "Ÿ", "j"};
    for (const bool bold : {false, true}) {
        const std::string weight = bold ? ", bold" : ", regular";
        for (int size = 6; size <= EdgeLitMaxFontSize; ++size)
            for (const QString& text : texts) {
                const std::string what = text.toStdString() + " at " + std::to_string(size) + " pt" + weight;
                const std::string centred = Shape(EdgeLitLine(4, size, TLineSide::Middle)(text, bold));
                EXPECT_EQ(Shape(EdgeLitLine(4, size, TLineSide::Left)(text, bold)), centred) << what << " at the left";
                EXPECT_EQ(Shape(EdgeLitLine(4, size, TLineSide::Right)(text, bold)), centred) << what << " at the right";
            }
        // The OLED rows are drawn without a size setting, so one pass for each weight is enough.
        for (const QString& text : texts) {
            const std::string centred = Shape(OledRow(TTextPosition::tpCenter)(text, bold));
            EXPECT_EQ(Shape(OledRow(TTextPosition::tpCenterLeft)(text, bold)), centred) << "OLED, left" << weight;
            EXPECT_EQ(Shape(OledRow(TTextPosition::tpCenterRight)(text, bold)), centred) << "OLED, right" << weight;
        }
    }
}

TEST(PictureTextRows, TheTextsOfARowKeepOneBaselineAndTheirMarksAPixelFromTheDivider)
{
    // A row's left text stands in the left half of the page, its right text in the right half.
    const auto compareHalves = [](const QImage& drawn, const QImage& reference, const std::string& what) {
        // Rows by which each half moved against the reference, negative for upwards.
        int moves[2] = {};
        for (const int half : {0, 1}) {
            // On a page 128 columns wide the halves are the columns 0 to 63 and 64 to 127.
            const int from = half * drawn.width() / 2;
            const int to = from + drawn.width() / 2;
            EXPECT_EQ(Shape(drawn, from, to), Shape(reference, from, to)) << what << ", drawn whole";
            // Two different texts have different tops, so it is the moves that are compared. If
            // the left top goes from row 10 to 3 and the right one from row 12 to 5, both moved by
            // -7 and the baseline is still shared.
            moves[half] = LitBox(drawn, from, to).top() - LitBox(reference, from, to).top();
        }
        EXPECT_EQ(moves[0], moves[1]) << what << ", one baseline";
    };

    struct TPair
    {
        QString Left;
        QString Right;
        // Accents and descenders together take 16 rows: more than the 15 rows beside the divider
        // leave a blank row to either side, and more than the 15 rows under it hold.
        bool Tall;
    };
    const TPair pairs[] = {{"Été", "Chan. 2", false}, {"Ève", "Chan. 2", false}, {"Chan. 2", "Île", false},
                           {"gj", "Chan. 2", false},  {"Égypte", "Chan. 2", true}, {"Ôg", "Â", true}};
    using enum TTextPosition;
    const std::pair<TTextPosition, TTextPosition> edgeRows[] = {{tpTopLeft, tpTopRight}, {tpBottomLeft, tpBottomRight}};
    for (const bool bold : {false, true})
        for (const TPair& pair : pairs) {
            // Both texts in the centre row without a divider, drawn once for each pair and weight,
            // are the reference for the top and the bottom row.
            TOledPicture centre;
            centre.SetBold(bold);
            centre.SetText(tpCenterLeft, pair.Left);
            centre.SetText(tpCenterRight, pair.Right);
            const QImage reference = DrawOledPicture(centre);
            for (const bool divider : {false, true})
                for (const auto& [left, right] : edgeRows) {
                    // The divider is row 16, which leaves the 16 rows 0 to 15 above it but only
                    // the 15 rows 17 to 31 below it. A tall pair can be drawn whole in the top row
                    // and not in the bottom one.
                    if (divider && pair.Tall && left == tpBottomLeft)
                        continue;
                    TOledPicture picture;
                    picture.SetBold(bold);
                    picture.SetHorizontalDivider(divider);
                    picture.SetText(left, pair.Left);
                    picture.SetText(right, pair.Right);
                    QImage drawn = DrawOledPicture(picture);
                    const std::string what = "OLED " + std::string(left == tpTopLeft ? "top" : "bottom") + " row, "
                                             + pair.Left.toStdString() + " and " + pair.Right.toStdString()
                                             + (bold ? ", bold" : ", regular") + (divider ? ", divider" : "");
                    if (divider) {
                        if (!pair.Tall) {
                            // A one-row copy with nothing lit has an empty shape. This runs before
                            // the divider is blanked, so a failure prints the picture with it.
                            for (const int y : {15, 17})
                                EXPECT_TRUE(Shape(drawn.copy(0, y, drawn.width(), 1)).empty())
                                    << what << ": row " << y << " beside the divider is lit\n" << Shape(drawn);
                        }
                        // Blanks the divider, which would otherwise stretch the bounding box of
                        // both halves and make their shapes differ from the reference.
                        for (int x = 0; x < drawn.width(); ++x)
                            drawn.setPixel(x, 16, qRgb(0, 0, 0));
                    }
                    compareHalves(drawn, reference, what);
                }
        }

    // The first and last lines of an edge-lit page, where one text moves in and the other follows.
    for (const bool bold : {false, true})
        for (int size = 6; size <= EdgeLitMaxFontSize; ++size)
            for (const QStringList& texts : {QStringList{"Î", "o"}, QStringList{"o", "j"}}) {
                const auto draw = [&](int line) {
                    TEdgeLitOledPicture picture;
                    picture.SetSize(size);
                    picture.SetBold(bold);
                    picture.Lines(line).SetTextLeft(texts[0]);
                    picture.Lines(line).SetTextRight(texts[1]);
                    return DrawEdgeLitPicture(picture);
                };
                // At the top the accent of "Î" can force the line down, at the bottom the
                // descender of "j" can force it up. The "o" needs no move itself and shows whether
                // the other text follows.
                for (const int line : {0, 8})
                    compareHalves(draw(line), draw(4),
                                  "edge-lit line " + std::to_string(line) + ", " + texts.join(" and ").toStdString()
                                      + " at " + std::to_string(size) + " pt" + (bold ? ", bold" : ", regular"));
            }
}

TEST(PictureTextSpacing, LettersTheFontKeepsApartStandApartAtSmallSizes)
{
    // Digits that hinting draws wide in bold, and i with an accent that stands out over the letter
    // or digit beside it.
    QStringList pairs = {"12", "13", "22", "23", "an"};
    // Collects 10 digits and 52 letters. Each of the 4 accented letters is paired with these 62 on
    // either side, which makes 496 pairs besides the five listed above.
    QString neighbours;
    for (char c = '0'; c <= '9'; ++c)
        neighbours += QChar(c);
    // Adds the capital and its small letter: for 'C' the sum 67 - 65 + 97 is 99, which is 'c'.
    for (char c = 'A'; c <= 'Z'; ++c)
        neighbours += QString(QChar(c)) + QChar(c - 'A' + 'a');
    for (const QChar marked : QStringLiteral("îïìí"))
        for (const QChar neighbour : neighbours)
            pairs << QString(marked) + neighbour << QString(neighbour) + marked;

    // In bold the font itself sets these within a tenth of a pixel at 16 px: the accent meets
    // the bar or the arm of the letter beside it.
    const QStringList joinedInBold = {"Fî", "Tî", "Tï", "Vï", "Wì", "Wî", "Wï", "Yï", "fì", "fî",
                                      "fï", "íW", "îT", "îV", "îW", "ïT", "ïV", "ïW", "ïY"};

    for (const bool bold : {false, true})
        for (int pixels = 11; pixels <= 16; ++pixels) {
            // One face for each weight and size, shared by all the pairs, which the drawing
            // function below uses by reference.
            const TPictureFace face(bold, pixels);
            const auto draw = [&](const QString& text) {
                // The canvas is larger than two letters need, and the text starts 8 columns in, so
                // that an accent reaching out to the left is not cut.
                QImage canvas = CreatePictureCanvas(48, 24);
                {
                    // The inner block ends the painter before the canvas is changed by the
                    // threshold and returned.
                    QPainter painter(&canvas);
                    PreparePicturePainter(painter, canvas);
                    face.DrawText(painter, QPoint(8, 2), text);
                }
                ThresholdToWhite(canvas);
                return canvas;
            };
            for (const QString& pair : pairs) {
                // Left out in bold alone; in regular these pairs must stand apart too.
                if (bold && joinedInBold.contains(pair))
                    continue;
                EXPECT_TRUE(LettersApart(draw, pair)) << pair.toStdString() << " at " << pixels << " px"
                                                      << (bold ? ", bold" : ", regular");
            }
        }
}

// The drawing runs in a new process for each setting, because the font libraries take up their
// configuration from the environment and a running process would keep what it already has.
TEST(PictureTextSettings, BothEditorsDrawTheSameBytesUnderOtherFontSettingsAndInEveryRun)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The desktop's font configuration with one setting changed for every font.
    const auto fontConfiguration = [&](const QString& name, const QString& edits) -> QString {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The desktop's configuration is included first, so the edit comes after its rules and
        // overrides them. With ignore_missing the file also works where that configuration does
        // not exist.
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                                  "<match target=\"font\">%1</match></fontconfig>\n")
                       .arg(edits)
                       .toUtf8());
        // Returned in the form NAME=value, ready for a setting's Environment list.
        return QStringLiteral("FONTCONFIG_FILE=") + path;
    };
    struct TSetting
    {
        const char* What;
        QStringList Environment;
    };
    // The first two entries change nothing: the first supplies the reference bytes, and the second
    // shows that another run repeats them.
    const TSetting settings[] = {
        {"as the tests run", {}},
        {"in a second run", {}},
        {"with fontconfig's antialiasing off",
         {fontConfiguration("antialias.conf", "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>")}},
        {"with fontconfig's auto-hinter at full hinting",
         {fontConfiguration("autohint.conf", "<edit name=\"autohint\" mode=\"assign\"><bool>true</bool></edit>"
                                             "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
                                             "<edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>")}},
        {"with FreeType's older TrueType interpreter", {"FREETYPE_PROPERTIES=truetype:interpreter-version=35"}},
    };

    QByteArray first;
    for (const TSetting& setting : settings) {
        const QString output = folder.filePath(QStringLiteral("pictures.bin"));
        // The runs share one output path. Removing the old file makes a run that writes nothing
        // fail on opening instead of comparing the previous run's bytes.
        QFile::remove(output);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& variable : setting.Environment) {
            // Splits at the first equals sign only, since a value may hold another: the FreeType
            // entry gives the name FREETYPE_PROPERTIES and the value
            // "truetype:interpreter-version=35".
            const qsizetype equals = variable.indexOf(u'=');
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORIX_PICTURE_BYTES), {output});
        // Waits up to 240000 ms, four minutes. It also returns false when the program could not be
        // started.
        ASSERT_TRUE(program.waitForFinished(240000)) << setting.What;
        // Checked before the exit code, which is meaningful only after a normal exit.
        ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << setting.What;
        ASSERT_EQ(program.exitCode(), 0) << setting.What << ": " << program.readAllStandardError().toStdString();
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << setting.What;
        const QByteArray pictures = file.readAll();
        // Two OLED pages of 128 x 32 RGB32 pixels and 2 x 72 edge-lit pages of 128 x 128 bits.
        ASSERT_EQ(pictures.size(), 2 * (128 * 32 * 4 + 72 * 128 * 16)) << setting.What;
        // The size check has just established 2 * (16384 + 147456) = 327680 bytes, so the first
        // run always fills this and the later ones are compared with it.
        if (first.isEmpty()) {
            first = pictures;
            continue;
        }
        // Finds the first differing byte, so a failure reports a position and not two large
        // arrays. Both arrays have the same checked size, so one bound serves for both, and
        // reaching the end means they are equal.
        qsizetype at = 0;
        while (at < pictures.size() && pictures[at] == first[at])
            ++at;
        EXPECT_EQ(at, pictures.size()) << setting.What << ": the pictures differ from byte " << at;
    }
}
