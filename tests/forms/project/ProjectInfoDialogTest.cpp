/*
 * Tests the conversion between port numbers and text, and the project information window built
 * directly over a project, without the main window. The window copies the project into its boxes
 * when it is made, and the tests find those boxes by object name, edit them and close the window.
 * Edits reach the project only when the window accepts them, so a faulty port must hold back all
 * the other fields too. The fixture fills the project anew for each test, leaving some fields
 * empty on purpose.
 */
#include "forms/common/PasswordBox.h"
#include "forms/project/ProjectInfoDialog.h"

#include "app/QxMod/ModResource.h"
#include "app/QxProj/ProjectFixture.h"
#include "support/Pictures.h"
#include "support/Screenshots.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Quorix;
using namespace QuorixTest;

// Zero means that no port is set. It is shown as empty text and empty text reads as 0, yet a typed
// "0" is refused, as the valid numbers run from 1 to 65535.
TEST(ProjectInfoPorts, EmptyIsZeroAndOnlyWholePortsPass)
{
    const struct
    {
        const char* Text;
        // An empty optional means the text was refused, which differs from 0, the result for an
        // empty box.
        std::optional<int> Port;
    } cases[] = {
        {"", 0},         {"1", 1},      {"8445", 8445},           {"65535", 65535}, {"0", std::nullopt},
        {"65536", std::nullopt}, {"-1", std::nullopt}, {"84a5", std::nullopt}, {"1.5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortFromText(c.Text), c.Port) << c.Text;
    EXPECT_EQ(PortText(0), "");
    EXPECT_EQ(PortText(8445), "8445");
}

namespace {
// The project that each test opens the window on. DomastraPort is not set here, and the first test
// relies on it being 0 and showing as an empty box.
class ProjectInfoDialogTest : public ProjectFixture
{
protected:
    ProjectInfoDialogTest()
    {
        Project.SetName("House");
        Project.SetComments("Two floors\nand a garden");
        Project.Installer().Fax = "installer fax";
        Project.Customer().Email2 = "customer@example.org";
        Project.Connection().NetworkHost = "127.0.0.1";
        Project.Connection().NetworkPort = 8445;
        Project.Connection().DomastraUsername = "installer";
        Project.Connection().DomastraPassword = "secret";
    }

    // Gives null for an unknown name. The callers use the result unchecked, so renaming a box in
    // the window crashes these tests rather than failing a check.
    QLineEdit* Box(QWidget& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }
};
} // namespace

TEST_F(ProjectInfoDialogTest, LoadsEveryFieldAndTheCloseBoxSavesTheEdits)
{
    Project.SetDateModified("14-12-2026 09:30");
    Project.SetVersion("7.2.1");
    const TModResource resources;
    TProjectInfoDialog dialog(nullptr, Project, &resources);
    EXPECT_EQ(dialog.windowTitle(), "Project Information");
    EXPECT_EQ(Box(dialog, "edtName")->text(), "House");
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("memComments")->toPlainText(), "Two floors\nand a garden");
    EXPECT_EQ(Box(dialog, "edtInstallerFax")->text(), "installer fax");
    EXPECT_EQ(Box(dialog, "edtCustomerEmail2")->text(), "customer@example.org");
    EXPECT_EQ(Box(dialog, "edtNetworkPort")->text(), "8445");
    EXPECT_EQ(Box(dialog, "edtDomastraPort")->text(), "") << "port 0 shows empty";
    EXPECT_EQ(dialog.findChild<QLabel*>("lblModified")->text(), "Last modified on 14-12-2026 09:30, with QuorixLink 7.2.1");

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* tabs = dialog.findChild<QTabWidget*>("pcProjectInfo");
    // The tab number is used for both the tab and the picture, so the order of the tabs and of the
    // image list must stay the same.
    for (int tab = 0; tab < 4; ++tab) {
        // Each tab shows its page's picture: general, installer, customer, connection.
        EXPECT_TRUE(SamePicture(tabs->tabIcon(tab), resources.ilSettingsImages.Icon(tab), tabs->iconSize())) << tab;
        tabs->setCurrentIndex(tab);
        EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("ProjectInfoDialog%1").arg(tab)));
    }
    // Edits some boxes and leaves others alone. After closing, the changed values must be stored
    // and the untouched ones, such as the comments and the installer's fax, must come through
    // unaltered.
    Box(dialog, "edtName")->setText("Villa");
    Box(dialog, "edtCustomerCity")->setText("Gent");
    Box(dialog, "edtNetworkPort")->clear();
    Box(dialog, "edtDomastraPort")->setText("443");
    Box(dialog, "edtDomastraUsername")->setText("service");
    dialog.close(); // the title bar's close box
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Project.Name(), "Villa");
    EXPECT_EQ(Project.Comments(), "Two floors\nand a garden");
    EXPECT_EQ(Project.Customer().City, "Gent");
    EXPECT_EQ(Project.Installer().Fax, "installer fax");
    EXPECT_EQ(Project.Connection().NetworkPort, 0) << "an emptied port box stores 0";
    EXPECT_EQ(Project.Connection().DomastraPort, 443);
    EXPECT_EQ(Project.Connection().DomastraUsername, "service");
    EXPECT_EQ(Project.Connection().DomastraPassword, "secret");
    EXPECT_TRUE(Messages.isEmpty());

    // Opens the window again on the stored 0 to close the circle: an emptied box stores 0, and 0
    // shows as empty. The picture resources can be left out.
    TProjectInfoDialog again(nullptr, Project);
    EXPECT_EQ(Box(again, "edtNetworkPort")->text(), "");
}

