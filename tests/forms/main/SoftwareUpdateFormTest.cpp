#include "forms/main/SoftwareUpdateForm.h"

#include "forms/main/MainFormFixture.h"
#include "support/Screenshots.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Quorix;
using namespace QuorixTest;

TEST(SoftwareUpdateForm, TellsWhyAndClosesWithOK)
{
    TSoftwareUpdateForm form(nullptr, QUrl());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "QuorixLink is out of date");
    bool explains = false;
    for (const QLabel* label : form.findChildren<QLabel*>())
        explains = explains || label->text().contains("You will not be able to synchronize these modules.");
    EXPECT_TRUE(explains);
    form.findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The link to the latest version shows only when the settings name an https download page, and
// clicking it opens that page.
TEST(SoftwareUpdateForm, LinksTheDownloadPageOfTheSettingsOnlyWhenOneIsSet)
{
    const QTemporaryDir folder;
    TApplicationSettings settings(
        {folder.filePath("settings.ini"), folder.filePath("language.ini"), folder.filePath("credentials")});
    TUrlCatcher urls;
    QDesktopServices::setUrlHandler("https", &urls, "Open");
    // Runs on every exit, also after a failed assertion, and before urls is destroyed, so Qt is
    // not left with a handler pointing at a dead local.
    const auto restore = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler("https");
        SetDialogAnswerer({});
    });
    const struct
    {
        const char* Page;
        const char* Screenshot;
        QList<QUrl> Opened;
    } cases[] = {
        {"", "SoftwareUpdateForm", {}},
        {"http://127.0.0.1/downloads/", nullptr, {}},
        {" https://127.0.0.1/downloads/ ", "SoftwareUpdateFormWithDownloadLink",
         {QUrl("https://127.0.0.1/downloads/")}},
    };
    for (const auto& c : cases) {
        settings.SetDownloadPage(c.Page);
        urls.Urls.clear();
        QString linkText;
        // Neither Accepted (1) nor Rejected (0), so the check below fails if the answerer never
        // reached OK.
        int result = -1;
        SetDialogAnswerer([&](QDialog& dialog) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            if (c.Screenshot) {
                EXPECT_TRUE(SaveScreenshot(dialog, c.Screenshot));
            }
            // Without the label linkText stays empty, which the cases with nothing to open expect.
            if (auto* link = dialog.findChild<QLabel*>("lblDownload")) {
                EXPECT_TRUE(link->isVisible());
                linkText = link->text();
                QTest::mouseClick(link, Qt::LeftButton);
            }
            dialog.findChild<QPushButton*>("btnOK")->click();
            result = dialog.result();
        });
        ShowSoftwareUpdateForm(nullptr, settings);
        EXPECT_EQ(result, QDialog::Accepted) << c.Page;
        EXPECT_EQ(linkText.contains(">Download the latest version online<"), !c.Opened.isEmpty()) << c.Page;
        EXPECT_EQ(urls.Urls, c.Opened) << c.Page;
    }
}
