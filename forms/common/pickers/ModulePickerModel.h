#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace Quorix {

class TModule;
class TModules;

// The rows of the module picker: the installation's modules that pass a test, in list order, with
// a check box each when asked.
class TModulePickerModel : public QAbstractTableModel
{
public:
    explicit TModulePickerModel(const TModules& modules, QObject* parent = nullptr);

    void Fill(const std::function<bool(const TModule&)>& accept);
    void SetCheckable(bool value);
    TModule* ModuleAt(int row) const;
    std::vector<TModule*> CheckedModules() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    struct TRow
    {
        TModule* Module = nullptr;
        bool Checked = false;
    };
    const TModules& FModules;
    std::vector<TRow> FRows;
    bool FCheckable = false;
};

} // namespace Quorix
