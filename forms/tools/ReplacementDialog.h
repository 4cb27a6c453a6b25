#pragma once

#include "forms/common/LinkHolder.h"
#include "forms/tools/ReplacementRules.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

class TBusAddresses;
class TModResource;
class TModule;
class TQuorix;
class TQuorixActionsLoader;

struct TReplacementOptions
{
    const TQuorixActionsLoader* Catalogue = nullptr;
    const TModResource* Resources = nullptr;
    bool DaylightSummerTimeClockSync = false;
    // From the address handover to the replacement steps.
    int HandoverDelay = 1000;
    int DaliWaitLimit = 300000;
};

// "Replace a defective module" / "Copy a module": moves everything the installation knows about a
// defective module onto a new module of a compatible type, which first takes the defective
// module's addresses, and then drops the defective module; or copies one module's image and links
// onto another of its type and build.
class TReplacementDialog : public QDialog
{
public:
    TReplacementDialog(QWidget* owner, TQuorix& installation, TReplacementType type, TReplacementOptions options);
    ~TReplacementDialog() override;

    TModule* DefectiveModule() const { return FDefective; }
    TModule* ReplacementModule() const { return FReplacement; }

    // Carries out the replacement of this pair as soon as the window shows (the replacement
    // wizard ends here); a pair the dialog does not offer is left unselected.
    void ReplaceWhenShown(TModule* defective, TModule* replacement);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* MakeList(const char* name);
    QTreeWidgetItem* MakeRow(TModule* module) const;
    void FillLeft();
    void FillRight();
    void UpdateButtons();
    void Act();
    void Replace();
    void Copy();
    void StartHandover();
    void ReplacementAddressChanged();
    void RunReplacementSteps();
    void ModuleDetected(TModule* module);
    // The handover did not end: the defective module gets its address back.
    void UndoHandover();

    TQuorix& FInstallation;
    TReplacementType FType;
    TReplacementOptions FOptions;
    TModule* FDefective = nullptr;
    TModule* FReplacement = nullptr;
    std::unique_ptr<TBusAddresses> FDefectiveAddresses;
    bool FHandoverStarted = false;
    bool FStepsStarted = false;
    bool FAutoSelect = true;
    TModule* FPendingDefective = nullptr;
    TModule* FPendingReplacement = nullptr;
    TProjectLinkHolder FProjectLink;
    TModuleLinkHolder FModuleLink;
    QTimer* FTimer;

    QTreeWidget* FLeft;
    QTreeWidget* FRight;
    QCheckBox* FOnlyUndetected;
    QCheckBox* FOnlyWithoutAddress;
    QStackedWidget* FRightPages;
    QLabel* FNoCandidates;
    QPushButton* FAction;
};

} // namespace Quorix
