/*
 * Walks the connection wizard and the key prompt through their widgets and checks what ends up in
 * the settings, the project and the files on disk. A test prepares ports, discovery or stored
 * values, shows the wizard, clicks through its pages and reads the stores after it has closed.
 * Most of them judge the wizard by what it saved, not by a live connection. Message box texts
 * collect in one list, and tests take out those already checked so that later comparisons see new
 * ones alone.
 */
#include "forms/connect/AuthorizationKeyForm.h"
#include "forms/connect/ConnectFixture.h"

#include "app/QxApp/EditRules.h"
#include "app/QxProj/Project.h"
#include "Quorix/IO/BusWrapper.h"

#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Translate.h"

#include "support/UdpResponder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSettings>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TWizardPage = TConnectionDialog::TPage;

class ConnectionDialogTest : public ConnectFixture
{
protected:
    // Waits until the window is really exposed, because focus and key events sent earlier might
    // not arrive. The caller owns the wizard, and destroying it closes it.
    std::unique_ptr<TConnectionDialog> ShowWizard()
    {
        auto wizard = MakeWizard();
        wizard->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        return wizard;
    }
    static QComboBox* Port(const QWidget& wizard) { return Find<QComboBox>(wizard, "cbPort"); }
    static QTableWidget* Gateways(const QWidget& wizard) { return Find<QTableWidget>(wizard, "lstGateways"); }
    static QString Title(const QWidget& wizard) { return Find<QLabel>(wizard, "lblTitle")->text(); }
};

} // namespace

TEST_F(ConnectionDialogTest, OpensOnTheMethodsWithTheDefaultsOfFreshSettingsAndEveryPageGoesBackToIt)
{
    // Nothing is stored and no port is plugged in, so each value read below is a default.
    auto wizard = ShowWizard();
    EXPECT_EQ(wizard->windowTitle(), Tr("QxConnect", "Establish a connection"));
    EXPECT_EQ(wizard->Page(), TWizardPage::cpSelection);
    EXPECT_EQ(Title(*wizard), Tr("QxConnect", "Quorix Connection Wizard"));
    EXPECT_TRUE(Checked(*wizard, "rbDirectCable"));
    EXPECT_TRUE(Checked(*wizard, "chkAutoConnect"));
    EXPECT_TRUE(Shown(*wizard, "btnNext"));
    EXPECT_FALSE(Shown(*wizard, "btnBack"));
    EXPECT_FALSE(Shown(*wizard, "btnFinish"));
    // Network fields from the settings (their port default is the gateway's), TLS on, no key.
    EXPECT_EQ(Text(*wizard, "edtNetworkHost"), "127.0.0.1");
    EXPECT_EQ(Text(*wizard, "edtNetworkPort"), "8445");
    EXPECT_TRUE(Checked(*wizard, "chkTls"));
    EXPECT_EQ(Text(*wizard, "edtNetworkKey"), "");
    EXPECT_FALSE(Checked(*wizard, "chkNetworkRemember"));
    // No stored credentials: the stored user name alone, no password.
    EXPECT_EQ(Text(*wizard, "edtDomastraHost"), "127.0.0.1");
    EXPECT_EQ(Text(*wizard, "edtDomastraPort"), "8445");
    EXPECT_EQ(Find<QComboBox>(*wizard, "cbUsername")->currentText(), "admin");
    EXPECT_EQ(Find<QComboBox>(*wizard, "cbUsername")->count(), 1);
    EXPECT_EQ(Text(*wizard, "edtDomastraPassword"), "");
    EXPECT_TRUE(Checked(*wizard, "chkDomastraRemember"));
    EXPECT_TRUE(SaveScreenshot(*wizard, "ConnectionWizardMethods"));

    // One row for each method: the button that selects it, the page and title that Next must lead
    // to, and the name of the picture to save.
    const struct
    {
        const char* button;
        TWizardPage page;
        const char* title;
        const char* screenshot;
    } pages[] = {
        {"rbDirectCable", TWizardPage::cpDirectCable, "Direct cable connection (RS232, USB)",
         "ConnectionWizardDirectCable"},
        {"rbDomastra", TWizardPage::cpDomastra, "Connect to Domastra Server (TCP/IP)", "ConnectionWizardDomastra"},
        {"rbNetwork", TWizardPage::cpNetwork, "Network connection (TCP/IP)", "ConnectionWizardNetwork"},
        {"rbSarnik", TWizardPage::cpSarnik, "Connect to Sarnik or Q55 (TCP/IP)", "ConnectionWizardSarnikEmpty"},
    };
    // The same wizard serves all rounds, so this also shows that going back leaves it fit for
    // another choice.
    for (const auto& p : pages) {
        Check(*wizard, p.button, true);
        // Automatic connection belongs to cables, so its box is enabled for that method alone. It
        // is read before Next, while the selection page is still open.
        EXPECT_EQ(Find(*wizard, "chkAutoConnect")->isEnabled(), p.page == TWizardPage::cpDirectCable) << p.button;
        Click(*wizard, "btnNext");
        EXPECT_EQ(wizard->Page(), p.page);
        EXPECT_EQ(Title(*wizard), Tr("QxConnect", p.title));
        EXPECT_TRUE(Shown(*wizard, "btnBack"));
        EXPECT_TRUE(Shown(*wizard, "btnFinish"));
        EXPECT_FALSE(Shown(*wizard, "btnNext"));
        EXPECT_TRUE(SaveScreenshot(*wizard, p.screenshot));
        Click(*wizard, "btnBack");
        EXPECT_EQ(wizard->Page(), TWizardPage::cpSelection);
    }
    // No port found (auto-connect does nothing then): the message and an empty, editable port box.
    Check(*wizard, "rbDirectCable", true);
    Click(*wizard, "btnNext");
    EXPECT_TRUE(Shown(*wizard, "lblNoConnection"));
    EXPECT_FALSE(Shown(*wizard, "lblMultipleConnections"));
    EXPECT_TRUE(Port(*wizard)->isEditable());
    EXPECT_EQ(Port(*wizard)->currentText(), "");
    EXPECT_TRUE(wizard->isVisible());
}

