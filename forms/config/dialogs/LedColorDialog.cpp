/*
 * Edits one entry of a module's colour palette: its colour, level, name and remark. FColor is the
 * shared colour: the number boxes and the hex field each write it and call ShowColor, which passes
 * it on to the other widgets and leaves out the one being edited. ColorPalette builds a new entry
 * from the widgets, for the caller as well as for Preview, which sends it to the device. The
 * destructor ends the preview, so the module has to outlive the dialog.
 */
#include "forms/config/dialogs/LedColorDialog.h"

#include "forms/common/ColorPicking.h"
#include "forms/config/framework/ColorSwatch.h"

#include "app/QxApp/EditRules.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Installation/ChannelCommands.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const LedColorContext = "LedColorDialog";

constexpr int MaxSaturation = 127;
constexpr int MaxWhite = 255;

QString LedColorPercent(int position)
{
    return PercentText(position);
}

// The LED dimmer's colour channel in use: RGB, else RGBW; none in the four-dimmer mode.
TRGBWChannel* LedPreviewChannel(TModule& module)
{
    auto* dimmer = dynamic_cast<TKMQ06_20*>(&module);
    if (!dimmer)
        return nullptr;
    if (dimmer->RGBEnabled())
        return &dimmer->RGBChannel();
    if (dimmer->RGBWEnabled())
        return &dimmer->RGBWChannel();
    return nullptr;
}

// The position (0 to 100) of a level bar for a value of 0 to highest.
int LevelPosition(int value, int highest)
{
    // A value of 64 out of 127 is 50.4 percent and stands at position 50.
    return int(Round(value / double(highest) * 100));
}

// The value of a level bar: the loaded one while the bar (nullptr: not shown) still stands at its
// position, else the bar's percent of highest.
uint8_t LevelValue(const QSlider* bar, uint8_t loaded, int highest)
{
    // Whole percents are coarser than the values. A loaded white of 100 out of 255 stands at 39,
    // and 39 percent of 255 is 99.45, so converting back would turn an untouched 100 into 99.
    if (!bar || bar->value() == LevelPosition(loaded, highest))
        return loaded;
    return uint8_t(Round(bar->value() / 100.0 * highest));
}

} // namespace

void AttachPaletteTextRules(QLineEdit& edit)
{
    AttachRefusedChars(
        edit, [](char32_t c) { return c == U';' || c == U'\r' || c == U'\n'; },
        [](const QString&) {
            return Tr(LedColorContext, "A name or remark in a palette file cannot hold \";\" or a line break: it was left out.");
        });
}

