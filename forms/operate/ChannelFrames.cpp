/*
 * Builds the panels that operate the selected channels: button frames described by a table, and
 * separate frames for a button press, a dim value and a blind position. A control's handler stores
 * the chosen state or value in the frame and then calls Operated(); ExecuteOperation is given just
 * the channels, so it reads the stored choice, or for the blind position the spin box itself.
 * ChannelSupported tells by the interfaces a channel offers whether a frame applies to it.
 */
#include "forms/operate/ChannelFrames.h"

#include "forms/operate/OperateRules.h"

#include "Quorix/Core/Installation/ChannelCommands.h"
#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Core/Models/BlindChannels.h"
#include "Quorix/Core/Models/DimmerChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

namespace Quorix {

namespace {
// Looks at the object's real type, so the interface need not be a base of TChannel, and a concrete
// class such as TAnalogInChannel works as well. Each instance has the signature that the table's
// support check calls.
template <typename I>
bool ChannelOffersInterface(TChannel& channel)
{
    return dynamic_cast<I*>(&channel) != nullptr;
}

// The inhibit frames and their first button are both "Inhibit"; a translation names the frame by a noun.
constexpr struct
{
    // QT_TRANSLATE_NOOP3 yields the pair of text and comment, so the two fields must stay in this
    // order.
    const char* Text;
    const char* Meaning;
} InhibitTitle = QT_TRANSLATE_NOOP3("QxOperate", "Inhibit", "frame title");

const std::vector<std::pair<QString, TButtonFrameInfo>>& ButtonFrames()
{
    // Built at the first call and kept for the life of the program, so pointers to its entries
    // stay valid. A button is its caption, its state and, where given, true to act on mouse down.
    // A state has meaning just between a row's buttons and that row's Execute: 0 is "Off" for a
    // relay but "Force up" for a blind. Change the two together. Texts are stored untranslated;
    // the frame translates them when it is built.
    static const std::vector<std::pair<QString, TButtonFrameInfo>> frames{
        {QStringLiteral("ISimulatableRelay"),
         {"TRelaySimulationOperationDialog",
          QT_TRANSLATE_NOOP("QxOperate", "On / off"),
          QT_TRANSLATE_NOOP("QxOperate", "Switch the selected relay channel(s) on or off"),
          {{QT_TRANSLATE_NOOP("QxOperate", "&Off"), 0}, {QT_TRANSLATE_NOOP("QxOperate", "&On"), 1}},
          ChannelOffersInterface<ISimulatableRelay>,
          [](const TChannelArray& channels, int state) { SimulateRelay(channels, state == 1); }}},
        {QStringLiteral("ILockable"),
         {"TLockOperationDialog",
          QT_TRANSLATE_NOOP("QxOperate", "Lock / unlock"),
          QT_TRANSLATE_NOOP("QxOperate", "Lock or unlock the selected channel(s)"),
          {{QT_TRANSLATE_NOOP("QxOperate", "Lock"), 1}, {QT_TRANSLATE_NOOP("QxOperate", "Unlock"), 0}},
          ChannelOffersInterface<ILockable>,
          [](const TChannelArray& channels, int state) { LockChannels(channels, state == 1); }}},
        {QStringLiteral("IBlindOperation"),
         {"TBlindOperationDialog",
          QT_TRANSLATE_NOOP("QxOperate", "Up / down"),
          QT_TRANSLATE_NOOP("QxOperate", "Roll the selected blind channel(s) up or down"),
          {{QT_TRANSLATE_NOOP("QxOperate", "Roll up"), 1},
           {QT_TRANSLATE_NOOP("QxOperate", "Halt"), 0},
           {QT_TRANSLATE_NOOP("QxOperate", "Roll down"), 2}},
          ChannelOffersInterface<IBlindOperation>,
          [](const TChannelArray& channels, int state) { MoveBlind(channels, state); }}},
        {QStringLiteral("IBlindMode"),
         {"TBlindModeOperationDialog",
          QT_TRANSLATE_NOOP("QxOperate", "Blind mode"),
          QT_TRANSLATE_NOOP("QxOperate", "Set the mode on the selected blind channel(s)"),
          {{QT_TRANSLATE_NOOP("QxOperate", "Disabled"), 0},
           {QT_TRANSLATE_NOOP("QxOperate", "Mode 1"), 1},
           {QT_TRANSLATE_NOOP("QxOperate", "Mode 2"), 2},
           {QT_TRANSLATE_NOOP("QxOperate", "Mode 3"), 3}},
          ChannelOffersInterface<IBlindMode>,
          [](const TChannelArray& channels, int state) { SetBlindMode(channels, TBlindMode(state)); }}},
        {QStringLiteral("IInhibitable"),
         {"TInhibitOperationDialog",
          InhibitTitle.Text,
          QT_TRANSLATE_NOOP("QxOperate", "Set the inhibit mode for the selected channel(s)"),
          {{QT_TRANSLATE_NOOP("QxOperate", "Inhibit"), 1, true},
           {QT_TRANSLATE_NOOP("QxOperate", "&Cancel inhibit"), 0, true}},
          ChannelOffersInterface<IInhibitable>,
          [](const TChannelArray& channels, int state) { InhibitChannels(channels, state == 1); },
          InhibitTitle.Meaning}},
        {QStringLiteral("IChannelProgramSteps"),
         {"TProgramStepsActiveOperationDialog",
          QT_TRANSLATE_NOOP("QxOperate", "Channel program steps"),
          QT_TRANSLATE_NOOP("QxOperate", "Enable or disable the program steps for the selected channel(s)"),
          {{QT_TRANSLATE_NOOP("QxOperate", "Enable"), 1}, {QT_TRANSLATE_NOOP("QxOperate", "Disable"), 0}},
          [](TChannel& channel) {
              // Offering the interface isn't enough here: the channel must also say that it has
              // program steps.
              auto* steps = dynamic_cast<IChannelProgramSteps*>(&channel);
              return steps && steps->HasChannelProgramSteps();
          },
          [](const TChannelArray& channels, int state) { SetChannelProgramStepsEnabled(channels, state == 1); }}},
        {QStringLiteral("IForceable"),
         {"TForceOperationDialog",
          QT_TRANSLATE_NOOP("QxOperate", "Force"),
          QT_TRANSLATE_NOOP("QxOperate", "Set the force mode for the selected channel(s)"),
          {{QT_TRANSLATE_NOOP("QxOperate", "Force on"), 2, true},
           {QT_TRANSLATE_NOOP("QxOperate", "&Cancel force on"), 3, true},
           {QT_TRANSLATE_NOOP("QxOperate", "Force off"), 0, true},
           {QT_TRANSLATE_NOOP("QxOperate", "&Cancel force off"), 1, true}},
          ChannelOffersInterface<IForceable>,
          [](const TChannelArray& channels, int state) {
              // 2 and 3 are force on and its cancel, 0 and 1 force off and its cancel; the even
              // state of each pair sets the force. State 3 thus calls ForceChannelsOn with false.
              if (state >= 2)
                  ForceChannelsOn(channels, state == 2);
              else
                  ForceChannelsOff(channels, state == 0);
          }}},
        {QStringLiteral("IForceableBlind"),
         {"TForceBlindOperationDialog",
          QT_TRANSLATE_NOOP("QxOperate", "Force"),
          QT_TRANSLATE_NOOP("QxOperate", "Set the force mode for the selected channel(s)"),
          {{QT_TRANSLATE_NOOP("QxOperate", "Force up"), 0, true},
           {QT_TRANSLATE_NOOP("QxOperate", "&Cancel force up"), 1, true},
           {QT_TRANSLATE_NOOP("QxOperate", "Force down"), 2, true},
           {QT_TRANSLATE_NOOP("QxOperate", "&Cancel force down"), 3, true}},
          ChannelOffersInterface<IForceableBlind>,
          [](const TChannelArray& channels, int state) {
              // The pairs lie the other way round than in the frame above: 0 and 1 are up, 2 and 3
              // down. The even state again sets the force, so 3 calls ForceBlindDown with false.
              if (state <= 1)
                  ForceBlindUp(channels, state == 0);
              else
                  ForceBlindDown(channels, state == 2);
          }}},
        {QStringLiteral("IInhibitableBlind"),
         {"TInhibitBlindOperationDialog",
          InhibitTitle.Text,
          QT_TRANSLATE_NOOP("QxOperate", "Set the inhibit mode for the selected channel(s)"),
          {{QT_TRANSLATE_NOOP("QxOperate", "Inhibit up"), 0, true},
           {QT_TRANSLATE_NOOP("QxOperate", "&Cancel inhibit"), 2, true},
           {QT_TRANSLATE_NOOP("QxOperate", "Inhibit down"), 1, true}},
          ChannelOffersInterface<IInhibitableBlind>,
          [](const TChannelArray& channels, int state) {
              // One cancel button serves both directions: state 2 goes through the same call as
              // the cancel of the plain inhibit frame.
              if (state == 0)
                  InhibitBlindUp(channels);
              else if (state == 1)
                  InhibitBlindDown(channels);
              else
                  InhibitChannels(channels, false);
          },
          InhibitTitle.Meaning}},
        {QStringLiteral("TAnalogSensor"),
         {"TAnalogSensorModeFrame",
          QT_TRANSLATE_NOOP("QxOperate", "Sensor mode"),
          QT_TRANSLATE_NOOP("QxOperate", "Set the mode on the selected sensor channel(s)"),
          {{QT_TRANSLATE_NOOP("QxOperate", "Mode 1"), 0},
           {QT_TRANSLATE_NOOP("QxOperate", "Mode 2"), 1},
           {QT_TRANSLATE_NOOP("QxOperate", "Mode 3"), 2},
           {QT_TRANSLATE_NOOP("QxOperate", "Mode 4"), 3}},
          ChannelOffersInterface<TAnalogInChannel>,
          [](const TChannelArray& channels, int state) {
              // All or nothing: no channel changes mode when one of them has none.
              for (TChannel* channel : channels)
                  if (!dynamic_cast<ISensorMode*>(channel))
                      throw Exception(Tr("QxOperate", "Channel does not have sensor mode"));
              // The states count from 0 and the captions from 1, so "Mode 1" is sent as 0. The
              // loop above has to finish first, because the support check asks for the channel
              // class and not for ISensorMode.
              SetChannelsSensorMode(channels, TSensorMode(state));
          }}},
    };
    return frames;
}

} // namespace

// Turns a percentage from 0 to 100 into the level that the module type works with; the range isn't
// checked here.
uint8_t DimLevelFor(TModuleType type, int percentage)
{
    using M = TModuleType;
    switch (type) {
    case M::KMQ06_20:
    case M::KMDALI:
    case M::KMDALI_20: return PercentToDimLevel(percentage);
    case M::KMQ36_20:
    // A straight scale to 0 to 254, so 50 becomes 127 and 100 becomes 254; the default case passes
    // the percentage on as it is.
    case M::KMQ58_20: return uint8_t(Round(MapRange(percentage, 0, 100, 0, 254)));
    default: return uint8_t(percentage);
    }
}

// Finds a frame's description by its exact key; an unknown key gives null, which the caller has to
// check.
const TButtonFrameInfo* ButtonFrameInfo(const QString& key)
{
    // Bound by reference on purpose: the address returned must be that of the table's entry, not
    // of a copy that ends with the loop.
    for (const auto& [frameKey, info] : ButtonFrames())
        if (frameKey == key)
            return &info;
    return nullptr;
}

// The title is looked up with its meaning as well, so "Inhibit" as a frame title can be translated
// differently from the button of the same caption.
TButtonOperationFrame::TButtonOperationFrame(QWidget* parent, const TButtonFrameInfo& info)
    : TBaseOperationDialog(parent, Tr("QxOperate", info.Title, info.TitleMeaning), Tr("QxOperate", info.Description)), FInfo(info)
{
    setObjectName(QLatin1String(info.ClassName));
    for (const TOperationButton& button : info.Buttons) {
        auto* push = new QPushButton(Tr("QxOperate", button.Caption), OperationPanel());
        const int state = button.State;
        // The handler runs long after the loop, so it holds its own copy of the state. The state
        // is stored before Operated() because ExecuteOperation reads it from the member.
        auto operate = [this, state] {
            FState = state;
            Operated();
        };
        // A button is connected to one of the two signals, as a mouse click raises both and would
        // operate twice. Pressed acts as the button goes down; clicked waits for the release and
        // is dropped if the pointer has left the button.
        if (button.OnMouseDown)
            connect(push, &QPushButton::pressed, this, operate);
        else
            connect(push, &QPushButton::clicked, this, operate);
        PanelLayout()->addWidget(push);
    }
}

void TButtonOperationFrame::ExecuteOperation(const TChannelArray& channels)
{
    FInfo.Execute(channels, FState);
}

bool TButtonOperationFrame::ChannelSupported(TChannel& channel) const
{
    return FInfo.Supported(channel);
}

TPressOperationDialog::TPressOperationDialog(QWidget* parent)
    : TBaseOperationDialog(parent, Tr("QxOperate", "Simulate button"),
                           Tr("QxOperate", "Simulate a press on the selected button channel(s)")),
      FTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("TPressOperationDialog"));
    // Single shot, so a long hold reports state 2 once and not again every second.
    FTimer->setSingleShot(true);
    FTimer->setInterval(1000);
    auto* button = new QPushButton(Tr("QxOperate", "&Simulate this button"), OperationPanel());
    button->setObjectName(QStringLiteral("btnSimulate"));
    button->setMinimumHeight(48);
    PanelLayout()->addWidget(button);
    // The press and the release are needed separately, which clicked can't give. Qt also raises
    // released when the pointer is dragged off the held button, so that ends the press too.
    connect(button, &QPushButton::pressed, this, [this] {
        SetStateAndOperate(1);
        FTimer->start();
    });
    connect(FTimer, &QTimer::timeout, this, [this] { SetStateAndOperate(2); });
    connect(button, &QPushButton::released, this, [this] {
        // The timer must stop first: after a short press it would otherwise still fire and send
        // state 2 for a button already released.
        FTimer->stop();
        SetStateAndOperate(0);
    });
}

