// The line that says what a field left out or refused, in the windows where users met it: a name
// field or a time box in a grid, in a form of a narrow panel, in a group beside another group, in a
// resizable dialog. The line stands whole by its field, hides and presses nothing, and the window
// gives back the room it made once the line goes. The test also runs in Dutch and in French.
#include "../config/ChannelWindowFixture.h"

#include "forms/config/dialogs/LedColorDialog.h"
#include "forms/tools/AddModuleDialog.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Enums.h"
#include "support/NamedChild.h"
#include "support/NoticeLines.h"
#include "support/TimeTyping.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A firmware build of the edge-lit panel (its model refuses an image without one).
constexpr int EdgeLitBuild = 0x2310;

// Types each character as a key that carries it, at the end of the field's text.
void TypeAtTheEnd(QWidget& field, const QString& text)
{
    QTest::keyClick(&field, Qt::Key_End);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&field, &release);
    }
}

// The add-module dialog with the type of that name chosen.
void ChooseType(QDialog& dialog, const QString& name)
{
    auto& categories = Child<QListWidget>(dialog, "lstCategories");
    auto& types = Child<QTreeWidget>(dialog, "lstTypes");
    for (int row = 0; row < categories.count(); ++row) {
        categories.setCurrentRow(row);
        const QList<QTreeWidgetItem*> found = types.findItems(name, Qt::MatchExactly, 0);
        if (!found.isEmpty()) {
            types.setCurrentItem(found.front());
            return;
        }
    }
    ADD_FAILURE() << "no type " << name.toStdString();
}

class NoticeLines : public ChannelWindowFixture
{
protected:
    // A configuration window of a module of the type and build.
    std::unique_ptr<QWidget> ConfigWindow(TModuleType type, int build = -1)
    {
        return OpenWindowOf(Add<TModule>(type, build));
    }
};

} // namespace

TEST_F(NoticeLines, TheLineStandsWholeByItsFieldAndTheWindowGivesItsRoomBack)
{
    const QString snowman = QString::fromUtf8("\xE2\x98\x83");
    struct
    {
        const char* Name;
        std::function<std::unique_ptr<QWidget>()> Open;
        const char* Field;
        // Typed at the end of a name; a time box gets "24:00" over its time.
        QString Typed;
    } const cases[] = {
        {"LedColorDialog_Name",
         [&] {
             auto dialog = std::make_unique<TLedColorDialog>(nullptr, Add<TModule>(TModuleType::KMQ50, EdgeLitBuild),
                                                             2, false, true);
             dialog->show();
             return std::unique_ptr<QWidget>(std::move(dialog));
         },
         "edtColorName", snowman},
        {"AddModuleDialog_Name",
         [&] {
             auto dialog = std::make_unique<TAddModuleDialog>(nullptr, Project, Settings, nullptr);
             dialog->show();
             ChooseType(*dialog, QStringLiteral("KMQ02"));
             return std::unique_ptr<QWidget>(std::move(dialog));
         },
         "edtName", snowman},
        {"DimmerWindow_ChannelName", [&] { return ConfigWindow(TModuleType::KMQ36_20); }, "txtChannelName", snowman},
        {"ThermostatWindow_BacklightTime", [&] { return ConfigWindow(TModuleType::KMQ14); }, "tpDayTime", {}},
        {"ThermostatWindow_NightBacklightTime", [&] { return ConfigWindow(TModuleType::KMQ14); }, "tpNightTime", {}},
        {"EdgeLitWindow_WakeUpTime", [&] { return ConfigWindow(TModuleType::KMQ50, EdgeLitBuild); }, "txtWakeUpTime1",
         {}},
        {"AnalogWindow_SensorName", [&] { return ConfigWindow(TModuleType::KMQ46); }, "txtSensorName", snowman},
        {"EdgeLitWindow_ButtonName", [&] { return ConfigWindow(TModuleType::KMQ50, EdgeLitBuild); }, "txtButton1",
         QStringLiteral("€")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<QWidget> window = c.Open();
        auto& field = Child<QWidget>(*window, c.Field);
        ShowTabsOf(field);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const TWindowShape before = ShapeOf(*window);
        if (c.Typed.isEmpty()) {
            TypeOverTheTime(*window, c.Field, "24:00");
        } else {
            field.setFocus(Qt::TabFocusReason);
            TypeAtTheEnd(field, c.Typed);
        }
        ExpectLineByItsField(field, before);
        EXPECT_TRUE(SaveScreenshot(*window, QStringLiteral("%1_Line").arg(c.Name)));
        // A step forgets a refused time; leaving a name's field ends its line.
        if (c.Typed.isEmpty())
            QTest::keyClick(&field, Qt::Key_Up);
        else
            QTest::keyClick(&field, Qt::Key_Tab);
        ExpectRoomGivenBack(field, before);
    }
}

// The two clock alarm boxes stand side by side at one height, each as tall as its rows, with and
// without a line under a time of the first: the second box keeps its rows together.
TEST_F(NoticeLines, TheClockAlarmBoxesAreAsTallAsTheirRowsWithAndWithoutALine)
{
    Settings.SetUseBlindSunriseSunsetOptions(true);
    struct
    {
        const char* Name;
        TModuleType Type;
        int Build;
    } const cases[] = {{"RelayWindow", TModuleType::KMQ16_20, 0x2542}, {"BlindWindow", TModuleType::KMQ29, 0x2205}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<QWidget> window = ConfigWindow(c.Type, c.Build);
        auto& wakeUp = Child<TTimeBox>(*window, "txtWakeUpTime1");
        ShowTabsOf(wakeUp);
        const QWidget* boxes[] = {wakeUp.parentWidget(), Child<TTimeBox>(*window, "txtWakeUpTime2").parentWidget()};
        const auto expectBoxesAsTallAsTheirRows = [&boxes] {
            SettleLayouts();
            EXPECT_EQ(boxes[0]->y(), boxes[1]->y());
            for (const QWidget* box : boxes) {
                const int rows = box->hasHeightForWidth() ? box->heightForWidth(box->width()) : box->sizeHint().height();
                EXPECT_EQ(box->height(), rows) << box->objectName().toStdString();
            }
        };
        expectBoxesAsTallAsTheirRows();
        const TWindowShape before = ShapeOf(*window);
        TypeOverTheTime(*window, "txtWakeUpTime1", "24:00");
        for (const char* after : {"typing", "Tab"}) {
            SCOPED_TRACE(after);
            ExpectLineByItsField(wakeUp, before);
            expectBoxesAsTallAsTheirRows();
            EXPECT_TRUE(SaveScreenshot(*window, QStringLiteral("%1_ClockAlarmLine_%2").arg(c.Name, after)));
            QTest::keyClick(&wakeUp, Qt::Key_Tab);
        }
        QTest::keyClick(&wakeUp, Qt::Key_Up);
        ExpectRoomGivenBack(wakeUp, before);
    }
}
