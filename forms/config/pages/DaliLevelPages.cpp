/*
 * Builds the sub-pages for the parameters and scenes of DALI dimmers and relays out of level rows
 * in a titled box with a hint marker. The rows are made once and read FChannel when they load or
 * save, so the same controls serve one device after another. SetDevice puts the device in place
 * and then loads the binder; Save, GetIsValid and ShowError work on that same binder. The "T"
 * buttons go past the binder and send the slider's position to the device at once. The value
 * accessors dereference FChannel unchecked, so rows must not be loaded or saved without a device.
 */
#include "forms/config/pages/DaliLevelPages.h"

#include "forms/common/HintImageFrame.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Translate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Quorix {

namespace {

// Kept untranslated and passed through DaliText when a scene page is built; the dimmer and the
// relay scenes share it.
const char* const SceneHint =
    "A scene is a predefined light level which can be activated by an action. Each DALI device has 16 scenes.\r\n"
    "A scene can also be masked (denoted by the checkbox), which means the scene will not change its light level "
    "upon activation.";

// Context under which the texts are looked up; another name here would part them from their
// translations.
constexpr TTextContext DaliText("DaliLevelFrames");

// The object names of a level row's parts: each prefix followed by the row's name.
class TPartNames
{
public:
    TPartNames(const char* mask, const char* slider, const char* list, const char* test, const QString& name)
        : FMask(mask + name.toLatin1()), FSlider(slider + name.toLatin1()), FList(list + name.toLatin1()),
          FTest(test + name.toLatin1())
    {
    }
    // Parameter("MinimumLevel") gives chkMinimumLevel, sliderMinimumLevel, comboMinimumLevel and
    // btnTestMinimumLevel.
    static TPartNames Parameter(const char* name)
    {
        return {"chk", "slider", "combo", "btnTest", QString::fromLatin1(name)};
    }
    // Scene(3) gives chkScene3, sliderScene3, comboLevel3 and btnTestScene3; the list's prefix
    // does not follow the pattern of the others.
    static TPartNames Scene(int scene)
    {
        return {"chkScene", "sliderScene", "comboLevel", "btnTestScene", QString::number(scene)};
    }
    // The pointers lead into this object's own byte arrays and are valid only while it lives. The
    // temporaries passed to AddLevel last until that call has returned.
    TLevelRowNames Names() const { return {FMask.constData(), FSlider.constData(), FList.constData(), FTest.constData()}; }

private:
    QByteArray FMask;
    QByteArray FSlider;
    QByteArray FList;
    QByteArray FTest;
};

// A level 0 (or lowest) to 254 in percent, chosen or typed, masked at 255 when it has a mask.
TLevelRowOptions LevelOptions(const QString& label, int lowest, bool mask, std::function<void(int)> test)
{
    TLevelRowOptions options;
    options.Label = label;
    // With lowest 1 the row offers no "off", as for the minimum and maximum level; with 0 it does,
    // as for power-on, system failure and scenes.
    options.Scale = DaliLevelScale(lowest);
    options.Mask = mask;
    options.Unit = QStringLiteral("%");
    options.Test = std::move(test);
    return options;
}

// Off or on (254), masked at 255; ticking a masked row shows unmasked.
TLevelRowOptions SwitchOptions(const QString& label, bool slider, int unmasked)
{
    TLevelRowOptions options;
    options.Label = label;
    options.Scale = OffOnScale();
    options.Mask = true;
    // Relay parameters pass 0 here and relay scenes 254, so unmasking gives Off on the one page
    // and On on the other.
    options.Unmasked = unmasked;
    options.Slider = slider;
    return options;
}

// Adds one row for the value and gives its parts their tooltips. Names set in the options
// beforehand are overwritten.
TLevelRow AddLevel(TPageRows& rows, const TPartNames& names, TLevelRowOptions options, TProperty<int> value)
{
    options.Names = names.Names();
    TLevelRow row = rows.Level(options, std::move(value));
    // Rows without a mask, such as the minimum level, have no mask part to put a tip on.
    if (row.Parts.Mask)
        row.Parts.Mask->setToolTip(DaliText("Mask on/off"));
    // A switch row that has a slider gets no tip on its list; the fade rows replace theirs
    // afterwards.
    if (options.Scale.Typed)
        row.Parts.List->setToolTip(DaliText("0 to 100%"));
    else if (!options.Slider)
        row.Parts.List->setToolTip(DaliText("OFF or ON"));
    return row;
}

// The level byte of a level and colour record of the device shown.
TProperty<int> ColorLevel(std::function<TDaliColorLevel&()> level)
{
    // The record is fetched anew on each read and write, because no device is set yet when the
    // rows are built and it changes later. Only the level byte is written, so the rest of the
    // record keeps its values.
    return {[level] { return int(level().Level); }, [level](int value) { level().Level = uint8_t(value); }};
}

// The cast is unchecked: pass only a widget whose layout is a grid, such as the one CreateDaliBox
// returns.
QGridLayout& GridOf(QWidget& rows)
{
    return *static_cast<QGridLayout*>(rows.layout());
}

} // namespace

