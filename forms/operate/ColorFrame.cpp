/*
 * Lets the user choose a colour by bars, number boxes or hex code, and sends it to colour
 * channels. FColor is the value they share: an edit stores it there, and ShowColor copies it to
 * the other controls with their signals blocked, so that one edit does not set off another. The
 * bars feed the number boxes instead of writing FColor themselves. Sending reads the number boxes
 * and the white slider, not FColor, and so depends on the boxes being kept in step with it.
 */
#include "forms/operate/ColorFrame.h"

#include "Quorix/Core/Installation/ChannelCommands.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>


namespace Quorix {


uint8_t WhiteByte(int percentage)
{
    // Scales 100 percent to 127, not 255: 20 gives 25.4 and is sent as 25.
    return uint8_t(Round(percentage / 100.0 * 127));
}

TColorPreview::TColorPreview(QWidget* parent) : QWidget(parent)
{
    setFixedSize(63, 65);
}

void TColorPreview::SetColor(uint32_t color)
{
    FColor = color;
    // Only schedules the repaint; paintEvent reads FColor when it runs.
    update();
}

void TColorPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintColorSwatch(painter, rect(), ColorOf(FColor));
}

TRGBOperationDialog::TRGBOperationDialog(QWidget* parent, bool whiteEnabled)
    : TBaseOperationDialog(parent, Tr("QxOperate", "Set dim value"),
                           Tr("QxOperate", "Set the dimvalue on the selected dim channel(s)")),
      FWhiteEnabled(whiteEnabled)
{
    setObjectName(QStringLiteral("TRGBOperationDialog"));
    auto* grid = new QGridLayout;
    // The texts are only marked here for the translation tools, and Tr looks them up in the loop.
    // The order red, green, blue is also the component index used by the bars, by ColorComponent
    // and in sending.
    static const char* const captions[] = {QT_TRANSLATE_NOOP("QxOperate", "Red"),
                                           QT_TRANSLATE_NOOP("QxOperate", "Green"),
                                           QT_TRANSLATE_NOOP("QxOperate", "Blue")};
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
        // A pick goes through the number box, whose valueChanged runs NumbersChanged, so bar and
        // box share one route. Picking the value already there emits nothing.
        FBars[c]->OnPick = [this, c](int value) { FNumbers[c]->setValue(value); };
    }
    FPreview = new TColorPreview(OperationPanel());
    FPreview->setObjectName(QStringLiteral("SelectedPanel"));
    grid->addWidget(FPreview, 0, 3, 3, 1);
    FHex = new QLineEdit(OperationPanel());
    FHex->setObjectName(QStringLiteral("sEditHex"));
    // Six hex digits, turned to capitals, with a space for each position still empty. The
    // validator has to admit the space for that reason.
    FHex->setInputMask(QStringLiteral(">HHHHHH; "));
    FHex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f ]*")), FHex));
    auto* hexRow = new QHBoxLayout;
    hexRow->addWidget(new QLabel(Tr("QxOperate", "Hex:"), OperationPanel()));
    hexRow->addWidget(FHex);
    hexRow->addStretch();
    grid->addLayout(hexRow, 3, 1, 1, 3);
    PanelLayout()->addLayout(grid);
    // textEdited reports typing only, so the setText in ShowColor does not come back as an edit.
    connect(FHex, &QLineEdit::textEdited, this, [this](const QString& text) { HexChanged(text); });

    auto* whiteRow = new QHBoxLayout;
    auto* whiteLabel = new QLabel(Tr("QxOperate", "White"), OperationPanel());
    auto* low = new QLabel(PercentText(0), OperationPanel());
    FWhite = new QSlider(Qt::Horizontal, OperationPanel());
    FWhite->setObjectName(QStringLiteral("tbWhite"));
    FWhite->setRange(0, 100);
    FWhite->setTickInterval(10);
    FWhite->setTickPosition(QSlider::TicksBelow);
    auto* high = new QLabel(PercentText(100), OperationPanel());
    FWhiteValue = new QLabel(PercentText(0), OperationPanel());
    FWhiteValue->setObjectName(QStringLiteral("lblWhiteValue"));
    // Without white the row is hidden, not left out, so FWhite and FWhiteValue exist in both
    // cases.
    for (QWidget* w : std::initializer_list<QWidget*>{whiteLabel, low, FWhite, high, FWhiteValue}) {
        whiteRow->addWidget(w);
        w->setVisible(whiteEnabled);
    }
    PanelLayout()->addLayout(whiteRow);
    connect(FWhite, &QSlider::valueChanged, this,
            [this](int value) { FWhiteValue->setText(PercentText(value)); });

    auto* preview = new QPushButton(Tr("QxOperate", "Preview color"), OperationPanel());
    preview->setObjectName(QStringLiteral("btnPreview"));
    PanelLayout()->addWidget(preview);
    connect(preview, &QPushButton::clicked, this, [this] { Operated(); });
    // Until here NumbersChanged returns at once, because the boxes are connected before the hex
    // field and the preview exist and ShowColor uses both. The first ShowColor then fills the hex
    // field, bars and preview from the starting colour 0, which the number boxes already show.
    FLoading = false;
    ShowColor(false, true);
}

void TRGBOperationDialog::NumbersChanged()
{
    if (FLoading)
        return;
    // Rebuilt from all three boxes, so a change to one component keeps the other two. The boxes
    // are the source here and are not written back.
    FColor = ColorWord(FNumbers[0]->value(), FNumbers[1]->value(), FNumbers[2]->value());
    ShowColor(false, true);
}

void TRGBOperationDialog::HexChanged(const QString& text)
{
    // The hex field is left as typed, since rewriting it would disturb a half-entered code.
    FColor = ParseHexColor(text);
    ShowColor(true, false);
}

void TRGBOperationDialog::ShowColor(bool setNumbers, bool setHex)
{
    if (setNumbers) {
        for (int c = 0; c < 3; ++c) {
            // Unblocked, setting red would run NumbersChanged with the new red but the old green
            // and blue, and overwrite FColor before the other two were copied.
            const QSignalBlocker blocker(FNumbers[c]);
            FNumbers[c]->setValue(ColorComponent(FColor, c));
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
    // Caps each component at 254: a box showing 255 sends 254, and 200 goes out as 200. The colour
    // on screen is not changed by this.
    auto byte = [this](int c) { return uint8_t(std::min(FNumbers[c]->value(), 254)); };
    // The hidden slider is not consulted when white is off; the white byte is then 0.
    const uint8_t white = FWhiteEnabled ? WhiteByte(FWhite->value()) : 0;
    SetChannelsColor(channels, 0xFF, byte(0), byte(1), byte(2), white);
}

bool TRGBOperationDialog::ChannelSupported(TChannel& channel) const
{
    const TChannelType type = channel.GetChannelType();
    // Both channel types are accepted whatever FWhiteEnabled says; that flag affects the slider
    // row and the white byte, not the choice of channels.
    return type == TChannelType::chRGBDimmer || type == TChannelType::chRGBWDimmer;
}

} // namespace Quorix
