#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Set.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;

namespace Quorix {

class TChannel;
class TModule;

// The module-category filter: seven boxes, bit 0 "Relays" to bit 6 "Configuration", unticked at
// first. The detector page, the detection dialog, the pickers and the wizards share it.
class TCategorySelectionFrame : public QWidget
{
public:
    explicit TCategorySelectionFrame(QWidget* parent = nullptr);

    // Ticks the boxes from the bits, then raises OnChange.
    void SetCategories(unsigned bits);
    unsigned GetCategories() const;
    TModuleCategories Categories() const { return TModuleCategories::FromBits(GetCategories()); }

    bool IsFilterActiveFor(const TModule& module) const;
    bool IsFilterActiveFor(const TChannel& channel) const;

    // A box was clicked or the categories were set.
    std::function<void()> OnChange;

private:
    void Changed();

    std::array<QCheckBox*, 7> FBoxes{};
};

} // namespace Quorix
