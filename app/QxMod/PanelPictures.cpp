#include "app/QxMod/PanelPictures.h"

#include "app/QxMod/ImageList.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QSvgRenderer>

#include <algorithm>
#include <array>

#include <vector>

namespace Quorix {

namespace {

// One picture: where it stands, the two module types it shows (a model and its successor), the
// panel's display or motion sensor, and its buttons in channel order (rectangles in the picture's
// 191-pixel square). The list decides the finish.
struct TPanelLayout
{
    TImageListId List;
    int Index;
    std::array<TModuleType, 2> Types;
    bool Display;
    bool MotionSensor;
    std::vector<QRectF> Buttons;
};

const std::vector<TPanelLayout>& PanelLayouts()
{
    using L = TImageListId;
    using M = TModuleType;
    static const std::vector<TPanelLayout> layouts = {
        {L::GlassPanels, 0, {M::KMQ30, M::KMQ30_2}, false, false, {{40, 40, 111, 111}}},
        {L::GlassPanels, 1, {M::KMQ31, M::KMQ31_2}, false, false, {{30, 30, 60, 131}, {101, 30, 60, 131}}},
        {L::GlassPanels, 2, {M::KMQ32, M::KMQ32_2}, false, false,
         {{30, 30, 60, 60}, {101, 30, 60, 60}, {30, 101, 60, 60}, {101, 101, 60, 60}}},
        {L::GlassPanels, 5, {M::KMQ42, M::KMQ42_2}, false, true,
         {{30, 70, 60, 44}, {101, 70, 60, 44}, {30, 121, 60, 44}, {101, 121, 60, 44}}},
        {L::EdgeLitPanels, 0, {M::KMQ48, M::KMQ48_20}, false, false, {{48, 48, 95, 95}}},
        {L::EdgeLitPanels, 1, {M::KMQ49, M::KMQ49_20}, false, false, {{50, 34, 91, 56}, {50, 101, 91, 56}}},
        {L::EdgeLitPanels, 2, {M::KMQ50, M::KMQ50_20}, false, false,
         {{34, 34, 56, 56}, {101, 34, 56, 56}, {34, 101, 56, 56}, {101, 101, 56, 56}}},
        // The buttons of the display panel are its edges: left, top, right, bottom.
        {L::EdgeLitPanels, 3, {M::KMQ51, M::KMQ51_20}, true, false,
         {{20, 63, 34, 65}, {63, 20, 65, 34}, {137, 63, 34, 65}, {63, 137, 65, 34}}},
        {L::EdgeLitPanels, 4, {M::KMQ52, M::KMQ61_20}, false, true, {{50, 82, 91, 76}}},
    };
    return layouts;
}

// The button numbers as strokes in a 10 x 16 box, so that no font is needed.
const char* const DigitStrokes[] = {
    "M2.5 4.5L6 1.5V14.5",
    "M1.5 5C1.5 2.6 3.2 1.5 5 1.5C7 1.5 8.5 2.8 8.5 4.8C8.5 8.2 1.5 10.4 1.5 14.5H8.5",
    ("M1.5 3C2.3 2 3.5 1.5 5 1.5C7 1.5 8.5 2.7 8.5 4.5C8.5 6.4 7 7.6 4.5 7.6C7.3 7.6 8.8 9 8.8 11C8.8 13.2 "
     "7 14.5 5 14.5C3.4 14.5 2.1 13.9 1.3 12.8"),
    "M7 14.5V1.5L1.2 10.8H9",
};

// The drawing of a layout in the style of the module pictures: light glass with a blue-grey rim and
// white panes, or the dark edge-lit panel with its cyan edge and grey buttons.
QByteArray PanelSvg(const TPanelLayout& layout)
{
    const bool glass = layout.List == TImageListId::GlassPanels;
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"191\" height=\"191\" "
                                 "viewBox=\"0 0 191 191\">"
                                 "<rect x=\"4\" y=\"4\" width=\"183\" height=\"183\" rx=\"14\" fill=\"%1\" "
                                 "stroke=\"%2\" stroke-width=\"%3\"/>")
                      .arg(glass ? "#e3f2fb" : "#30363c", glass ? "#4f7f9c" : "#31c4ea", glass ? "3" : "5");
    if (layout.MotionSensor)
        svg += QStringLiteral("<path d=\"M75.5 50a20 20 0 0 1 40 0z\" fill=\"%1\"/>").arg(glass ? "#56616c" : "#aab4bd");
    if (layout.Display)
        svg += QStringLiteral("<rect x=\"63\" y=\"63\" width=\"65\" height=\"65\" rx=\"4\" fill=\"#111a20\" "
                              "stroke=\"#0e161c\" stroke-width=\"2\"/>"
                              "<path d=\"M74 83h43M74 96h30M74 109h37\" stroke=\"#7fe0ff\" stroke-width=\"4\" "
                              "stroke-linecap=\"round\"/>");
    for (std::size_t i = 0; i < layout.Buttons.size(); ++i) {
        const QRectF& b = layout.Buttons[i];
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"8\" fill=\"%5\" stroke=\"%6\" "
                              "stroke-width=\"2.5\"/>")
                   .arg(b.x())
                   .arg(b.y())
                   .arg(b.width())
                   .arg(b.height())
                   .arg(glass ? "#ffffff" : "#66727c", glass ? "#7ea6bf" : "#98a4ad");
        // The number fills about half the button's shorter side, drawn at least 4 pixels thick.
        const double scale = std::min(std::min(b.width(), b.height()) * 0.5, 48.0) / 16;
        svg += QStringLiteral("<path d=\"%1\" transform=\"translate(%2 %3) scale(%4)\" fill=\"none\" stroke=\"%5\" "
                              "stroke-width=\"%6\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>")
                   .arg(DigitStrokes[i])
                   .arg(b.center().x() - 5 * scale)
                   .arg(b.center().y() - 8 * scale)
                   .arg(scale)
                   .arg(glass ? "#2b3440" : "#ffffff")
                   .arg(std::max(1.7, 4.0 / scale));
    }
    svg += QStringLiteral("</svg>");
    return svg.toUtf8();
}

// Draws the generated picture at any size, so that it stays sharp on scaled screens.
class TSvgIconEngine final : public QIconEngine
{
public:
    explicit TSvgIconEngine(QByteArray svg) : FSvg(std::move(svg)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        QSvgRenderer renderer(FSvg);
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new TSvgIconEngine(FSvg); }

private:
    QByteArray FSvg;
};

} // namespace

TImageIndex GetPanelImageIndex(TModuleType typeId)
{
    for (const TPanelLayout& layout : PanelLayouts()) {
        if (std::find(layout.Types.begin(), layout.Types.end(), typeId) != layout.Types.end())
            return {layout.List, layout.Index};
    }
    return {};
}

void LoadPanelPictures(TImageList& glassPanels, TImageList& edgeLitPanels)
{
    glassPanels.Clear();
    edgeLitPanels.Clear();
    for (const TPanelLayout& layout : PanelLayouts()) {
        TImageList& list = layout.List == TImageListId::GlassPanels ? glassPanels : edgeLitPanels;
        while (list.Count() < layout.Index)
            list.Add(QIcon());
        list.Add(QIcon(new TSvgIconEngine(PanelSvg(layout))));
    }
}

} // namespace Quorix
