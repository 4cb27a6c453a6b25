#pragma once

#include "Quorix/Enums.h"

#include <QColor>
#include <QWidget>

#include <array>

namespace Quorix {

// The edges of an edge-lit panel in the order its colour options keep them.
enum class TPanelEdge : int { peTop = 0, peRight = 1, peBottom = 2, peLeft = 3 };
constexpr int PanelEdgeCount = 4;

// The drawing of an edge-lit panel of a type code: 0 one button, 1 two buttons, 2 four buttons,
// 3 the display panel, 4 the panel with a motion sensor; -1 for any other type.
int EdgeLitPictureIndex(TModuleType type);

// An edge-lit panel seen from the front: the glass with what its picture shows, and its four edges
// lit in their colours.
class TEdgeLitPanelView : public QWidget
{
public:
    explicit TEdgeLitPanelView(int side, QWidget* parent = nullptr);

    void SetPicture(int picture);
    // Top, right, bottom, left.
    void SetEdgeColors(const std::array<QColor, PanelEdgeCount>& colors);

    // Where the edge is lit in a view of the size.
    static QRect EdgeRect(QSize size, TPanelEdge edge);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawPicture(QPainter& painter, const QRect& glass) const;

    int FPicture = 0;
    std::array<QColor, PanelEdgeCount> FColors;
};

} // namespace Quorix
