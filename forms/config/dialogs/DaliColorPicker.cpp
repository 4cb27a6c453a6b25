/*
 * Lets the user choose a red, green, blue and white colour for a DALI device, with a mask per
 * channel. The widgets hold the state: the wheel has the colour, the slider the white level and
 * the tick boxes the masks, and Recompute derives the four result bytes from them. A handler first
 * brings the matching widgets into line, using silent setters so that they do not trigger each
 * other, and then ends in Recompute. The byte setters take the same path, so a value written
 * straight to a byte lasts only if the widgets agree with it.
 */
#include "forms/config/dialogs/DaliColorPicker.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/HintImageFrame.h"

#include "app/QxApp/SilentSetters.h"

#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QConicalGradient>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quorix {

namespace {

constexpr uint8_t PickerMasked = 255;
constexpr uint8_t PickerTestLevel = 254;

constexpr TTextContext PickerText("DaliColorPickerDlg");

// A byte of the colour that is not masked: 255 is the mask, so the brightest value is 254.
uint8_t UnmaskedByte(int value)
{
    return uint8_t(std::min(value, 254));
}

QCheckBox* MaskBox(const char* caption, const char* name)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

THsvColorWheel::THsvColorWheel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HSVColorPicker"));
    // Also keeps the disc radius at 66 or more, so PickAt does not divide by zero.
    setMinimumSize(140, 140);
    setCursor(Qt::CrossCursor);
}

void THsvColorWheel::SetColor(const QColor& color)
{
    FColor = color;
    update();
}

// Paints hue as the angle and saturation as the distance from the centre, at full brightness
// whatever the value of FColor. The geometry has to match PickAt, or the crosshair would not land
// where the user clicked.
void THsvColorWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(width(), height()) / 2.0 - 4;
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Seven stops lie 60 degrees apart, counter-clockwise from the right. The last one repeats hue
    // 0 so that the ring closes without a seam.
    QConicalGradient hues(centre, 0);
    for (int step = 0; step <= 6; ++step)
        hues.setColorAt(step / 6.0, QColor::fromHsvF(step / 6.0 >= 1.0 ? 0.0 : step / 6.0, 1.0, 1.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawEllipse(centre, radius, radius);
    // White fades from opaque at the centre to transparent at the rim, which turns the plain hue
    // disc into one that also shows saturation.
    QRadialGradient whiteCentre(centre, radius);
    whiteCentre.setColorAt(0, Qt::white);
    whiteCentre.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(whiteCentre);
    painter.drawEllipse(centre, radius, radius);
    if (!isEnabled()) {
        painter.setBrush(QColor(128, 128, 128, 128));
        painter.drawEllipse(centre, radius, radius);
    }
    // The crosshair at the colour's hue and saturation.
    const qreal hue = std::max(FColor.hsvHueF(), 0.0f);
    const qreal angle = hue * 2 * std::numbers::pi;
    // The sine is negated because widget y grows downwards. Hue 0.25 with saturation 0.5 lands
    // straight above the centre, halfway to the rim.
    const QPointF mark = centre + QPointF(std::cos(angle), -std::sin(angle)) * radius * FColor.hsvSaturationF();
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(mark - QPointF(6, 0), mark + QPointF(6, 0));
    painter.drawLine(mark - QPointF(0, 6), mark + QPointF(0, 6));
}

void THsvColorWheel::mousePressEvent(QMouseEvent* event)
{
    PickAt(event->position());
}

void THsvColorWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        PickAt(event->position());
}

// The inverse of the crosshair position in paintEvent. A click straight above the centre gives hue
// 0.25; one straight below gives -0.25 from atan2, which is shifted to 0.75. Points outside the
// disc count as saturation 1, so a drag may leave it and still change the hue.
void THsvColorWheel::PickAt(const QPointF& position)
{
    const qreal radius = std::min(width(), height()) / 2.0 - 4;
    const QPointF offset = position - QPointF(width() / 2.0, height() / 2.0);
    qreal hue = std::atan2(-offset.y(), offset.x()) / (2 * std::numbers::pi);
    if (hue < 0)
        hue += 1;
    const qreal saturation = std::min(std::hypot(offset.x(), offset.y()) / radius, 1.0);
    // The brightness is carried over from the current colour, as the disc has no way to choose it.
    // The cap keeps the hue below 1, the same red as hue 0.
    FColor = QColor::fromHsvF(std::min(hue, 0.9999), saturation, FColor.valueF());
    update();
    if (Changed)
        Changed();
}

