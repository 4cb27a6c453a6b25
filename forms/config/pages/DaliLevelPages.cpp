#include "forms/config/pages/DaliLevelPages.h"

#include "forms/common/HintImageFrame.h"
#include "forms/config/pages/DaliLevelRows.h"

#include "app/QxApp/DaliLevels.h"
#include "app/QxApp/SilentSetters.h"

#include "Quorix/Core/Models/DaliChannels.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const SceneHint =
    "A scene is a predefined light level which can be activated by an action. Each DALI device has 16 scenes.\r\n"
    "A scene can also be masked (denoted by the checkbox), which means the scene will not change its light level "
    "upon activation.";

constexpr TTextContext DaliText("DaliLevelFrames");

// The row shows and stores the level byte of a level and colour record of the channel shown.
void BindDaliColorLevel(TDaliLevelRow& row, std::function<TDaliColorLevel&()> level)
{
    row.Stored = [level] { return level().Level; };
    row.Store = [level](uint8_t value) { level().Level = value; };
}

} // namespace

QGridLayout& CreateDaliBox(TConfigPart& page, QGroupBox& box, const QString& hint)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&box);
    auto* inner = new QVBoxLayout(&box);
    auto* top = new QHBoxLayout;
    top->addStretch();
    auto* marker = new THintImageFrame(&box, true, hint);
    marker->setObjectName(QStringLiteral("hintBox"));
    top->addWidget(marker);
    inner->addLayout(top);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    inner->addLayout(grid);
    return *grid;
}

THintImageFrame& DaliBoxHint(QGroupBox& box)
{
    // Found by name: the marker has no meta-object of its own.
    return *static_cast<THintImageFrame*>(box.findChild<QLabel*>(QStringLiteral("hintBox")));
}

void TDaliDevicePart::SetDevice(TDaliChannel* channel)
{
    FChannel = channel;
    if (FChannel)
        ShowDevice();
}

TDaliLevelRow* TDaliDevicePart::AddRow(TDaliLevelRow* row)
{
    FRows.push_back(row);
    return row;
}

void TDaliDevicePart::Load()
{
    for (TDaliLevelRow* row : FRows)
        row->FillLists();
}

void TDaliDevicePart::ShowDevice()
{
    for (TDaliLevelRow* row : FRows)
        row->ShowStored();
}

void TDaliDevicePart::Save()
{
    if (!FChannel)
        return;
    for (TDaliLevelRow* row : FRows)
        row->Save();
}

// ---- dimmer parameters

