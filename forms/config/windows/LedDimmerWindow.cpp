/*
 * Lets the user run a four-output LED dimmer as separate dimmers or with outputs merged into a
 * colour channel, and shows only the pages that fit the choice. The checked radio button is the
 * window's current mode: EditedChannel, ShowMode, GetIsValid and Save read it, while the model's
 * two flags tell rbNormalModeClick which mode was left. Load goes from the model to the buttons; a
 * click goes from the buttons to the model, then to the pages and the palette. The Config rows
 * look their channel up through EditedChannel, so one set of rows serves both colour modes.
 */
#include "forms/config/windows/LedDimmerWindow.h"

#include "forms/common/Labels.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/framework/SharedMarks.h"
#include "forms/config/framework/TabCaptions.h"
#include "forms/config/tabs/TabFactories.h"
#include "forms/config/pages/ColorPalettePage.h"

#include "app/QxApp/DaliLevels.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Quorix {

namespace {

const char* const LedDimmerContext = "ConfigFormQ06_20";
// Below this build the two colour modes are disabled with their notes and the firmware warning is
// shown; the four-dimmer mode stays available.
constexpr int FirstColorModesBuild = 0x2527;
constexpr int LedChannelNameLength = 16;
constexpr int LedHighestLevel = 254;

// The values index both LedModePictures and FPictures, so the table above and the order of the
// addMode calls must follow this order.
enum TLedMode { lmDimmers, lmRgb, lmRgbw };

// The outputs of each mode: merged outputs share one frame, each shows its colour.
constexpr TWindowPicture LedModePictures[] = {WindowPicture::LedFourDimmers, WindowPicture::LedRgbAndDimmer,
                                              WindowPicture::LedRgbw};

// Whether the user changed any entry from the factory palette of its size (the module keeps no
// saturation, so it is not compared).
bool PaletteEdited(const TColorPalettes& palettes)
{
    // The reference palette gets the same count, so one index is valid in both, and the comparison
    // stops at the first entry that differs.
    TColorPalettes factory(palettes.Count());
    factory.FactoryDefaults();
    for (int i = 0; i < palettes.Count(); ++i) {
        const TColorPalette& a = palettes.Item(i);
        const TColorPalette& b = factory.Item(i);
        if (a.GetColor() != b.GetColor() || a.White() != b.White() || a.Name() != b.Name() || a.Remark() != b.Remark())
            return true;
    }
    return false;
}

} // namespace

// The cast to TKMQ06_20 is by reference, so a module of another type throws std::bad_cast before
// any page is built. FPalette is created in the initializer list because CreateRgbPage places it
// in its layout. General and RGB must be added before AddDimmerTabs, which counts on them at
// positions 0 and 1.
TConfigFormQ06_20::TConfigFormQ06_20(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FLed(dynamic_cast<TKMQ06_20&>(module)), FPages(new QTabWidget),
      FPalette(new TColorPaletteFrame)
{
    setObjectName(QStringLiteral("TConfigFormQ06_20"));
    FPages->setObjectName(QStringLiteral("pcMain"));
    FPages->addTab(CreateGeneralPage(), Tr(LedDimmerContext, "General"));
    FRgbTab = CreateRgbPage();
    FPages->addTab(FRgbTab, Tr(LedDimmerContext, "RGB"));
    AddDimmerTabs(*FPages);
    FPalette->SetModule(module);
    // A hidden tab keeps its index, so the positions of the dimmer tabs behind it do not shift
    // when the mode changes. RGB stays hidden until ShowMode finds a colour mode checked.
    FPages->setTabVisible(FPages->indexOf(FRgbTab), false);
    SetHeadPageControl(FPages);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages);
}

