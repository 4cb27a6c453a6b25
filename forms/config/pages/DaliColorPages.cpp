/*
 * Adds colours to the level pages of DALI devices. AddColor builds a row from a swatch and a text
 * field and ties it, through a codec and a property, to a TDaliColorLevel that is looked up at
 * each access, so the rows can be built before a device is set. The text is the working form:
 * stored colours and the picker's result are turned into it, and it is parsed again for the
 * swatch, the test and the store. The frames keep the text fields so that TestLevel and TestScene
 * can send the typed colour with the position they are given.
 */
#include "forms/config/pages/DaliColorPages.h"

#include "forms/common/HintImageFrame.h"
#include "forms/config/dialogs/DaliColorPicker.h"
#include "forms/config/framework/PageRows.h"

#include "app/QxApp/DaliLevels.h"
#include "app/QxApp/SilentSetters.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

// The colour of an "r,g,b,w" text; false when it is not four numbers (then the colour is 0,0,0,0).
bool ParseColor(const QString& text, uint8_t (&rgbw)[4])
{
    return ParseRgbwText(text, rgbw[0], rgbw[1], rgbw[2], rgbw[3]);
}

QString ColorTextOf(const TDaliColorLevel& level)
{
    // The reverse of ParseColor: red 255, green 0, blue 16 and white 128 give "255,0,16,128". The
    // level is not part of the text.
    return Format(QStringLiteral("%d,%d,%d,%d"), {int(level.Red), int(level.Green), int(level.Blue), int(level.White)});
}

// The swatch shows the text's colour and carries its colour entry: white in the top byte, then red,
// green and blue.
void ShowSwatch(QToolButton& swatch, const QString& text)
{
    uint8_t rgbw[4];
    ParseColor(text, rgbw);
    QPixmap picture(swatch.iconSize());
    // White has no share in the picture: 0,0,0,200 shows black, and a masked 255,255,255,255 looks
    // like full white.
    picture.fill(QColor(rgbw[0], rgbw[1], rgbw[2]));
    swatch.setIcon(QIcon(picture));
    // Red 16, green 32, blue 48 and white 255 give "FF102030". The width of 6 is a minimum, so
    // with white 0 the colour 1,2,3 gives "010203". The casts to uint32_t keep the shift by 24 out
    // of the sign bit of an int.
    swatch.setProperty("colorEntry", QStringLiteral("%1")
                                         .arg(uint32_t(rgbw[3]) << 24 | uint32_t(rgbw[0]) << 16 |
                                                  uint32_t(rgbw[1]) << 8 | rgbw[2],
                                              6, 16, QLatin1Char('0'))
                                         .toUpper());
}

// The colour of the text at the level, at once.
void TestColor(TDaliChannel* device, const QLineEdit& edit, int level)
{
    // The colour comes from the text field and not from the channel, so an entry can be tried
    // before it is saved.
    uint8_t rgbw[4];
    ParseColor(edit.text(), rgbw);
    if (device)
        device->Tx_SetRGBWDimValue(rgbw[0], rgbw[1], rgbw[2], rgbw[3], uint8_t(level));
}