TEST_F(ConnectionDialogTest, ADirectCableTakesTheChosenPortAndItsMethodBecomesTheDefault)
{
    // The number given with a port decides its connection method. Here 0x0518 on ttyUSB1 leads to
    // cnDirectCableQ54.
    Ports.Plug("ttyUSB0", 0x0517);
    Ports.Plug("ttyUSB1", 0x0518);
    {
        auto wizard = ShowWizard();
        Click(*wizard, "btnNext");
        // Two interfaces: no automatic connection, the first one preselected.
        ASSERT_TRUE(wizard->isVisible());
        EXPECT_TRUE(Shown(*wizard, "lblMultipleConnections"));
        EXPECT_FALSE(Shown(*wizard, "lblNoConnection"));
        EXPECT_EQ(Port(*wizard)->currentText(), "ttyUSB0");
        EXPECT_TRUE(SaveScreenshot(*wizard, "ConnectionWizardDirectCableMultiple"));
        // Moves from the preselected ttyUSB0 to ttyUSB1, so that the saved port and method can
        // only come from this choice.
        Port(*wizard)->setCurrentIndex(1);
        EXPECT_EQ(wizard->GetMethod(), TConnectionMethod::cnDirectCableQ54);
        Click(*wizard, "btnFinish");
        EXPECT_EQ(wizard->result(), QDialog::Accepted);
    }
    EXPECT_EQ(Settings.ConnectionMethod(), TConnectionMethod::cnDirectCableQ54);
    EXPECT_EQ(Settings.SerialPort(), "ttyUSB1");
    // A cable changes nothing of the project's connection data.
    EXPECT_TRUE(Project.Connection().IsEqualTo(TConnection()));

    // A typed name that no interface has: a plain cable on that name. An empty one is refused.
    {
        auto wizard = ShowWizard();
        // Next is clicked without selecting a method first: the stored cnDirectCableQ54 must
        // already have brought the wizard up on the cable method. Auto-connect is switched off
        // here so that its saving can be checked at the end.
        Check(*wizard, "chkAutoConnect", false);
        Click(*wizard, "btnNext");
        // An empty name is refused when finishing and the wizard stays open, so the same window
        // can go on with a valid name.
        Port(*wizard)->setEditText("");
        Click(*wizard, "btnFinish");
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(Messages, QStringList{Tr("QxConnect", "Please enter a serial port name")});
        // With no interface of that name there is nothing to derive a special method from, so it
        // falls back to cnDirectCable.
        Port(*wizard)->setEditText("/dev/ttyS3");
        EXPECT_EQ(wizard->SerialPort().Port(), "/dev/ttyS3");
        EXPECT_EQ(wizard->SerialPort().ConnectionMethod(), TConnectionMethod::cnDirectCable);
        Click(*wizard, "btnFinish");
        EXPECT_FALSE(wizard->isVisible());
    }
    EXPECT_EQ(Settings.SerialPort(), "/dev/ttyS3");
    EXPECT_EQ(Settings.ConnectionMethod(), TConnectionMethod::cnDirectCable);
    EXPECT_FALSE(Settings.AutomaticallyConnectUSB());
}

