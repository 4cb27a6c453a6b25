/*
 * Runs a connection wizard: the user picks a method, fills in its page, and the choice becomes a
 * bus to open. The constructor builds the pages and starts the USB watch and the gateway search,
 * whose callbacks refill the port and gateway lists while the window is open. Next leads from the
 * selection page to a method's page, and closing with Accepted passes through done(), which keeps
 * the window open until ClosingCheck agrees. DoConnect comes after that, since it reads the same
 * controls and the authorization key ClosingCheck stored. The radio buttons, not the visible page,
 * decide the method.
 */
#include "forms/connect/ConnectionDialog.h"

#include "forms/common/PasswordBox.h"
#include "forms/connect/AuthorizationKeyForm.h"
#include "forms/connect/DomastraDiscoveryDialog.h"
#include "forms/connect/HostRows.h"
#include "forms/common/WaitDialogs.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Exception.h"
#include "Quorix/IO/DomastraBus.h"
#include "Quorix/IO/SerialBus.h"
#include "Quorix/IO/TcpBus.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace Quorix {

namespace {
// Both texts are kept untranslated; ShowPage translates them when it fills the header.
struct TPageHeader
{
    const char* Title;
    const char* Subtitle;
};

// Indexed by TPage, so the entries must keep the order of that enum, as must the addWidget calls
// in the constructor: cpDomastra is 2 and picks the third header and the third page.
constexpr TPageHeader PageHeaders[] = {
    {QT_TRANSLATE_NOOP("QxConnect", "Quorix Connection Wizard"),
     QT_TRANSLATE_NOOP("QxConnect", "Select a connection method based on your current Quorix setup")},
    {QT_TRANSLATE_NOOP("QxConnect", "Direct cable connection (RS232, USB)"),
     QT_TRANSLATE_NOOP(
         "QxConnect",
         "Connect to the Quorix using a direct cable to one of the interface modules KMQ53, KMQ55, KMQ54, KMQ67, KMQ66 "
         "or KMQ72.")},
    {QT_TRANSLATE_NOOP("QxConnect", "Connect to Domastra Server (TCP/IP)"),
     QT_TRANSLATE_NOOP("QxConnect", "Connect to Domastra Server over your local LAN or over the Internet.")},
    {QT_TRANSLATE_NOOP("QxConnect", "Network connection (TCP/IP)"),
     QT_TRANSLATE_NOOP("QxConnect", "Connect to a custom server on your local LAN or over the Internet.")},
    {QT_TRANSLATE_NOOP("QxConnect", "Connect to Sarnik or Q55 (TCP/IP)"),
     QT_TRANSLATE_NOOP(
         "QxConnect",
         "Connect to a Sarnik or Q55 over your local LAN. This list will automatically refresh every second.")},
};

// The port of a text that must hold one; raises otherwise.
int RequiredPort(const QString& text)
{
    // CheckConnectionFields asks merely for a non-empty port, so the range is tested here: 8445
    // comes back as a number, while 70000 raises and ends in DoConnect's error message.
    const std::optional<int> port = PortNumber(text);
    if (!port)
        throw Exception(Tr("QxConnect", "Not a port number: ") + text);
    return *port;
}

// The caption arrives as source text marked by QT_TRANSLATE_NOOP and is translated here. The
// button is owned by the parent; the row just places it.
QPushButton* WizardButton(QHBoxLayout* row, const char* caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(Tr("QxConnect", caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    row->addWidget(button);
    return button;
}
} // namespace

// The order matters: pages and buttons come first because ShowPage and UpdateControls use widgets
// from both, and the USB group and the beacon come last because their callbacks write into the
// finished lists.
TConnectionDialog::TConnectionDialog(const TConnectionContext& context, QWidget* parent)
    : QDialog(parent), FSettings(context.Settings), FProject(context.Project), FUSB(context.USB),
      FDiscovery(context.Discovery), FSarnikRefresh(new QTimer(this))
{
    setObjectName(QStringLiteral("ConnectionDialog"));
    setWindowTitle(Tr("QxConnect", "Establish a connection"));

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto* headerLayout = new QVBoxLayout(header);
    FTitle = new QLabel(header);
    FTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    FSubtitle = new QLabel(header);
    FSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
    FSubtitle->setWordWrap(true);
    FSubtitle->setContentsMargins(12, 0, 0, 0);
    // Room for two lines, so that a longer subtitle does not push the page or get cut.
    FSubtitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A line spacing of 15 pixels, for example, gives a minimum height of 32.
    FSubtitle->setMinimumHeight(2 * FSubtitle->fontMetrics().lineSpacing() + 2);
    headerLayout->addWidget(FTitle);
    headerLayout->addWidget(FSubtitle);

    FPages = new QStackedWidget(this);
    FPages->addWidget(BuildSelectionPage());
    FPages->addWidget(BuildDirectCablePage());
    FPages->addWidget(BuildDomastraPage());
    FPages->addWidget(BuildNetworkPage());
    FPages->addWidget(BuildSarnikPage());

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    FBack = WizardButton(buttons, QT_TRANSLATE_NOOP("QxConnect", "< &Back"), "btnBack", this);
    FNext = WizardButton(buttons, QT_TRANSLATE_NOOP("QxConnect", "&Next >"), "btnNext", this);
    FFinish = WizardButton(buttons, QT_TRANSLATE_NOOP("QxConnect", "&Finish"), "btnFinish", this);
    FCancel = WizardButton(buttons, QT_TRANSLATE_NOOP("QxConnect", "Cancel"), "btnCancel", this);
    // Going back changes the page alone; what was entered on the page being left stays in its
    // fields.
    connect(FBack, &QPushButton::clicked, this, [this] { ShowPage(cpSelection); });
    connect(FNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(FFinish, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // No outer margin at the sides and top, so that the header's background reaches the window
    // edge; the body and the button row bring their own margins.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addWidget(FPages, 1);
    layout->addLayout(body, 1);
    layout->addWidget(line);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(8, 0, 8, 0);
    buttonRow->addLayout(buttons);
    layout->addLayout(buttonRow);
    resize(540, 420);

    LoadDefaults();
    ShowPage(cpSelection);

    if (FUSB) {
        // The group has a single OnChange slot, so the handler found there is kept, called first
        // on each change and put back by the destructor.
        FPreviousUSBChange = FUSB->OnChange;
        FUSB->OnChange = [this](TUSBPnPGroup* group) {
            if (FPreviousUSBChange)
                FPreviousUSBChange(group);
            RebuildPortList();
        };
        // Called after the handler is installed, so that changes reported during the enumeration
        // already reach the port list.
        FUSB->Enumerate();
    }
    // If this raises while the beacon is being created, the pointer stays null, which is why the
    // timer and the destructor test it.
    try {
        FSarnikBeacon = std::make_unique<TSarnikMasterBeacon>(FDiscovery.SarnikLocalAddresses, FDiscovery.Target,
                                                              FDiscovery.SarnikPort);
        FSarnikBeacon->OnDiscover = [this](const TSarnikServerNode& node) { GatewayFound(node); };
        FSarnikBeacon->Refresh();
    } catch (const Exception& e) {
        // No gateway can be found; the other methods still work.
        PostError(this, e.Message());
    }
    FSarnikRefresh->setObjectName(QStringLiteral("tmrSarnikRefresh"));
    FSarnikRefresh->setInterval(1000);
    connect(FSarnikRefresh, &QTimer::timeout, this, [this] {
        if (FSarnikBeacon)
            FSarnikBeacon->Refresh();
    });
    FSarnikRefresh->start();
}

// Undoes the constructor's hooks, since the USB group lives on and its callback captures this
// dialog.
TConnectionDialog::~TConnectionDialog()
{
    FSarnikRefresh->stop();
    // The choices are saved on destruction, after the caller had its chance to run DoConnect. The
    // exception is handled here because one leaving a destructor would end the program.
    if (result() == Accepted) {
        try {
            SaveDefaults();
        } catch (const Exception& e) {
            ShowError(e.Message());
        }
    }
    if (FUSB)
        FUSB->OnChange = FPreviousUSBChange;
    // The beacon is a member and is destroyed after this body, so its callback is cut off first
    // and can't reach a half-destroyed dialog.
    if (FSarnikBeacon)
        FSarnikBeacon->OnDiscover = nullptr;
}

// The restriction to gateways is applied here because its setter is called after the constructor
// has already shown the selection page.
void TConnectionDialog::showEvent(QShowEvent* event)
{
    if (FOnlyShowSarnikConnection) {
        // Choice() reads the radio buttons, so showing the gateway page alone would leave another
        // method selected.
        FSarnik->setChecked(true);
        ShowPage(cpSarnik);
    }
    QDialog::showEvent(event);
}

bool TConnectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+C in the gateway list copies the host, not the list's current cell.
    if (watched == FGatewayList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl: Ctrl+Shift+C still goes to the list. Returning true
        // keeps the list from handling the key as well.
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            CopyGatewayHost();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog's accept() and reject() both end here, so Finish and the automatic connection get the
// same check. Returning without calling the base leaves the wizard open; a cancel isn't checked.
void TConnectionDialog::done(int result)
{
    if (result == Accepted && !ClosingCheck())
        return;
    QDialog::done(result);
}

TConnectionDialog::TPage TConnectionDialog::Page() const
{
    return TPage(FPages->currentIndex());
}

// The page is switched before UpdateControls runs, because that reads Page() to decide whether
// Finish is enabled.
void TConnectionDialog::ShowPage(TPage page)
{
    FPages->setCurrentIndex(page);
    FTitle->setText(Tr("QxConnect", PageHeaders[page].Title));
    FSubtitle->setText(Tr("QxConnect", PageHeaders[page].Subtitle));
    const bool first = page == cpSelection;
    FNext->setVisible(first);
    // With the gateway restriction on, there is no way back to the other methods.
    FBack->setVisible(!first && !FOnlyShowSarnikConnection);
    FFinish->setVisible(!first);
    (first ? FNext : FFinish)->setDefault(true);
    UpdateControls();
}

// The radio buttons exclude one another, so the order of the tests doesn't matter; the network
// method is what remains when the other three are unchecked.
TConnectionChoice TConnectionDialog::Choice() const
{
    if (FDirectCable->isChecked())
        return TConnectionChoice::ccDirectCable;
    if (FDomastra->isChecked())
        return TConnectionChoice::ccDomastra;
    if (FSarnik->isChecked())
        return TConnectionChoice::ccSarnik;
    return TConnectionChoice::ccNetwork;
}

void TConnectionDialog::Next()
{
    switch (Choice()) {
    case TConnectionChoice::ccDirectCable: DirectCablePageRoutine(); break;
    case TConnectionChoice::ccDomastra: ShowPage(cpDomastra); break;
    case TConnectionChoice::ccNetwork: ShowPage(cpNetwork); break;
    case TConnectionChoice::ccSarnik: ShowPage(cpSarnik); break;
    }
}

// Runs when Next opens the page and again when the port list changes while the page is open. No
// port shows the first label, one port shows neither, two or more show the second.
void TConnectionDialog::DirectCablePageRoutine()
{
    const int count = FPort->count();
    FNoConnection->setVisible(count == 0);
    FMultipleConnections->setVisible(count > 1);
    ShowPage(cpDirectCable);
    // With exactly one port, that port is the current text and nothing is left to ask. Plugging in
    // a cable on the open page can therefore finish the wizard by itself.
    if (FAutoConnect->isChecked() && count == 1)
        accept();
}

// Refills the list from the USB group; without a group the loop ends at once and the list stays
// empty.
void TConnectionDialog::RebuildPortList()
{
    FPort->clear();
    for (int i = 0; FUSB && i < FUSB->Count(); ++i)
        FPort->addItem(FUSB->Item(i).Port());
    FPort->setCurrentIndex(0);
    // On another page just the list is refreshed, so a cable plugged in there neither switches the
    // page nor connects.
    if (Page() == cpDirectCable)
        DirectCablePageRoutine();
}

// Derives the enabled states from the current page, radio buttons and selection. Whatever changes
// one of these has to call it; the radio buttons, the list selection and ShowPage do.
void TConnectionDialog::UpdateControls()
{
    FAutoConnect->setEnabled(FDirectCable->isChecked());
    const bool oneGateway = FGatewayList->selectionModel()->selectedRows().size() == 1;
    FCopyIp->setEnabled(oneGateway);
    FFinish->setEnabled(Page() != cpSarnik || oneGateway);
}

// The result points into FGateways and may dangle once GatewayFound adds an entry, so use it
// before events are processed again. Null unless exactly one row with a gateway is selected.
const TSarnikServerNode* TConnectionDialog::SelectedGateway() const
{
    const QModelIndexList rows = FGatewayList->selectionModel()->selectedRows();
    if (rows.size() != 1 || rows.first().row() >= int(FGateways.size()))
        return nullptr;
    return &FGateways[std::size_t(rows.first().row())];
}

void TConnectionDialog::GatewayFound(const TSarnikServerNode& node)
{
    FGatewayList->setUpdatesEnabled(false);
    // Column 2 holds the host, and the returned row is the index into FGateways.
    const int row =
        SetHostRow(*FGatewayList, 2,
                   {node.Model, node.Name, node.Host, node.HasAuth ? Tr("QxConnect", "Yes") : Tr("QxConnect", "No")});
    // With two gateways known, row 2 is a new one and is appended, while row 0 or 1 replaces that
    // entry. List and vector must stay in step, because SelectedGateway looks up by row number.
    if (row == int(FGateways.size()))
        FGateways.push_back(node);
    else
        FGateways[std::size_t(row)] = node;
    FGatewayList->setUpdatesEnabled(true);
    UpdateControls();
}

// Serves both the button and Ctrl+C; without exactly one selected gateway the clipboard is left
// alone.
void TConnectionDialog::CopyGatewayHost()
{
    if (const TSarnikServerNode* gateway = SelectedGateway())
        QGuiApplication::clipboard()->setText(gateway->Host);
}

// Takes over just the host: the port stays as entered, and a cancelled search changes nothing.
void TConnectionDialog::SearchDomastraServers()
{
    TDomastraDiscoveryDialog dialog(this, FDiscovery);
    dialog.setWindowModality(Qt::WindowModal);
    if (ExecDialog(dialog) == QDialog::Accepted)
        FDomastraHost->setText(dialog.Host());
}

// Empty both when no credential is stored for the name and when the store can't be read.
QString TConnectionDialog::StoredDomastraPassword(const QString& userName) const
{
    try {
        const auto credential = FSettings.GetDomastraCredential(userName);
        return credential ? credential->Password() : QString();
    } catch (const Exception&) {
        // An unreadable store was reported when the wizard read the user names.
        return {};
    }
}

// Replaces the password with the stored one, or empties it, on each change of the name. A password
// typed before the name is edited is therefore lost.
void TConnectionDialog::UserNameChanged(const QString& userName)
{
    FDomastraPassword->SetText(StoredDomastraPassword(userName));
}

TConnectionMethod TConnectionDialog::GetMethod() const
{
    return MethodOfChoice(Choice(), FPort->currentText(), FUSB);
}

// Returns a copy, so the result stays valid when the USB group's list changes.
TUSBConnectionInfo TConnectionDialog::SerialPort() const
{
    const QString text = FPort->currentText();
    if (const TUSBConnectionInfo* detected = DetectedInterface(FUSB, text))
        return *detected;
    return TUSBConnectionInfo(text, TConnectionMethod::cnDirectCable);
}

// Checks the fields first, then asks for the key of a gateway that wants one. It both validates
// and stores: DoConnect relies on the key saved here.
bool TConnectionDialog::ClosingCheck()
{
    const TConnectionMethod method = GetMethod();
    const TClosingCheck check = CheckConnectionFields(
        {method, FPort->currentText(), FDomastraHost->text(), FDomastraPort->text(), FNetworkHost->text(),
         FNetworkPort->text(), int(FGatewayList->selectionModel()->selectedRows().size())});
    if (!check.Passed) {
        if (!check.Error.isEmpty())
            ShowError(check.Error);
        return false;
    }
    if (method != TConnectionMethod::cnNetworkQuorix)
        return true;
    const TSarnikServerNode* gateway = SelectedGateway();
    if (!gateway)
        return false;
    if (!gateway->HasAuth)
        return true;
    // Edited as copies, so that cancelling the question leaves the stored key and the remember
    // flag as they were.
    QString key = FSarnikAuthorization;
    bool remember = FSarnikRememberMe;
    if (!AskAuthorizationKey(this, key, remember))
        return false;
    FSarnikAuthorization = key;
    FSarnikRememberMe = remember;
    // An empty key keeps the wizard open, since this gateway requires one.
    return !key.isEmpty();
}

// Problems raised while the bus is prepared or opened end in one general message and false.
bool TConnectionDialog::DoConnect()
{
    try {
        std::unique_ptr<TCustomBus> bus;
        switch (const TConnectionMethod method = GetMethod()) {
        case TConnectionMethod::cnDomastra: {
            auto domastra = std::make_unique<TDomastraBus>();
            domastra->SetHost(FDomastraHost->text());
            domastra->SetPort(RequiredPort(FDomastraPort->text()));
            domastra->SetUsername(FUserName->currentText());
            domastra->SetPassword(FDomastraPassword->Text());
            bus = std::move(domastra);
            break;
        }
        case TConnectionMethod::cnNetwork:
        case TConnectionMethod::cnNetworkQuorix: {
            auto tcp = std::make_unique<TTcpBus>(method);
            if (method == TConnectionMethod::cnNetwork) {
                tcp->SetPort(RequiredPort(FNetworkPort->text()));
                tcp->SetHost(FNetworkHost->text());
                tcp->SetAuth(FNetworkKey->text());
                tcp->SetSSLOption(FTls->isChecked() ? TTCPSSL::tcpSSLOn : TTCPSSL::tcpSSLOff);
            } else {
                // Looked up again because the pointer from ClosingCheck isn't kept; a selection
                // that is gone by now raises.
                const TSarnikServerNode* gateway = SelectedGateway();
                if (!gateway)
                    throw Exception(Tr("QxConnect", "No gateway is selected"));
                tcp->SetHost(gateway->Host);
                tcp->SetPort(gateway->Port);
                tcp->SetHostName(gateway->Name);
                tcp->SetAuth(FSarnikAuthorization);
                tcp->SetSSLOption(TTCPSSL::tcpSSLAuto);
            }
            // Set for both kinds of TCP connection, before the bus is handed over.
            tcp->SetCertificatePins(FSettings.CertificatePins());
            bus = std::move(tcp);
            break;
        }
        // The remaining methods are serial; SerialPort() supplies the detected interface or one
        // made from the typed name.
        default: bus = TSerialBus::CreateSerialBus(SerialPort()); break;
        }
        // The wizard is hidden by now: the wait window belongs to the wizard's own owner.
        ShowConnectingDialog(parentWidget() ? parentWidget() : this, FProject.BusWrapper(), std::move(bus));
        return true;
    } catch (const Exception&) {
        ShowError(Tr("QxConnect", "Could not connect. Please check your connection settings."));
        return false;
    }
}

} // namespace Quorix