TEST_F(ProjectInfoDialogTest, AFaultyPortKeepsTheWindowOpenOnItsBoxAndWritesNothing)
{
    // Each round makes one of the two port boxes faulty while the other holds a valid value, so
    // both are shown to be checked and focused separately.
    for (const char* faulty : {"edtNetworkPort", "edtDomastraPort"}) {
        TProjectInfoDialog dialog(nullptr, Project);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // A widget gets the application's focus only in the active window, and the check on
        // focusWidget below depends on that.
        dialog.activateWindow();
        // A valid edit next to the faulty port. If the fields were written one by one until the
        // fault, the name would already be changed.
        Box(dialog, "edtName")->setText("Changed");
        Box(dialog, faulty)->setText("70000");
        dialog.findChild<QPushButton*>("btnDone")->click();
        EXPECT_TRUE(dialog.isVisible()) << faulty;
        EXPECT_EQ(dialog.findChild<QTabWidget*>("pcProjectInfo")->currentWidget()->objectName(), "tsConnection");
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Box(dialog, faulty); }, 5000)) << faulty;
        EXPECT_EQ(Project.Name(), "House") << "nothing written while a port is faulty";
        EXPECT_TRUE(Messages.isEmpty()) << "no message";

        Box(dialog, faulty)->setText("1");
        dialog.findChild<QPushButton*>("btnDone")->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Project.Name(), "Changed");
        // Puts the name back, because the next round expects "House" again while its port is
        // faulty.
        Project.SetName("House");
    }
    // The first round stored 1 in the network port and the second did not touch it, so the second
    // window must have loaded and written back that value.
    EXPECT_EQ(Project.Connection().NetworkPort, 1);
    EXPECT_EQ(Project.Connection().DomastraPort, 1);
}

TEST_F(ProjectInfoDialogTest, ThePasswordShowsMaskedUntilRevealed)
{
    TProjectInfoDialog dialog(nullptr, Project);
    auto* password = dialog.findChild<TPasswordBox*>("pwdDomastraPassword");
    ASSERT_NE(password, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(password->Edit().echoMode(), QLineEdit::Password);
    // displayText is what the user sees, here one asterisk for each of the six letters of
    // "secret", while text() would give the real password in either mode.
    EXPECT_EQ(password->Edit().displayText(), "******");
    EXPECT_EQ(password->RevealButton().toolTip(), "Toggle reveal password");
    password->RevealButton().click();
    EXPECT_EQ(password->Edit().displayText(), "secret");
    password->RevealButton().click();
    EXPECT_FALSE(password->Revealed());
}
