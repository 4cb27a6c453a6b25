// An edit that a control writes into the model when it is left (the blind alarms, an analog
// threshold, a typed DALI level, a name) reaches the memory image whichever way the configuration
// window closes (Escape, the title-bar box, "&Close"), also while the control still has the focus:
// the image is read back after the close.
#include "../ChannelWindowFixture.h"

#include "forms/config/windows/AnalogModuleWindow.h"
#include "forms/config/windows/BlindModuleWindow.h"
#include "forms/config/windows/CounterInputWindows.h"
#include "forms/config/windows/DaliWindow.h"
#include "forms/config/windows/LcdPanelWindow.h"

#include "app/QxApp/DaliLevels.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Models/CounterChannels.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "support/NamedChild.h"
#include "support/TimeTyping.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>
#include <QTreeWidget>

#include <cmath>
#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

enum class TCloseWay { Escape, TitleBar, CloseButton };

const char* WayName(TCloseWay way)
{
    switch (way) {
    case TCloseWay::Escape: return "Escape";
    case TCloseWay::TitleBar: return "title bar";
    case TCloseWay::CloseButton: return "&Close";
    }
    return "";
}

class EditsAtClose : public ChannelWindowFixture
{
protected:
    // Shows the window as the active one, on the tabs that lead to the control, with the focus in
    // the control.
    static void FocusIn(TConfigForm& window, QWidget& control)
    {
        ShowTabsOf(control);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        control.setFocus();
        ASSERT_TRUE(control.hasFocus()) << control.objectName().toStdString();
    }
    // Closes the window the way the user does, with the focus where it is.
    static void CloseBy(TConfigForm& window, TCloseWay way)
    {
        switch (way) {
        case TCloseWay::Escape: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
        case TCloseWay::TitleBar: window.close(); break;
        case TCloseWay::CloseButton: QTest::mouseClick(window.CloseButton(), Qt::LeftButton); break;
        }
    }
    static constexpr TCloseWay Ways[] = {TCloseWay::Escape, TCloseWay::TitleBar, TCloseWay::CloseButton};
};