TEST_F(ConnectionDialogTest, OneInterfaceWithAutoConnectFinishesAtOnceAlsoWhenPluggedInOnThePortPage)
{
    Ports.Plug("ttyACM0", 0x0516);
    {
        auto wizard = ShowWizard();
        // One click is enough: with a single interface and auto-connect on, opening the port page
        // accepts the dialog at once. No finish click follows.
        Click(*wizard, "btnNext");
        EXPECT_EQ(wizard->result(), QDialog::Accepted);
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_EQ(wizard->GetMethod(), TConnectionMethod::cnDirectCableSarnik);
    }
    EXPECT_EQ(Settings.ConnectionMethod(), TConnectionMethod::cnDirectCableSarnik);

    // The second half starts with no port, so the wizard has to stop on the port page and wait
    // there.
    Ports.Unplug("ttyACM0");
    auto wizard = ShowWizard();
    Click(*wizard, "btnNext");
    ASSERT_TRUE(wizard->isVisible());
    EXPECT_TRUE(Shown(*wizard, "lblNoConnection"));
    // The wizard finishes within this call. The checks below follow without any wait, so the news
    // of the new port must reach the wizard directly.
    Ports.Plug("ttyACM0", 0x0B1B);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_FALSE(wizard->isVisible());
}

TEST_F(ConnectionDialogTest, CancelOrTheCloseBoxChangeNeitherTheSettingsNorTheProject)
{
    // Both ways out must behave alike, the button as well as the window's close box.
    for (const bool closeBox : {false, true}) {
        auto wizard = ShowWizard();
        Check(*wizard, "rbNetwork", true);
        Click(*wizard, "btnNext");
        // The empty host would bring up a message if the finishing check ran, and 9999 would turn
        // up in the settings if anything were saved.
        Type(*wizard, "edtNetworkHost", "");
        Type(*wizard, "edtNetworkPort", "9999");
        if (closeBox)
            wizard->close();
        else
            Click(*wizard, "btnCancel");
        // No closing check ran.
        EXPECT_TRUE(Messages.isEmpty());
        EXPECT_EQ(wizard->result(), QDialog::Rejected);
        // Destroyed before the stores are read, so a value written as late as the destructor would
        // be noticed too.
        wizard.reset();
        EXPECT_EQ(Settings.TcpPort(), 8445);
        EXPECT_EQ(Settings.ConnectionMethod(), TConnectionMethod::cnDirectCable);
        EXPECT_TRUE(Project.Connection().IsEqualTo(TConnection()));
    }
}

