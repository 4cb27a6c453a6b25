#pragma once

#include "forms/tools/AddModuleRules.h"

#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QWidget;

namespace Quorix {

class TApplicationSettings;
class TBusAddresses;
class TModResource;
class TQuorix;

// "New module": collects the type, addresses, name and build of a module that is put into the
// installation without the bus. It only collects and checks; the caller creates the module.
class TAddModuleDialog : public QDialog
{
public:
    TAddModuleDialog(QWidget* owner, const TQuorix& installation, TApplicationSettings& settings,
                     const TFirmwareHistoryTable* histories, const TModResource* resources = nullptr);

    TModuleType ModuleType() const { return FEntry.Type; }
    int ModuleBuild() const;
    QString ModuleName() const;
    // The type's address list with the entered addresses; the caller owns it.
    std::unique_ptr<TBusAddresses> ModuleAddresses() const;

    void accept() override;
    void done(int result) override;

private:
    void FillTypes();
    void TypeSelectionChanged();
    void ReadEntry();

    const TQuorix& FInstallation;
    TApplicationSettings& FSettings;
    const TFirmwareHistoryTable* FHistories;
    const TModResource* FResources;
    TNewModuleEntry FEntry;

    QListWidget* FCategories;
    QTreeWidget* FTypes;
    QWidget* FDetails;
    QFormLayout* FDetailsForm;
    QLineEdit* FMain;
    std::array<QLineEdit*, 3> FPages{};
    QLineEdit* FSensor;
    QLineEdit* FAlarm;
    QLineEdit* FName;
    QLabel* FDescription;
    QComboBox* FBuild;
};

} // namespace Quorix
