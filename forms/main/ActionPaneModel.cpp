/*
 * Holds the rows of one pane of links between channels and serves them to a Qt view, either as a
 * two-level tree or as a flat list. Rows are collected between BeginFill and EndFill: AddGroup
 * sets the current channel, and AddLink then stores a row with its texts and sort keys already
 * made. GroupOf and RowOf turn an index back into stored data, and nearly everything that takes an
 * index goes through them. Rows hold plain pointers to links that may disappear later, so a link
 * is looked up in its channel's list before it is followed. Sorting moves the stored rows
 * themselves and then remaps the view's persistent indexes.
 */
#include "forms/main/ActionPaneModel.h"

#include "app/QxApp/ActionTexts.h"
#include "app/QxApp/PlainTexts.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exceptions.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QColor>
#include <QHash>
#include <QFont>
#include <QIcon>

#include <algorithm>

namespace Quorix {

namespace {

// A row under a header carries its group in its index's internal id (a header has 0). Qt hashes
// an index by its row plus that id, and a view remaps its persistent index of every shown row on a
// sort: plain group numbers would give thousands of rows the same few hash values. The number is
// scattered by an odd factor, which its inverse modulo the word size undoes.
constexpr quintptr GroupIdFactor = quintptr(0x9E3779B97F4A7C15ULL);

// Newton's iteration for the inverse modulo the word size. It works for odd numbers only, since an
// even one has no such inverse.
constexpr quintptr InverseOf(quintptr odd)
{
    quintptr inverse = odd; // right in the lowest three bits; each step doubles them
    // The correct bits go 3, 6, 12, 24, 48, 96, so five steps already cover a 64-bit word and the
    // sixth changes nothing.
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - odd * inverse;
    return inverse;
}
constexpr quintptr GroupIdInverse = InverseOf(GroupIdFactor);
static_assert(quintptr(GroupIdFactor * GroupIdInverse) == 1);

// The group is counted from one, so that group 0 does not get the id 0 that marks a top-level
// index. GroupOfId takes the one off again: group 2 is stored as 3 times the factor, the inverse
// gives 3 back, and the result is 2.
quintptr GroupId(std::size_t group)
{
    return quintptr(group + 1) * GroupIdFactor;
}

std::size_t GroupOfId(quintptr id)
{
    return std::size_t(quintptr(id * GroupIdInverse) - 1);
}

// Channels sort by bus address, then by their number on it.
uint32_t ChannelSortKey(const TChannel* channel)
{
    // Address 2 with number 5 gives 0x00020005. The cast to 16 bits keeps a negative number from
    // spilling into the address half. A missing channel gets 0, which no other key can go below.
    return channel ? (uint32_t(channel->Address()) << 16) | uint32_t(uint16_t(channel->ChannelIdx())) : 0;
}

// The map's id and caption, with the captions and parameters put where the caption asks.
QString ActionColumnText(const TChannelAction& link, const TQuorixActionMap& map)
{
    TChannel& subject = link.Subject();
    const QString pattern = QString::number(map.Id()) + QStringLiteral(". ") + GetActionMapCaption(map, &subject);
    // A link may have no initiator; its place in the caption is then filled with an empty text.
    const QString initiator = link.Initiator() ? link.Initiator()->GetFullCaption() : QString();
    try {
        return Format(pattern, {subject.GetFullCaption(), initiator, link.P1(), link.P2(), link.P3(), link.P4()});
    } catch (const Exception&) {
        // A caption whose placeholders cannot be filled is shown as it stands, so that one bad
        // entry does not stop the whole fill.
        return pattern;
    }
}

} // namespace

TActionPaneModel::TActionPaneModel(QObject* parent) : QAbstractItemModel(parent) {}

QString TActionPaneModel::ChannelText(const TChannel& channel) const
{
    const QString where = FShowModuleNames ? channel.Parent().FullCaption() : FormatAddress(channel.Address());
    return QStringLiteral("%1. %2").arg(where, channel.GetFullCaption());
}

void TActionPaneModel::BeginFill()
{
    // Opens a reset that only EndFill closes, so each call needs its EndFill. All indexes and row
    // pointers from the earlier fill are void from here on.
    beginResetModel();
    FGroups.clear();
    FCurrent = nullptr;
}

// A channel whose text cannot be made still gets a header, with a fixed text in place of the
// exception.
QString TActionPaneModel::HeaderText(const TChannel& channel) const
{
    try {
        return ChannelText(channel);
    } catch (const Exception&) {
        return QStringLiteral("[Invalid Module Reference]");
    }
}

void TActionPaneModel::SetChannelTexts(TRow& row) const
{
    // Without an initiator the first text is left alone, which for a new row means empty. The
    // array positions 0 and 2 are the values of apcInitiator and apcSubject.
    if (const TChannel* initiator = row.Link->Initiator())
        row.Texts[0] = ChannelText(*initiator);
    row.Texts[2] = ChannelText(row.Link->Subject());
}

void TActionPaneModel::AddGroup(TChannel& channel)
{
    FCurrent = &channel;
    // In simple style only the first call makes a group. Later calls just change FCurrent, which
    // AddLink copies into each row.
    if (!Grouped() && !FGroups.empty())
        return;
    FGroups.push_back({&channel, HeaderText(channel), channel.GetFullCaption(), {}});
}

// Needs an AddGroup since the last BeginFill, because the row goes into the last group and is
// compared with FCurrent.
void TActionPaneModel::AddLink(TChannelAction& link)
{
    TChannel* channel = FCurrent;
    TChannel* initiator = link.Initiator();
    TChannel& subject = link.Subject();
    // A side is bold when it is the channel whose list is being shown; a link from a channel to
    // itself has both sides bold. The values follow the field order of TRow, and MapRank keeps its
    // default.
    TRow row{&link, channel, initiator == channel, &subject == channel, {}, ChannelSortKey(initiator),
             ChannelSortKey(&subject), {}};
    SetChannelTexts(row);
    // If no action or no map is found, the action text and the map name stay empty and the row is
    // still added.
    if (const TQuorixAction* action = FindChannelAction(ActionsLoader, subject, link.Id()); action && action->ActionMap()) {
        row.Texts[1] = ActionColumnText(link, *action->ActionMap());
        row.MapName = action->ActionMap()->Name();
    }
    FGroups.back().Rows.push_back(std::move(row));
}

void TActionPaneModel::EndFill()
{
    // A header without rows is not shown.
    std::erase_if(FGroups, [](const TGroup& group) { return group.Rows.empty(); });
    // Comes after the empty groups are gone, so the view never asks about them. In simple style
    // this also drops the single group when it got no rows, which makes IsEmpty true.
    endResetModel();
}

// The sort keys are built from the bare address and number, not from the text, so they need no
// renewal here.
void TActionPaneModel::RefreshAddresses()
{
    // With no groups there is no valid index to give to dataChanged.
    if (FGroups.empty())
        return;
    for (TGroup& group : FGroups) {
        group.Text = HeaderText(*group.Channel);
        // A link that has left its list may have taken its channels along: its row keeps its texts.
        for (TRow& row : group.Rows)
            if (IsListed(row))
                SetChannelTexts(row);
    }
    const int last = ActionPaneColumnCount - 1;
    dataChanged(index(0, 0), index(rowCount() - 1, last));
    // One dataChanged covers rows of a single parent only, so the rows under each header are
    // announced separately.
    if (Grouped())
        for (int g = 0; g < rowCount(); ++g) {
            const QModelIndex header = index(g, 0);
            dataChanged(index(0, 0, header), index(rowCount(header) - 1, last, header));
        }
}

// An id above 0 names the group directly. With id 0 the index is a header in grouped style, where
// its row is the group number, and an action row in simple style, where the first group holds
// everything.
const TActionPaneModel::TGroup* TActionPaneModel::GroupOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    if (index.internalId() > 0)
        return &FGroups[GroupOfId(index.internalId())];
    return Grouped() ? &FGroups[std::size_t(index.row())] : &FGroups.front();
}

