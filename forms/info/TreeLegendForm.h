#pragma once

#include <QDialog>

class QTabWidget;
class QTreeWidget;

namespace Quorix {

class TModResource;

// "Navigation Tree Legend": what the icons of the module tree's module and channel rows mean.
class TTreeLegendForm : public QDialog
{
public:
    TTreeLegendForm(QWidget* owner, const TModResource* resources);

    QTreeWidget& ModuleIcons() const { return *FModuleIcons; }
    QTreeWidget& ChannelIcons() const { return *FChannelIcons; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabWidget* FTabs = nullptr;
    QTreeWidget* FModuleIcons = nullptr;
    QTreeWidget* FChannelIcons = nullptr;
};

} // namespace Quorix
