/*
 * Keeps the ordered list of layers and reports edits through one path: a layer whose caption or
 * visibility really changes calls its owner's Changed, as the list does for its own edits. An open
 * update silences Changed, so each BeginUpdate needs its EndUpdate.
 */
#include "Quorix/Core/Installation/Layers.h"

#include "Quorix/Generics/Collections.h"

#include <algorithm>

namespace Quorix {

void TLayer::SetCaption(const QString& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    FOwner.Changed();
}

void TLayer::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    FOwner.Changed();
}

TLayers::TLayers() = default;
TLayers::~TLayers() = default;

TLayer* TLayers::Add(const QString& caption)
{
    TLayer* layer = FLayers.emplace_back(std::make_unique<TLayer>(*this, caption)).get();
    Changed();
    return layer;
}

void TLayers::Remove(TLayer* layer)
{
    // A pointer that is not in the list erases nothing, yet OnChange is still called.
    const auto it = std::find_if(FLayers.begin(), FLayers.end(), [layer](const auto& l) { return l.get() == layer; });
    if (it != FLayers.end())
        FLayers.erase(it);
    Changed();
}

void TLayers::Clear()
{
    FLayers.clear();
    Changed();
}

TLayer* TLayers::Layer(int idx) const
{
    if (idx < 0 || idx >= Count())
        RaiseListIndexError(idx);
    return FLayers[std::size_t(idx)].get();
}

void TLayers::EndUpdate()
{
    // Updates nest: after two BeginUpdate calls the first EndUpdate leaves 1 and stays quiet, the
    // second notifies.
    --FUpdateCount;
    Changed();
}

void TLayers::Changed()
{
    if (FUpdateCount == 0 && OnChange)
        OnChange(this);
}

} // namespace Quorix