TEST_F(ConnectionDialogTest, TheNetworkPageIsCheckedAndSavedAndAPortThatIsNoNumberKeepsTheOldOne)
{
    // The settings and the project get different ports, so that each store can be seen to keep its
    // own number.
    Settings.SetTcpPort(9000);
    Project.Connection().NetworkPort = 7000;
    {
        auto wizard = ShowWizard();
        Check(*wizard, "rbNetwork", true);
        Click(*wizard, "btnNext");
        const std::pair<const char*, const char*> empties[] = {
            {"edtNetworkHost", "Please enter the IP address of the server"},
            {"edtNetworkPort", "Please enter the port that the server is listening on"},
        };
        // One field is emptied at a time and restored afterwards. Otherwise an empty host would
        // still be there when the port is tested and its message could come instead.
        for (const auto& [field, message] : empties) {
            const QString kept = Text(*wizard, field);
            Type(*wizard, field, "");
            Click(*wizard, "btnFinish");
            EXPECT_TRUE(wizard->isVisible());
            // Takes the message out, so the later comparison with a one-item list holds.
            EXPECT_EQ(Messages.takeLast(), message);
            Type(*wizard, field, kept);
        }
        Type(*wizard, "edtNetworkHost", "10.0.0.9");
        // Not empty, so it passes the finishing check, but not a number either. The key and the
        // remember box are filled in to show that they are saved all the same.
        Type(*wizard, "edtNetworkPort", "80x");
        Type(*wizard, "edtNetworkKey", "s3cret-key");
        Check(*wizard, "chkNetworkRemember", true);
        // Only emptiness is checked when finishing; building the bus finds the port wrong.
        Click(*wizard, "btnFinish");
        EXPECT_FALSE(wizard->isVisible());
        // The dialog has closed as accepted, and connecting is a separate step on the object that
        // is still alive. This is where the bad port comes out, as a message and a false result.
        EXPECT_FALSE(wizard->DoConnect());
        EXPECT_EQ(Messages, QStringList{"Could not connect. Please check your connection settings."});
        EXPECT_FALSE(Project.BusWrapper().Connected());
    }
    EXPECT_EQ(Settings.ConnectionMethod(), TConnectionMethod::cnNetwork);
    EXPECT_EQ(Settings.TcpHost(), "10.0.0.9");
    // "80x" gives no number to store, so the settings keep 9000 and the project keeps 7000, while
    // the host entered beside it is replaced in both.
    EXPECT_EQ(Settings.TcpPort(), 9000);
    const TConnection& c = Project.Connection();
    EXPECT_EQ(c.NetworkHost, "10.0.0.9");
    EXPECT_EQ(c.NetworkPort, 7000);
    EXPECT_TRUE(c.NetworkSSL);
    EXPECT_EQ(c.NetworkPassword, "s3cret-key");
    EXPECT_TRUE(c.NetworkRequiresAuthentication);
    // The remembered key is in the project only, and there in its enciphered form.
    ASSERT_TRUE(Project.Save(false));
    EXPECT_FALSE(FileBytes("House.qzp").contains("s3cret-key"));
    EXPECT_FALSE(FileBytes("settings.ini").contains("s3cret-key"));

    // The project's data comes back the next time.
    auto wizard = ShowWizard();
    EXPECT_TRUE(Checked(*wizard, "rbNetwork"));
    EXPECT_EQ(Text(*wizard, "edtNetworkHost"), "10.0.0.9");
    // Shows 7000 and not 9000: where the project has connection data, it goes before the settings.
    EXPECT_EQ(Text(*wizard, "edtNetworkPort"), "7000");
    EXPECT_EQ(Text(*wizard, "edtNetworkKey"), "s3cret-key");
    EXPECT_TRUE(Checked(*wizard, "chkNetworkRemember"));
}