TDaliColorPickerDialog::TDaliColorPickerDialog(QWidget* owner)
    : QDialog(owner), FWheel(new THsvColorWheel), FWhiteBar(new QSlider(Qt::Vertical)), FPreview(new QLabel),
      FRgb(new QLineEdit(QStringLiteral("0,0,0"))), FWhiteText(new QLineEdit(QStringLiteral("0"))),
      FRMasked(MaskBox("R", "chkRMasked")), FGMasked(MaskBox("G", "chkGMasked")), FBMasked(MaskBox("B", "chkBMasked")),
      FWhiteMasked(MaskBox("W", "chkWhiteMasked")), FRgbw(new QLineEdit(QStringLiteral("0,0,0,0")))
{
    setObjectName(QStringLiteral("TDaliColorPickerDialog"));
    setWindowTitle(PickerText("DALI Colour picker"));
    FWhiteBar->setObjectName(QStringLiteral("WhiteColorPicker"));
    FWhiteBar->setRange(0, 255);
    FPreview->setObjectName(QStringLiteral("mbColorPreviewRGB"));
    FPreview->setFixedSize(48, 48);
    FPreview->setAutoFillBackground(true);
    FRgb->setObjectName(QStringLiteral("txtRGB"));
    FWhiteText->setObjectName(QStringLiteral("txtWhite"));
    FRgbw->setObjectName(QStringLiteral("txtRGBW"));
    FRgbw->setReadOnly(true);
    FRgbw->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(FWheel, 1);
    pickers->addWidget(FWhiteBar);
    pickers->addWidget(FPreview, 0, Qt::AlignTop);
    layout->addLayout(pickers);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(PickerText("RGB channel")), 0, 0);
    fields->addWidget(FRgb, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("[0..255,0..255,0..255]")), 0, 2);
    fields->addWidget(new QLabel(PickerText("White channel")), 1, 0);
    fields->addWidget(FWhiteText, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("[0..255]")), 1, 2);
    fields->addWidget(new QLabel(PickerText("Masks")), 2, 0);
    auto* masks = new QHBoxLayout;
    for (QCheckBox* mask : {FRMasked, FGMasked, FBMasked, FWhiteMasked})
        masks->addWidget(mask);
    masks->addWidget(new THintImageFrame(this, true,
                                         PickerText("A mask is used when you don't want the level or colour to "
                                                    "change upon activation. It is denoted with the number 255.")));
    masks->addStretch();
    fields->addLayout(masks, 2, 1, 1, 2);
    fields->addWidget(new QLabel(PickerText("Dali colour")), 3, 0);
    fields->addWidget(FRgbw, 3, 1);
    auto* test = new QToolButton;
    test->setObjectName(QStringLiteral("btnTest"));
    test->setText(QStringLiteral("T"));
    auto* rgbwRow = new QHBoxLayout;
    rgbwRow->addWidget(test);
    rgbwRow->addWidget(new THintImageFrame(this, true,
                                           PickerText("RGBW colour value for DALI devices. Ranges between 0 and 255, "
                                                      "where 255 is used to indicate a color is masked. While a "
                                                      "colour is masked, it will not change upon activation.")));
    rgbwRow->addStretch();
    fields->addLayout(rgbwRow, 3, 2);
    layout->addLayout(fields);
    layout->addLayout(CreateOkCancelRow(*this));

    FWheel->Changed = [this] { WheelChanged(); };
    // textEdited fires for user input and not for setText, so filling these fields from code does
    // not call the handlers. The slider's valueChanged makes no such distinction, which is why
    // code moves the slider through a silent setter.
    connect(FRgb, &QLineEdit::textEdited, this, [this](const QString& text) { RgbEdited(text); });
    connect(FWhiteText, &QLineEdit::textEdited, this, [this](const QString& text) { WhiteEdited(text); });
    connect(FWhiteBar, &QSlider::valueChanged, this, [this](int value) { WhiteBarChanged(value); });
    for (QCheckBox* mask : {FRMasked, FGMasked, FBMasked})
        connect(mask, &QCheckBox::clicked, this, [this] { RgbMaskClicked(); });
    connect(FWhiteMasked, &QCheckBox::clicked, this, [this] { WhiteMaskClicked(); });
    connect(test, &QToolButton::clicked, this, [this] {
        // Sends the bytes as they stand, with 255 for masked channels. Without a device the button
        // does nothing.
        if (FDevice)
            FDevice->Tx_SetRGBWDimValue(FRed, FGreen, FBlue, FWhite, PickerTestLevel);
    });
    Recompute();
}

// The order matters: RgbMaskClicked ends in Recompute, which reloads the bytes from the wheel and
// would undo an earlier store. After the store the wheel takes the new colour, and WheelChanged
// derives the same bytes from it. On a new dialog SetR(200) gives 200,0,0, and SetG(255) then
// ticks the G mask and gives 200,255,0.
void TDaliColorPickerDialog::SetColorByte(QCheckBox& mask, uint8_t& stored, uint8_t value)
{
    SetCheckedSilently(mask, value == PickerMasked);
    RgbMaskClicked();
    stored = value;
    FWheel->SetColor(QColor(FRed, FGreen, FBlue));
    WheelChanged();
}