TEST_F(EditsAtClose, AFieldWrittenWhenLeftIsInTheImageHoweverTheWindowCloses)
{
    Settings.SetUseBlindSunriseSunsetOptions(true);
    // Each field is stepped up once with the arrow key, or typed into, and never left before the close.
    struct TField
    {
        const char* Control;
        // The page of the window that holds the control.
        std::function<QWidget&(TConfigForm&)> Page;
        std::function<TModule&()> Add;
        std::function<std::unique_ptr<TConfigForm>(TModule&)> Open;
        // The edit, made with the focus in the control.
        std::function<void(QWidget&)> Edit;
        // The value the model holds, read back from the image, and what the edit makes of it.
        std::function<int(TModule&)> Stored;
        std::function<int(int)> Expected;
    };
    const auto stepUp = [](QWidget& control) { QTest::keyClick(&control, Qt::Key_Up); };
    // 06:45 typed over the whole time, as 6.45.
    const auto typeTime = [](QWidget& control) {
        QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
        TypeTimeKeys("6.45");
    };
    const auto typed = [](int) { return 6 * 60 + 45; };
    const auto plus = [](int step) { return [step](int before) { return before + step; }; };
    const auto window = [](TConfigForm& form) -> QWidget& { return form; };
    // The first input's page: every input's page has the same controls.
    const auto firstInput = [](TConfigForm& form) -> QWidget& {
        return *Find<QTabWidget>(form, QStringLiteral("pcSensors")).widget(0);
    };
    // The scenes of the first DALI device, selected in the device tree.
    const auto daliScenes = [](TConfigForm& form) -> QWidget& {
        auto& tree = Find<QTreeView>(form, QStringLiteral("VST"));
        tree.selectionModel()->setCurrentIndex(tree.model()->index(0, 0, tree.model()->index(0, 0)),
                                               QItemSelectionModel::ClearAndSelect);
        return Find<QWidget>(form, QStringLiteral("TDaliSceneLightLevelFrame"));
    };
    const auto dali = [this]() -> TModule& {
        auto& module = Add<TDali>(TModuleType::KMDALI_20, 0x2526);
        module.Device(0).SetDeviceType(TDaliDeviceType::dtDimmer);
        // Unmasked, so that its level is typed.
        module.Device(0).Scenes().Item(2).Level = 0;
        module.Serialize();
        return module;
    };
    const auto blind = [this] { return std::ref<TModule>(Add<TKMQ76>(TModuleType::KMQ29, 0x2205)); };
    const auto blindWindow = [this](TModule& m) -> std::unique_ptr<TConfigForm> { return Open<TConfigFormQ76>(m); };
    const auto alarm = [](TModule& m, int number) -> TAlarm& {
        auto& blinds = dynamic_cast<TKMQ76&>(m);
        return number == 1 ? blinds.GetAlarm1() : blinds.GetAlarm2();
    };
    const auto minutes = [](const QTime& time) { return time.hour() * 60 + time.minute(); };
    const auto analog = [this]() -> TModule& {
        auto& module = Add<TKMQ46>(TModuleType::KMQ46, 0x2120);
        TAnalogInChannel& input = *module.AnalogInputs().GetChannelBySubIdx(0);
        input.AnalogData().SetDecimalPoints(1);
        input.AnalogData().AddXYPoint(0, 0);
        input.AnalogData().AddXYPoint(40000, 100);
        input.SetMode(0, uint32_t(input.AnalogData().ReadoutToRaw(20.0)));
        module.Serialize();
        return module;
    };
    const TField fields[] = {
        {"txtWakeUpTime1", window, blind, blindWindow, stepUp,
         [&](TModule& m) { return minutes(alarm(m, 1).WakeUpTime().Time()); }, plus(60)},
        {"txtBedTime1", window, blind, blindWindow, stepUp,
         [&](TModule& m) { return minutes(alarm(m, 1).BedTime().Time()); }, plus(60)},
        {"txtWakeUpTime1", window, blind, blindWindow, typeTime,
         [&](TModule& m) { return minutes(alarm(m, 1).WakeUpTime().Time()); }, typed},
        // A time of a page's bound row.
        {"dtDay", window, [this]() -> TModule& { return Add<TKMQ19>(TModuleType::KMQ19, 0x1409); },
         [this](TModule& m) -> std::unique_ptr<TConfigForm> { return Open<TConfigFormQ19>(m); }, typeTime,
         [&](TModule& m) { return minutes(dynamic_cast<TKMQ19&>(m).DayTimer().Time()); }, typed},
        {"txtWakeUpOffset1", window, blind, blindWindow, stepUp,
         [&](TModule& m) { return int(int8_t(alarm(m, 1).WakeUpTime().Offset())); }, plus(1)},
        {"txtBedTimeOffset1", window, blind, blindWindow, stepUp,
         [&](TModule& m) { return int(int8_t(alarm(m, 1).BedTime().Offset())); }, plus(1)},
        {"txtWakeUpTime2", window, blind, blindWindow, stepUp,
         [&](TModule& m) { return minutes(alarm(m, 2).WakeUpTime().Time()); }, plus(60)},
        {"txtBedTime2", window, blind, blindWindow, stepUp,
         [&](TModule& m) { return minutes(alarm(m, 2).BedTime().Time()); }, plus(60)},
        {"txtWakeUpOffset2", window, blind, blindWindow, stepUp,
         [&](TModule& m) { return int(int8_t(alarm(m, 2).WakeUpTime().Offset())); }, plus(1)},
        {"txtBedTimeOffset2", window, blind, blindWindow, stepUp,
         [&](TModule& m) { return int(int8_t(alarm(m, 2).BedTime().Offset())); }, plus(1)},
        // The threshold of mode 1 in tenths of its readout (20.0 °C); the spin box steps 0.1 °C.
        {"txtMode1", firstInput, analog, [this](TModule& m) -> std::unique_ptr<TConfigForm> { return Open<TConfigFormQ46>(m); },
         stepUp,
         [](TModule& m) {
             const TAnalogInChannel& input = *dynamic_cast<TKMQ46&>(m).AnalogInputs().GetChannelBySubIdx(0);
             return int(std::lround(input.AnalogData().RawToReadout(int32_t(input.Mode(0)), 0) * 10));
         },
         plus(1)},
        // The level of scene 2 of the first DALI device, typed as a percent.
        {"comboLevel2", daliScenes, dali, [this](TModule& m) -> std::unique_ptr<TConfigForm> { return Open<TConfigFormDALI>(m); },
         [](QWidget& control) {
             auto& combo = static_cast<QComboBox&>(control);
             combo.lineEdit()->selectAll();
             QTest::keyClicks(&combo, QStringLiteral("50"));
         },
         [](TModule& m) { return int(dynamic_cast<TDali&>(m).Device(0).Scenes().Item(2).Level); },
         [](int) { return TextToDaliLevel(QStringLiteral("50")); }},
    };
    for (const TField& field : fields) {
        for (const TCloseWay way : Ways) {
            SCOPED_TRACE(std::string(field.Control) + " closed by " + WayName(way));
            TModule& module = field.Add();
            const int before = field.Stored(module);
            std::unique_ptr<TConfigForm> form = field.Open(module);
            QWidget& control = Find<QWidget>(field.Page(*form), QString::fromLatin1(field.Control));
            FocusIn(*form, control);
            field.Edit(control);
            CloseBy(*form, way);
            ASSERT_FALSE(form->isVisible());
            module.Deserialize();
            EXPECT_EQ(field.Stored(module), field.Expected(before));
        }
    }
}

