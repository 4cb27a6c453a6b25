#pragma once

#include <QWizard>

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace Quorix {

class TModResource;
class TModule;
class TQuorix;
class TQuorixActionsLoader;

// "Replace a defective module" as a wizard: guides the choice of a defective module and of a
// replacement that the replacement dialog accepts; the caller carries the replacement out through
// that dialog once the wizard finishes.
class TReplacementWizardDialog : public QWizard
{
public:
    TReplacementWizardDialog(QWidget* owner, const TQuorix& installation, const TQuorixActionsLoader* catalogue,
                             const TModResource* resources = nullptr);

    TModule* DefectiveModule() const;
    TModule* ReplacementModule() const;

    int nextId() const override;

private:
    void FillDefective();
    void FillReplacements();
    bool HasHardwareAction() const;

    const TQuorix& FInstallation;
    const TQuorixActionsLoader* FCatalogue;
    const TModResource* FResources;
    QTreeWidget* FDefective;
    QCheckBox* FOnlyUndetected;
    QLabel* FDefectivePicture;
    QLabel* FDefectiveCaption;
    QTreeWidget* FReplacements;
    QCheckBox* FOnlyWithoutAddress;
    QLabel* FOverview;
};

} // namespace Quorix
