// An installer's whole round by keyboard alone, as on site at a laptop: open a project, connect to the
// simulated installation on loopback, scan, configure modules (a value on every kind of row), close the
// windows and save. Every step is a key pressed where the focus is; what the project answers in tests
// (the file dialog, the waits for the connection and the scan, message boxes) is answered its way.
#include "forms/main/MainFormFixture.h"

#include "support/ModalWindows.h"
#include "tools/simbus/SimulatedBusServer.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace QuorixTest {
namespace {

using namespace Quorix;

// Presses the key where the keyboard's focus is.
void Press(QKeyCombination key)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key.key(), key.keyboardModifiers());
}

// Makes the window active again, as it is after a dialog that tests answer without a modal run.
bool Activate(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 10000);
}

// Presses the command's own key (F5, F6, Ctrl+S) where the focus is in the window, once the command
// is enabled.
void PressKeyOf(QWidget& window, const QAction& command)
{
    ASSERT_FALSE(command.shortcut().isEmpty()) << command.text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return command.isEnabled(); }, 10000)) << command.text().toStdString();
    ASSERT_TRUE(Activate(window));
    Press(command.shortcut()[0]);
}

// Tabs until the focus is on the widget of that name in the part of the window; false after a
// whole round without.
bool TabTo(const QWidget& part, const char* name)
{
    for (int presses = 0; presses < 120; ++presses) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return false;
        if (focused->objectName() == QLatin1String(name) && part.isAncestorOf(focused))
            return true;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return false;
}

// Ctrl+Tab until the widget shows (its tab is the current one of its page control).
bool SwitchTabsTo(const QWidget& widget)
{
    for (int presses = 0; presses < 12 && !widget.isVisible(); ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    return widget.isVisible();
}

class KeyboardRoundTripTest : public TMainFormFixture
{
protected:
    // Selects the module's node with the arrows, from the top of the tree.
    static bool SelectInTree(QTreeView& tree, const QString& caption)
    {
        if (!TabTo(*tree.window(), "VT"))
            return false;
        QTest::keyClick(&tree, Qt::Key_Home);
        for (int presses = 0; presses < 60 && tree.currentIndex().data().toString() != caption; ++presses)
            QTest::keyClick(&tree, Qt::Key_Down);
        return tree.currentIndex().data().toString() == caption;
    }
};

// What the round changes, read from an installation: the entrance's first button (name, response
// time, contact), the living room's first dimmer (curve, master), the hall's first dimmer channel
// (minimum level) and the bedroom's first blind (unwind delay).
struct TRoundValues
{
    QString ButtonName;
    TResponseTime ResponseTime;
    bool Inverted;
    TDimCurve Curve;
    int AutoStatus;
    int MinimumLevel;
    int UnwindDelay;

    static TRoundValues Of(TQuorix& installation)
    {
        TChannel* button = nullptr;
        for (TChannel* channel : installation.Modules().GetByAddress(0x16)->Channels())
            if (!button && dynamic_cast<IResponseTime*>(channel))
                button = channel;
        const auto module = [&installation](uint8_t address) -> TModule& {
            return *installation.Modules().GetByAddress(address);
        };
        TVariableDimmer& dimmer = *dynamic_cast<TKMQ18&>(module(0x12)).Dimmers().GetChannelBySubIdx(0);
        TDimChannel& channel = *dynamic_cast<TKMQ73_20&>(module(0x13)).DimChannels().GetChannelBySubIdx(0);
        TBlind_V2& blind = *dynamic_cast<TKMQ76&>(module(0x14)).Blinds().GetChannelBySubIdx(0);
        return {button->GetCaption(), dynamic_cast<IResponseTime&>(*button).GetResponseTime(),
                dynamic_cast<IInverted&>(*button).GetInverted(), dimmer.DimCurve(), dimmer.AutoStatus(),
                channel.MinimumLevel(), blind.UnwindDelay()};
    }
};

} // namespace

