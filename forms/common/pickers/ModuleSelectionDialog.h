#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Set.h"

#include <QDialog>

#include <vector>

class QTreeView;

namespace Quorix {

class TModule;
class TModulePickerModel;
class TModules;

// Module types up to 103; a higher type code never matches.
using TModuleTypeFilter = TSet<TModuleType, 104>;

// "Select a module": one module, or several with check boxes, of the installation, narrowed by
// module type and a list of excluded modules.
class TModuleSelectionDialog : public QDialog
{
public:
    TModuleSelectionDialog(const TModules& modules, QWidget* owner);
    ~TModuleSelectionDialog() override;

    // Empty: every type. Refills.
    void SetTypeFilter(TModuleTypeFilter types);
    // Leaves the module out. Refills.
    void Exclude(TModule* module);
    void SetMultiSelect(bool value);
    // The checked modules in list order with multiple selection, else the selected module, or none.
    std::vector<TModule*> GetModules() const;

private:
    void Refill();

    const TModules& FModules;
    TModuleTypeFilter FTypeFilter;
    std::vector<TModule*> FExcluded;
    bool FMultiSelect = false;
    TModulePickerModel* FModel = nullptr;
    QTreeView* FList = nullptr;
};

} // namespace Quorix
