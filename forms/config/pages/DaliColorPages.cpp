#include "forms/config/pages/DaliColorPages.h"

#include "forms/common/HintImageFrame.h"
#include "forms/config/dialogs/DaliColorPicker.h"
#include "forms/config/pages/DaliLevelRows.h"

#include "app/QxApp/DaliLevels.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/SilentSetters.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

namespace Quorix {

namespace {

const char* const ColorHint = "RGBW colour value for DALI devices. Ranges between 0 and 255, where 255 is used to "
                              "indicate a color is masked. While a colour is masked, it will not change upon "
                              "activation.";

constexpr TTextContext ColorText("DaliColorFrames");

} // namespace

// A colour of a DALI page: a swatch that opens the colour picker and the colour as "r,g,b,w" text.
// A text that is not four numbers is marked and makes the page invalid; it is never saved. A row
// the user did not edit saves nothing, so a colour the gateway reported meanwhile stays.
class TDaliColorRow : public QObject
{
public:
    TDaliColorRow(QWidget& page, QGridLayout& grid, int row, int column, const QString& swatchName,
                  const QString& editName)
        : QObject(&page), FPage(page), FSwatch(new QToolButton), FEdit(new QLineEdit(QStringLiteral("255,255,255,255")))
    {
        FSwatch->setObjectName(swatchName);
        FSwatch->setIconSize(QSize(28, 14));
        FSwatch->setAutoRaise(true);
        FEdit->setObjectName(editName);
        FEdit->setToolTip(ColorText("RGBW (0,0,0,0) to (254,254,254,254) or masked (255,255,255,255)"));
        FEdit->setMinimumWidth(110);
        grid.addWidget(FSwatch, row, column);
        grid.addWidget(FEdit, row, column + 1);
        connect(FEdit, &QLineEdit::textChanged, this, [this] { TextChanged(); });
        connect(FSwatch, &QToolButton::clicked, this, [this] { Pick(); });
    }

    std::function<TDaliChannel*()> Device;

    // Shows the stored colour and forgets the user's edits.
    void ShowStored(const TDaliColorLevel& level)
    {
        FEdited = false;
        Show(level.Red, level.Green, level.Blue, level.White);
    }

    // The colour of the text; false when it is not four numbers (then the colour is 0,0,0,0).
    bool Parse(uint8_t (&rgbw)[4]) const { return ParseRgbwText(FEdit->text(), rgbw[0], rgbw[1], rgbw[2], rgbw[3]); }
    bool IsValid() const
    {
        uint8_t rgbw[4];
        return Parse(rgbw);
    }
    // Writes an edited, valid colour into the level; an invalid text keeps the stored colour.
    void SaveTo(TDaliColorLevel& level) const
    {
        uint8_t rgbw[4];
        if (!FEdited || !Parse(rgbw))
            return;
        level.Red = rgbw[0];
        level.Green = rgbw[1];
        level.Blue = rgbw[2];
        level.White = rgbw[3];
    }
    void TellInvalid() const
    {
        ShowError(Format(ColorText("\"%s\" is not a colour: type red, green, blue and white as four numbers "
                                   "separated by commas.\r\nRGBW (0,0,0,0) to (254,254,254,254) or masked "
                                   "(255,255,255,255)"),
                         {FEdit->text()}));
        FEdit->setFocus();
    }
    // The colour at the level, at once.
    void Test(uint8_t level) const
    {
        uint8_t rgbw[4];
        Parse(rgbw);
        if (TDaliChannel* device = Device())
            device->Tx_SetRGBWDimValue(rgbw[0], rgbw[1], rgbw[2], rgbw[3], level);
    }

private:
    void Show(uint8_t red, uint8_t green, uint8_t blue, uint8_t white)
    {
        SetTextSilently(*FEdit, Format(QStringLiteral("%d,%d,%d,%d"), {int(red), int(green), int(blue), int(white)}));
        ShowParsed();
    }
    // The user typed (the row's own sets are silent).
    void TextChanged()
    {
        FEdited = true;
        const bool valid = IsValid();
        FEdit->setStyleSheet(valid ? QString() : QStringLiteral("background-color: #FFC8C8"));
        if (valid)
            ShowParsed();
    }
    void ShowParsed()
    {
        uint8_t rgbw[4];
        Parse(rgbw);
        QPixmap swatch(FSwatch->iconSize());
        swatch.fill(QColor(rgbw[0], rgbw[1], rgbw[2]));
        FSwatch->setIcon(QIcon(swatch));
        // The swatch's colour entry: white in the top byte, then red, green and blue.
        FSwatch->setProperty("colorEntry", QStringLiteral("%1").arg(uint32_t(rgbw[3]) << 24 | uint32_t(rgbw[0]) << 16 |
                                                                        uint32_t(rgbw[1]) << 8 | rgbw[2],
                                                                    6, 16, QLatin1Char('0')).toUpper());
        FEdit->setStyleSheet(QString());
    }
    void Pick()
    {
        uint8_t rgbw[4];
        Parse(rgbw);
        TDaliColorPickerDialog picker(&FPage);
        picker.SetDevice(Device());
        picker.SetR(rgbw[0]);
        picker.SetG(rgbw[1]);
        picker.SetB(rgbw[2]);
        picker.SetW(rgbw[3]);
        if (ExecDialog(picker) == QDialog::Accepted) {
            FEdited = true;
            Show(picker.R(), picker.G(), picker.B(), picker.W());
        }
    }

