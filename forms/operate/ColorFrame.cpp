#include "forms/operate/ColorFrame.h"

#include "forms/config/pages/ColorSwatch.h"

#include "Quorix/Core/Installation/ChannelCommands.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

namespace Quorix {

namespace {
int ComponentOf(uint32_t color, int component)
{
    return int((color >> (8 * component)) & 0xFF);
}

uint32_t WithComponent(uint32_t color, int component, int value)
{
    const uint32_t mask = 0xFFu << (8 * component);
    return (color & ~mask) | (uint32_t(value) << (8 * component));
}

QColor ToQColor(uint32_t color)
{
    return QColor(ComponentOf(color, 0), ComponentOf(color, 1), ComponentOf(color, 2));
}

constexpr int MarkHeight = 10;
constexpr int MarkHalfWidth = 5;
} // namespace

uint32_t ParseHexColor(const QString& text)
{
    QString word = text.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (word.endsWith(QLatin1Char('H'), Qt::CaseInsensitive))
        word.chop(1);
    bool ok = false;
    const uint32_t number = word.isEmpty() ? 0 : word.toUInt(&ok, 16);
    if (!ok)
        return 0;
    const int blue = int(number & 0xFF);
    const int green = int((number >> 8) & 0xFF);
    const int red = int((number >> 16) & 0xFF);
    return ColorWord(red, green, blue);
}

QString HexColorText(uint32_t color)
{
    return QStringLiteral("%1%2%3")
        .arg(ComponentOf(color, 0), 2, 16, QLatin1Char('0'))
        .arg(ComponentOf(color, 1), 2, 16, QLatin1Char('0'))
        .arg(ComponentOf(color, 2), 2, 16, QLatin1Char('0'))
        .toUpper();
}

int BarComponent(int x, int width)
{
    if (width <= 0)
        return 0;
    const int clamped = std::clamp(x, 0, width);
    return int(Round(double(clamped) / width * 255));
}

uint8_t WhiteByte(int percentage)
{
    return uint8_t(Round(percentage / 100.0 * 127));
}

TColorBar::TColorBar(QWidget* parent, int component) : QWidget(parent), FComponent(component)
{
    setFixedSize(BarWidth + 2 * MarkHalfWidth, BarHeight + MarkHeight);
    setCursor(Qt::CrossCursor);
}

void TColorBar::SetColor(uint32_t color)
{
    FColor = color;
    update();
}

void TColorBar::paintEvent(QPaintEvent*)
{
    QImage bar(BarWidth, 1, QImage::Format_RGB32);
    for (int x = 0; x < BarWidth; ++x)
        bar.setPixelColor(x, 0, ToQColor(WithComponent(FColor, FComponent, BarComponent(x, BarWidth))));
    QPainter painter(this);
    painter.drawImage(QRect(MarkHalfWidth, 0, BarWidth, BarHeight), bar);
    // The mark: a small triangle pointing up at the chosen value.
    const int x = MarkHalfWidth + int(Round(ComponentOf(FColor, FComponent) / 255.0 * BarWidth));
    const QPoint mark[] = {{x, BarHeight + 1},
                           {x - MarkHalfWidth, BarHeight + MarkHeight - 1},
                           {x + MarkHalfWidth, BarHeight + MarkHeight - 1}};
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(mark, 3);
}

void TColorBar::mousePressEvent(QMouseEvent*)
{
    FLocked = true;
}

void TColorBar::mouseMoveEvent(QMouseEvent* event)
{
    if (FLocked)
        Pick(event->position().toPoint().x() - MarkHalfWidth);
}

void TColorBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!FLocked)
        return;
    FLocked = false;
    Pick(event->position().toPoint().x() - MarkHalfWidth);
}

void TColorBar::Pick(int x)
{
    if (OnPick)
        OnPick(BarComponent(x, BarWidth));
}

TColorPreview::TColorPreview(QWidget* parent) : QWidget(parent)
{
    setFixedSize(63, 65);
}

void TColorPreview::SetColor(uint32_t color)
{
    FColor = color;
    update();
}

void TColorPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintColorSwatch(painter, rect(), ToQColor(FColor));
}

