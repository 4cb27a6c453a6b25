#pragma once

#include "Quorix/RLEncoder.h"

#include <QWidget>

#include <vector>

class QListWidget;
class QPlainTextEdit;

namespace Quorix {

// "tabRLE": encodes a 128 x 128 bitmap with the edge-lit panels' run-length encoder and shows its
// segments, all of them joined, and the picture's pixels; choosing a segment selects its pixels.
class TDebugRleTab : public QWidget
{
public:
    explicit TDebugRleTab(QWidget* parent);

    // Encodes the bitmap file; a file that is no 128 x 128 bitmap leaves the boxes as they were
    // and gives the error's text.
    QString EncodeFile(const QString& fileName);

private:
    void OpenBitmap();
    void SelectSegment(int row);

    QListWidget* FSegments;
    QPlainTextEdit* FJoined;
    QPlainTextEdit* FRaw;
    // Where each segment's pixels start in the raw box.
    std::vector<int> FSegmentStarts;
};

} // namespace Quorix