// Null for an invalid index and for a header, which is how data, Channel and sort tell the two
// kinds of row apart.
const TActionPaneModel::TRow* TActionPaneModel::RowOf(const QModelIndex& index) const
{
    if (!index.isValid() || (Grouped() && index.internalId() == 0))
        return nullptr;
    return &GroupOf(index)->Rows[std::size_t(index.row())];
}

bool TActionPaneModel::IsHeader(const QModelIndex& index) const
{
    return index.isValid() && Grouped() && index.internalId() == 0;
}

TChannel* TActionPaneModel::Channel(const QModelIndex& index) const
{
    const TGroup* group = GroupOf(index);
    if (!group)
        return nullptr;
    const TRow* row = RowOf(index);
    // The row's own channel is used because in simple style the group knows only the channel it
    // was opened with.
    return row ? row->Channel : group->Channel;
}

// Compares the link's address without following it, so it can be asked about a link that no longer
// exists. The row's channel is followed and must still be there.
bool TActionPaneModel::IsListed(const TRow& row)
{
    const TChannelActions& list = row.Channel->Actions();
    return std::find(list.begin(), list.end(), row.Link) != list.end();
}

TChannelAction* TActionPaneModel::ValidLink(const QModelIndex& index) const
{
    const TRow* row = RowOf(index);
    return row && IsListed(*row) ? row->Link : nullptr;
}