TDaliParametersLevelFrame::TDaliParametersLevelFrame(QWidget* parent)
    : TDaliDevicePart(parent), FBox(new QGroupBox(DaliText("DALI Parameter")))
{
    setObjectName(QStringLiteral("TDaliParametersLevelFrame"));
    FGrid = &CreateDaliBox(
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
    TDaliLevelRow* minimum = AddRow(new TDaliLevelRow(TDaliRowKind::rkLevelFrom1, *FGrid, 0, DaliText("Minimum level"),
                                                      QStringLiteral("MinimumLevel")));
    TDaliLevelRow* maximum = AddRow(new TDaliLevelRow(TDaliRowKind::rkLevelFrom1, *FGrid, 1, DaliText("Maximum level"),
                                                      QStringLiteral("MaximumLevel")));
    FPowerOn = AddRow(new TDaliLevelRow(TDaliRowKind::rkMaskableLevel, *FGrid, 2, DaliText("Power On Level"),
                                        QStringLiteral("PowerOnLevel")));
    FSystemFailure = AddRow(new TDaliLevelRow(TDaliRowKind::rkMaskableLevel, *FGrid, 3, DaliText("System Failure Level"),
                                              QStringLiteral("SystemFailureLevel")));
    AddFadeRow(FFadeTime, 4, DaliText("Fade time"), QStringLiteral("FadeTime"), DaliText("0 to 90.5s"),
               DaliText("s"));
    AddFadeRow(FFadeRate, 5, DaliText("Fade rate"), QStringLiteral("FadeRate"), DaliText("0 to 358 steps/s"),
               DaliText("steps/s"));

    minimum->Stored = [this] { return FChannel->MinimumLevel(); };
    minimum->Store = [this](uint8_t level) { FChannel->SetMinimumLevel(level); };
    maximum->Stored = [this] { return FChannel->MaximumLevel(); };
    maximum->Store = [this](uint8_t level) { FChannel->SetMaximumLevel(level); };
    BindDaliColorLevel(*FPowerOn, [this]() -> TDaliColorLevel& { return FChannel->PowerOnLevel(); });
    BindDaliColorLevel(*FSystemFailure, [this]() -> TDaliColorLevel& { return FChannel->SystemFailureLevel(); });
    for (TDaliLevelRow* row : {minimum, maximum, FPowerOn, FSystemFailure})
        row->Tested = [this, row] {
            if (FChannel)
                FChannel->Tx_SetDimValue(uint8_t(row->SliderPosition()));
        };
}

TDaliParametersLevelFrame::~TDaliParametersLevelFrame() = default;

void TDaliParametersLevelFrame::AddFadeRow(TFadeRow& fade, int row, const QString& caption, const QString& name,
                                           const QString& hint, const QString& unit)
{
    fade.Slider = new QSlider(Qt::Horizontal);
    fade.Slider->setObjectName(QStringLiteral("slider") + name);
    fade.Slider->setRange(0, 15);
    fade.Combo = new QComboBox;
    fade.Combo->setObjectName(QStringLiteral("combo") + name);
    fade.Combo->setToolTip(hint);
    FGrid->addWidget(new QLabel(caption), row, 0);
    FGrid->addWidget(fade.Slider, row, 1);
    FGrid->addWidget(fade.Combo, row, 2);
    FGrid->addWidget(new QLabel(unit), row, 3, 1, 2);
    connect(fade.Slider, &QSlider::valueChanged, this, [&fade](int position) {
        fade.Edited = true;
        SetComboIndexSilently(*fade.Combo, position);
    });
    connect(fade.Combo, &QComboBox::currentIndexChanged, this, [&fade](int index) {
        fade.Edited = true;
        SetTrackBarPositionSilently(*fade.Slider, index);
    });
}

void TDaliParametersLevelFrame::Load()
{
    TDaliDevicePart::Load();
    FillFadeTimeList(*FFadeTime.Combo);
    FillFadeRateList(*FFadeRate.Combo);
}

void TDaliParametersLevelFrame::ShowDevice()
{
    TDaliDevicePart::ShowDevice();
    const TFadeTimeRate& fade = FChannel->FadeTimeRate();
    for (auto [row, value] : {std::pair{&FFadeRate, fade.FadeRate()}, std::pair{&FFadeTime, fade.FadeTime()}}) {
        row->Edited = false;
        SetTrackBarPositionSilently(*row->Slider, value);
        SetComboIndexSilently(*row->Combo, value);
    }
}

void TDaliParametersLevelFrame::Save()
{
    TDaliDevicePart::Save();
    if (!FChannel)
        return;
    if (FFadeRate.Edited)
        FChannel->FadeTimeRate().SetFadeRate(FFadeRate.Slider->value());
    if (FFadeTime.Edited)
        FChannel->FadeTimeRate().SetFadeTime(FFadeTime.Slider->value());
}

// ---- dimmer scenes

TDaliSceneLightLevelFrame::TDaliSceneLightLevelFrame(QWidget* parent)
    : TDaliSceneLightLevelFrame(parent, DaliText("Scene Light Levels [0..100%], MASK"))
{
}

TDaliSceneLightLevelFrame::TDaliSceneLightLevelFrame(QWidget* parent, const QString& boxCaption)
    : TDaliDevicePart(parent)
{
    setObjectName(QStringLiteral("TDaliSceneLightLevelFrame"));
    auto* box = new QGroupBox(boxCaption);
    FGrid = &CreateDaliBox(*this, *box, DaliText(SceneHint));
    for (int scene = 0; scene < int(FScenes.size()); ++scene) {
        TDaliLevelRow* row = AddRow(new TDaliLevelRow(TDaliRowKind::rkMaskableLevel, *FGrid, scene + 1,
                                                      QString::number(scene), {}, scene));
        BindDaliColorLevel(*row, [this, scene]() -> TDaliColorLevel& { return FChannel->Scenes().Item(scene); });
        row->Tested = [this, row] {
            if (FChannel)
                FChannel->Tx_SetDimValue(uint8_t(row->SliderPosition()));
        };
        FScenes[std::size_t(scene)] = row;
    }
}

// ---- relay parameters

TDaliRelayParametersFrame::TDaliRelayParametersFrame(QWidget* parent) : TDaliDevicePart(parent)
{
    setObjectName(QStringLiteral("TDaliRelayParametersFrame"));
    auto* box = new QGroupBox(DaliText("DALI Parameter"));
    QGridLayout& grid = CreateDaliBox(
        *this, *box,
        DaliText("Here you can set different parameters for how a relay device should behave.\r\n\r\n"
                 "Power On level is the light level the device goes to when the DALI bus receives power.\r\n"
                 "System Failure level is the light level the device goes to when the DALI bus loses power or gets "
                 "shorted.\r\n\r\n"
                 "These parameters can be masked (denoted by the checkbox), which means they will not change their "
                 "level upon activation"));
    BindDaliColorLevel(*AddRow(new TDaliLevelRow(TDaliRowKind::rkSwitch, grid, 0, DaliText("Power On Level"),
                                                 QStringLiteral("PowerOnLevel"))),
                       [this]() -> TDaliColorLevel& { return FChannel->PowerOnLevel(); });
    BindDaliColorLevel(*AddRow(new TDaliLevelRow(TDaliRowKind::rkSwitch, grid, 1, DaliText("System Failure Level"),
                                                 QStringLiteral("SystemFailureLevel"))),
                       [this]() -> TDaliColorLevel& { return FChannel->SystemFailureLevel(); });
}

// ---- relay scenes

TDaliRelaySceneFrame::TDaliRelaySceneFrame(QWidget* parent) : TDaliDevicePart(parent)
{
    setObjectName(QStringLiteral("TDaliRelaySceneFrame"));
    auto* box = new QGroupBox(DaliText("Scene Light Levels On, Off, MASK"));
    QGridLayout& grid = CreateDaliBox(*this, *box, DaliText(SceneHint));
    for (int scene = 0; scene < TDaliColorLevelList::SceneCount; ++scene) {
        TDaliLevelRow* row =
            AddRow(new TDaliLevelRow(TDaliRowKind::rkSceneSwitch, grid, scene, QString::number(scene), {}, scene));
        BindDaliColorLevel(*row, [this, scene]() -> TDaliColorLevel& { return FChannel->Scenes().Item(scene); });
    }
}

} // namespace Quorix