TEST_F(ConnectionDialogTest, ARememberedServerPasswordGoesToTheCredentialStoreOnly)
{
    // Two stored accounts with different passwords, and bob as the last user, so the password
    // shown tells which account was looked up.
    Settings.AddDomastraCredential("alice", "pw-alice");
    Settings.AddDomastraCredential("bob", "pw-bob");
    Settings.SetDomastraUsername("bob");
    {
        auto wizard = ShowWizard();
        // The wizard is still on its first page. The fields of the server page exist already and
        // react to changes before that page is opened.
        auto* user = Find<QComboBox>(*wizard, "cbUsername");
        EXPECT_EQ(user->count(), 2);
        EXPECT_EQ(user->currentText(), "bob");
        EXPECT_EQ(Text(*wizard, "edtDomastraPassword"), "pw-bob");
        // Choosing or typing a name brings its stored password, or none.
        user->setCurrentIndex(user->findText("alice"));
        EXPECT_EQ(Text(*wizard, "edtDomastraPassword"), "pw-alice");
        // No account of this name is stored, so the field is emptied. Otherwise alice's password
        // would stay and be saved for carol.
        user->setEditText("carol");
        EXPECT_EQ(Text(*wizard, "edtDomastraPassword"), "");
        auto* password = Find<QLineEdit>(*wizard, "edtDomastraPassword");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        Click(*wizard, "edtDomastraPasswordReveal");
        EXPECT_EQ(password->echoMode(), QLineEdit::Normal);

        Check(*wizard, "rbDomastra", true);
        Click(*wizard, "btnNext");
        // The host and the port are emptied in turn, each with its own message. The host is filled
        // again before the port is tried.
        Type(*wizard, "edtDomastraHost", "");
        Click(*wizard, "btnFinish");
        EXPECT_EQ(Messages.takeLast(), "Please enter the IP address of the Domastra Server");
        Type(*wizard, "edtDomastraHost", "10.0.0.5");
        Type(*wizard, "edtDomastraPort", "");
        Click(*wizard, "btnFinish");
        EXPECT_EQ(Messages.takeLast(), "Please enter the port that the Domastra server is listening on (default 8445)");
        Type(*wizard, "edtDomastraPort", "8500");
        Type(*wizard, "edtDomastraPassword", "pw-carol!");
        Click(*wizard, "btnFinish");
        EXPECT_FALSE(wizard->isVisible());
    }
    EXPECT_EQ(Settings.GetDomastraCredential("carol")->Password(), "pw-carol!");
    EXPECT_EQ(Settings.DomastraHost(), "10.0.0.5");
    EXPECT_EQ(Settings.DomastraPort(), 8500);
    EXPECT_EQ(Settings.DomastraUsername(), "carol");
    // The files are searched for the plain text of the password. The search text leaves out the
    // final "!", so a shortened copy would be found as well.
    EXPECT_FALSE(FileBytes("settings.ini").contains("pw-carol"));
    EXPECT_FALSE(FileBytes("credentials").contains("pw-carol"));
    const TConnection& c = Project.Connection();
    EXPECT_EQ(c.DomastraHost, "10.0.0.5");
    EXPECT_EQ(c.DomastraPort, 8500);
    EXPECT_EQ(c.DomastraUsername, "carol");
    // The project in memory does carry the password, for connecting. What must not happen is that
    // its saved file shows it in readable form.
    EXPECT_EQ(c.DomastraPassword, "pw-carol!");
    ASSERT_TRUE(Project.Save(false));
    EXPECT_FALSE(FileBytes("House.qzp").contains("pw-carol"));

    // Not remembered: the password leaves the store and the project.
    {
        auto wizard = ShowWizard();
        EXPECT_TRUE(Checked(*wizard, "rbDomastra"));
        EXPECT_EQ(Text(*wizard, "edtDomastraHost"), "10.0.0.5");
        EXPECT_EQ(Text(*wizard, "edtDomastraPassword"), "pw-carol!");
        // Only the remember box changes. The password field is still filled, so its clearing from
        // the stores is due to the box and not to an empty field.
        Check(*wizard, "chkDomastraRemember", false);
        Click(*wizard, "btnNext");
        Click(*wizard, "btnFinish");
    }
    // The account can still be looked up by name, but its password is now empty.
    EXPECT_EQ(Settings.GetDomastraCredential("carol")->Password(), "");
    EXPECT_EQ(Project.Connection().DomastraPassword, "");
    EXPECT_FALSE(Settings.RememberCredentials());
}

