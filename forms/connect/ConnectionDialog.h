#pragma once

#include "forms/connect/ConnectionRules.h"
#include "forms/connect/DiscoveryTargets.h"

#include "Quorix/IO/Sarnik/Beacon.h"
#include "Quorix/IO/USBPnPGroup.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTimer;

namespace Quorix {

class TApplicationSettings;
class TPasswordBox;
class TProject;

// What the wizard works with: the settings, the project (its connection data and bus wrapper), the
// detected USB interfaces (none: no interface is ever listed) and where gateways are looked for.
struct TConnectionContext
{
    TApplicationSettings& Settings;
    TProject& Project;
    TUSBPnPGroup* USB = nullptr;
    TDiscoveryTargets Discovery;
};

// "Establish a connection": the user picks how the PC reaches the bus. The caller shows it modally,
// calls DoConnect when it was confirmed and then frees it; freeing a confirmed wizard saves its
// choices as the new defaults in the settings and the project.
class TConnectionDialog : public QDialog
{
public:
    enum TPage { cpSelection, cpDirectCable, cpDomastra, cpNetwork, cpSarnik };

    TConnectionDialog(const TConnectionContext& context, QWidget* parent);
    ~TConnectionDialog() override;

    // Restricts the wizard to the gateway page (its Back button hidden); set before showing.
    void SetOnlyShowSarnikConnection(bool value) { FOnlyShowSarnikConnection = value; }

    // Builds the bus of the chosen method and opens it behind the "Establishing connection" window.
    // True when the opening was attempted; whether the bus connected is the bus wrapper's to say.
    bool DoConnect();

    TConnectionMethod GetMethod() const;
    TPage Page() const;
    // The detected interface on the port text, else a new one with that text and cnDirectCable.
    TUSBConnectionInfo SerialPort() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildSelectionPage();
    QWidget* BuildDirectCablePage();
    QWidget* BuildDomastraPage();
    QWidget* BuildNetworkPage();
    QWidget* BuildSarnikPage();

    void LoadDefaults();
    void SaveDefaults();
    bool ClosingCheck();

    void ShowPage(TPage page);
    void Next();
    void DirectCablePageRoutine();
    void RebuildPortList();
    void UserNameChanged(const QString& userName);
    void GatewayFound(const TSarnikServerNode& node);
    void CopyGatewayHost();
    void SearchDomastraServers();
    void UpdateControls();
    const TSarnikServerNode* SelectedGateway() const;
    TConnectionChoice Choice() const;
    QString StoredDomastraPassword(const QString& userName) const;

    TApplicationSettings& FSettings;
    TProject& FProject;
    TUSBPnPGroup* FUSB;
    std::function<void(TUSBPnPGroup*)> FPreviousUSBChange;
    TDiscoveryTargets FDiscovery;
    std::unique_ptr<TSarnikMasterBeacon> FSarnikBeacon;
    QTimer* FSarnikRefresh;
    std::vector<TSarnikServerNode> FGateways; // one per row of the gateway list
    QString FSarnikAuthorization;
    bool FSarnikRememberMe = false;
    bool FOnlyShowSarnikConnection = false;

    QLabel* FTitle;
    QLabel* FSubtitle;
    QStackedWidget* FPages;
    QPushButton* FBack;
    QPushButton* FNext;
    QPushButton* FFinish;
    QPushButton* FCancel;
    // Selection page.
    QRadioButton* FDirectCable;
    QRadioButton* FSarnik;
    QRadioButton* FDomastra;
    QRadioButton* FNetwork;
    QCheckBox* FAutoConnect;
    // Direct-cable page.
    QLabel* FNoConnection;
    QLabel* FMultipleConnections;
    QComboBox* FPort;
    // Domastra page.
    QLineEdit* FDomastraHost;
    QLineEdit* FDomastraPort;
    QComboBox* FUserName;
    TPasswordBox* FDomastraPassword;
    QCheckBox* FDomastraRemember;
    // Network page.
    QLineEdit* FNetworkHost;
    QLineEdit* FNetworkPort;
    QLineEdit* FNetworkKey;
    QCheckBox* FTls;
    QCheckBox* FNetworkRemember;
    // Gateway page.
    QTableWidget* FGatewayList;
    QPushButton* FCopyIp;
};

} // namespace Quorix