void TDaliColorPickerDialog::SetR(uint8_t value)
{
    SetColorByte(*FRMasked, FRed, value);
}

void TDaliColorPickerDialog::SetG(uint8_t value)
{
    SetColorByte(*FGMasked, FGreen, value);
}

void TDaliColorPickerDialog::SetB(uint8_t value)
{
    SetColorByte(*FBMasked, FBlue, value);
}

// The slider has to be moved as well, because Recompute reads the white byte from there. It moves
// silently and the handler is called directly, so the text is also updated when the position did
// not change.
void TDaliColorPickerDialog::SetW(uint8_t value)
{
    SetCheckedSilently(*FWhiteMasked, value == PickerMasked);
    WhiteMaskClicked();
    FWhite = value;
    SetTrackBarPositionSilently(*FWhiteBar, value);
    WhiteBarChanged(value);
}

// The text shows the wheel's colour without masks or the 254 limit, so it can read 255,0,0 while
// the result field shows 254,0,0,0.
void TDaliColorPickerDialog::WheelChanged()
{
    const QColor color = FWheel->Color();
    SetTextSilently(*FRgb, Format(QStringLiteral("%d,%d,%d"), {color.red(), color.green(), color.blue()}));
    Recompute();
}

// Anything but three comma-separated parts counts as black, and a part that is no number counts as
// 0. Larger numbers wrap to their low byte, so 300 becomes 44. A typed 255 does not tick a mask.
// The field itself is not rewritten, which would disturb the typing.
void TDaliColorPickerDialog::RgbEdited(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    int rgb[3] = {0, 0, 0};
    if (parts.size() == 3)
        for (int i = 0; i < 3; ++i)
            rgb[i] = parts[i].trimmed().toInt() & 0xFF;
    FWheel->SetColor(QColor(rgb[0], rgb[1], rgb[2]));
    Recompute();
}

void TDaliColorPickerDialog::WhiteEdited(const QString& text)
{
    // Unlike the colour parts, the white level is clamped: 300 moves the slider to 255. The silent
    // move keeps WhiteBarChanged from replacing the text being typed.
    SetTrackBarPositionSilently(*FWhiteBar, std::clamp(text.trimmed().toInt(), 0, 255));
    Recompute();
}

void TDaliColorPickerDialog::WhiteBarChanged(int value)
{
    SetTextSilently(*FWhiteText, QString::number(value));
    Recompute();
}

// The wheel and the text field serve three channels at once, so they are disabled only when all
// three are masked.
void TDaliColorPickerDialog::RgbMaskClicked()
{
    const bool allMasked = FRMasked->isChecked() && FGMasked->isChecked() && FBMasked->isChecked();
    FWheel->setEnabled(!allMasked);
    FRgb->setEnabled(!allMasked);
    Recompute();
}

void TDaliColorPickerDialog::WhiteMaskClicked()
{
    FWhiteBar->setEnabled(!FWhiteMasked->isChecked());
    FWhiteText->setEnabled(!FWhiteMasked->isChecked());
    Recompute();
}

// The single place that turns widget state into the preview and the result bytes. A mask replaces
// the byte but leaves the wheel and slider alone: with 10,20,30 on the wheel, masking G gives
// 10,255,30, and clearing the mask brings 20 back.
void TDaliColorPickerDialog::Recompute()
{
    // A colour picked on the wheel is stored as hue, saturation and value, so it is converted
    // before its bytes are used.
    const QColor preview = FWheel->Color().toRgb();
    QPalette palette = FPreview->palette();
    palette.setColor(QPalette::Window, preview);
    FPreview->setPalette(palette);
    FRed = FRMasked->isChecked() ? PickerMasked : UnmaskedByte(preview.red());
    FGreen = FGMasked->isChecked() ? PickerMasked : UnmaskedByte(preview.green());
    FBlue = FBMasked->isChecked() ? PickerMasked : UnmaskedByte(preview.blue());
    FWhite = FWhiteMasked->isChecked() ? PickerMasked : UnmaskedByte(FWhiteBar->value());
    FWhiteBar->setToolTip(PickerText("Value: %value").replace(QLatin1String("%value"), QString::number(FWhiteBar->value())));
    FRgbw->setText(Format(QStringLiteral("%d,%d,%d,%d"), {int(FRed), int(FGreen), int(FBlue), int(FWhite)}));
}

} // namespace Quorix