// The fields whose texts reach the project, the settings or a login through the single-byte code
// page leave out what it cannot hold and say so at the field; the rest is saved.
TEST_F(ConnectionDialogTest, CodePageFieldsLeaveOutWhatTheyCannotHoldAndSaySo)
{
    // Types text and a "€" into the field (through its combo box, the widget that has the focus).
    // The line under a masked field, which shows "***", names no character.
    QLineEdit* left = nullptr;
    // Takes the widget that gets the keys and the field that holds the text separately, since they
    // differ for a combo box. It remembers the last field, so each call also checks the one before
    // it.
    const auto enter = [&left](QWidget& typedInto, QLineEdit& field, const char* text, bool masked = false) {
        SCOPED_TRACE(text);
        typedInto.setFocus();
        field.clear();
        QTest::keyClicks(&typedInto, text);
        // The key of a layout that gives it (QTest has none).
        QTest::sendKeyEvent(QTest::Click, &typedInto, Qt::Key_unknown, QString::fromUtf16(u"€"), Qt::NoModifier);
        // For "erik" followed by the euro sign, "erik" remains: the one character is dropped and
        // the text before it is untouched.
        EXPECT_EQ(field.text(), text);
        const auto* notice = qobject_cast<const QLabel*>(EditNotice(field));
        // A missing notice reads as an empty string, so it fails the comparison instead of
        // stopping the whole run.
        EXPECT_EQ(notice ? notice->text() : QString(),
                  masked ? QStringLiteral("This field left out what it cannot store.")
                         : QString::fromUtf16(u"This field cannot store \"€\": it was left out."));
        if (left) {
            EXPECT_EQ(EditNotice(*left), nullptr) << "the field the focus left says no more";
        }
        left = &field;
    };
    // The usual case, a plain line edit that has the focus itself.
    const auto enterIn = [&enter](QLineEdit& field, const char* text, bool masked = false) {
        enter(field, field, text, masked);
    };
    {
        auto wizard = ShowWizard();
        Check(*wizard, "rbDomastra", true);
        Click(*wizard, "btnNext");
        enterIn(*Find<QLineEdit>(*wizard, "edtDomastraHost"), "127.0.0.1");
        auto* user = Find<QComboBox>(*wizard, "cbUsername");
        // The keys go to the combo box, while the text and the notice are looked for on its inner
        // line edit.
        enter(*user, *user->lineEdit(), "erik");
        enterIn(*Find<QLineEdit>(*wizard, "edtDomastraPassword"), "pw", true);
        EXPECT_TRUE(SaveScreenshot(*wizard, "ConnectionWizardRefused"));
        Check(*wizard, "chkDomastraRemember", true);
        Click(*wizard, "btnFinish");
        EXPECT_FALSE(wizard->isVisible());
    }
    EXPECT_EQ(Settings.DomastraUsername(), "erik");
    EXPECT_EQ(Settings.GetDomastraCredential("erik")->Password(), "pw");
    // The stored texts equal what the fields showed, so the refused character did not slip through
    // on the way to the stores.
    EXPECT_EQ(Project.Connection().DomastraPassword, "pw");
    {
        auto wizard = ShowWizard();
        Check(*wizard, "rbNetwork", true);
        Click(*wizard, "btnNext");
        // The remembered field died with the first wizard. Without this reset the next call would
        // read through a dangling pointer.
        left = nullptr;
        enterIn(*Find<QLineEdit>(*wizard, "edtNetworkKey"), "key", true);
        Check(*wizard, "chkNetworkRemember", true);
        Click(*wizard, "btnFinish");
        EXPECT_FALSE(wizard->isVisible());
    }
    EXPECT_EQ(Project.Connection().NetworkPassword, "key");
    TAuthorizationKeyForm prompt(nullptr);
    prompt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&prompt));
    // Same reason as before: the network wizard and its key field are gone.
    left = nullptr;
    enterIn(*Find<QLineEdit>(prompt, "edtAuthorizationKey"), "gw-key", true);
    EXPECT_EQ(prompt.AuthorizationKey(), "gw-key");
    ASSERT_TRUE(Project.Save(false));
    // Leaving out a character is told at the field alone. No message box appeared in the whole
    // run, saving included.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
}

