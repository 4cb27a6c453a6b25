#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QStatusBar;
class QTableView;

namespace Quorix {

class TConnectionFollower;
class TMemoryViewerModel;
class TModule;

// The memory viewer: a module's whole memory image byte by byte, as it will be written and as it
// was last read; single bytes can be edited, rows filtered and exported, the module's factory
// defaults restored.
class TMemoryDebugDialog : public QDialog
{
public:
    TMemoryDebugDialog(TModule& module, QWidget* parent = nullptr);
    ~TMemoryDebugDialog() override;

    TMemoryViewerModel& Model() const { return *FModel; }
    QTableView& List() const { return *FList; }
    QString StatusText() const;
    bool WarningVisible() const;

    // Selects the row of the address; false when the image has no such row.
    bool SelectAddress(int address);
    void GoToAddress();
    void FactoryDefaults();
    void ExportToCsv();
    // Writes the changed bytes to the module through the memory transfer dialog.
    void FullWrite();

private:
    void UpdateStatus();
    void UpdateEnabling();

    TModule& FModule;
    TMemoryViewerModel* FModel = nullptr;
    QTableView* FList = nullptr;
    QComboBox* FViewFilter = nullptr;
    QComboBox* FNumberFormat = nullptr;
    QLabel* FWarning = nullptr;
    QStatusBar* FStatus = nullptr;
    QAction* FFactoryDefaults = nullptr;
    QAction* FFullWrite = nullptr;
    std::unique_ptr<TConnectionFollower> FConnection;
};

} // namespace Quorix
