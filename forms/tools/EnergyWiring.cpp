/*
 * Paints a fixed diagram of boxes, wires and captions into a transparent pixmap, using hand-placed
 * logical coordinates. EnergyWiringPicture sets up the painter and passes it to the helpers; each
 * sets the pen, brush or font it needs, so little depends on what was drawn before. Only the text
 * adapts: DrawLabels measures the captions and shrinks them until they fit their room, while boxes
 * and wires stay put.
 */
#include "forms/tools/EnergyWiring.h"

#include "Quorix/Translate.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <initializer_list>

namespace Quorix {

namespace {

constexpr TTextContext WiringText("QxEnergyWizard");
constexpr QSizeF PictureSize(560, 200);
constexpr int LargestTextPixels = 11;
constexpr int SmallestTextPixels = 7;
constexpr qreal TextMargin = 4;

const QColor LineColour(0x2b, 0x34, 0x40);
const QColor NoteColour(0x55, 0x60, 0x6e);
const QColor PulseColour(0xc0, 0x39, 0x2b);

// Built from brace lists in the calls below, so the order of the fields matters.
struct TLabel
{
    QString Text;
    bool Bold;
    QColor Colour;
};

// Measuring and painting both get their font here; if they differed, the measured heights would no
// longer match the drawn text.
QFont LabelFont(const TLabel& label, int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(label.Bold);
    return font;
}

// The labels one under the other, centred in the room and each wrapped to its width, in the largest
// size up to 11 px at which they all fit (7 px at the least).
void DrawLabels(QPainter& painter, const QRectF& room, std::initializer_list<TLabel> labels)
{
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    const auto heightAt = [&](const TLabel& label, int pixels) {
        return QFontMetricsF(LabelFont(label, pixels)).boundingRect(room, flags, label.Text).height();
    };
    const auto fits = [&](int pixels) {
        qreal height = 0;
        for (const TLabel& label : labels) {
            const QRectF needed = QFontMetricsF(LabelFont(label, pixels)).boundingRect(room, flags, label.Text);
            // Wrapping breaks between words only, so one long word can still be wider than the
            // room; a smaller size is then tried even when the height would do.
            if (needed.width() > room.width())
                return false;
            height += needed.height();
        }
        return height <= room.height();
    };
    int pixels = LargestTextPixels;
    // Stops at 7 px without asking whether that size fits, so the loop always ends and very long
    // text can still overflow.
    while (pixels > SmallestTextPixels && !fits(pixels))
        --pixels;
    qreal total = 0;
    for (const TLabel& label : labels)
        total += heightAt(label, pixels);
    // Centres the whole stack: in a room 48 high, labels totalling 30 start 9 below its top. If
    // they total more than the room, the offset turns negative and the excess is shared between
    // top and bottom.
    qreal top = room.top() + (room.height() - total) / 2;
    for (const TLabel& label : labels) {
        const qreal height = heightAt(label, pixels);
        painter.setFont(LabelFont(label, pixels));
        painter.setPen(label.Colour);
        painter.drawText(QRectF(room.left(), top, room.width(), height), flags, label.Text);
        top += height;
    }
}

// A rounded box with its name and, under it, what it does in the set-up.
void DrawBox(QPainter& painter, const QRectF& box, const QColor& fill, const QString& name, bool boldName,
             const QString& note)
{
    painter.setPen(QPen(LineColour, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 6, 6);
    // The margin is taken off all four sides, so a 110 x 56 box leaves 102 x 48 for its two
    // labels.
    DrawLabels(painter, box.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin),
               {{name, boldName, LineColour}, {note, false, NoteColour}});
}

void DrawLine(QPainter& painter, const QColor& colour, qreal width, std::initializer_list<QPointF> points)
{
    painter.setPen(QPen(colour, width));
    // drawPath also fills with the current brush; without this, a bent wire would be filled with
    // the colour of the last box.
    painter.setBrush(Qt::NoBrush);
    // Reads the first point unconditionally, so the list must not be empty.
    QPainterPath path(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point)
        path.lineTo(*point);
    painter.drawPath(path);
}

} // namespace

QPixmap EnergyWiringPicture(qreal devicePixelRatio)
{
    // The pixmap is sized in device pixels: a ratio of 1.5 gives 840 x 300. Setting the ratio
    // before the painter opens lets all coordinates below stay in the logical 560 x 200.
    QPixmap picture((PictureSize * devicePixelRatio).toSize());
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined contents, so it has to be cleared before painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // Mains through the two meters; two wires of each to the counter inputs.
    const QString meter = WiringText("Energy meter");
    DrawBox(painter, QRectF(10, 16, 110, 66), QColor(0xe8, 0xee, 0xf5), meter, false, WiringText("consumption"));
    DrawBox(painter, QRectF(10, 114, 110, 66), QColor(0xe8, 0xee, 0xf5), meter, false, WiringText("injection"));
    // The model name is a plain literal and stays the same in every language.
    DrawBox(painter, QRectF(185, 56, 110, 80), QColor(0xdb, 0xe9, 0xd4), QStringLiteral("KMQ34"), true,
            WiringText("inputs 1 to 4"));
    // The wire ends are tied to the box edges: 120 is the meters' right side (10 + 110) and 185
    // the left side of the counter box. Moving a box means changing these points too.
    DrawLine(painter, PulseColour, 2, {{120, 40}, {152, 40}, {152, 78}, {185, 78}});
    DrawLine(painter, PulseColour, 2, {{120, 50}, {145, 50}, {145, 88}, {185, 88}});
    DrawLine(painter, PulseColour, 2, {{120, 146}, {152, 146}, {152, 106}, {185, 106}});
    DrawLine(painter, PulseColour, 2, {{120, 156}, {145, 156}, {145, 116}, {185, 116}});
    DrawLabels(painter, QRectF(121, 16, 63, 22), {{WiringText("pulses"), false, PulseColour}});

    // The bus to the relay module and the two panels.
    DrawLine(painter, LineColour, 3, {{295, 97}, {550, 97}});
    DrawLabels(painter, QRectF(505, 78, 45, 16), {{WiringText("bus"), false, LineColour}});
    // The stubs sit at the middle of their boxes (320 + 55 and 440 + 55) and run from the bus at
    // 97 up to the relay box's bottom at 68 or down to the panels' top at 128.
    DrawLine(painter, LineColour, 2, {{375, 68}, {375, 97}});
    DrawLine(painter, LineColour, 2, {{375, 97}, {375, 128}});
    DrawLine(painter, LineColour, 2, {{495, 97}, {495, 128}});
    DrawBox(painter, QRectF(320, 12, 110, 56), QColor(0xf5, 0xea, 0xd0), WiringText("Relay module"), true,
            WiringText("consumers"));
    DrawBox(painter, QRectF(320, 128, 110, 56), QColor(0xe6, 0xde, 0xf2), WiringText("Display panel"), true,
            WiringText("readings"));
    DrawBox(painter, QRectF(440, 128, 110, 56), QColor(0xfb, 0xe3, 0xe3), WiringText("Edge-lit panel"), true,
            WiringText("colours"));
    return picture;
}

} // namespace Quorix