// A colour of a DALI page as a row: a swatch that opens the colour picker and the colour as
// "r,g,b,w" text (with "RGBW" and the colour hint after it when captioned). A text that is not four
// numbers is marked and fails the row's check; it is never saved.
QLineEdit* AddColor(TPageRows& rows, QWidget& page, const QString& label, const QString& swatchName,
                    const QString& editName, bool captioned, std::function<TDaliChannel*()> device,
                    std::function<TDaliColorLevel&()> level)
{
    auto* control = new QWidget;
    auto* line = new QHBoxLayout(control);
    line->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QToolButton;
    swatch->setObjectName(swatchName);
    swatch->setIconSize(QSize(28, 14));
    swatch->setAutoRaise(true);
    auto* edit = new QLineEdit;
    edit->setObjectName(editName);
    edit->setToolTip(ColorText("RGBW (0,0,0,0) to (254,254,254,254) or masked (255,255,255,255)"));
    edit->setMinimumWidth(110);
    line->addWidget(swatch);
    line->addWidget(edit);
    // A failing check focuses the text.
    control->setFocusProxy(edit);
    if (captioned) {
        line->addWidget(new QLabel(QStringLiteral("RGBW")));
        line->addWidget(new THintImageFrame(&page, true, ColorText(ColorHint)));
    }
    line->addStretch();
    TRowCodec codec;
    // The text is set silently so that showing a stored value does not count as an edit. The
    // handler in Watch does not run then, so the error mark and the swatch are brought up to date
    // here.
    codec.Show = [edit, swatch](const QVariant& value) {
        SetTextSilently(*edit, value.toString());
        edit->setStyleSheet(QString());
        ShowSwatch(*swatch, edit->text());
    };
    codec.Read = [edit] { return QVariant(edit->text()); };
    // Takes the device as a function, not as a pointer, because the row outlives a change of
    // device; the picker asks for it at each click.
    codec.Watch = [&page, edit, swatch, device](const std::function<void()>& edited) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, swatch, edited] {
            uint8_t rgbw[4];
            const bool valid = ParseColor(edit->text(), rgbw);
            edit->setStyleSheet(valid ? QString() : QStringLiteral("background-color: #FFC8C8"));
            // While a text is incomplete, such as "255,0,", the swatch keeps the last valid
            // colour.
            if (valid)
                ShowSwatch(*swatch, edit->text());
            // An invalid text is reported as well, so that the row's check gets to see it.
            edited();
        });
        QObject::connect(swatch, &QToolButton::clicked, edit, [&page, edit, device] {
            uint8_t rgbw[4];
            // A text that does not parse opens the picker at 0,0,0,0.
            ParseColor(edit->text(), rgbw);
            TDaliColorPickerDialog picker(&page);
            picker.SetDevice(device());
            picker.SetR(rgbw[0]);
            picker.SetG(rgbw[1]);
            picker.SetB(rgbw[2]);
            picker.SetW(rgbw[3]);
            // This setText is not silent: the textChanged handler above clears the error mark,
            // redraws the swatch and reports the edit. The leading 0 fills the first field of
            // TDaliColorLevel, which the text leaves out.
            if (ExecDialog(picker) == QDialog::Accepted)
                edit->setText(ColorTextOf({0, picker.R(), picker.G(), picker.B(), picker.W()}));
        });
    };
    TProperty<QVariant> value{[level] { return QVariant(ColorTextOf(level())); },
                              [level](const QVariant& text) {
                                  uint8_t rgbw[4];
                                  // Parsing goes into a local array first, so an invalid text
                                  // leaves all four stored components as they were. The level
                                  // beside them is not touched by a valid one either.
                                  if (!ParseColor(text.toString(), rgbw))
                                      return;
                                  TDaliColorLevel& stored = level();
                                  stored.Red = rgbw[0];
                                  stored.Green = rgbw[1];
                                  stored.Blue = rgbw[2];
                                  stored.White = rgbw[3];
                              }};
    // An empty result means that the text is accepted; otherwise the message quotes what was
    // typed.
    rows.Compound(label, control, std::move(codec), std::move(value), 4).Check([](const QVariant& text) {
        uint8_t rgbw[4];
        if (ParseColor(text.toString(), rgbw))
            return QString();
        return Format(ColorText("\"%s\" is not a colour: type red, green, blue and white as four numbers "
                                "separated by commas.\r\nRGBW (0,0,0,0) to (254,254,254,254) or masked "
                                "(255,255,255,255)"),
                      {text.toString()});
    });
    return edit;
}

} // namespace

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
    // The colour rows share the grid and the binder of the base class, so they are handled
    // together with its level rows.
    TPageRows rows(*Grid().parentWidget(), Binder());
    // Captures this and reads FChannel when called: no device is set yet while the constructor
    // runs.
    const auto device = [this] { return FChannel; };
    // The return type is written out because the lambda would otherwise return a copy, and the row
    // must write to the channel's own level. FChannel has to be set before the row's value is read
    // or written.
    FPowerOnColor = AddColor(rows, *this, ColorText("Power On colour"), QStringLiteral("colorPowerOn"),
                             QStringLiteral("txtPowerOnLevelRGBW"), true, device,
                             [this]() -> TDaliColorLevel& { return FChannel->PowerOnLevel(); });
    FSystemFailureColor = AddColor(rows, *this, ColorText("System Failure colour"), QStringLiteral("colorSystemFailure"),
                                   QStringLiteral("txtSystemFailureLevelRGBW"), true, device,
                                   [this]() -> TDaliColorLevel& { return FChannel->SystemFailureLevel(); });
}

// The two rows with a colour send it together with the level, so the test shows the state as it
// would be stored; the other rows have no colour and go to the base class.
void TDaliRGBWParametersFrame::TestLevel(TDaliTestedLevel row, int position)
{
    if (row == TDaliTestedLevel::tlPowerOn)
        TestColor(FChannel, *FPowerOnColor, position);
    else if (row == TDaliTestedLevel::tlSystemFailure)
        TestColor(FChannel, *FSystemFailureColor, position);
    else
        TDaliParametersLevelFrame::TestLevel(row, position);
}

// ---- colour scenes

TDaliSceneRGBWFrame::TDaliSceneRGBWFrame(QWidget* parent)
    : TDaliSceneLightLevelFrame(parent, ColorText("Scene Light Levels [0..100%], Colour RGBW/MASK [0..254/255] "))
{
    setObjectName(QStringLiteral("TDaliSceneRGBWFrame"));
    // The colour column's title over the scenes, "RGBW" and the colour hint: it takes the grid's first
    // line, and moves over the colours once they are placed.
    QGridLayout& grid = Grid();
    auto* title = new QWidget;
    auto* titleLine = new QHBoxLayout(title);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->addWidget(new QLabel(QStringLiteral("RGBW")));
    titleLine->addWidget(new THintImageFrame(this, true, ColorText(ColorHint)));
    titleLine->addStretch();
    grid.addWidget(title, 0, 0);
    TPageRows colors = AddScenes().NextColumn();
    // Both the device's scenes and FColors are indexed by the same number, 0 to 15. It is captured
    // by value, since the rows use it long after the loop has ended.
    for (int scene = 0; scene < int(FColors.size()); ++scene)
        FColors[std::size_t(scene)] =
            AddColor(colors, *this, QString(), QStringLiteral("colorScene%1").arg(scene),
                     QStringLiteral("txtSceneRGB%1").arg(scene), false, [this] { return FChannel; },
                     [this, scene]() -> TDaliColorLevel& { return FChannel->Scenes().Item(scene); });
    int line = 0;
    int column = 0;
    int span = 0;
    // The grid is asked for the column, as it depends on how the scene rows were laid out. The
    // text field's parent is the container that AddColor placed in the grid. Only the column is
    // needed; line and span just receive the other results.
    grid.getItemPosition(grid.indexOf(FColors[0]->parentWidget()), &line, &column, &span, &span);
    grid.removeWidget(title);
    grid.addWidget(title, 0, column);
}

// The scene indexes FColors unchecked and must be 0 to 15.
void TDaliSceneRGBWFrame::TestScene(int scene, int position)
{
    TestColor(FChannel, *FColors[std::size_t(scene)], position);
}

} // namespace Quorix
