#pragma once

#include "forms/common/LinkHolder.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace Quorix {

class TCategorySelectionFrame;
class TModResource;
class TModule;
class TPacket;
class TQuorix;

// "Address management": gives a module of the installation new main and sub-addresses, finds a
// physical module by its traffic and lets the installation hand out free addresses. Every change
// goes to the module through ChangeAddress; once the module has taken it, the module and every
// module whose image carries its addresses are serialised.
class TAddressDialog : public QDialog
{
public:
    TAddressDialog(QWidget* owner, TQuorix& installation, const TModResource* resources = nullptr);

    TModule* Selected() const { return FSelected; }
    void SetSelected(TModule* module);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One address slot's row of editors.
    struct TSlotEditor
    {
        QLabel* Caption = nullptr;
        QCheckBox* Enabled = nullptr;
        QLineEdit* Edit = nullptr;
        QPushButton* Auto = nullptr;
    };

    void FillList();
    void RefreshList();
    void ScheduleRefresh();
    void ShowSelected();
    void BuildSlotEditors();
    void ClearSlotEditors();
    void ShowErrorLine(const QString& text);
    std::vector<QString> SlotTexts(int except = -1) const;
    uint8_t PresentAddress(int slot) const;
    int ModulesHolding(uint8_t address) const;
    void SlotEdited(int slot);
    void SlotChecked(int slot, bool checked);
    void SlotAuto(int slot);
    void UpdateWriteButton();
    void WriteChanges();
    void AutoAssign();
    void AddressChanged(TModule* module);
    void Received(const TPacket& packet);

    TQuorix& FInstallation;
    const TModResource* FResources;
    TModule* FSelected = nullptr;
    TModuleLinkHolder FModuleLink;
    TBusLinkHolder FBusLink;
    std::vector<TSlotEditor> FSlots;
    bool FRefreshPending = false;

    QTreeWidget* FModules;
    QWidget* FSlotPanel;
    QGridLayout* FSlotGrid;
    QLabel* FErrorLine;
    QPushButton* FWrite;
    TCategorySelectionFrame* FCategories;
    QCheckBox* FAutoSelect;
};

} // namespace Quorix
