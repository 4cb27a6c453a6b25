#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QTreeWidget;

namespace Quorix {

class TModResource;
class TModules;
class TPowerUsageSummary;

// "Power Consumption": the bus current that the project's modules draw, as a total and per
// module type. "&Refresh" sums again.
class TPowerUsageForm : public QDialog
{
public:
    TPowerUsageForm(QWidget* owner, const TModules& modules, const TModResource* resources);
    ~TPowerUsageForm() override;

private:
    void Fill();

    std::unique_ptr<TPowerUsageSummary> FSummary;
    QLabel* FSummaryLine = nullptr;
    QTreeWidget* FDetails = nullptr;
};

} // namespace Quorix