// The page must not have a layout yet, since this installs one. Adding the box to it makes the box
// a child of the page, which is why callers can pass a newly allocated box and never delete it.
QWidget& CreateDaliBox(TConfigPart& page, QGroupBox& box, const QString& hint)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&box);
    auto* inner = new QVBoxLayout(&box);
    auto* top = new QHBoxLayout;
    // The stretch takes up the free width and so pushes the marker to the right edge.
    top->addStretch();
    auto* marker = new THintImageFrame(&box, true, hint);
    // DaliBoxHint searches for exactly this name; change both together.
    marker->setObjectName(QStringLiteral("hintBox"));
    top->addWidget(marker);
    inner->addLayout(top);
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(rows);
    return *rows;
}

// Works only on a box filled by CreateDaliBox, as the search result is dereferenced without a
// check.
THintImageFrame& DaliBoxHint(QGroupBox& box)
{
    // Found by name: the marker has no meta-object of its own.
    return *static_cast<THintImageFrame*>(box.findChild<QLabel*>(QStringLiteral("hintBox")));
}

// The binder gets the page's build test as a callback, so the answer is taken when the binder asks
// and not when the page is made.
TDaliDevicePart::TDaliDevicePart(QWidget* parent)
    : TConfigPart(parent), FBinder([this](int firstBuild) { return ReachesBuild(firstBuild); })
{
}

void TDaliDevicePart::SetDevice(TDaliChannel* channel)
{
    // Must be set before ShowDevice, because loading the rows reads through FChannel. Loading also
    // drops edits not yet saved, so the host has to call Save before it switches devices.
    FChannel = channel;
    if (FChannel)
        ShowDevice();
}

void TDaliDevicePart::ShowDevice()
{
    FBinder.Load();
}

void TDaliDevicePart::Save()
{
    // Without a device the setters of the rows would write through a null pointer.
    if (FChannel)
        FBinder.Save();
}

bool TDaliDevicePart::GetIsValid()
{
    // A page without a device counts as valid, so it cannot hold up the saving of others. Passing
    // nullptr asks for the row alone, without the message.
    return !FChannel || FBinder.FirstInvalid(nullptr) == nullptr;
}

void TDaliDevicePart::ShowError()
{
    QString message;
    // Does nothing when no row is invalid.
    if (const TFieldRow* row = FBinder.FirstInvalid(&message)) {
        // Focus is set before the message appears, so the user is on the faulty row once it is
        // closed.
        row->Control()->setFocus();
        // Qualified because the member ShowError hides the free function of the same name.
        Quorix::ShowError(message);
    }
}

// ---- dimmer parameters