TRGBOperationDialog::TRGBOperationDialog(QWidget* parent, bool whiteEnabled)
    : TBaseOperationDialog(parent, Tr("QxOperate", "Set dim value"),
                           Tr("QxOperate", "Set the dimvalue on the selected dim channel(s)")),
      FWhiteEnabled(whiteEnabled)
{
    setObjectName(QStringLiteral("TRGBOperationDialog"));
    auto* grid = new QGridLayout;
    static const char* const captions[] = {"Red", "Green", "Blue"};
    static const char* const bars[] = {"panelRed", "panelGreen", "panelBlue"};
    static const char* const numbers[] = {"sREdit", "sGEdit", "sBEdit"};
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(new QLabel(Tr("QxOperate", captions[c]), OperationPanel()), c, 0);
        FBars[c] = new TColorBar(OperationPanel(), c);
        FBars[c]->setObjectName(QLatin1String(bars[c]));
        grid->addWidget(FBars[c], c, 1);
        FNumbers[c] = new QSpinBox(OperationPanel());
        FNumbers[c]->setObjectName(QLatin1String(numbers[c]));
        FNumbers[c]->setRange(0, 255);
        grid->addWidget(FNumbers[c], c, 2);
        connect(FNumbers[c], &QSpinBox::valueChanged, this, [this] { NumbersChanged(); });
        FBars[c]->OnPick = [this, c](int value) { FNumbers[c]->setValue(value); };
    }
    FPreview = new TColorPreview(OperationPanel());
    FPreview->setObjectName(QStringLiteral("SelectedPanel"));
    grid->addWidget(FPreview, 0, 3, 3, 1);
    FHex = new QLineEdit(OperationPanel());
    FHex->setObjectName(QStringLiteral("sEditHex"));
    FHex->setInputMask(QStringLiteral(">HHHHHH; "));
    FHex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f ]*")), FHex));
    auto* hexRow = new QHBoxLayout;
    hexRow->addWidget(new QLabel(Tr("QxOperate", "Hex:"), OperationPanel()));
    hexRow->addWidget(FHex);
    hexRow->addStretch();
    grid->addLayout(hexRow, 3, 1, 1, 3);
    PanelLayout()->addLayout(grid);
    connect(FHex, &QLineEdit::textEdited, this, [this](const QString& text) { HexChanged(text); });

    auto* whiteRow = new QHBoxLayout;
    auto* whiteLabel = new QLabel(Tr("QxOperate", "White"), OperationPanel());
    auto* low = new QLabel(QStringLiteral("0%"), OperationPanel());
    FWhite = new QSlider(Qt::Horizontal, OperationPanel());
    FWhite->setObjectName(QStringLiteral("tbWhite"));
    FWhite->setRange(0, 100);
    FWhite->setTickInterval(10);
    FWhite->setTickPosition(QSlider::TicksBelow);
    auto* high = new QLabel(QStringLiteral("100%"), OperationPanel());
    FWhiteValue = new QLabel(QStringLiteral("0%"), OperationPanel());
    FWhiteValue->setObjectName(QStringLiteral("lblWhiteValue"));
    for (QWidget* w : std::initializer_list<QWidget*>{whiteLabel, low, FWhite, high, FWhiteValue}) {
        whiteRow->addWidget(w);
        w->setVisible(whiteEnabled);
    }
    PanelLayout()->addLayout(whiteRow);
    connect(FWhite, &QSlider::valueChanged, this,
            [this](int value) { FWhiteValue->setText(QStringLiteral("%1%").arg(value)); });

    auto* preview = new QPushButton(Tr("QxOperate", "Preview color"), OperationPanel());
    preview->setObjectName(QStringLiteral("btnPreview"));
    PanelLayout()->addWidget(preview);
    connect(preview, &QPushButton::clicked, this, [this] { Operated(); });
    FLoading = false;
    ShowColor(false, true);
}

void TRGBOperationDialog::NumbersChanged()
{
    if (FLoading)
        return;
    FColor = ColorWord(FNumbers[0]->value(), FNumbers[1]->value(), FNumbers[2]->value());
    ShowColor(false, true);
}

void TRGBOperationDialog::HexChanged(const QString& text)
{
    FColor = ParseHexColor(text);
    ShowColor(true, false);
}

void TRGBOperationDialog::ShowColor(bool setNumbers, bool setHex)
{
    if (setNumbers) {
        for (int c = 0; c < 3; ++c) {
            const QSignalBlocker blocker(FNumbers[c]);
            FNumbers[c]->setValue(ComponentOf(FColor, c));
        }
    }
    if (setHex) {
        const QSignalBlocker blocker(FHex);
        FHex->setText(HexColorText(FColor));
    }
    for (TColorBar* bar : FBars)
        bar->SetColor(FColor);
    FPreview->SetColor(FColor);
}

void TRGBOperationDialog::ExecuteOperation(const TChannelArray& channels)
{
    auto byte = [this](int c) { return uint8_t(std::min(FNumbers[c]->value(), 254)); };
    const uint8_t white = FWhiteEnabled ? WhiteByte(FWhite->value()) : 0;
    SetChannelsColor(channels, 0xFF, byte(0), byte(1), byte(2), white);
}

bool TRGBOperationDialog::ChannelSupported(TChannel& channel) const
{
    const TChannelType type = channel.GetChannelType();
    return type == TChannelType::chRGBDimmer || type == TChannelType::chRGBWDimmer;
}

} // namespace Quorix
