#include "app/QxApp/ControlTrees.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Quorix;

namespace {

// A page with a group box that holds an edit, a button beside it, and a dialog it owns.
struct TControlPage
{
    TControlPage()
        : Group(new QGroupBox(&Page)), Edit(new QLineEdit(Group)), Button(new QPushButton(&Page)), Dialog(new QDialog(&Page))
    {
    }

    QWidget Page;
    QGroupBox* Group;
    QLineEdit* Edit;
    QPushButton* Button;
    QDialog* Dialog;
};

} // namespace

TEST(ControlTrees, EnablingReachesEveryControlBelow)
{
    TControlPage page;
    SetControlsEnabled(page.Page, false);
    EXPECT_TRUE(page.Page.isEnabled());
    EXPECT_FALSE(page.Group->isEnabled());
    EXPECT_TRUE(page.Edit->testAttribute(Qt::WA_Disabled));
    EXPECT_FALSE(page.Button->isEnabled());
    EXPECT_TRUE(page.Dialog->isEnabled());
    // Each control is set itself, so enabling its parent alone would not enable it.
    page.Group->setEnabled(true);
    EXPECT_FALSE(page.Edit->isEnabled());

    SetControlTreeEnabled(page.Page, false);
    EXPECT_FALSE(page.Page.isEnabled());
    SetControlTreeEnabled(page.Page, true);
    for (QWidget* w : {&page.Page, static_cast<QWidget*>(page.Group), static_cast<QWidget*>(page.Edit),
                       static_cast<QWidget*>(page.Button)})
        EXPECT_TRUE(w->isEnabled());
}

TEST(ControlTrees, VisibilityOfTheDirectChildrenOnly)
{
    TControlPage page;
    page.Page.show();
    SetChildControlsVisible(page.Page, false);
    EXPECT_TRUE(page.Group->isHidden());
    EXPECT_TRUE(page.Button->isHidden());
    EXPECT_FALSE(page.Edit->isHidden());
    SetChildControlsVisible(page.Page, true);
    EXPECT_TRUE(page.Group->isVisible());
    EXPECT_FALSE(page.Dialog->isVisible());
}
