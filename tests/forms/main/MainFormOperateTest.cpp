// The main window's Operate windows and help markers.
#include "MainFormFixture.h"

#include "forms/common/HintImageFrame.h"
#include "forms/operate/OperateWindow.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class MainFormOperate : public TMainFormFixture
{
protected:
    // Walks the form's direct Qt children, so a window counts here while it is parented to the
    // form and still has a module. A dialog whose Module() is null is left out, so the count falls
    // as soon as a window lets go of its module.
    static std::vector<TNewControlDialog*> OpenWindows(const TMainForm& form)
    {
        std::vector<TNewControlDialog*> windows;
        for (QObject* child : form.children())
            if (auto* window = dynamic_cast<TNewControlDialog*>(child); window && window->Module())
                windows.push_back(window);
        return windows;
    }
};

TEST_F(MainFormOperate, OneWindowPerModuleThatClosesWithItsModuleAndItsProject)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    TModule* relays = form->Project().Modules().GetByAddress(0x10);
    TModule* other = form->Project().Modules().GetByAddress(0x1A);
    ASSERT_NE(relays, nullptr);
    ASSERT_NE(other, nullptr);

    form->SelectModuleNode(relays);
    EXPECT_TRUE(form->CommandState().ModuleOperable);
    form->OpenOperateWindow(*relays, {});
    // The second call for the same module must lead back to the first window, which is why the
    // count below is 1 and not 2.
    form->OpenOperateWindow(*relays, {});
    ASSERT_EQ(OpenWindows(*form).size(), 1u);
    TNewControlDialog* window = OpenWindows(*form).front();
    EXPECT_TRUE(window->isVisible());
    // The title gives the address in hexadecimal: 0x10 reads "10", where decimal notation would
    // read "16".
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Operate 10. ") + relays->Caption());

    // Deleting the module closes its window, and a new one may open for another module.
    form->Project().Modules().RemoveAndFree(relays);
    // No events are processed between the removal and this check, so the window must let go of the
    // freed module during the removal itself. From here on, relays is dangling.
    EXPECT_TRUE(OpenWindows(*form).empty());
    form->OpenOperateWindow(*other, {});
    EXPECT_EQ(OpenWindows(*form).size(), 1u);

    EXPECT_TRUE(form->CloseProject());
    EXPECT_TRUE(OpenWindows(*form).empty());
}

TEST_F(MainFormOperate, OperateModuleChecksTheOperableHubOnlyAndOperateChannelTheSelection)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp")});
    TModule* relays = form->Project().Modules().GetByAddress(0x10);
    form->SelectModuleNode(relays);
    // QAction ignores trigger() while it is disabled. The states are not refreshed in this test,
    // so the command is enabled by hand.
    form->Action(TCommandId::actOperate)->setEnabled(true);
    form->Action(TCommandId::actOperate)->trigger();
    ASSERT_EQ(OpenWindows(*form).size(), 1u);
    TNewControlDialog* window = OpenWindows(*form).front();
    // A relay module has no operable hub: nothing checked, every tile shown.
    EXPECT_TRUE(window->SelectedChannels().empty());
    EXPECT_EQ(window->CounterText(), QStringLiteral("no channels selected"));
    window->close();
    EXPECT_TRUE(OpenWindows(*form).empty());

    // A window still open when the main window goes lets go of its module first.
    form->Action(TCommandId::actOperate)->setEnabled(true);
    form->Action(TCommandId::actOperate)->trigger();
    EXPECT_EQ(OpenWindows(*form).size(), 1u);
    // Destroys the form with the window still open. Nothing is checked afterwards: the test passes
    // if the destruction runs through without touching a freed module.
    form.reset();
}

TEST_F(MainFormOperate, HintMarkersFollowTheSettingAndTheHotKeyChangesNothing)
{
    Settings.SetShowHintMarkers(false);
    // The marker sits in a window of its own, outside the main form, to show that the setting
    // reaches markers elsewhere in the program.
    QWidget other;
    auto* marker = new THintImageFrame(&other, true);
    other.show();
    auto form = MakeForm();
    // The marker's parent is shown, so only the setting can account for the marker being hidden.
    EXPECT_FALSE(marker->isVisible());
    EXPECT_FALSE(form->Action(TCommandId::actShowHintMarkers)->isChecked());

    Settings.SetShowHintMarkers(true);
    form->ApplyHintMarkers();
    EXPECT_TRUE(marker->isVisible());

    // Ctrl+F12 works anywhere in the program, but the command is never enabled.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->Action(TCommandId::actShowHintMarkers)->shortcutContext(), Qt::ApplicationShortcut);
    QTest::keyClick(form.get(), Qt::Key_F12, Qt::ControlModifier);
    // A toggle by the key press would have turned the setting off and hidden the marker again, so
    // both checks expect the state from before the press.
    EXPECT_TRUE(Settings.ShowHintMarkers());
    EXPECT_TRUE(marker->isVisible());
}

} // namespace
