#pragma once

#include <QDialog>

#include <vector>

class QTimer;
class QTreeWidget;

namespace Quorix {

class TModResource;
class TQuorix;
class TSensor;

// "Heating Management": one row per temperature-sensor module of the installation with its mode,
// temperature, target, a temperature bar and the local-control lock. The sensors are asked for
// their status in turn, one per tick; the lock is toggled from the row's menu.
class THeatingMgmtForm : public QDialog
{
public:
    static constexpr int RefreshInterval = 1000;

    // resources: the program's shared pictures (none: the rows show no pictures).
    THeatingMgmtForm(QWidget* owner, TQuorix& installation, const TModResource* resources = nullptr);

    QTimer& RefreshTimer() const { return *FRefresh; }
    // Sends the opposite of the row's lock state to its module.
    void ToggleLock(int row);

private:
    void Tick();
    void ShowRows();
    void ShowMenu(const QPoint& position);

    const TModResource* FResources;
    std::vector<TSensor*> FSensors;
    int FCurrentNode = -1;
    QTreeWidget* FTree;
    QTimer* FRefresh;
};

} // namespace Quorix
