#pragma once

#include "forms/packetlog/MemoryViewerTexts.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace Quorix {

class TModule;

// The rows a view filter of the memory viewer keeps, in the order of its list.
enum class TMemoryViewFilter : int { vfEverything, vfModified, vfWriteProtected };

// The memory viewer's list: one row per visible byte of the module's image (row data is only the
// address); "To write" is editable.
class TMemoryViewerModel : public QAbstractTableModel
{
public:
    enum TColumn : int { mcAddr, mcToWrite, mcWriteAscii, mcFromRead, mcReadAscii, mcCount };

    TMemoryViewerModel(TModule& module, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void SetViewFilter(TMemoryViewFilter filter);
    void SetNumberFormat(TMemoryNumberFormat format);
    // The rows anew from the image under the current view filter.
    void ApplyViewFilter();
    // The row of a memory address, or -1 when it has none.
    int RowOfAddress(int address) const;
    // The header and the texts of every visible row.
    QList<QStringList> Lines() const;

    // Told after a typed value was stored.
    std::function<void()> OnEdited;

private:
    TModule& FModule;
    std::vector<int> FRows;
    TMemoryViewFilter FFilter = TMemoryViewFilter::vfEverything;
    TMemoryNumberFormat FFormat = TMemoryNumberFormat::nfHexadecimal;
};

} // namespace Quorix
