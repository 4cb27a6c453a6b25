#include "forms/main/SoftwareUpdateForm.h"

#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Quorix;
using namespace QuorixTest;

TEST(SoftwareUpdateForm, TellsWhyAndClosesWithOK)
{
    TSoftwareUpdateForm form(nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "QuorixLink is out of date");
    bool explains = false;
    for (const QLabel* label : form.findChildren<QLabel*>())
        explains = explains || label->text().contains("You will not be able to synchronize these modules.");
    EXPECT_TRUE(explains);
    EXPECT_TRUE(SaveScreenshot(form, "SoftwareUpdateForm"));
    form.findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}
