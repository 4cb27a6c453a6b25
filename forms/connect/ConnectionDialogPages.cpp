// The five pages of the connection wizard, built in code.
#include "forms/common/Named.h"
#include "forms/connect/ConnectionDialog.h"

#include "forms/common/Labels.h"
#include "forms/common/PasswordBox.h"
#include "forms/connect/HostRows.h"

#include "app/QxApp/EditRules.h"

#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {
// A radio button with its explanation indented below it.
QRadioButton* AddMethod(QVBoxLayout* layout, QWidget* page, const char* caption, const char* explanation,
                        const char* name)
{
    // The radio buttons share the page as parent, which is what makes Qt treat them as one
    // exclusive group. One placed in a container of its own could stay checked beside another, and
    // Choice() would then return whichever it tests first.
    auto* button = Named(new QRadioButton(Tr("QxConnect", caption), page), name);
    auto* text = new QLabel(Tr("QxConnect", explanation), page);
    text->setWordWrap(true);
    // Indents the explanation by 22 pixels, the same as the automatic-connection row on the
    // selection page.
    text->setContentsMargins(22, 0, 0, 0);
    layout->addWidget(button);
    layout->addWidget(text);
    return button;
}

// The edit belongs to the page; the form adds the translated caption and places both in one row.
QLineEdit* AddLine(QFormLayout* form, QWidget* page, const char* caption, const char* name)
{
    auto* edit = Named(new QLineEdit(page), name);
    form->addRow(Tr("QxConnect", caption), edit);
    return edit;
}
} // namespace

// Creates the controls that Choice() reads. It is the first page built, so nothing here may touch
// widgets of the other pages.
QWidget* TConnectionDialog::BuildSelectionPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    FDirectCable =
        AddMethod(layout, page, QT_TRANSLATE_NOOP("QxConnect", "Direct cable connection (RS232, USB)"),
                  QT_TRANSLATE_NOOP("QxConnect",
                                    "Connect to the Quorix using a direct cable to one of the interface modules KMQ53, "
                                    "KMQ55, KMQ54, KMQ67, KMQ66 or KMQ72."),
                  "rbDirectCable");
    FAutoConnect = Named(new QCheckBox(Tr("QxConnect", "Automatically connect if USB connection is found"), page),
                         "chkAutoConnect");
    FAutoConnect->setContentsMargins(22, 0, 0, 0);
    // The check box goes into a row of its own with 22 pixels in front, which marks it as an
    // option of the direct cable method above. UpdateControls disables it while another method is
    // checked.
    auto* autoRow = new QHBoxLayout;
    autoRow->addSpacing(22);
    autoRow->addWidget(FAutoConnect);
    layout->addLayout(autoRow);
    layout->addSpacing(6);
    FSarnik = AddMethod(layout, page, QT_TRANSLATE_NOOP("QxConnect", "Connect to Sarnik or Q55 (TCP/IP)"),
                        QT_TRANSLATE_NOOP("QxConnect", "Connect to a Sarnik or Q55 over your local LAN."), "rbSarnik");
    layout->addSpacing(6);
    FDomastra = AddMethod(
        layout, page, QT_TRANSLATE_NOOP("QxConnect", "Connect to Domastra Server (TCP/IP)"),
        QT_TRANSLATE_NOOP("QxConnect", "Connect to Domastra Server over your local LAN or over the Internet."),
        "rbDomastra");
    layout->addSpacing(6);
    FNetwork =
        AddMethod(layout, page, QT_TRANSLATE_NOOP("QxConnect", "Network connection (TCP/IP)"),
                  QT_TRANSLATE_NOOP("QxConnect", "Connect to a custom server on your local LAN or over the Internet."),
                  "rbNetwork");
    layout->addStretch();
    // Checked before the signals are connected: toggled would otherwise run UpdateControls, which
    // uses the gateway list and the Finish button, and neither exists yet.
    FDirectCable->setChecked(true);
    // A switch from one method to another fires toggled twice, once for the button going off and
    // once for the one going on. That is harmless, as UpdateControls just derives its states anew.
    for (QRadioButton* button : {FDirectCable, FSarnik, FDomastra, FNetwork})
        connect(button, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    return page;
}

