#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "support/WindowStacking.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <memory>

using namespace Quorix;
using QuorixTest::OpensAbove;

namespace {

// An ordinary window, as the main window is, and a window that stays on top of it, as the layer
// manager does.
class WindowsOnTop : public ::testing::Test
{
protected:
    WindowsOnTop()
    {
        Main.setObjectName(QStringLiteral("Main"));
        OnTop.setObjectName(QStringLiteral("OnTop"));
        Main.resize(600, 400);
        OnTop.resize(200, 200);
    }
    ~WindowsOnTop() override
    {
        SetMessageBoxAnswerer({});
        SetDialogAnswerer({});
    }

    static void Activate(QWidget& window) { ASSERT_TRUE(QuorixTest::ActInWindow(window)); }

    QWidget Main;
    QWidget OnTop{&Main, Qt::Tool | Qt::WindowStaysOnTopHint};
};

} // namespace

// A box belongs to the window the user acted in; it opens above every window that stays on top,
// whichever window was acted in, and a window on top that is not shown keeps nothing on top.
TEST_F(WindowsOnTop, ABoxBelongsToTheActiveWindowAndOpensAboveTheWindowsOnTop)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Arrange;
        QWidget* Owner;
        bool OwnOnTop; // the box stays on top itself
    };
    const Case cases[] = {
        {"acted in the window on top", [&] { Main.show(); Activate(OnTop); }, &OnTop, false},
        {"acted beneath the window on top", [&] { OnTop.show(); Activate(Main); }, &Main, true},
        {"no window on top shown", [&] { OnTop.hide(); Activate(Main); }, &Main, false},
        {"the window on top minimized",
         [&] {
             OnTop.showMinimized();
             Activate(Main);
         },
         &Main, false},
    };
    for (const Case& c : cases) {
        c.Arrange();
        if (HasFatalFailure())
            return;
        bool answered = false;
        SetMessageBoxAnswerer([&](QMessageBox& box) {
            answered = true;
            EXPECT_EQ(box.parentWidget(), c.Owner) << c.Name;
            EXPECT_EQ(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.OwnOnTop) << c.Name;
            if (OnTop.isVisible() && !OnTop.isMinimized()) {
                EXPECT_TRUE(OpensAbove(box, OnTop)) << c.Name;
            }
            EXPECT_EQ(box.text(), QStringLiteral("Remove the selected group(s)?")) << c.Name;
            return QMessageBox::No;
        });
        EXPECT_EQ(AskConfirmation(QStringLiteral("Remove the selected group(s)?"), false), TModalResult::mrNo) << c.Name;
        EXPECT_TRUE(answered) << c.Name;
        OnTop.showNormal();
        OnTop.hide();
    }
}

// A dialog opened beneath a window that stays on top stays on top itself while it runs, and only
// then; one opened from the window on top belongs to it already.
TEST_F(WindowsOnTop, ADialogOpensAboveTheWindowsOnTopWhileItRuns)
{
    Main.show();
    Activate(OnTop);
    for (QWidget* owner : {&Main, &OnTop}) {
        QDialog dialog(owner);
        bool onTopWhileRunning = false;
        SetDialogAnswerer([&](QDialog& shown) {
            EXPECT_TRUE(OpensAbove(shown, OnTop)) << owner->objectName().toStdString();
            onTopWhileRunning = shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            shown.accept();
        });
        EXPECT_EQ(ExecDialog(dialog), QDialog::Accepted);
        EXPECT_EQ(onTopWhileRunning, owner == &Main);
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "back to its own flags";
    }
}

// The window a box belongs to may go while the box is open (a module's window closing with its
// module): the box goes with it, once.
TEST_F(WindowsOnTop, ABoxGoesWithItsWindow)
{
    auto window = std::make_unique<QWidget>();
    Activate(*window);
    bool answered = false;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        answered = true;
        const QPointer<QMessageBox> opened(&box);
        window.reset();
        EXPECT_TRUE(opened.isNull());
        return QMessageBox::Ok;
    });
    ShowError(QStringLiteral("Module 0A does not answer."));
    EXPECT_TRUE(answered);
}
