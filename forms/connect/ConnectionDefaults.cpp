// The defaults of the connection wizard: read from the settings and the project when it opens,
// written back when a confirmed wizard is freed.
#include "forms/connect/ConnectionDialog.h"

#include "forms/common/PasswordBox.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxProj/Project.h"

#include "Quorix/Exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace Quorix {

// Fills the wizard from two sources. For the network and the Domastra fields a host stored in the
// project wins over the settings, and an empty project host falls back to them. The Domastra user
// list is built from the settings first, because the project's user and password are laid over it
// afterwards.
void TConnectionDialog::LoadDefaults()
{
    const TConnection& connection = FProject.Connection();
    FAutoConnect->setChecked(FSettings.AutomaticallyConnectUSB());
    if (!connection.NetworkHost.isEmpty()) {
        FNetworkHost->setText(connection.NetworkHost);
        FNetworkPort->setText(QString::number(connection.NetworkPort));
        FTls->setChecked(connection.NetworkSSL);
        FNetworkKey->setText(connection.NetworkPassword);
        // The project holds no flag for this box; a saved key implies that it was ticked, matching
        // SaveDefaults, which stores an empty key when it is not.
        FNetworkRemember->setChecked(!connection.NetworkPassword.isEmpty());
    } else {
        FNetworkHost->setText(FSettings.TcpHost());
        FNetworkPort->setText(QString::number(FSettings.TcpPort()));
    }
    // A damaged credential store is reported; the user names keep their first values and the
    // other fields are still filled.
    try {
        // Keeps the combo's change signals quiet while it is filled and preselected; the matching
        // password is set by hand below.
        const QSignalBlocker blocker(FUserName);
        const QStringList names = FSettings.GetDomastraUserNames();
        if (!names.isEmpty()) {
            FUserName->addItems(names);
            // indexOf gives -1 for a last user missing from the list, which leaves no entry
            // selected and the password field untouched. With names A and B and last user B it
            // gives 1, and B's password is loaded.
            const int selected = int(names.indexOf(FSettings.DomastraUsername()));
            FUserName->setCurrentIndex(selected);
            if (selected >= 0)
                FDomastraPassword->SetText(StoredDomastraPassword(names.at(selected)));
        } else {
            FUserName->addItem(FSettings.DomastraUsername());
            FUserName->setCurrentIndex(0);
        }
    } catch (const Exception& e) {
        PostError(this, e.Message());
    }
    FDomastraRemember->setChecked(FSettings.RememberCredentials());
    if (!connection.DomastraHost.isEmpty()) {
        FDomastraHost->setText(connection.DomastraHost);
        FDomastraPort->setText(QString::number(connection.DomastraPort));
        const QSignalBlocker blocker(FUserName);
        FUserName->setCurrentText(connection.DomastraUsername);
        FDomastraPassword->SetText(connection.DomastraPassword);
    } else {
        FDomastraHost->setText(FSettings.DomastraHost());
        FDomastraPort->setText(QString::number(FSettings.DomastraPort()));
    }
    switch (ChoiceOfMethod(FSettings.ConnectionMethod())) {
    case TConnectionChoice::ccDirectCable: FDirectCable->setChecked(true); break;
    case TConnectionChoice::ccSarnik: FSarnik->setChecked(true); break;
    case TConnectionChoice::ccDomastra: FDomastra->setChecked(true); break;
    case TConnectionChoice::ccNetwork: FNetwork->setChecked(true); break;
    }
}

// The settings take the serial port, the USB choice and the network host under every method, while
// the project's connection changes only in the fields of the chosen one. Switching from network to
// Domastra thus keeps the project's network data.
void TConnectionDialog::SaveDefaults()
{
    const TConnectionMethod method = GetMethod();
    FSettings.SetConnectionMethod(method);
    FSettings.SetSerialPort(SerialPort().Port());
    FSettings.SetAutomaticallyConnectUSB(FAutoConnect->isChecked());
    FSettings.SetTcpHost(FNetworkHost->text());
    // A port that is not a number keeps the value stored before.
    const std::optional<int> networkPort = PortNumber(FNetworkPort->text());
    if (networkPort)
        FSettings.SetTcpPort(*networkPort);

    TConnection& connection = FProject.Connection();
    switch (method) {
    case TConnectionMethod::cnDomastra: {
        // One parsed port serves settings and project, so text that is no valid port leaves the
        // old number in both while the new host is still stored.
        const std::optional<int> port = PortNumber(FDomastraPort->text());
        const QString userName = FUserName->currentText();
        const bool remember = FDomastraRemember->isChecked();
        FSettings.SetDomastraHost(FDomastraHost->text());
        if (port)
            FSettings.SetDomastraPort(*port);
        FSettings.SetDomastraUsername(userName);
        FSettings.SetRememberCredentials(remember);
        // A credential store that cannot be written is reported; the rest is still saved.
        try {
            if (remember)
                FSettings.AddDomastraCredential(userName, FDomastraPassword->Text());
            else
                FSettings.RemoveDomastraCredential(userName);
        } catch (const Exception& e) {
            ShowError(e.Message());
        }
        connection.DomastraHost = FDomastraHost->text();
        if (port)
            connection.DomastraPort = *port;
        connection.DomastraUsername = userName;
        connection.DomastraPassword = remember ? FDomastraPassword->Text() : QString();
        break;
    }
    case TConnectionMethod::cnNetwork:
        connection.NetworkHost = FNetworkHost->text();
        if (networkPort)
            connection.NetworkPort = *networkPort;
        // A typed address comes without a gateway name, so one left by an earlier gateway
        // selection is dropped.
        connection.NetworkHostname.clear();
        connection.NetworkSSL = FTls->isChecked();
        connection.NetworkPassword = FNetworkRemember->isChecked() ? FNetworkKey->text() : QString();
        // Follows the typed key and not the Remember box: a key entered but not remembered leaves
        // an empty password with this flag true, so the need for a key is still on record.
        connection.NetworkRequiresAuthentication = !FNetworkKey->text().isEmpty();
        break;
    case TConnectionMethod::cnNetworkQuorix:
        // Without a selected gateway the project keeps its previous connection. With one, TLS is
        // set regardless of the check box, and the need for a key comes from the gateway's entry,
        // not from whether a key was entered.
        if (const TSarnikServerNode* gateway = SelectedGateway()) {
            connection.NetworkHost = gateway->Host;
            connection.NetworkPort = gateway->Port;
            connection.NetworkHostname = gateway->Name;
            connection.NetworkSSL = true;
            connection.NetworkPassword = FSarnikRememberMe ? FSarnikAuthorization : QString();
            connection.NetworkRequiresAuthentication = gateway->HasAuth;
        }
        break;
    default: break;
    }
}

} // namespace Quorix