// Both labels are created here, and DirectCablePageRoutine decides from the number of ports which
// of them is visible before the page is shown.
QWidget* TConnectionDialog::BuildDirectCablePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    FNoConnection =
        Named(new QLabel(Tr("QxConnect", "No USB connection has been found") + QLatin1Char('\n')
                             + Tr("QxConnect", "Please enter the serial port name or plug in a cable to continue"),
                         page),
              "lblNoConnection");
    FMultipleConnections = Named(new QLabel(Tr("QxConnect", "Multiple connections have been found"), page),
                                 "lblMultipleConnections");
    layout->addWidget(FNoConnection);
    layout->addWidget(FMultipleConnections);
    layout->addWidget(new QLabel(Tr("QxConnect", "Select the port you wish to use:"), page));
    auto* form = new QFormLayout;
    FPort = Named(new QComboBox(page), "cbPort");
    // Editable so that a port which wasn't detected can be typed in. Such a name matches no
    // interface, and SerialPort() then builds one from the text with cnDirectCable.
    FPort->setEditable(true);
    FPort->setMinimumWidth(200);
    form->addRow(Tr("QxConnect", "Port:"), FPort);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

// Builds the server and login fields. Host and port get starting values at the end, and the name's
// signal is connected last because its handler needs the password box.
QWidget* TConnectionDialog::BuildDomastraPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CreateTitleLabel(Tr("QxConnect", "Domastra Server details:"), page));
    auto* server = new QFormLayout;
    FDomastraHost = Named(new QLineEdit(page), "edtDomastraHost");
    auto* search = Named(new QPushButton(Tr("QxConnect", "&Search.."), page), "btnSearch");
    auto* hostRow = new QHBoxLayout;
    hostRow->addWidget(FDomastraHost, 1);
    hostRow->addWidget(search);
    server->addRow(Tr("QxConnect", "Host address:"), hostRow);
    FDomastraPort = Named(new QLineEdit(page), "edtDomastraPort");
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(FDomastraPort);
    portRow->addWidget(new QLabel(Tr("QxConnect", "(Default 8445)"), page));
    portRow->addStretch();
    server->addRow(Tr("QxConnect", "Port:"), portRow);
    layout->addLayout(server);
    layout->addSpacing(8);
    layout->addWidget(CreateTitleLabel(Tr("QxConnect", "Authentication credentials:"), page));
    auto* credentials = new QFormLayout;
    FUserName = Named(new QComboBox(page), "cbUsername");
    // Must come before lineEdit() is used below, which returns null for a combo box that isn't
    // editable. It also lets the user enter a name that isn't in the list.
    FUserName->setEditable(true);
    credentials->addRow(Tr("QxConnect", "Username:"), FUserName);
    FDomastraPassword = new TPasswordBox(page, QStringLiteral("edtDomastraPassword"));
    credentials->addRow(Tr("QxConnect", "Password:"), FDomastraPassword);
    FDomastraRemember =
        Named(new QCheckBox(Tr("QxConnect", "Remember password (unsafe)"), page), "chkDomastraRemember");
    credentials->addRow(QString(), FDomastraRemember);
    // The project, the settings and the server's login take these through the single-byte code page.
    for (QLineEdit* box : {FDomastraHost, FUserName->lineEdit(), &FDomastraPassword->Edit()})
        AttachCodePageRules(*box);
    layout->addLayout(credentials);
    layout->addStretch();
    // These starting values are in place before the constructor calls LoadDefaults.
    FDomastraHost->setText(QStringLiteral("127.0.0.1"));
    FDomastraPort->setText(QStringLiteral("8445"));
    connect(search, &QPushButton::clicked, this, [this] { SearchDomastraServers(); });
    // Reacts to typing as well as to picking a name or setting it from code. Connected after the
    // password box was created, since UserNameChanged writes to it.
    connect(FUserName, &QComboBox::currentTextChanged, this, [this](const QString& name) { UserNameChanged(name); });
    return page;
}