// Searches every row and gives the index in column 0, or an invalid one when the link is not in
// this pane.
QModelIndex TActionPaneModel::IndexOf(const TChannelAction* link) const
{
    for (std::size_t g = 0; g < FGroups.size(); ++g)
        for (std::size_t r = 0; r < FGroups[g].Rows.size(); ++r)
            if (FGroups[g].Rows[r].Link == link)
                return createIndex(int(r), 0, Grouped() ? GroupId(g) : quintptr(0));
    return {};
}

QModelIndex TActionPaneModel::index(int row, int column, const QModelIndex& parent) const
{
    // rowCount is 0 for an action row and for a parent outside column 0, so this check also
    // refuses children for those.
    if (row < 0 || column < 0 || column >= ActionPaneColumnCount || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    return createIndex(row, column, GroupId(std::size_t(parent.row())));
}

QModelIndex TActionPaneModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // The parent is a header: top level, so id 0, and in column 0, where Qt expects children to
    // hang.
    return createIndex(int(GroupOfId(child.internalId())), 0, quintptr(0));
}

int TActionPaneModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        if (Grouped())
            return int(FGroups.size());
        return FGroups.empty() ? 0 : int(FGroups.front().Rows.size());
    }
    if (parent.column() != 0 || !IsHeader(parent))
        return 0;
    return int(FGroups[std::size_t(parent.row())].Rows.size());
}

int TActionPaneModel::columnCount(const QModelIndex&) const
{
    return ActionPaneColumnCount;
}

QVariant TActionPaneModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    const TRow* row = RowOf(index);
    const bool header = !row;
    switch (role) {
    case Qt::DisplayRole:
        if (header)
            return column == 0 ? GroupOf(index)->Text : QString();
        return row->Texts[std::size_t(column)];
    case Qt::FontRole: {
        bool bold = false;
        // A row whose link has left its channel's list turns bold on both sides, whichever channel
        // it was listed under.
        if (column == int(TActionPaneColumn::apcInitiator))
            bold = header || row->InitiatorBold || !ValidLink(index);
        else if (column == int(TActionPaneColumn::apcSubject))
            bold = header || row->SubjectBold || !ValidLink(index);
        if (!bold)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::BackgroundRole:
        return header ? QVariant(QColor(0xF0, 0xF0, 0xF0)) : QVariant();
    case Qt::TextAlignmentRole:
        return column == int(TActionPaneColumn::apcAction) ? QVariant(Qt::AlignCenter) : QVariant();
    case Qt::DecorationRole: {
        // The check must precede the switch on columns, since the initiator and subject are read
        // through row->Link, which may be gone.
        if (!FResources || (!header && !ValidLink(index)))
            return {};
        const TChannel* channel = nullptr;
        if (header)
            channel = column == 0 ? GroupOf(index)->Channel : nullptr;
        else if (column == int(TActionPaneColumn::apcInitiator))
            channel = row->Link->Initiator();
        else if (column == int(TActionPaneColumn::apcSubject))
            channel = &row->Link->Subject();
        if (!channel)
            return {};
        return FResources->Icon(GetChannelImageIndex(TImageKind::ikNormal, *channel));
    }
    case Qt::ToolTipRole: {
        // Only the Action column has a tooltip, made on demand from the live link; a description
        // that cannot be made gives none.
        TChannelAction* link = column == int(TActionPaneColumn::apcAction) ? ValidLink(index) : nullptr;
        if (!link)
            return {};
        try {
            // The description quotes channel names.
            return PlainToolTip(GetChannelActionDescription(*link));
        } catch (const Exception&) {
            return {};
        }
    }
    default:
        return {};
    }
}

