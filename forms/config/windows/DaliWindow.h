#pragma once

#include "forms/config/framework/ConfigForm.h"

#include "Quorix/Core/Models/Dali.h"

#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace Quorix {

class TConnectionFollower;
class TDaliChannelFrame;
class TDaliGroupFrame;
class TDaliTreeModel;
template <typename TListeners>
class TListenerHolder;

// The window of the DALI gateway (KMDALI, KMDALI_20): addressing of the DALI devices, the test
// mode, the device tree with the device and group pages, the internal power supply, the substitute
// for "go to last active level", reading the devices back, the gateway's state; at close, online,
// the present devices and used groups without a bus address get one. Sends at once: addressing,
// test mode on and off, power supply, substitute level, device read-back, and what its pages send.
// Written by hand: its controls act on the gateway at once; at close it keeps the start-screen
// setting, ends the test mode and gives addresses, and writes no value of the image itself.
class TConfigFormDALI : public TConfigForm
{
public:
    TConfigFormDALI(QWidget* owner, TModule& module, TApplicationSettings& settings);
    ~TConfigFormDALI() override;

protected:
    bool HasOwnAdvancedMode() const override { return true; }
    void ApplyAdvancedMode() override;
    void Load() override;
    void Save() override;
    void StatusChanged(const TStatusSource& source) override;
    void AfterShow() override;

private:
    QWidget* CreateStartTab();
    QWidget* CreateDevicesTab();
    QWidget* CreateSettingsTab();
    QWidget* CreateStatusTab();
    QWidget* CreateAdvancedTab();
    QWidget* AddDevicePanel(QWidget* panel);

    bool LightTestModeOn() const;
    void ShowPanel(QWidget* panel);
    void RefreshNodeVisibility();
    void NodeSelected(const QModelIndex& current, const QModelIndex& previous);
    void SelectDeviceNode();
    void AddressingClicked();
    void StartAddressingClicked();
    void TestModeClicked();
    void PowerSupplyClicked();
    void ReadDevicesClicked();
    void AssignAddresses();

    void PowerSupplyChanged();
    void ConfiguringChanged();
    void AddressingChanged();
    void TestModeChanged();
    void ShowGatewayStatus();
    void ConnectionChanged();

    TDali& FDali;
    TApplicationSettings& FSettings;
    std::vector<std::unique_ptr<TListenerHolder<TDali::TEvents>>> FListeners;
    std::unique_ptr<TConnectionFollower> FConnection;
    TDaliTreeModel* FTreeModel;
    QTabWidget* FPages;
    QCheckBox* FDontShowStart;
    QTreeView* FTree;
    QPushButton* FAddressing;
    QPushButton* FTestMode;
    QLabel* FTestModeStatus;
    QWidget* FDeviceArea;
    std::vector<QWidget*> FDevicePanels;
    TDaliChannelFrame* FChannelFrame;
    TDaliGroupFrame* FGroupFrame;
    QWidget* FWelcome;
    QWidget* FAddressingPanel;
    QWidget* FInfoAddressing;
    QWidget* FInfoAfterAddressing;
    QRadioButton* FNewInstallation;
    QPushButton* FSetPowerSupply;
    QLabel* FPowerSupplyOffline;
    QGroupBox* FSubstitute;
    QRadioButton* FSubstituteDisabled;
    QRadioButton* FSubstituteEnabled;
    QLabel* FConfigurationMode;
    QLabel* FPowerSupplyStatus;
    QLabel* FBusPower;
    QWidget* FAdvancedTab;
};

} // namespace Quorix