void TPressOperationDialog::SetLongPressDelay(int ms)
{
    // If the timer is running, Qt starts the wait afresh with the new time.
    FTimer->setInterval(ms);
}

void TPressOperationDialog::SetStateAndOperate(int state)
{
    FState = state;
    Operated();
}

void TPressOperationDialog::ExecuteOperation(const TChannelArray& channels)
{
    SimulatePress(channels, FState);
}

bool TPressOperationDialog::ChannelSupported(TChannel& channel) const
{
    return ChannelOffersInterface<ISimulatableInput>(channel);
}

// Moving the slider or the spin box sends nothing to the channels; the Set button and the presets
// do.
TDimmerOperationDialog::TDimmerOperationDialog(QWidget* parent)
    : TBaseOperationDialog(parent, Tr("QxOperate", "Set dim value"),
                           Tr("QxOperate", "Set the dimvalue on the selected dim channel(s)")),
      FTrackBar(new QSlider(Qt::Horizontal, OperationPanel())), FValue(new QSpinBox(OperationPanel()))
{
    setObjectName(QStringLiteral("TDimmerOperationDialog"));
    FTrackBar->setObjectName(QStringLiteral("tbDimValue"));
    FTrackBar->setRange(0, 100);
    // Both controls get the same start value by hand, since they are not yet connected to each
    // other.
    FTrackBar->setValue(50);
    FValue->setObjectName(QStringLiteral("seDimValue"));
    FValue->setRange(0, 100);
    FValue->setValue(50);
    auto* set = new QPushButton(Tr("QxOperate", "Set"), OperationPanel());
    set->setObjectName(QStringLiteral("btnSet"));
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(FValue);
    valueRow->addWidget(set);
    PanelLayout()->addWidget(FTrackBar);
    PanelLayout()->addLayout(valueRow);
    // Two rows of two: the frame fits the Operate window at its smallest.
    auto* presets = new QGridLayout;
    // Counts the presets to place them: 0 and 1 fill the first row, 2 and 3 the second, so
    // position 3 lands in row 1, column 1.
    int position = 0;
    for (const auto& [caption, value] : {std::pair{Tr("QxOperate", "&OFF (0%)"), 0}, {PercentText(25), 25},
                                          {PercentText(50), 50}, {Tr("QxOperate", "&ON (100%)"), 100}}) {
        auto* preset = new QPushButton(caption, OperationPanel());
        preset->setObjectName(QStringLiteral("btnPreset%1").arg(value));
        // The value is captured through a name of its own, as C++ before C++20 doesn't let a
        // lambda capture a structured binding directly.
        connect(preset, &QPushButton::clicked, this, [this, value = value] {
            // Moves the slider, and through it the spin box, so that the controls show what the
            // preset sends.
            FTrackBar->setValue(value);
            OperateAt(value);
        });
        presets->addWidget(preset, position / 2, position % 2);
        ++position;
    }
    PanelLayout()->addLayout(presets);
    // Each control follows the other. This doesn't run in circles because Qt raises valueChanged
    // just for a real change, and the equal ranges mean neither control clips the other's value.
    connect(FTrackBar, &QSlider::valueChanged, FValue, &QSpinBox::setValue);
    connect(FValue, &QSpinBox::valueChanged, FTrackBar, &QSlider::setValue);
    connect(set, &QPushButton::clicked, this, [this] { OperateAt(FValue->value()); });
}

