#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quorix {

class TLayers;

// A named group of modules that the module tree can hide. A module refers to its layer by the
// layer's index in the installation's list (0 for the first layer).
class TLayer
{
public:
    explicit TLayer(TLayers& owner, QString caption = {}) : FOwner(owner), FCaption(std::move(caption)) {}
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;

    TLayers& Owner() const { return FOwner; }
    const QString& Caption() const { return FCaption; }
    // A different value notifies the owning list.
    void SetCaption(const QString& value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

private:
    TLayers& FOwner;
    QString FCaption;
    bool FVisible = true;
};

// The layers of an installation, in order; the list owns them. Every change of the list or of a
// layer calls OnChange, unless an update is open.
class TLayers
{
public:
    TLayers();
    virtual ~TLayers();
    TLayers(const TLayers&) = delete;
    TLayers& operator=(const TLayers&) = delete;

    // Appends a new visible layer.
    TLayer* Add(const QString& caption);
    // Frees the layer; the later layers move up one index.
    void Remove(TLayer* layer);
    void Clear();
    int Count() const { return int(FLayers.size()); }
    // Raises ERangeError for an index outside the list.
    TLayer* Layer(int idx) const;

    void BeginUpdate() { ++FUpdateCount; }
    // Closes one update and notifies, whether or not anything changed.
    void EndUpdate();
    // Calls OnChange unless an update is open.
    virtual void Changed();

    std::function<void(TLayers* sender)> OnChange;

private:
    std::vector<std::unique_ptr<TLayer>> FLayers;
    int FUpdateCount = 0;
};

} // namespace Quorix
