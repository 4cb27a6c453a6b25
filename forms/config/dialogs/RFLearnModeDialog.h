#pragma once

#include "forms/common/LinkHolder.h"

#include "Quorix/Core/Models/Receivers.h"

#include <QWizard>

#include <memory>

class QComboBox;
class QLabel;
class QToolButton;
class QTreeWidget;

namespace Quorix {

class TConnectionFollower;
class TModResource;

// "RF Learning Mode": the user picks the remote type and the run of channels it will drive; the
// wizard puts the 8-channel receiver into learn mode for that run and closes when the module
// leaves it, or, telling so, when the bus is gone on the learn page. Sends at once: a status
// request, enter learn mode (0xB5 with the learn index) and exit learn mode (0xB5 9).
class TRFLearnModeDialog : public QWizard
{
public:
    enum TPageId : int { pageNumberOfButtons, pageFirstChannel, pageLearnMode };

    // The channel list shows the shared pictures of the owner's configuration window.
    TRFLearnModeDialog(QWidget* owner, TKMQ45& module);
    ~TRFLearnModeDialog() override;

    // 2 while "2-button transmitter" is down, else 4.
    int NumberOfButtons() const;

    bool validateCurrentPage() override;
    void reject() override;

private:
    QWizardPage* CreateNumberOfButtonsPage();
    QWizardPage* CreateFirstChannelPage();
    QWizardPage* CreateLearnModePage();
    void ShowRemotePictures();
    void FillChannels();
    void SelectionChanged();
    void PageChanged(int id);
    void EnterLearnMode();
    void ExitLearnMode();
    bool ModuleLearning() const;
    void LearnModeChanged();
    void ConnectionChanged();

    TKMQ45& FModule;
    const TModResource* FResources;
    // The last learn state seen.
    TLearnMode FCurrentLearnMode = TLearnMode::lmNormal;
    // An enter was sent and no exit since: the module may learn before it reports so.
    bool FLearnModeSent = false;
    int FPreviousPage = pageNumberOfButtons;
    QToolButton* FTwoButtons = nullptr;
    QToolButton* FFourButtons = nullptr;
    QComboBox* FChannelSelection = nullptr;
    QTreeWidget* FChannels = nullptr;
    QLabel* FChannelRemote = nullptr;
    QLabel* FLearnRemote = nullptr;
    TListenerHolder<TKMQ45::TEvents> FLearnModeListener;
    std::unique_ptr<TConnectionFollower> FConnection;
};

} // namespace Quorix