void TDimmerOperationDialog::OperateAt(int percentage)
{
    // Kept apart from the controls, so the operation uses the percentage asked for even if they
    // are moved before it runs.
    FOperateValue = percentage;
    Operated();
}

void TDimmerOperationDialog::ExecuteOperation(const TChannelArray& channels)
{
    // The first channel is read below, and front() on an empty array is undefined.
    if (channels.empty())
        return;
    // The module type of the first channel sets the scale, and the one level worked out from it
    // goes to the whole array.
    SetDimValue(channels, DimLevelFor(channels.front()->Parent().TypeId(), FOperateValue), 1);
}

bool TDimmerOperationDialog::ChannelSupported(TChannel& channel) const
{
    return ChannelOffersInterface<IDimable>(channel);
}

TBlindPositionOperationDialog::TBlindPositionOperationDialog(QWidget* parent)
    : TBaseOperationDialog(parent, Tr("QxOperate", "Position"),
                           Tr("QxOperate", "Set the position of selected blind channel(s). The percentage represents "
                                            "the visual position of the blind: if an unwind and collapse delay have "
                                            "been specified in the configuration settings, these will be taken into "
                                            "account.")),
      FPosition(new QSpinBox(OperationPanel()))
{
    setObjectName(QStringLiteral("TBlindPositionOperationDialog"));
    FPosition->setObjectName(QStringLiteral("sePosition"));
    FPosition->setRange(0, 100);
    FPosition->setValue(50);
    auto* set = new QPushButton(Tr("QxOperate", "Set"), OperationPanel());
    set->setObjectName(QStringLiteral("btnSet"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Tr("QxOperate", "Position:"), OperationPanel()));
    row->addWidget(FPosition);
    row->addWidget(new QLabel(QStringLiteral("%"), OperationPanel()));
    row->addStretch();
    row->addWidget(set);
    PanelLayout()->addLayout(row);
    // No value is stored here: ExecuteOperation reads the spin box when it runs.
    connect(set, &QPushButton::clicked, this, [this] { Operated(); });
}

void TBlindPositionOperationDialog::ExecuteOperation(const TChannelArray& channels)
{
    // Channels are sent one by one because the converted position can differ between blinds set to
    // the same percentage.
    for (TChannel* channel : channels) {
        const auto* blind = dynamic_cast<const TBlind_V2*>(channel);
        // A TBlind_V2 converts the visual percentage itself; for another kind of blind the cast
        // gives null and the percentage is sent unchanged.
        const int position = blind ? blind->Pct2Calc(FPosition->value()) : FPosition->value();
        SetBlindPosition({channel}, uint8_t(position));
    }
}

bool TBlindPositionOperationDialog::ChannelSupported(TChannel& channel) const
{
    return ChannelOffersInterface<IBlindPosition>(channel);
}

} // namespace Quorix