// Builds the fields for a server entered by hand. DoConnect reads host, port, key and the TLS box
// from here for cnNetwork; the gateway method takes its values from the list instead.
QWidget* TConnectionDialog::BuildNetworkPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CreateTitleLabel(Tr("QxConnect", "Server details:"), page));
    auto* form = new QFormLayout;
    FNetworkHost = AddLine(form, page, QT_TRANSLATE_NOOP("QxConnect", "Host address:"), "edtNetworkHost");
    FNetworkPort = AddLine(form, page, QT_TRANSLATE_NOOP("QxConnect", "Port:"), "edtNetworkPort");
    FNetworkKey = AddLine(form, page, QT_TRANSLATE_NOOP("QxConnect", "Authentication key:"), "edtNetworkKey");
    // Hides the typed characters on screen; text() still returns the real key, which DoConnect
    // passes on.
    FNetworkKey->setEchoMode(QLineEdit::Password);
    // The project and the server's login take the key through the single-byte code page.
    AttachCodePageRules(*FNetworkKey);
    FTls = Named(new QCheckBox(Tr("QxConnect", "TLS/SSL connection"), page), "chkTls");
    form->addRow(QString(), FTls);
    FNetworkRemember = Named(new QCheckBox(Tr("QxConnect", "Remember password (unsafe)"), page), "chkNetworkRemember");
    form->addRow(QString(), FNetworkRemember);
    layout->addLayout(form);
    layout->addStretch();
    FNetworkHost->setText(QStringLiteral("127.0.0.1"));
    FNetworkPort->setText(QStringLiteral("8764"));
    // On unless changed: the box decides between tcpSSLOn and tcpSSLOff, while gateways from the
    // list use tcpSSLAuto.
    FTls->setChecked(true);
    return page;
}

// Builds the list that GatewayFound fills as gateways answer. It starts empty, so Finish stays
// disabled on this page until a row is selected.
QWidget* TConnectionDialog::BuildSarnikPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    FGatewayList = Named(new QTableWidget(page), "lstGateways");
    // GatewayFound supplies its values in this column order and names column 2, the IP, as the
    // host. Moving a column here means changing the values and that index there too.
    SetUpHostList(
        *FGatewayList,
        {Tr("QxConnect", "Model"), Tr("QxConnect", "Name"), Tr("QxConnect", "IP"), Tr("QxConnect", "Password")},
        {100, 161, 120, 80});
    FGatewayList->setShowGrid(false);
    layout->addWidget(FGatewayList, 1);
    auto* buttons = new QHBoxLayout;
    auto* manual = Named(new QPushButton(Tr("QxConnect", "Enter manually"), page), "btnEnterManually");
    FCopyIp = Named(new QPushButton(Tr("QxConnect", "Copy IP to clipboard"), page), "btnCopyIp");
    buttons->addWidget(manual);
    buttons->addWidget(FCopyIp);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Leads from the gateway list to the network page, also when the wizard is restricted to
    // gateways.
    connect(manual, &QPushButton::clicked, this, [this] {
        // The radio button has to change along with the page: Choice() would otherwise still
        // return ccSarnik, and Finish would check the gateway selection instead of the network
        // fields.
        FNetwork->setChecked(true);
        ShowPage(cpNetwork);
    });
    connect(FCopyIp, &QPushButton::clicked, this, [this] { CopyGatewayHost(); });
    // Sends the list's key presses through the dialog's eventFilter first, where Ctrl+C is turned
    // into copying the host.
    FGatewayList->installEventFilter(this);
    // Without this, Finish and the copy button would keep the state they had before the row was
    // selected or deselected.
    connect(FGatewayList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateControls(); });
    return page;
}

} // namespace Quorix