TLedColorDialog::TLedColorDialog(QWidget* owner, TModule& module, int paletteIndex, bool whiteShown,
                                 bool brightnessShown)
    : QDialog(owner), FModule(module), FPaletteIndex(paletteIndex), FWhiteShown(whiteShown),
      FHex(new QLineEdit), FColorBox(new TColorSwatch), FName(new QLineEdit), FRemark(new QLineEdit),
      FSet(new QPushButton(Tr(LedColorContext, "Preview")))
{
    setObjectName(QStringLiteral("TLedColorDialog"));
    setWindowTitle(Tr(LedColorContext, "Color picker"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateColorRows());
    // Both rows are created even if one stays hidden, because SetColorPalette sets both bars.
    QWidget* brightness = CreateLevelRow(Tr(LedColorContext, "Brightness"), "Brightness", FBrightness, FBrightnessValue);
    QWidget* white = CreateLevelRow(Tr(LedColorContext, "White"), "White", FWhite, FWhiteValue);
    brightness->setVisible(brightnessShown);
    white->setVisible(whiteShown);
    layout->addWidget(brightness);
    layout->addWidget(white);

    auto* texts = new QGridLayout;
    FName->setObjectName(QStringLiteral("edtColorName"));
    AttachNameRules(*FName, TColorPalette::NameSize);
    AttachPaletteTextRules(*FName);
    FRemark->setObjectName(QStringLiteral("edtRemark"));
    AttachPaletteTextRules(*FRemark);
    texts->addWidget(new QLabel(Tr(LedColorContext, "Color name")), 0, 0);
    texts->addWidget(FName, 0, 1);
    texts->addWidget(new QLabel(Tr(LedColorContext, "Remark")), 1, 0);
    texts->addWidget(FRemark, 1, 1);
    layout->addLayout(texts);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    FSet->setObjectName(QStringLiteral("btnSet"));
    // Tested once, when the dialog is built: without an installation, or with one that is offline,
    // the button is disabled.
    FSet->setEnabled(module.Quorix() && module.Quorix()->Online());
    buttons->addButton(FSet, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FSet, &QPushButton::clicked, this, [this] { Preview(); });

    // A module without palettes loads nothing, and the dialog starts from its initial values.
    if (auto* palettes = dynamic_cast<IColorPalettes*>(&module))
        SetColorPalette(palettes->GetColorPalettes().Item(paletteIndex));
    // NumbersChanged returns at once while FLoading is set; from here on, edits of the numbers
    // take effect.
    FLoading = false;
    ShowColor(false, true);
}

TLedColorDialog::~TLedColorDialog()
{
    // Runs however the dialog was closed, so a preview also ends after OK.
    EndPreview();
}

QWidget* TLedColorDialog::CreateColorRows()
{
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    static const char* const captions[] = {QT_TRANSLATE_NOOP(LedColorContext, "Red"),
                                           QT_TRANSLATE_NOOP(LedColorContext, "Green"),
                                           QT_TRANSLATE_NOOP(LedColorContext, "Blue")};
    static const char* const bars[] = {"panelRed", "panelGreen", "panelBlue"};
    static const char* const numbers[] = {"seRed", "seGreen", "seBlue"};
    // The index is the colour component everywhere: 0 red, 1 green, 2 blue, for the captions, the
    // bars, the numbers and ColorComponent.
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(new QLabel(Tr(LedColorContext, captions[c])), c, 0);
        FBars[c] = new TColorBar(rows, c);
        FBars[c]->setObjectName(QLatin1String(bars[c]));
        grid->addWidget(FBars[c], c, 1);
        FNumbers[c] = new QSpinBox;
        FNumbers[c]->setObjectName(QLatin1String(numbers[c]));
        FNumbers[c]->setRange(0, 255);
        grid->addWidget(FNumbers[c], c, 2);
        connect(FNumbers[c], &QSpinBox::valueChanged, this, [this] { NumbersChanged(); });
        // A pick on a bar only sets the number box; its valueChanged signal then runs
        // NumbersChanged, which updates FColor and the other widgets. Bars and numbers thus share
        // one path.
        FBars[c]->OnPick = [this, c](int value) { FNumbers[c]->setValue(value); };
    }
    FColorBox->setObjectName(QStringLiteral("shpColor"));
    FColorBox->setFixedSize(63, 65);
    grid->addWidget(FColorBox, 0, 3, 3, 1);
    FHex->setObjectName(QStringLiteral("edtHex"));
    FHex->setMaxLength(6);
    // Accepts fewer than six digits and even none, so that the user can type; HexChanged therefore
    // also receives unfinished input.
    FHex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]*")), FHex));
    auto* hexRow = new QHBoxLayout;
    hexRow->addWidget(new QLabel(Tr(LedColorContext, "Hex:")));
    hexRow->addWidget(FHex);
    hexRow->addStretch();
    grid->addLayout(hexRow, 3, 1, 1, 3);
    // textEdited is sent for user input only. With textChanged, the text that ShowColor sets would
    // come back here as if it had been typed.
    connect(FHex, &QLineEdit::textEdited, this, [this](const QString& text) { HexChanged(text); });
    return rows;
}

// Creates a slider from 0 to 100 percent and hands it and its value label back through the two
// reference parameters, which the constructor binds to members.
QWidget* TLedColorDialog::CreateLevelRow(const QString& caption, const char* name, QSlider*& bar, QLabel*& value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    bar = new QSlider(Qt::Horizontal);
    bar->setObjectName(QStringLiteral("tb") + QLatin1String(name));
    bar->setRange(0, 100);
    bar->setTickInterval(10);
    bar->setTickPosition(QSlider::TicksBelow);
    // The slider starts at 0 too and sends no signal until it moves, so the label has to be right
    // from the start.
    value = new QLabel(LedColorPercent(0));
    value->setObjectName(QStringLiteral("lbl") + QLatin1String(name) + QStringLiteral("Value"));
    // Room for the widest text, so the slider does not change its width as the digits change.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(LedColorPercent(100)));
    layout->addWidget(new QLabel(caption));
    layout->addWidget(new QLabel(LedColorPercent(0)));
    layout->addWidget(bar, 1);
    layout->addWidget(new QLabel(LedColorPercent(100)));
    layout->addWidget(value);
    connect(bar, &QSlider::valueChanged, value, [value](int position) { value->setText(LedColorPercent(position)); });
    return row;
}

void TLedColorDialog::SetColorPalette(const TColorPalette& entry)
{
    FColor = entry.GetColor();
    FName->setText(entry.Name());
    FRemark->setText(entry.Remark());
    // The exact levels are kept beside the bars, which hold only whole percents; LevelValue needs
    // them to return an untouched level unchanged.
    FLoadedSaturation = entry.Saturation();
    FLoadedWhite = entry.White();
    FBrightness->setValue(LevelPosition(FLoadedSaturation, MaxSaturation));
    FWhite->setValue(LevelPosition(FLoadedWhite, MaxWhite));
    ShowColor(true, true);
}

