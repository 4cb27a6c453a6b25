// The explanation of the address notation: "What is this?" in the notation drop-down, and the
// address warning's "&More info" that ends the warning.
#include "forms/main/AddressWarningDialog.h"
#include "forms/main/MainFormFixture.h"

#include "support/AddressNotation.h"
#include "support/ClippedTexts.h"
#include "support/Screenshots.h"
#include "support/TestHome.h"

#include "Quorix/Translate.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class AddressWarningTest : public TMainFormFixture
{
};

} // namespace

// Both ways show the explanation modally; only "&More info" closed with OK switches the warning off
// for good: the panel goes and a project opened later shows none.
TEST_F(AddressWarningTest, WhatIsThisExplainsAndMoreInfoEndsTheWarningOnlyOnOk)
{
    const THexadecimalAddresses restoreNotation;
    Settings.SetDecimalAddresses(true);
    const QString file = WriteProject("Home.qzp");
    auto form = MakeForm({"QuorixLink", file});
    QWidget* panel = form->findChild<QWidget*>("pnlAddressWarning");
    auto* moreInfo = form->findChild<QPushButton*>("btnMoreInfo");
    auto* whatIsThis = form->findChild<QAction*>("mniAddressHelp");
    ASSERT_TRUE(panel && moreInfo && whatIsThis);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(panel->isVisible()) << "decimal notation with the warning on";
    EXPECT_TRUE(SaveScreenshot(*form, "MainFormAddressWarning"));

    // Shown through the answerable modal run.
    QStringList titles;
    const auto answer = [&](bool ok) {
        SetDialogAnswerer([&titles, ok](QDialog& dialog) {
            titles << dialog.objectName();
            if (ok)
                QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            else
                dialog.reject();
        });
    };
    form->UpdateActionStates();
    ASSERT_TRUE(whatIsThis->isEnabled());
    answer(true);
    whatIsThis->trigger();
    EXPECT_EQ(titles, QStringList{"AddressWarningDialog"});
    EXPECT_TRUE(panel->isVisible()) << "\"What is this?\" leaves the warning";
    EXPECT_TRUE(Settings.ShowAddressWarning());

    // Closed without OK (Escape, the title bar): the warning stays.
    answer(false);
    QTest::mouseClick(moreInfo, Qt::LeftButton);
    EXPECT_EQ(titles.size(), 2);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(Settings.ShowAddressWarning());

    answer(true);
    QTest::mouseClick(moreInfo, Qt::LeftButton);
    SetDialogAnswerer({});
    EXPECT_EQ(titles, QStringList(3, "AddressWarningDialog"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(Settings.ShowAddressWarning());
    EXPECT_FALSE(TApplicationSettings({Path("settings.ini"), Path("language.ini"), Path("credentials")}).ShowAddressWarning())
        << "stored at once";
    ASSERT_TRUE(form->CloseProject());
    ASSERT_TRUE(form->OpenProject(file));
    EXPECT_FALSE(panel->isVisible());
}

// The four examples stand each on a row, the same value in both notations whichever notation the
// program shows, and every text shows whole on a laptop's screen, in every language.
TEST(AddressWarningDialog, ShowsTheFourExamplesWhole)
{
    const THexadecimalAddresses notation;
    UseDecimalAddresses = true;
    TAddressWarningDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (const char* example : {"0", "00", "10", "0A", "100", "64", "255", "FF"})
        EXPECT_EQ(texts.count(QLatin1String(example)), 1) << example;
    EXPECT_EQ(texts.count(Tr("AddressWarningDlg", "corresponds with")), 4);
    EXPECT_LE(dialog.frameGeometry().width(), LaptopScreenWidth);
    EXPECT_LE(dialog.frameGeometry().height(), LaptopScreenHeight);
    const QStringList clipped = ClippedTexts(dialog);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    EXPECT_TRUE(SaveScreenshot(dialog, "AddressWarningDialog"));
}