TDaliParametersLevelFrame::TDaliParametersLevelFrame(QWidget* parent)
    : TDaliDevicePart(parent), FBox(new QGroupBox(DaliText("DALI Parameter")))
{
    setObjectName(QStringLiteral("TDaliParametersLevelFrame"));
    QWidget& host = CreateDaliBox(
        *this, *FBox,
        DaliText("Here you can set different parameters for how a dimmer device should behave.\r\n\r\n"
                 "Minimum level is the lowest light level a device can go.\r\n"
                 "Maximum level is the highest light level a device can go.\r\n"
                 "Power On level is the light level the device goes to when the DALI bus receives power.\r\n"
                 "System Failure level is the light level the device goes to when the DALI bus loses power or gets "
                 "shorted.\r\n"
                 "Fade rate specifies the rate at which changes are made (in steps per second) in the light level of "
                 "the lamp's power.\r\n"
                 "Fade time specifies the time allowed for the current lamp power to be changed to the requested "
                 "light level.\r\n\r\n"
                 "Light levels behave logaritmically as our eyes are more sensitive to changes in the lower levels "
                 "than they are in the higher levels.\r\n"
                 "Some of these parameters can be masked (denoted by the checkbox), which means they will not change "
                 "their level upon activation"));
    // Kept for Grid(), through which a derived page reaches the rows' grid.
    FGrid = &GridOf(host);
    TPageRows rows(host, Binder());
    // Makes the "T" handler of one row. TestLevel is virtual and called only on a click, so an
    // override in a derived page takes effect even though the rows are built in this constructor.
    const auto test = [this](TDaliTestedLevel row) { return [this, row](int position) { TestLevel(row, position); }; };
    AddLevel(rows, TPartNames::Parameter("MinimumLevel"),
             LevelOptions(DaliText("Minimum level"), 1, false, test(TDaliTestedLevel::tlMinimum)),
             {[this] { return int(FChannel->MinimumLevel()); }, [this](int level) { FChannel->SetMinimumLevel(uint8_t(level)); }});
    AddLevel(rows, TPartNames::Parameter("MaximumLevel"),
             LevelOptions(DaliText("Maximum level"), 1, false, test(TDaliTestedLevel::tlMaximum)),
             {[this] { return int(FChannel->MaximumLevel()); }, [this](int level) { FChannel->SetMaximumLevel(uint8_t(level)); }});
    // Unlike the two limits above, this level may be 0 and may be masked: 0 to 254 are levels, 255
    // is the mask.
    AddLevel(rows, TPartNames::Parameter("PowerOnLevel"),
             LevelOptions(DaliText("Power On Level"), 0, true, test(TDaliTestedLevel::tlPowerOn)),
             ColorLevel([this]() -> TDaliColorLevel& { return FChannel->PowerOnLevel(); }));
    AddLevel(rows, TPartNames::Parameter("SystemFailureLevel"),
             LevelOptions(DaliText("System Failure Level"), 0, true, test(TDaliTestedLevel::tlSystemFailure)),
             ColorLevel([this]() -> TDaliColorLevel& { return FChannel->SystemFailureLevel(); }));
    // Fade rows have neither mask nor test set. Capturing by reference is fine as the helper is
    // used only inside this constructor.
    const auto fade = [&](const char* name, const QString& label, TLevelScale scale, const QString& unit,
                          const QString& tip, TProperty<int> value) {
        TLevelRowOptions options;
        options.Label = label;
        options.Scale = std::move(scale);
        options.Unit = unit;
        // Set after AddLevel, so that this tip replaces the percent one a typed scale gets there.
        AddLevel(rows, TPartNames::Parameter(name), options, std::move(value)).Parts.List->setToolTip(tip);
    };
    // The property carries the fade code of FadeTimeRate, not seconds; the scale gives the code
    // its displayed value.
    fade("FadeTime", DaliText("Fade time"), FadeTimeScale(), DaliText("s"), DaliText("0 to 90.5s"),
         {[this] { return int(FChannel->FadeTimeRate().FadeTime()); },
          [this](int code) { FChannel->FadeTimeRate().SetFadeTime(code); }});
    fade("FadeRate", DaliText("Fade rate"), FadeRateScale(), DaliText("steps/s"), DaliText("0 to 358 steps/s"),
         {[this] { return int(FChannel->FadeTimeRate().FadeRate()); },
          [this](int code) { FChannel->FadeTimeRate().SetFadeRate(code); }});
}

// The row is ignored here and is there for overrides: whichever level is tested, its slider
// position is sent as a plain dim value.
void TDaliParametersLevelFrame::TestLevel(TDaliTestedLevel, int position)
{
    if (FChannel)
        FChannel->Tx_SetDimValue(uint8_t(position));
}