TEST_F(EditsAtClose, ANameStillBeingTypedIsInTheImageAndEscapeInTheTreeOnlyCancelsTheTyping)
{
    // The first input's name, typed in its box on "&General" or in place in the counters tree.
    const auto typeName = [](TConfigForm& window, bool inTree) -> QWidget& {
        if (!inTree) {
            auto& box = Find<QLineEdit>(window, QStringLiteral("txtButton1"));
            FocusIn(window, box);
            QTest::keyClick(&box, Qt::Key_End);
            QTest::keyClicks(&box, QStringLiteral("x"));
            return box;
        }
        auto& page = Find<QWidget>(window, QStringLiteral("TPowerSettingsFrame"));
        auto& tree = Find<QTreeWidget>(page, QStringLiteral("VT"));
        FocusIn(window, tree);
        tree.setCurrentItem(tree.topLevelItem(0));
        Find<QAction>(page, QStringLiteral("actEditName")).trigger();
        QWidget* editor = QApplication::focusWidget();
        EXPECT_TRUE(qobject_cast<QLineEdit*>(editor));
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral("x"));
        return *editor;
    };
    const auto name = [](TKMQ34& module) { return module.CounterChannels().GetChannelBySubIdx(0)->GetCaption(); };
    for (const bool inTree : {false, true}) {
        for (const TCloseWay way : Ways) {
            SCOPED_TRACE(std::string(inTree ? "tree" : "box") + " closed by " + WayName(way));
            auto& module = Add<TKMQ34>(TModuleType::KMQ34, 0x1324);
            const QString before = name(module);
            auto window = Open<TConfigFormIN_V2>(module);
            const QPointer<QWidget> editor = &typeName(*window, inTree);
            CloseBy(*window, way);
            const bool cancelled = inTree && way == TCloseWay::Escape;
            EXPECT_NE(window->isVisible(), !cancelled) << "Escape in the tree ends the typing, not the window";
            if (cancelled) {
                EXPECT_TRUE(!editor || editor->isHidden());
                CloseBy(*window, TCloseWay::CloseButton);
            }
            module.Deserialize();
            EXPECT_EQ(name(module), cancelled ? before : before + QLatin1Char('x'));
        }
    }
}

} // namespace
