#pragma once

#include "app/QxApp/TreeNodes.h"
#include "forms/common/ModuleChannelModel.h"
#include "forms/models/ModuleTreeTexts.h"


#include <functional>
#include <memory>
#include <vector>

namespace Quorix {

class TChannel;
class TModResource;
class TModule;
class TProject;

// A module node of the detector tree with the channels listed under it.
struct TDetectorTreeRow
{
    TModule* Module = nullptr;
    std::vector<TChannel*> Channels;
    int Row = 0;
};

// The channels the detector reported, each once, under their modules: "Name", "Addr." and "Type"
// with the texts and icons of the module tree. Only the name can be edited.
class TDetectorTreeModel : public TModuleChannelModel<TDetectorTreeRow>
{
public:
    enum TColumn : int { dcName = 0, dcAddress = 1, dcType = 2 };

    TDetectorTreeModel(const TProject& project, const TModResource* resources, QObject* parent = nullptr);
    ~TDetectorTreeModel() override;

    void SetOnline(bool value) { FOnline = value; }
    void SetTypeSuffixes(const TTypeSuffixes& value) { FSuffixes = value; }
    // Lists the channel under its module; false when it was listed already or is a local or
    // virtual channel, which are never listed.
    bool AddChannel(TModule* module, TChannel* channel);
    // A module node, when the module has none yet.
    void AddModule(TModule* module);
    void Clear();
    bool IsEmpty() const { return ModuleCount() == 0; }

    TTreeNodeData NodeData(const QModelIndex& index) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A new caption for the node's module or channel; the module is serialised, then OnRenamed runs.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    std::function<void()> OnRenamed;

private:
    TDetectorTreeRow& AddModuleRow(TModule* module);

    const TProject& FProject;
    const TModResource* FResources;
    bool FOnline = false;
    TTypeSuffixes FSuffixes;
};

} // namespace Quorix