QVariant TActionPaneModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // In the order of TActionPaneColumn, as the section number picks the title.
    static const char* const titles[] = {QT_TRANSLATE_NOOP("QxMain", "Initiator"),
                                         QT_TRANSLATE_NOOP("QxMain", "Action"), QT_TRANSLATE_NOOP("QxMain", "Subject")};
    return Tr("QxMain", titles[section]);
}

void TActionPaneModel::RankMapNames()
{
    // Few distinct names: they are compared with the locale once, the rows by their rank.
    std::vector<QString> names;
    for (const TGroup& group : FGroups)
        for (const TRow& row : group.Rows)
            names.push_back(row.MapName);
    // A plain sort first, because unique removes only neighbours. Names the locale treats as equal
    // keep this order in the stable sort below, so the ranks do not depend on the order of the
    // rows. The names B, a, B become B, a, then a, B, and rank as a = 0, B = 1.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    QHash<QString, int> ranks;
    for (int i = 0; i < int(names.size()); ++i)
        ranks.insert(names[std::size_t(i)], i);
    for (TGroup& group : FGroups)
        for (TRow& row : group.Rows)
            row.MapRank = ranks.value(row.MapName);
}

void TActionPaneModel::sort(int column, Qt::SortOrder order)
{
    if (column == int(TActionPaneColumn::apcAction))
        RankMapNames();
    const auto less = [column](const TRow& a, const TRow& b) {
        switch (TActionPaneColumn(column)) {
        case TActionPaneColumn::apcInitiator:
            return a.InitiatorKey < b.InitiatorKey;
        case TActionPaneColumn::apcSubject:
            return a.SubjectKey < b.SubjectKey;
        case TActionPaneColumn::apcAction:
            return a.MapRank < b.MapRank;
        }
        // Reached for column -1, the view's unsorted state: no row is less than another, so the
        // stable sort leaves them in place.
        return false;
    };
    // Descending order swaps the arguments. Negating the result would make equal rows each less
    // than the other, which a sort does not allow.
    const auto ordered = [&](const TRow& a, const TRow& b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); };
    // The selection and the expanded headers keep their rows: persistent indexes follow the links
    // and channels they stood on.
    layoutAboutToBeChanged();
    // Read after layoutAboutToBeChanged, as views may store further persistent indexes in answer
    // to that signal.
    const QModelIndexList before = persistentIndexList();
    // Taken before anything moves, while row numbers still lead to the right rows. Each entry has
    // either a link or a header's channel, and the other is null.
    std::vector<std::pair<const TChannelAction*, TChannel*>> keys;
    keys.reserve(std::size_t(before.size()));
    for (const QModelIndex& index : before) {
        const TRow* row = RowOf(index);
        keys.emplace_back(row ? row->Link : nullptr, row ? nullptr : GroupOf(index)->Channel);
    }
    // Rows move only within their group. Ties keep their earlier order, so sorting by one column
    // and then another refines the first.
    for (TGroup& group : FGroups)
        std::stable_sort(group.Rows.begin(), group.Rows.end(), ordered);
    // Headers change places only for the Initiator column; for the others just the rows below them
    // are sorted.
    if (Grouped() && column == int(TActionPaneColumn::apcInitiator))
        std::stable_sort(FGroups.begin(), FGroups.end(), [order](const TGroup& a, const TGroup& b) {
            const int c = QString::compare(a.Caption, b.Caption);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
    // Filled in one pass over the new order, so that each saved index takes one lookup and not a
    // search like IndexOf.
    QHash<const TChannelAction*, QModelIndex> rows;
    QHash<const TChannel*, QModelIndex> headers;
    for (std::size_t g = 0; g < FGroups.size(); ++g) {
        if (Grouped())
            headers.insert(FGroups[g].Channel, createIndex(int(g), 0, quintptr(0)));
        for (std::size_t r = 0; r < FGroups[g].Rows.size(); ++r)
            rows.insert(FGroups[g].Rows[r].Link, createIndex(int(r), 0, Grouped() ? GroupId(g) : quintptr(0)));
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        const auto& [link, channel] = keys[std::size_t(i)];
        const QModelIndex moved = link ? rows.value(link) : headers.value(channel);
        // The tables hold column 0, so the index's own column is put back here. One that is not
        // found becomes invalid.
        after << (moved.isValid() ? moved.siblingAtColumn(before[i].column()) : QModelIndex());
    }
    // Must come before layoutChanged, on which the views read their persistent indexes again.
    changePersistentIndexList(before, after);
    layoutChanged();
}

} // namespace Quorix