TEST_F(ConnectionDialogTest, TheGatewayListShowsEachGatewayOnceAndAKeyIsAskedWhenOneIsNeeded)
{
    TUdpResponder gateway;
    Discovery.SarnikPort = gateway.Port();
    auto wizard = ShowWizard();
    Check(*wizard, "rbSarnik", true);
    Click(*wizard, "btnNext");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gateway.Requests().empty(); }, 5000));
    // Two replies from one address give one row, and the later reply wins: "Hall" on port 9001
    // becomes "Hall gateway" on port 9002.
    gateway.Answer({SarnikReply("Hall", 9001, false), SarnikReply("Hall gateway", 9002, true)});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Gateways(*wizard)->rowCount() == 1 && Gateways(*wizard)->item(0, 1)->text() == "Hall gateway"; },
        5000));
    // Column 1, the name, was checked in the wait. These are the model, the address and whether a
    // key is needed, where "Yes" comes from the true flag in the second reply.
    const QStringList row = {Gateways(*wizard)->item(0, 0)->text(), Gateways(*wizard)->item(0, 2)->text(),
                             Gateways(*wizard)->item(0, 3)->text()};
    EXPECT_EQ(row, QStringList({"SG-2", "127.0.0.1", "Yes"}));
    // The beacon asks again every second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway.Requests().size() >= 2; }, 5000));

    // With a row listed but none selected there is no gateway to connect to or copy from, so both
    // buttons stay disabled.
    EXPECT_FALSE(Find(*wizard, "btnFinish")->isEnabled());
    EXPECT_FALSE(Find(*wizard, "btnCopyIp")->isEnabled());
    Gateways(*wizard)->selectRow(0);
    EXPECT_TRUE(Find(*wizard, "btnFinish")->isEnabled());
    EXPECT_TRUE(Find(*wizard, "btnCopyIp")->isEnabled());
    EXPECT_TRUE(SaveScreenshot(*wizard, "ConnectionWizardSarnik"));
    // Emptied first, so that the address found afterwards must come from this key press.
    QGuiApplication::clipboard()->clear();
    Gateways(*wizard)->setFocus();
    QTest::keyClick(Gateways(*wizard), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "127.0.0.1");

    // Cancelled prompt, then an empty key: the wizard stays on its page.
    WhenShown<TAuthorizationKeyForm>([](TAuthorizationKeyForm& prompt) {
        Type(prompt, "edtAuthorizationKey", "typed");
        EXPECT_TRUE(SaveScreenshot(prompt, "AuthorizationKeyForm"));
        Click(prompt, "btnCancel");
    });
    Click(*wizard, "btnFinish");
    EXPECT_TRUE(wizard->isVisible());
    // Accepting the prompt with nothing typed counts like cancelling it, since this gateway asked
    // for a key.
    WhenShown<TAuthorizationKeyForm>([](TAuthorizationKeyForm& prompt) { Click(prompt, "btnOk"); });
    Click(*wizard, "btnFinish");
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->Page(), TWizardPage::cpSarnik);
    // The third prompt gets a key and the remember box, and now the wizard may finish. The handler
    // is registered anew for each prompt because it serves the next one alone.
    WhenShown<TAuthorizationKeyForm>([](TAuthorizationKeyForm& prompt) {
        EXPECT_EQ(prompt.windowTitle(), "AuthorizationKeyForm");
        Type(prompt, "edtAuthorizationKey", "gw-key");
        Check(prompt, "chkRememberKey", true);
        Click(prompt, "btnOk");
    });
    Click(*wizard, "btnFinish");
    EXPECT_FALSE(wizard->isVisible());
    wizard.reset();
    EXPECT_EQ(Settings.ConnectionMethod(), TConnectionMethod::cnNetworkQuorix);
    const TConnection& c = Project.Connection();
    EXPECT_EQ(c.NetworkHost, "127.0.0.1");
    // The port is the one from the winning reply, 9002, and not the discovery port that the beacon
    // was sent to.
    EXPECT_EQ(c.NetworkPort, 9002);
    EXPECT_EQ(c.NetworkHostname, "Hall gateway");
    EXPECT_TRUE(c.NetworkSSL);
    EXPECT_EQ(c.NetworkPassword, "gw-key");
    EXPECT_TRUE(c.NetworkRequiresAuthentication);
}