// Each configuration window is worked by keys only and closed with Enter; the main window's commands are
// reached by their letters (Open, Quick connect) and their keys (F5, F6, Ctrl+S); the modules are
// chosen in the tree with the arrows. What changed is in each module's image (the model read back from
// it) and in the saved file.
TEST_F(KeyboardRoundTripTest, OpenConnectScanConfigureAndSaveByKeyboardAlone)
{
    QString error;
    const QString file = Path("Simulated.qzp");
    QuorixSimulatedBus::TServer server(0);
    ASSERT_TRUE(server.WriteProject(file, error)) << error.toStdString();
    AnswerQuestionsYes();
    FileAnswer = file;
    std::map<QString, std::function<void(QDialog&)>> windows;
    QStringList configured;
    SetDialogAnswerer([&](QDialog& dialog) {
        const QString name = dialog.objectName();
        if (name == "MakingNetworkConnectionDialog" || name == "ScanProgressDialog") {
            EXPECT_TRUE(RunUntilClosed(dialog, 60000));
            return;
        }
        ASSERT_TRUE(Activate(dialog)) << name.toStdString();
        const auto work = windows.find(name);
        ASSERT_NE(work, windows.end()) << name.toStdString();
        work->second(dialog);
        Press(Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible()) << name.toStdString();
        configured << name;
    });

    auto form = MakeForm();
    form->show();
    ASSERT_TRUE(Activate(*form));
    PressLetterOf(*form, *form->Action(TCommandId::actOpenProject));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Active(); }, 10000));
    PressLetterOf(*form, *form->Action(TCommandId::actQuickConnect));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 10000));
    PressKeyOf(*form, *form->Action(TCommandId::actScan));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Modules().GetByAddress(0x14)->Detected(); }, 30000));
    const TRoundValues before = TRoundValues::Of(form->Project());

    // The entrance's push buttons: a name typed (an edit), the next response time (a list), and the
    // first button made normally closed on the NO/NC page by its letter.
    windows["TConfigFormPB_V2"] = [](QDialog& dialog) {
        ASSERT_TRUE(TabTo(dialog, "txtButton1"));
        Press(Qt::CTRL | Qt::Key_A);
        QTest::keyClicks(QApplication::focusWidget(), "Porch");
        Press(Qt::Key_Tab);
        Press(Qt::Key_Down);
        QWidget& contacts = *dialog.findChild<QWidget*>("TInvertedFrame");
        ASSERT_TRUE(SwitchTabsTo(contacts));
        ASSERT_TRUE(TabTo(contacts, "VT"));
        Press(Qt::Key_Down);
        Press(Qt::Key_Up);
        // The rows are made again after each change.
        const auto contact = [&contacts] { return contacts.findChild<QTreeWidget*>("VT")->topLevelItem(0)->text(1); };
        const QString before = contact();
        Press(QKeySequence::mnemonic(dialog.findChild<QAction*>("actNormallyClosed")->text())[0]);
        // The button presses itself a moment after its key, as it shows being pressed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return contact() != before; }, 10000));
    };
    // The living room's 0-10 V dimmer: the other dim curve (a radio button) and, on its "Advanced"
    // tab, the master switch (a check box).
    windows["TConfigFormDC"] = [](QDialog& dialog) {
        ASSERT_TRUE(TabTo(dialog, "rbLinear"));
        Press(Qt::Key_Down);
        const QWidget& first = *dialog.findChild<QTabWidget*>("pcDimmer1");
        auto* master = first.findChild<QCheckBox*>("chkAutoStatus");
        ASSERT_TRUE(SwitchTabsTo(*master));
        ASSERT_TRUE(TabTo(first, "chkAutoStatus"));
        Press(Qt::Key_Space);
    };
    // The hall's dimmer: its minimum level one step up on the slider (a level).
    windows["TConfigFormQ58_20"] = [](QDialog& dialog) {
        ASSERT_TRUE(TabTo(dialog, "tbMinimumLevel"));
        Press(Qt::Key_PageUp);
    };
    // The bedroom's blind: its unwind delay one second longer (a spin box).
    windows["TConfigFormQ76"] = [](QDialog& dialog) {
        ASSERT_TRUE(TabTo(dialog, "txtUnwind"));
        Press(Qt::Key_Up);
    };
    auto& tree = *form->findChild<QTreeView*>("VT");
    for (const char* caption : {"Entrance buttons", "Living dimmers", "Hall dimmers", "Bedroom blinds"}) {
        SCOPED_TRACE(caption);
        ASSERT_TRUE(Activate(*form));
        ASSERT_TRUE(SelectInTree(tree, QString::fromLatin1(caption)));
        PressKeyOf(*form, *form->Action(TCommandId::actConfigureModule));
    }
    EXPECT_EQ(configured, QStringList({"TConfigFormPB_V2", "TConfigFormDC", "TConfigFormQ58_20", "TConfigFormQ76"}));

    const auto expectChanged = [&](const TRoundValues& now) {
        EXPECT_EQ(now.ButtonName, "Porch");
        EXPECT_NE(now.ResponseTime, before.ResponseTime);
        EXPECT_EQ(now.Inverted, !before.Inverted);
        EXPECT_NE(now.Curve, before.Curve);
        EXPECT_EQ(now.AutoStatus, before.AutoStatus ? 0 : 1);
        EXPECT_GT(now.MinimumLevel, before.MinimumLevel);
        EXPECT_EQ(now.UnwindDelay, before.UnwindDelay + 1);
    };
    // Each window wrote its module's image: the model read back from the images keeps the values.
    for (uint8_t address : {0x16, 0x12, 0x13, 0x14})
        form->Project().Modules().GetByAddress(address)->Deserialize();
    expectChanged(TRoundValues::Of(form->Project()));

    PressKeyOf(*form, *form->Action(TCommandId::actSaveProject));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Project().HasChanges(); }, 10000));
    TProject saved;
    saved.SetFileName(file);
    ASSERT_TRUE(saved.Open());
    expectChanged(TRoundValues::Of(saved));
    EXPECT_EQ(Messages, QStringList());
}

} // namespace QuorixTest