// Lays the modes out through addMode, which appends to the grid and stores each picture in
// FPictures. The three radio buttons get the same parent through the grid, and this is what makes
// Qt treat them as exclusive; moving one into a container of its own would allow two checked
// modes.
QWidget* TConfigFormQ06_20::CreateGeneralPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(CreateTitleLabel(Tr(LedDimmerContext, "Mode"), page), 0, 0, 1, 2);
    const bool colorModes = ReachesBuild(FirstColorModesBuild);
    const auto addMode = [&](TLedMode mode, const char* name, const QString& caption, const QStringList& texts) {
        auto* radio = new QRadioButton(caption);
        radio->setObjectName(QLatin1String(name));
        const int row = grid->rowCount();
        grid->addWidget(radio, row, 0);
        auto* picture = new QLabel;
        // The picture's name is derived from that of the button by dropping the "rb": "rbRGBMode"
        // gives "imgRGBMode".
        picture->setObjectName(QStringLiteral("img") + QLatin1String(name).mid(2));
        picture->setPixmap(WindowPixmap(LedModePictures[mode]));
        grid->addWidget(picture, row, 1, int(texts.size()) + 1, 1, Qt::AlignTop);
        FPictures.push_back(picture);
        radio->setEnabled(mode == lmDimmers || colorModes);
        for (const QString& text : texts) {
            auto* label = new QLabel(text);
            label->setIndent(24);
            label->setEnabled(colorModes);
            grid->addWidget(label, grid->rowCount(), 0);
        }
        // The signal is clicked, which Qt emits for the user's action but not for setChecked. Load
        // and the way back from a declined question can therefore set a button without running the
        // mode change again; toggled would fire in both cases.
        connect(radio, &QRadioButton::clicked, this, [this] { rbNormalModeClick(); });
        return radio;
    };
    FNormalMode = addMode(lmDimmers, "rbNormalMode", Tr(LedDimmerContext, "Use this module with 4 dimmer channels"), {});
    // A default until Load checks the mode stored in the module; with it EditedChannel returns
    // null.
    FNormalMode->setChecked(true);
    FRgbMode = addMode(lmRgb, "rbRGBMode", Tr(LedDimmerContext, "Use this module with 1 rgb channel and 1 dimmer channel"),
                       {Tr(LedDimmerContext, "Dimmer channels 1, 2 and 3 will be merged into 1 rgb channel"),
                        Tr(LedDimmerContext, "The order of connection is Red, Green, Blue")});
    FRgbwMode = addMode(lmRgbw, "rbRGBWMode", Tr(LedDimmerContext, "Use this module with 1 rgbw channel"),
                        {Tr(LedDimmerContext, "Dimmer channels 1, 2, 3 and 4 will be merged into 1 rgbw channel"),
                         Tr(LedDimmerContext, "The order of connection is Red, Green, Blue, White")});

    auto* warning = new QWidget;
    warning->setObjectName(QStringLiteral("pnlFirmwareWarning"));
    auto* warningRow = new QHBoxLayout(warning);
    auto* warningPicture = new QLabel;
    warningPicture->setObjectName(QStringLiteral("imgFirmwareWarning"));
    ShowSharedMark(*warningPicture, TSharedMark::smWarning);
    auto* warningText = new QLabel(Tr(LedDimmerContext, "Additional rgb and rgbw modes are only") + QLatin1Char('\n')
                                   + Tr(LedDimmerContext, " available in firmware version 2518 and onwards"));
    warningText->setObjectName(QStringLiteral("lblFirmware"));
    warningRow->addWidget(warningPicture);
    warningRow->addWidget(warningText, 1);
    warning->setVisible(!colorModes);
    grid->addWidget(warning, grid->rowCount(), 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

QWidget* TConfigFormQ06_20::CreateRgbPage()
{
    auto* inner = new QTabWidget;
    inner->setObjectName(QStringLiteral("pcRGB"));
    inner->addTab(CreateConfigPage(), Tr(LedDimmerContext, "Config"));
    auto* scenes = new QWidget;
    auto* layout = new QVBoxLayout(scenes);
    auto* text = new QLabel(
        Tr(LedDimmerContext, "The \"0215 Multi step dimmer\" action lets you cycle through a list of colors one by one "
                             "each time. ")
        + QLatin1Char('\n')
        + Tr(LedDimmerContext, "Each press moves to the next color until color \"Off\" is found, the light will turn "
                               "off, next press will reinitiate the multi step dimmer. "));
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addWidget(FPalette, 1);
    inner->addTab(scenes, Tr(LedDimmerContext, "Scenes"));
    return inner;
}

// Builds the rows on accessors that ask for the channel when a value is read or written, instead
// of on a fixed channel. After a change of mode the same rows thus work on the other colour
// channel, but they show its values only once FillInitialValues has loaded them.
QWidget* TConfigFormQ06_20::CreateConfigPage()
{
    auto* page = new QWidget;
    TPageRows rows(*page, Binder());
    // Each edit goes into the colour channel of the checked mode at once (none: nothing is written).
    const std::function<TLevelChannel*()> channel = [this] { return EditedChannel(); };
    // The fade settings are an object inside the channel, so the null of the four-dimmer mode has
    // to be passed on here before FadeTimeRate is reached.
    const std::function<TFadeTimeRate*()> fade = [this] {
        TRGBWChannel* edited = EditedChannel();
        return edited ? &edited->FadeTimeRate() : nullptr;
    };
    rows.Name("txtChannelName", Tr(LedDimmerContext, "Channel name"), LedChannelNameLength,
              PropOf(channel, &TLevelChannel::GetCaption, &TLevelChannel::SetCaption))
        .AtOnce();
    rows.Level({.Names = {.Slider = "sliderMinimumLevel", .List = "cbMinimumLevel"},
                .Label = Tr(LedDimmerContext, "Minimum level"),
                .Scale = ListScale(FillDimmerLevelList, LedHighestLevel),
                .Unit = QStringLiteral("%")},
               PropOf(channel, &TLevelChannel::MinimumLevel, &TLevelChannel::SetMinimumLevel))
        .Row.AtOnce();
    rows.Level({.Names = {.Slider = "sliderMaximumLevel", .List = "cbMaximumLevel"},
                .Label = Tr(LedDimmerContext, "Maximum level"),
                .Scale = ListScale(FillDimmerLevelList, LedHighestLevel),
                .Unit = QStringLiteral("%")},
               PropOf(channel, &TLevelChannel::MaximumLevel, &TLevelChannel::SetMaximumLevel))
        .Row.AtOnce();
    rows.Level({.Names = {.Slider = "sliderFadeTime", .List = "cbFadeTime"},
                .Label = Tr(LedDimmerContext, "Fade time"),
                .Scale = FadeTimeScale(),
                .Unit = Tr(LedDimmerContext, "s")},
               PropOf(fade, &TFadeTimeRate::FadeTime, &TFadeTimeRate::SetFadeTime))
        .Row.AtOnce();
    rows.Level({.Names = {.Slider = "sliderFadeRate", .List = "cbFadeRate"},
                .Label = Tr(LedDimmerContext, "Fade rate"),
                .Scale = FadeRateScale(),
                .Unit = Tr(LedDimmerContext, "steps/s")},
               PropOf(fade, &TFadeTimeRate::FadeRate, &TFadeTimeRate::SetFadeRate))
        .Row.AtOnce();
    rows.StretchBelow();
    return page;
}

// Adds one page per dimmer channel and records the tabs in channel order, which ShowMode needs to
// tell the last output from the others.
void TConfigFormQ06_20::AddDimmerTabs(QTabWidget& pages)
{
    const int count = FLed.DimChannels().Count();
    for (int n = 1; n <= count; ++n) {
        // Captions count from 1 and GetChannelBySubIdx from 0, so "Dimmer" 1 belongs to sub-index
        // 0.
        const TConfigTab tab = AddDimmerTab(pages, Module(), *FLed.DimChannels().GetChannelBySubIdx(n - 1));
        AddPart(tab.Tab, tab.ConfigPart);
        const int index = pages.indexOf(tab.Tab);
        pages.setTabText(index, ChannelTabCaption(Tr(LedDimmerContext, "Dimmer"), n, count));
        // Positions 0 and 1 belong to General and RGB, so dimmer 1 goes to 2 and dimmer 4 to 5.
        // Moving the tab in the bar makes QTabWidget move its page along.
        pages.tabBar()->moveTab(index, n + 1);
        FDimmerTabs.push_back(tab.Tab);
    }
}

// Goes by the radio buttons and not by the model's flags, so during a click it already gives the
// channel of the new mode. The channel belongs to the module; callers must be ready for null.
TRGBWChannel* TConfigFormQ06_20::EditedChannel() const
{
    if (FRgbMode->isChecked())
        return &FLed.RGBChannel();
    if (FRgbwMode->isChecked())
        return &FLed.RGBWChannel();
    return nullptr;
}

// Brings pictures, tabs and palette in line with the checked button without writing the mode to
// the model. Load, rbNormalModeClick and Save call it after the buttons have their final state.
void TConfigFormQ06_20::ShowMode()
{
    const bool rgb = FRgbMode->isChecked();
    const bool rgbw = FRgbwMode->isChecked();
    FPictures[lmDimmers]->setVisible(!rgb && !rgbw);
    FPictures[lmRgb]->setVisible(rgb);
    FPictures[lmRgbw]->setVisible(rgbw);
    FPages->setTabVisible(FPages->indexOf(FRgbTab), rgb || rgbw);
    for (std::size_t k = 0; k < FDimmerTabs.size(); ++k) {
        const bool last = k + 1 == FDimmerTabs.size();
        // The last output stays a dimmer in RGB mode, the others only in the four-dimmer mode.
        // With four channels RGB leaves page 4, RGBW leaves none and the normal mode shows all
        // four. GetIsValid repeats this rule for the channels, so the two must change together.
        FPages->setTabVisible(FPages->indexOf(FDimmerTabs[k]), last ? !rgbw : !rgb && !rgbw);
    }
    FPalette->Refresh();
}

// Serves all three buttons. When it runs, the button already shows the new mode while the model
// still holds the old one, and comparing the two gives the kind of change. A click on the mode
// that is already active changes neither flag and resets nothing.
void TConfigFormQ06_20::rbNormalModeClick()
{
    // The old flags must be read before SetRGBEnabled and SetRGBWEnabled below overwrite them.
    const bool wasRgb = FLed.RGBEnabled();
    const bool wasRgbw = FLed.RGBWEnabled();
    const bool rgb = FRgbMode->isChecked();
    const bool rgbw = FRgbwMode->isChecked();
    const bool wasDimmers = !wasRgb && !wasRgbw;
    const bool dimmers = !rgb && !rgbw;
    // Every change of mode but RGB to RGBW starts the colour channel and the palette afresh.
    const bool reset = wasDimmers != dimmers || (wasRgbw && rgb);
    // Only a colour mode shows the palette: in the four-dimmer mode the module keeps none.
    if (reset && !wasDimmers && PaletteEdited(FLed.GetColorPalettes())
        && AskWarningYesNo(Tr(LedDimmerContext, "Changing the mode resets the color palette to the factory colors; "
                                                "your changes to it are lost. Change the mode?"))
               != TModalResult::mrYes) {
        (wasRgbw ? FRgbwMode : wasRgb ? FRgbMode : FNormalMode)->setChecked(true);
        // Nothing has been written to the model yet, so putting the old button back is enough to
        // undo the click.
        return;
    }
    FLed.SetRGBEnabled(rgb);
    FLed.SetRGBWEnabled(rgbw);
    ShowMode();
    // "Config" always shows the channel it edits, also after RGB to RGBW, which keeps the palette.
    if (wasRgb != rgb || wasRgbw != rgbw)
        FillInitialValues();
    // ShowMode has already refreshed the palette frame, but with the colours from before the
    // reset, so a second Refresh has to follow FactoryDefaults. RGB to RGBW skips this: both modes
    // are colour modes and wasRgbw is false.
    if (reset) {
        FLed.GetColorPalettes().FactoryDefaults();
        FPalette->Refresh();
    }
}

// Loads the bound rows from the channel of the checked mode. With four dimmers there is no such
// channel and the rows keep what they show; their tab is hidden then.
void TConfigFormQ06_20::FillInitialValues()
{
    if (EditedChannel())
        Binder().Load();
}

// The button is set first because both calls after it read the mode from the buttons. If the model
// has both flags set, RGBW wins.
void TConfigFormQ06_20::Load()
{
    (FLed.RGBWEnabled() ? FRgbwMode : FLed.RGBEnabled() ? FRgbMode : FNormalMode)->setChecked(true);
    ShowMode();
    FillInitialValues();
}

// Collects the channels the checked mode leaves unused and asks only if one of them has actions;
// any answer but Yes makes the form invalid. With four outputs, RGB collects the RGBW channel and
// dimmers 1 to 3, RGBW the RGB channel and all four dimmers, and the normal mode the two colour
// channels.
bool TConfigFormQ06_20::GetIsValid()
{
    const bool rgb = FRgbMode->isChecked();
    const bool rgbw = FRgbwMode->isChecked();
    // The channels the mode hides, as the model's visibility will have it.
    std::vector<TChannel*> hidden;
    if (!rgb)
        hidden.push_back(&FLed.RGBChannel());
    if (!rgbw)
        hidden.push_back(&FLed.RGBWChannel());
    for (int k = 0; k < FLed.DimChannels().Count(); ++k) {
        const bool last = k + 1 == FLed.DimChannels().Count();
        if (rgbw || (rgb && !last))
            hidden.push_back(FLed.DimChannels().GetChannelBySubIdx(k));
    }
    const bool anyActions = std::any_of(hidden.begin(), hidden.end(),
                                        [](const TChannel* channel) { return channel->Actions().Count() > 0; });
    return !anyActions
        || AskWarningYesNo(Tr(LedDimmerContext, "The channels this mode does not use lose their actions. Save?"))
               == TModalResult::mrYes;
}

// The order matters: the flags set the mode, ToggleVisibility brings the channels in line with it,
// and only then are the actions of hidden channels cleared. Clearing earlier would go by the
// visibility of the previous mode.
void TConfigFormQ06_20::Save()
{
    FLed.SetRGBEnabled(FRgbMode->isChecked());
    FLed.SetRGBWEnabled(FRgbwMode->isChecked());
    ShowMode();
    FLed.ToggleVisibility();
    FLed.ClearHiddenChannelActions();
}

} // namespace Quorix