// ---- dimmer scenes

TDaliSceneLightLevelFrame::TDaliSceneLightLevelFrame(QWidget* parent)
    : TDaliSceneLightLevelFrame(parent, DaliText("Scene Light Levels [0..100%], MASK"))
{
    // The delegated constructor makes only the box. A derived page can call that one itself, put
    // rows of its own into the grid and then call AddScenes.
    AddScenes();
}

TDaliSceneLightLevelFrame::TDaliSceneLightLevelFrame(QWidget* parent, const QString& boxCaption)
    : TDaliDevicePart(parent)
{
    setObjectName(QStringLiteral("TDaliSceneLightLevelFrame"));
    FGrid = &GridOf(CreateDaliBox(*this, *new QGroupBox(boxCaption), DaliText(SceneHint)));
}

TPageRows TDaliSceneLightLevelFrame::AddScenes()
{
    TPageRows rows(*FGrid->parentWidget(), Binder());
    // The lambdas copy the scene number, as they run long after the loop has ended. Scene 3 is
    // labelled "3" and reads and writes Scenes().Item(3).
    for (int scene = 0; scene < TDaliColorLevelList::SceneCount; ++scene)
        AddLevel(rows, TPartNames::Scene(scene),
                 LevelOptions(QString::number(scene), 0, true,
                              [this, scene](int position) { TestScene(scene, position); }),
                 ColorLevel([this, scene]() -> TDaliColorLevel& { return FChannel->Scenes().Item(scene); }));
    return rows;
}

// Sends the level at the slider and not a scene recall, so a level can be tried before it is
// saved.
void TDaliSceneLightLevelFrame::TestScene(int, int position)
{
    if (FChannel)
        FChannel->Tx_SetDimValue(uint8_t(position));
}

// ---- relay parameters

TDaliRelayParametersFrame::TDaliRelayParametersFrame(QWidget* parent) : TDaliDevicePart(parent)
{
    setObjectName(QStringLiteral("TDaliRelayParametersFrame"));
    QWidget& host = CreateDaliBox(
        *this, *new QGroupBox(DaliText("DALI Parameter")),
        DaliText("Here you can set different parameters for how a relay device should behave.\r\n\r\n"
                 "Power On level is the light level the device goes to when the DALI bus receives power.\r\n"
                 "System Failure level is the light level the device goes to when the DALI bus loses power or gets "
                 "shorted.\r\n\r\n"
                 "These parameters can be masked (denoted by the checkbox), which means they will not change their "
                 "level upon activation"));
    // Both rows bear the same object names as on the dimmer page, so a search by name has to start
    // at the right page.
    TPageRows rows(host, Binder());
    // A masked parameter ticked shows "Off".
    AddLevel(rows, TPartNames::Parameter("PowerOnLevel"), SwitchOptions(DaliText("Power On Level"), true, 0),
             ColorLevel([this]() -> TDaliColorLevel& { return FChannel->PowerOnLevel(); }));
    AddLevel(rows, TPartNames::Parameter("SystemFailureLevel"), SwitchOptions(DaliText("System Failure Level"), true, 0),
             ColorLevel([this]() -> TDaliColorLevel& { return FChannel->SystemFailureLevel(); }));
}

// ---- relay scenes

TDaliRelaySceneFrame::TDaliRelaySceneFrame(QWidget* parent) : TDaliDevicePart(parent)
{
    setObjectName(QStringLiteral("TDaliRelaySceneFrame"));
    QWidget& host =
        CreateDaliBox(*this, *new QGroupBox(DaliText("Scene Light Levels On, Off, MASK")), DaliText(SceneHint));
    // These rows have no slider: each scene is set by its mask box and an off/on list, and is
    // edited as 0, 254 or the mask 255.
    TPageRows rows(host, Binder());
    // A masked scene ticked shows "On".
    for (int scene = 0; scene < TDaliColorLevelList::SceneCount; ++scene)
        AddLevel(rows, TPartNames::Scene(scene), SwitchOptions(QString::number(scene), false, 254),
                 ColorLevel([this, scene]() -> TDaliColorLevel& { return FChannel->Scenes().Item(scene); }));
}

} // namespace Quorix
