#pragma once

#include "Quorix/Firmware/History.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace Quorix {

class TApplicationSettings;
class TModResource;
class TModule;
class TProject;

// "Synchronize Project": reads or writes the memory of many modules in one go. Lists every module
// with a memory image, the ones that can be synchronised under "Active" (ticked when their image
// has changes still to write), the others under "Inactive", and runs the memory transfer over the
// ticked ones. Built when it is first shown, after the memory-map notice and before the window
// system gets it.
class TSynchronizationForm : public QDialog
{
public:
    // What the window needs beside the project; the master-clock advice is the caller's (it shows
    // the advice when it has something to advise).
    struct TContext
    {
        TApplicationSettings& Settings;
        const TFirmwareHistoryTable* Histories = nullptr;
        const TModResource* Resources = nullptr;
        std::function<void()> AdviseMasterClock;
    };

    TSynchronizationForm(QWidget* owner, TProject& project, TContext context);

    // The ticked active modules, in tree order.
    std::vector<TModule*> TickedModules() const;

    void setVisible(bool visible) override;
    void done(int result) override;

private:
    void Activate();
    void BuildList();
    void UpdateRootTexts();
    void Synchronize(bool write);

    TProject& FProject;
    TContext FContext;
    bool FActivated = false;
    QTreeWidget* FModules;
    QTreeWidgetItem* FActiveRoot = nullptr;
    QTreeWidgetItem* FInactiveRoot = nullptr;
    QCheckBox* FOnlyWriteChanges;
    QWidget* FUndetectedPanel;
};

} // namespace Quorix
