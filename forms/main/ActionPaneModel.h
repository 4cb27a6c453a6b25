#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace Quorix {

class TChannel;
class TChannelAction;
class TModResource;

enum class TActionViewStyle : uint8_t { vsGrouped = 0, vsSimple = 1 };

enum class TActionPaneColumn : uint8_t { apcInitiator = 0, apcAction = 1, apcSubject = 2 };
inline constexpr int ActionPaneColumnCount = 3;

// One pane of the "Actions" page: the links of the shown channels, grouped under a header row per
// channel or as a flat list. Every text and sort key is resolved when a row is added, so painting
// and sorting thousands of rows never go back to the catalogue.
class TActionPaneModel : public QAbstractItemModel
{
public:
    // The pane shows the links the channel initiates (initiator pane) or receives (subject pane).
    explicit TActionPaneModel(QObject* parent = nullptr);

    TActionViewStyle Style() const { return FStyle; }
    void SetStyle(TActionViewStyle value) { FStyle = value; }
    void SetShowModuleNames(bool value) { FShowModuleNames = value; }
    // Where the channel icons come from; none: no icons.
    void SetResources(const TModResource* value) { FResources = value; }

    // Between BeginFill and EndFill rows are collected; EndFill resets the model once.
    void BeginFill();
    // The channel whose links follow, until the next group; in grouped style it shows as a header
    // row when it gets rows, in simple style its rows join the one list.
    void AddGroup(TChannel& channel);
    void AddLink(TChannelAction& link);
    void EndFill();
    // The address notation changed: the channel texts are made again; rows, selection and order stay.
    void RefreshAddresses();
    bool IsEmpty() const { return FGroups.empty(); }

    // The link of an action row while it still stands in the action list of the row's channel;
    // null for headers and links that have gone.
    TChannelAction* ValidLink(const QModelIndex& index) const;
    TChannel* Channel(const QModelIndex& index) const;
    bool IsHeader(const QModelIndex& index) const;
    QModelIndex IndexOf(const TChannelAction* link) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    struct TRow
    {
        TChannelAction* Link;
        TChannel* Channel; // whose list was shown
        bool InitiatorBold;
        bool SubjectBold;
        std::array<QString, ActionPaneColumnCount> Texts;
        uint32_t InitiatorKey;
        uint32_t SubjectKey;
        QString MapName;
        int MapRank = 0; // of the map name among the pane's names, set before a sort by action
    };
    struct TGroup
    {
        TChannel* Channel;
        QString Text;
        QString Caption; // the channel's full caption, which headers sort by
        std::vector<TRow> Rows;
    };

    QString ChannelText(const TChannel& channel) const;
    QString HeaderText(const TChannel& channel) const;
    void SetChannelTexts(TRow& row) const;
    // The row's link still stands in the action list of the row's channel.
    static bool IsListed(const TRow& row);
    void RankMapNames();
    bool Grouped() const { return FStyle == TActionViewStyle::vsGrouped; }
    const TRow* RowOf(const QModelIndex& index) const;
    const TGroup* GroupOf(const QModelIndex& index) const;

    TActionViewStyle FStyle = TActionViewStyle::vsGrouped;
    bool FShowModuleNames = false;
    // In simple style there is one group, without header, that holds every row.
    std::vector<TGroup> FGroups;
    // The channel of the last AddGroup: each row keeps its own, in simple style too.
    TChannel* FCurrent = nullptr;
    const TModResource* FResources = nullptr;
};

} // namespace Quorix
