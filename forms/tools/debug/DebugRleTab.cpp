/*
 * Encodes a chosen bitmap and shows the result in three linked views. EncodeFile fills the segment
 * list, the joined bytes and the raw pixels, and notes for each segment the index of its first
 * pixel. SelectSegment later uses those indexes as text positions in the raw box. This works only
 * while the raw box holds exactly one character per pixel and the list rows and FSegmentStarts
 * have the same order.
 */
#include "forms/tools/debug/DebugRleTab.h"

#include "forms/common/FileDialogs.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

constexpr int DebugRleRepetitionQuantifier = 25;

// Each byte becomes two upper-case hex digits with a prefix and a trailing space, so 10 gives
// "0x0A ". The trailing space also lets the texts be joined without a separator.
QString SegmentText(const TRLESegment& segment)
{
    QString text;
    for (uint8_t byte : segment.Encoded)
        text += QStringLiteral("0x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0') + u' ';
    return text;
}

QPlainTextEdit* NewRleBox(QWidget* parent, const char* name)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    // Typing into the raw box would shift its text away from the stored segment starts.
    box->setReadOnly(true);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

} // namespace

TDebugRleTab::TDebugRleTab(QWidget* parent)
    : QWidget(parent), FSegments(new QListWidget(this)), FJoined(NewRleBox(this, "memJoined")),
      FRaw(NewRleBox(this, "memRaw"))
{
    setObjectName(QStringLiteral("tabRLE"));
    auto* open = new QPushButton(QStringLiteral("btnRLE"), this);
    open->setObjectName(QStringLiteral("btnRLE"));
    FSegments->setObjectName(QStringLiteral("lbSegments"));
    FSegments->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* top = new QHBoxLayout;
    top->addWidget(open);
    top->addStretch();
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(FSegments, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(FJoined);
    right->addWidget(FRaw);
    boxes->addLayout(right, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(boxes);

    connect(open, &QPushButton::clicked, this, [this] { OpenBitmap(); });
    connect(FSegments, &QListWidget::currentRowChanged, this, [this](int row) { SelectSegment(row); });
}

void TDebugRleTab::OpenBitmap()
{
    TFileDialogRequest request;
    request.Filter = Tr("QxDebug", "Bitmaps (*.bmp)");
    const QString fileName = AskFileName(this, request);
    if (fileName.isEmpty())
        return;
    const QString error = EncodeFile(fileName);
    if (!error.isEmpty())
        ShowError(error);
}

QString TDebugRleTab::EncodeFile(const QString& fileName)
{
    const QImage bitmap(fileName, "BMP");
    if (bitmap.isNull())
        return Tr("QxDebug", "The file \"%1\" is not a bitmap that can be read.").arg(fileName);
    // The results go into locals first, and the boxes are touched only after the encoder has
    // succeeded. An exception therefore leaves the previous picture and its segment starts in
    // place.
    std::vector<TRLESegment> segments;
    TPictureData pixels;
    try {
        TRLEncoder encoder(bitmap);
        encoder.SetRepetitionQuantifier(DebugRleRepetitionQuantifier);
        segments = encoder.EncodeToRLESegments();
        pixels = encoder.PictureData();
    } catch (const Exception& e) {
        return e.Message();
    }
    FSegments->clear();
    FSegmentStarts.clear();
    QString joined;
    for (const TRLESegment& segment : segments) {
        const QString text = SegmentText(segment);
        FSegments->addItem(text);
        joined += text;
        // Turns the segment's position into an index counted row by row. With rows of 128 pixels,
        // a segment at X 5, Y 2 starts at 2 * 128 + 5 = 261.
        FSegmentStarts.push_back(segment.Y * OledPictureSize + segment.X);
    }
    FJoined->setPlainText(joined);
    QString raw;
    raw.reserve(int(pixels.size()));
    // Adds one character per pixel and no line breaks, so pixel 261 is character 261. A break
    // after each row would move all later selections.
    for (uint8_t pixel : pixels)
        raw += QChar(u'0' + pixel);
    FRaw->setPlainText(raw);
    return {};
}

void TDebugRleTab::SelectSegment(int row)
{
    // The list reports row -1 when no row is current.
    if (row < 0 || row >= int(FSegmentStarts.size()))
        return;
    // The document counts its closing paragraph separator as a character, hence the 1 taken off.
    const int length = FRaw->document()->characterCount() - 1;
    const int start = std::min(FSegmentStarts[std::size_t(row)], length);
    const bool last = row + 1 == int(FSegmentStarts.size());
    // A segment reaches up to the start of the next one, the last to the end of the text. With
    // starts 0, 130 and 261, row 1 selects characters 130 to 260.
    const int end = last ? length : std::min(FSegmentStarts[std::size_t(row) + 1], length);
    QTextCursor cursor(FRaw->document());
    cursor.setPosition(start);
    // If the next start lies before this one, the selection is empty instead of running backwards.
    cursor.setPosition(std::max(start, end), QTextCursor::KeepAnchor);
    FRaw->setTextCursor(cursor);
}

} // namespace Quorix
