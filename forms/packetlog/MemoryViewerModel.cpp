/*
 * Presents a module's memory image as a table. Only the addresses that pass the view filter are
 * kept, while cell texts, markers and colours are worked out from the live image on request. An
 * edit is written to the image, taken through the module's Deserialize and Serialize, and then
 * announced to the views and to OnEdited. The address list is rebuilt by a filter pass, not by an
 * edit, and its ascending order is what the address lookup relies on.
 */
#include "forms/packetlog/MemoryViewerModel.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace Quorix {

namespace {
// A small round marker: write-protected, changed or unchanged byte.
QIcon MemoryMarker(const QColor& colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}
} // namespace

TMemoryViewerModel::TMemoryViewerModel(TModule& module, QObject* parent) : QAbstractTableModel(parent), FModule(module)
{
    ApplyViewFilter();
}

int TMemoryViewerModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent means a cell, and cells have no child rows.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TMemoryViewerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mcCount;
}

QVariant TMemoryViewerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(FRows.size()))
        return QVariant();
    const TModuleMemory& memory = FModule.Memory();
    const int address = FRows[std::size_t(index.row())];
    // The rows date from the last filter pass but the image is read live, so an address can lie
    // past the end if the image has become smaller since.
    if (address >= memory.Size())
        return QVariant();
    const uint8_t work = memory.Data(address);
    const bool verified = memory.SnapshotVerified(address);
    const uint8_t read = memory.SnapshotData(address);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        // Address 26 reads 001A; an address above FFFF simply takes more digits.
        case mcAddr: return QString::number(address, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        case mcToWrite: return MemoryByteText(work, FFormat);
        case mcWriteAscii: return MemoryAsciiText(work);
        case mcFromRead: return verified ? MemoryByteText(read, FFormat) : QStringLiteral("??");
        case mcReadAscii: return verified ? MemoryAsciiText(read) : QString();
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == mcAddr) {
            // The icons are static and built at the first request, because drawing a pixmap needs
            // the running GUI application. Write protection takes precedence over a change: a byte
            // that is both gets the red marker, yet keeps the yellow background given below.
            static const QIcon protectedIcon = MemoryMarker(QColor(200, 0, 0));
            static const QIcon changedIcon = MemoryMarker(QColor(251, 223, 0));
            static const QIcon unchangedIcon = MemoryMarker(QColor(0, 160, 0));
            return memory.WriteProtected(address) ? protectedIcon
                : memory.Changed(address)         ? changedIcon
                                                  : unchangedIcon;
        }
        break;
    case Qt::BackgroundRole:
        if (memory.Changed(address))
            return QBrush(QColor(251, 223, 0));
        break;
    default: break;
    }
    return QVariant();
}

QVariant TMemoryViewerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case mcAddr: return Tr("QxPacketLog", "Addr.");
    case mcToWrite: return Tr("QxPacketLog", "To write");
    case mcWriteAscii:
    case mcReadAscii: return Tr("QxPacketLog", "ASCII");
    case mcFromRead: return Tr("QxPacketLog", "From read");
    }
    return QVariant();
}

Qt::ItemFlags TMemoryViewerModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == mcToWrite)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TMemoryViewerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An invalid index has column -1 and is turned away by the column test.
    if (role != Qt::EditRole || index.column() != mcToWrite || index.row() >= int(FRows.size()))
        return false;
    const int address = FRows[std::size_t(index.row())];
    // The text is read in the format on display: 10 stores 16 in hexadecimal, 2 in binary and 10
    // in decimal.
    const std::optional<uint8_t> typed = MemoryTypedByte(value.toString(), FFormat);
    // An editor left as it opened stores nothing: the byte, and the model's image, stay as they are.
    if (!typed || *typed == FModule.Memory().Data(address))
        return false;
    FModule.Memory().SetData(address, *typed);
    // The model takes the byte in and writes its image again: a byte it cannot hold is normalised.
    FModule.Deserialize();
    FModule.Serialize();
    // The round trip through the module may alter other bytes than the edited one, so the whole
    // table is reported as changed. The rows are not filtered again here: a byte that stops
    // matching the filter keeps its row until the next filter pass.
    if (!FRows.empty())
        Q_EMIT dataChanged(this->index(0, 0), this->index(int(FRows.size()) - 1, mcCount - 1));
    // Called last, so the handler finds the image already normalised.
    if (OnEdited)
        OnEdited();
    return true;
}

void TMemoryViewerModel::SetViewFilter(TMemoryViewFilter filter)
{
    FFilter = filter;
    ApplyViewFilter();
}

void TMemoryViewerModel::SetNumberFormat(TMemoryNumberFormat format)
{
    // The format has no influence on which rows are shown; the model reset is what makes the views
    // fetch their texts again.
    FFormat = format;
    ApplyViewFilter();
}

void TMemoryViewerModel::ApplyViewFilter()
{
    // The list is emptied and refilled inside the reset, as the views' indexes do not survive it.
    beginResetModel();
    FRows.clear();
    const TModuleMemory& memory = FModule.Memory();
    // Going upwards keeps the rows sorted and free of duplicates, which the binary search in
    // RowOfAddress needs.
    for (int address = 0; address < memory.Size(); ++address) {
        const bool shown = FFilter == TMemoryViewFilter::vfEverything ||
                           (FFilter == TMemoryViewFilter::vfModified && memory.Changed(address)) ||
                           (FFilter == TMemoryViewFilter::vfWriteProtected && memory.WriteProtected(address));
        if (shown)
            FRows.push_back(address);
    }
    endResetModel();
}

int TMemoryViewerModel::RowOfAddress(int address) const
{
    // With rows 2, 5 and 9, address 5 gives row 1, while 6 stops at 9 and gives -1.
    const auto found = std::lower_bound(FRows.begin(), FRows.end(), address);
    return found != FRows.end() && *found == address ? int(found - FRows.begin()) : -1;
}

QList<QStringList> TMemoryViewerModel::Lines() const
{
    QList<QStringList> lines;
    QStringList header;
    for (int column = 0; column < mcCount; ++column)
        header << headerData(column, Qt::Horizontal).toString();
    lines << header;
    for (int row = 0; row < int(FRows.size()); ++row) {
        QStringList cells;
        // The cells are the display texts, so the lines follow the current filter and number
        // format; with no visible rows the header alone is returned.
        for (int column = 0; column < mcCount; ++column)
            cells << data(index(row, column)).toString();
        lines << cells;
    }
    return lines;
}

} // namespace Quorix