TEST_F(ConnectionDialogTest, RestrictedToGatewaysItOpensOnTheGatewayPageWithoutBack)
{
    auto wizard = MakeWizard();
    // Set before the window is shown, so that it already opens on the gateway page. There is no
    // selection page to return to, hence no back button.
    wizard->SetOnlyShowSarnikConnection(true);
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    EXPECT_EQ(wizard->Page(), TWizardPage::cpSarnik);
    EXPECT_TRUE(Checked(*wizard, "rbSarnik"));
    EXPECT_FALSE(Shown(*wizard, "btnBack"));
    EXPECT_TRUE(Shown(*wizard, "btnFinish"));
    // Entering an address by hand still leads to the network page despite the restriction, and the
    // selected method moves along with the page.
    Click(*wizard, "btnEnterManually");
    EXPECT_EQ(wizard->Page(), TWizardPage::cpNetwork);
    EXPECT_TRUE(Checked(*wizard, "rbNetwork"));
}

TEST_F(ConnectionDialogTest, DamagedSettingsAreReportedAndTheChoicesAreStillSaved)
{
    // The temporary object writes its change to the file when it is destroyed at the end of this
    // statement, so the damage is there before the wizard opens.
    QSettings(Path("settings.ini"), QSettings::IniFormat).setValue("TcpPort", "abc");
    {
        // The block closes the file, so the whole text is on disk before the store is read.
        QFile credentials(Path("credentials"));
        ASSERT_TRUE(credentials.open(QIODevice::WriteOnly));
        credentials.write("not a list of accounts");
    }
    {
        auto wizard = ShowWizard();
        // The report may come only once the event loop runs, so it is waited for. It is then taken
        // out, which lets the count further down cover the finishing step alone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Messages.isEmpty(); }, 5000));
        // The damaged store is reported; the damaged number reads as its default.
        EXPECT_TRUE(Messages.takeFirst().startsWith("The stored gateway credentials in "));
        EXPECT_EQ(Text(*wizard, "edtNetworkPort"), "8445");
        Check(*wizard, "rbDomastra", true);
        Click(*wizard, "btnNext");
        // From here on the test fills in a normal server login, to show that a damaged store does
        // not block the wizard.
        Type(*wizard, "edtDomastraHost", "10.0.0.7");
        Find<QComboBox>(*wizard, "cbUsername")->setEditText("dora");
        Click(*wizard, "btnFinish");
        EXPECT_FALSE(wizard->isVisible());
    }
    // The store could not take the password; everything else was saved.
    EXPECT_EQ(Messages.size(), 1);
    // The method, host and user name have nothing to do with the credential store, so they must be
    // saved although that store failed.
    EXPECT_EQ(Settings.ConnectionMethod(), TConnectionMethod::cnDomastra);
    EXPECT_EQ(Settings.DomastraHost(), "10.0.0.7");
    EXPECT_EQ(Project.Connection().DomastraHost, "10.0.0.7");
    EXPECT_EQ(Project.Connection().DomastraUsername, "dora");
}