    QWidget& FPage;
    QToolButton* FSwatch;
    QLineEdit* FEdit;
    bool FEdited = false;
};

// ---- colour parameters

TDaliRGBWParametersFrame::TDaliRGBWParametersFrame(QWidget* parent) : TDaliParametersLevelFrame(parent)
{
    setObjectName(QStringLiteral("TDaliRGBWParametersFrame"));
    DaliBoxHint(*Box()).setToolTip(ColorText(
        "Here you can set different parameters for how a colour device should behave.\r\n\r\n"
        "Minimum level is the lowest light level a device can go.\r\n"
        "Maximum level is the highest light level a device can go.\r\n"
        "Power On level is the light level the device goes to when the DALI bus receives power, optionally setting "
        "its colour.\r\n"
        "System Failure level is the light level the device goes to when the DALI bus loses power or gets shorted, "
        "optionally setting its colour.\r\n"
        "Fade rate specifies the rate at which changes are made (in steps per second) in the light level of the "
        "lamp's power.\r\n"
        "Fade time specifies the time allowed for the current lamp power to be changed to the requested light "
        "level.\r\n\r\n"
        "Light levels behave logaritmically as our eyes are more sensitive to changes in the lower levels than they "
        "are in the higher levels.\r\n"
        "Some of these parameters can be masked (denoted by the checkbox), which means they will not change their "
        "level upon activation.\r\n"
        "Colours can be masked by providing the value '255' to their respective colour"));
    QGridLayout& grid = *Grid();
    const auto addColorRow = [&](int row, const QString& caption, const QString& swatch, const QString& edit) {
        grid.addWidget(new QLabel(caption), row, 0);
        auto* colorRow = new TDaliColorRow(*this, grid, row, 1, swatch, edit);
        grid.addWidget(new QLabel(QStringLiteral("RGBW")), row, 3);
        grid.addWidget(new THintImageFrame(this, true, ColorText(ColorHint)), row, 4);
        colorRow->Device = [this] { return FChannel; };
        return colorRow;
    };
    // The swatch sits in the slider column, the text in the combo column.
    FPowerOnColor = addColorRow(6, ColorText("Power On colour"), QStringLiteral("colorPowerOn"),
                                QStringLiteral("txtPowerOnLevelRGBW"));
    FSystemFailureColor = addColorRow(7, ColorText("System Failure colour"), QStringLiteral("colorSystemFailure"),
                                      QStringLiteral("txtSystemFailureLevelRGBW"));
    PowerOnRow().Tested = [this] { FPowerOnColor->Test(uint8_t(PowerOnRow().SliderPosition())); };
    SystemFailureRow().Tested = [this] { FSystemFailureColor->Test(uint8_t(SystemFailureRow().SliderPosition())); };
}

void TDaliRGBWParametersFrame::ShowDevice()
{
    TDaliParametersLevelFrame::ShowDevice();
    FPowerOnColor->ShowStored(FChannel->PowerOnLevel());
    FSystemFailureColor->ShowStored(FChannel->SystemFailureLevel());
}

void TDaliRGBWParametersFrame::Save()
{
    TDaliParametersLevelFrame::Save();
    if (!FChannel)
        return;
    FPowerOnColor->SaveTo(FChannel->PowerOnLevel());
    FSystemFailureColor->SaveTo(FChannel->SystemFailureLevel());
}

bool TDaliRGBWParametersFrame::GetIsValid()
{
    return !FChannel || (FPowerOnColor->IsValid() && FSystemFailureColor->IsValid());
}

void TDaliRGBWParametersFrame::ShowError()
{
    (FPowerOnColor->IsValid() ? FSystemFailureColor : FPowerOnColor)->TellInvalid();
}

// ---- colour scenes

TDaliSceneRGBWFrame::TDaliSceneRGBWFrame(QWidget* parent)
    : TDaliSceneLightLevelFrame(parent, ColorText("Scene Light Levels [0..100%], Colour RGBW/MASK [0..254/255] "))
{
    setObjectName(QStringLiteral("TDaliSceneRGBWFrame"));
    QGridLayout& grid = *Grid();
    // Row 0 holds the column titles; scene i is on row i + 1.
    grid.addWidget(new QLabel(QStringLiteral("RGBW")), 0, 6);
    grid.addWidget(new THintImageFrame(this, true, ColorText(ColorHint)), 0, 5);
    for (int scene = 0; scene < int(FColors.size()); ++scene) {
        auto* color = new TDaliColorRow(*this, grid, scene + 1, 5, QStringLiteral("colorScene%1").arg(scene),
                                        QStringLiteral("txtSceneRGB%1").arg(scene));
        color->Device = [this] { return FChannel; };
        SceneRow(scene).Tested = [this, color, scene] { color->Test(uint8_t(SceneRow(scene).SliderPosition())); };
        FColors[std::size_t(scene)] = color;
    }
}

void TDaliSceneRGBWFrame::ShowDevice()
{
    TDaliSceneLightLevelFrame::ShowDevice();
    for (int scene = 0; scene < int(FColors.size()); ++scene)
        FColors[std::size_t(scene)]->ShowStored(FChannel->Scenes().Item(scene));
}

void TDaliSceneRGBWFrame::Save()
{
    TDaliSceneLightLevelFrame::Save();
    if (!FChannel)
        return;
    for (int scene = 0; scene < int(FColors.size()); ++scene)
        FColors[std::size_t(scene)]->SaveTo(FChannel->Scenes().Item(scene));
}

bool TDaliSceneRGBWFrame::GetIsValid()
{
    if (!FChannel)
        return true;
    for (const TDaliColorRow* color : FColors)
        if (!color->IsValid())
            return false;
    return true;
}

void TDaliSceneRGBWFrame::ShowError()
{
    for (const TDaliColorRow* color : FColors)
        if (!color->IsValid()) {
            color->TellInvalid();
            return;
        }
}

} // namespace Quorix
