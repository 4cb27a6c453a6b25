#pragma once

#include "forms/common/LinkHolder.h"
#include "forms/connect/ConnectionDialog.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

namespace Quorix {

class TAssigningAddressesForm;

// "New Project Wizard": creates the project file, connects to the bus, scans for modules
// (optionally giving free addresses to modules that need one), reads the modules' memories and
// finally sends the date and time. Accepted on Finish; a cancelled wizard closes the project
// again (the created file stays on disk).
class TNewProjectDialog : public QDialog
{
public:
    enum TPage { pageGeneral, pageConnect, pageScan, pageRead, pageFinish };

    // How long the address assignment waits without module-type answers, before and after
    // assigning (ms).
    static constexpr int DefaultQuietPeriod = 5000;

    TNewProjectDialog(const TConnectionContext& context, QWidget* parent);
    ~TNewProjectDialog() override;

    // Tests shorten the quiet period.
    void SetQuietPeriod(int ms);
    TPage Page() const;
    bool BusErrorPanelVisible() const;

    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildBusErrorPanel();
    QWidget* BuildWizard();
    QWidget* BuildGeneralPage();
    QWidget* BuildConnectPage();
    QWidget* BuildScanPage();
    QWidget* BuildReadPage();
    QWidget* BuildFinishPage();

    void ShowPage(TPage page);
    void Next();
    void Back();
    void Finish();
    void Browse();
    bool GeneralNext();
    bool ConnectNext();
    bool ScanNext();
    void ReadNext();
    void AssignmentStep();
    void CompletionStep();
    void UpdateBusErrorPanel();
    // The wizard ends with Cancel: the project is closed again.
    void Cancelled();
    void Release();

    TConnectionContext FContext;
    QTimer* FTimer;
    QTimer* FUpdateTimer;
    TBusLinkHolder FBusLink;
    // Only when the program has no wait window of its own.
    std::unique_ptr<TAssigningAddressesForm> FOwnAssigningForm;
    TAssigningAddressesForm* FAssigningForm = nullptr;
    bool FReleased = false;

    QStackedWidget* FPanels;
    QWidget* FWizard;
    QWidget* FBusErrorPanel;
    QLabel* FTitle;
    QLabel* FSubtitle;
    QStackedWidget* FPages;
    QPushButton* FBack;
    QPushButton* FNext;
    QPushButton* FCancel;
    QPushButton* FFinish;
    QLineEdit* FFileName;
    QRadioButton* FConnectExisting;
    QRadioButton* FWorkOffline;
    QRadioButton* FScanModules;
    QCheckBox* FAutoAssign;
    QRadioButton* FEmptyProject;
    QRadioButton* FReadSettings;
    QRadioButton* FBlankModules;
};

} // namespace Quorix