std::unique_ptr<TColorPalette> TLedColorDialog::ColorPalette() const
{
    auto entry = std::make_unique<TColorPalette>();
    entry->SetCanEdit(true);
    entry->SetRed(uint8_t(FNumbers[0]->value()));
    entry->SetGreen(uint8_t(FNumbers[1]->value()));
    entry->SetBlue(uint8_t(FNumbers[2]->value()));
    // The bars move in whole percents: a bar that still shows the loaded value gives it back as it
    // was, and so does a hidden one.
    entry->SetWhite(LevelValue(FWhiteShown ? FWhite : nullptr, FLoadedWhite, MaxWhite));
    // FWhiteShown decides both levels. With the white row shown, white comes from its bar and the
    // saturation stays as loaded; otherwise it is the other way round.
    entry->SetSaturation(LevelValue(FWhiteShown ? nullptr : FBrightness, FLoadedSaturation, MaxSaturation));
    entry->SetName(FName->text());
    entry->SetRemark(FRemark->text());
    return entry;
}

void TLedColorDialog::NumbersChanged()
{
    if (FLoading)
        return;
    FColor = ColorWord(FNumbers[0]->value(), FNumbers[1]->value(), FNumbers[2]->value());
    // The number boxes are the source of this change and stay as they are; the hex field, the bars
    // and the colour box follow.
    ShowColor(false, true);
}

void TLedColorDialog::HexChanged(const QString& text)
{
    FColor = ParseHexColor(QString(text).remove(QLatin1Char(' ')));
    // The hex field is not written back: that would replace unfinished input and move the cursor
    // while the user types.
    ShowColor(true, false);
}

void TLedColorDialog::ShowColor(bool setNumbers, bool setHex)
{
    if (setNumbers) {
        for (int c = 0; c < 3; ++c) {
            // Without the blocker a change from black to white would go wrong: setting red to 255
            // would run NumbersChanged, which would rebuild FColor as 255, 0, 0, and green and
            // blue would then be read as 0.
            const QSignalBlocker quiet(FNumbers[c]);
            FNumbers[c]->setValue(ColorComponent(FColor, c));
        }
    }
    if (setHex)
        FHex->setText(HexColorText(FColor));
    for (TColorBar* bar : FBars)
        bar->SetColor(FColor);
    FColorBox->SetColor(ColorOf(FColor));
}

void TLedColorDialog::Preview()
{
    const std::unique_ptr<TColorPalette> entry = ColorPalette();
    // Modules of other types show a palette entry: the edited colour is sent for this index and
    // its preview switched on. The LED dimmer below has its channel set directly instead.
    if (FModule.TypeId() != TModuleType::KMQ06_20) {
        FPreviewStarted = true;
        SetLedPaletteColor(FModule, *entry, uint8_t(FPaletteIndex));
        ShowLedColorPreview(FModule, true, false, uint8_t(FPaletteIndex));
        return;
    }
    // No colour channel is in use, so nothing is sent and FPreviewStarted stays false, which
    // leaves EndPreview nothing to restore.
    TRGBWChannel* channel = LedPreviewChannel(FModule);
    if (!channel)
        return;
    // The state is saved before the first preview only; a second one would otherwise save the
    // previewed colour as the state to return to.
    if (!FPreviewStarted) {
        // Characters 1 to 6 of the text are red, green and blue in hex, and characters 8 and 9 are
        // white. FF8000 gives 255, 128 and 0, as the cast to uint8_t keeps the lowest byte of each
        // shift. Text that is missing or not hex reads as 0.
        const uint32_t shown = channel->Color().mid(1, 6).toUInt(nullptr, 16);
        FBefore = {channel->ActualLevel().Level, uint8_t(shown >> 16), uint8_t(shown >> 8), uint8_t(shown),
                   uint8_t(channel->Color().mid(8, 2).toUInt(nullptr, 16))};
    }
    FPreviewStarted = true;
    SetChannelsColor({channel}, entry->Saturation(), entry->Red(), entry->Green(), entry->Blue(), entry->White());
}

void TLedColorDialog::EndPreview()
{
    if (FModule.TypeId() != TModuleType::KMQ06_20) {
        ShowLedColorPreview(FModule, false, false, uint8_t(FPaletteIndex));
        if (FPreviewStarted)
            ShowLedColorPreview(FModule, false, false, uint8_t(FPaletteIndex));
        return;
    }
    // The LED dimmer has no preview of its own: its channel gets back what it last reported (off
    // when it reported nothing), so that it is not left at the colour under edit.
    TRGBWChannel* channel = FPreviewStarted ? LedPreviewChannel(FModule) : nullptr;
    // The channel is null if no preview was sent, and then the dimmer is left alone.
    if (channel)
        SetChannelsColor({channel}, FBefore.Level, FBefore.Red, FBefore.Green, FBefore.Blue, FBefore.White);
}

} // namespace Quorix
