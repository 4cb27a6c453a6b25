#pragma once

#include "app/QxApp/TreeNodes.h"
#include "forms/common/LinkHolder.h"
#include "forms/common/ModuleChannelModel.h"
#include "forms/models/ModuleTreeTexts.h"


#include <functional>
#include <memory>
#include <vector>

namespace Quorix {

class TChannel;
class TFirmwareLoader;
class TModResource;
class TModule;
class TProject;

// A module node of the module tree with its channels.
struct TModuleTreeRow
{
    TModule* Module = nullptr;
    std::vector<TChannel*> Channels;
    int Row = 0;
    bool Changed = false;
};

// The installation as the main window's module tree: one root for the project while it is open,
// a node per module and, under it, a node per channel except the hub. The rows follow the
// project's notifications: a detected new module adds its row, a module that is being deleted
// loses its row before it goes, opening and closing rebuild. No row refers to a module after its
// deleting notification.
class TModuleTreeModel : public TModuleChannelModel<TModuleTreeRow>
{
public:
    // The status icons of a module or channel node (QList<int> of the options list), for the delegate.
    static constexpr int StatusIconsRole = Qt::UserRole + 1;
    // The StatusIconsRole value of a module's or a channel's line, in every tree that shows them.
    static QVariant StatusIcons(const TModule& module);
    static QVariant StatusIcons(const TChannel& channel);

    TModuleTreeModel(TProject& project, const TModResource* resources, QObject* parent = nullptr);
    ~TModuleTreeModel() override;

    // The firmware catalogue for the build column's icons; none shows none.
    void SetFirmwareLoader(const TFirmwareLoader* loader) { FFirmware = loader; }
    void SetOnline(bool value) { FOnline = value; }
    void SetTypeSuffixes(const TTypeSuffixes& value) { FSuffixes = value; }

    // Everything again from the project, in one reset.
    void Rebuild();
    // A row for a module of the installation that has none yet; an empty caption becomes the
    // model name.
    void AddModule(TModule* module);
    void RemoveModule(const TModule* module);
    // Texts and icons changed; the structure did not.
    void Refresh();
    // The module's texts or icons changed: its row and its channel rows are refreshed with the
    // next RefreshChanged, together with every other module marked until then.
    void MarkChanged(const TModule* module);
    void RefreshChanged();

    TTreeNodeData NodeData(const QModelIndex& index) const;
    QModelIndex IndexOfModule(const TModule* module) const;
    QModelIndex IndexOfChannel(const TChannel* channel) const;
    using TModuleChannelModel::RootIndex;
    const TProject& Project() const { return FProject; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Module and channel nodes are dragged onto each other to copy or make action links.
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    // A new name for a module node, or a channel node whose channel may be renamed: the caption
    // changes and the module is serialised, then OnRenamed runs.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    std::function<void()> OnRenamed;

private:
    std::unique_ptr<TModuleTreeRow> MakeRow(TModule* module) const;
    QVariant ModuleData(const TModuleTreeRow& row, int column, int role) const;
    QVariant ChannelData(TChannel& channel, int column, int role) const;
    QString BuildHint(const TModule& module) const;
    bool IsRenamable(const QModelIndex& index) const;

    TProject& FProject;
    const TModResource* FResources;
    const TFirmwareLoader* FFirmware = nullptr;
    bool FOnline = false;
    TTypeSuffixes FSuffixes;
    TProjectLinkHolder FLink;
};

} // namespace Quorix
