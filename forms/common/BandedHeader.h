#pragma once

#include <QHeaderView>

namespace Quorix {

// A column header two lines high with a band over a run of columns: the band's caption spans the
// upper line above them, their own captions take the lower line; every other column's caption
// fills both lines. As "Build" stands over "Current" and "Updatable".
class TBandedHeader : public QHeaderView
{
public:
    TBandedHeader(int first, int last, const QString& caption, QWidget* parent = nullptr);

    QString BandCaption() const { return FCaption; }
    // The band's rectangle in the header's viewport; empty while its columns are hidden.
    QRect BandRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    bool InBand(int logicalIndex) const { return logicalIndex >= FFirst && logicalIndex <= FLast; }

    int FFirst;
    int FLast;
    QString FCaption;
};

} // namespace Quorix
