/*
 * Shows the category filter as check boxes and converts between their ticks and a bit mask. The
 * boxes themselves hold the state: each filter question reads them afresh and passes the result to
 * the category rules. Clicks and SetCategories both end in Changed, which tells the owner through
 * OnChange.
 */
#include "forms/common/pickers/CategorySelectionFrame.h"

#include "forms/common/pickers/CategoryFilter.h"

#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Quorix {

namespace {
struct TCategoryBox
{
    // Becomes the box's object name.
    const char* Name;
    // Only marked for translation here; the constructor looks it up with Tr when it builds the
    // box.
    const char* Caption;
};
// The position is the bit: Blinds at index 2 is bit value 4. Reordering the entries changes what a
// mask means.
constexpr std::array<TCategoryBox, 7> CategoryBoxes{{
    {"chkRelays", QT_TRANSLATE_NOOP("QxCategorySelection", "Relays")},
    {"chkDimmers", QT_TRANSLATE_NOOP("QxCategorySelection", "Dimmers")},
    {"chkBlinds", QT_TRANSLATE_NOOP("QxCategorySelection", "Blinds")},
    {"chkInputs", QT_TRANSLATE_NOOP("QxCategorySelection", "Inputs")},
    {"chkHeating", QT_TRANSLATE_NOOP("QxCategorySelection", "Heating")},
    {"chkSensors", QT_TRANSLATE_NOOP("QxCategorySelection", "Sensors")},
    {"chkConfiguration", QT_TRANSLATE_NOOP("QxCategorySelection", "Configuration")},
}};
} // namespace

TCategorySelectionFrame::TCategorySelectionFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Categories"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    auto* label = new QLabel(Tr("QxCategorySelection", "Only show these types of modules (filter):"), this);
    label->setObjectName(QStringLiteral("lblCategories"));
    title->addWidget(label);
    auto* hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("imgCategoriesHint"));
    hint->setPixmap(WindowPixmap(WindowPicture::Information));
    hint->setToolTip(
        Tr("QxCategorySelection", "For detecting PIR sensors, put these in test mode (Right click > Test Mode)"));
    title->addWidget(hint);
    title->addStretch(1);
    layout->addLayout(title);
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < CategoryBoxes.size(); ++i) {
        auto* box = new QCheckBox(Tr("QxCategorySelection", CategoryBoxes[i].Caption), this);
        box->setObjectName(QString::fromLatin1(CategoryBoxes[i].Name));
        // Qt emits clicked for a click but not for setChecked, so ticking from code does not come
        // through here.
        connect(box, &QCheckBox::clicked, this, [this] { Changed(); });
        // Four boxes to a row: index 5 lands in row 1, column 1.
        grid->addWidget(box, int(i) / 4, int(i) % 4);
        FBoxes[i] = box;
    }
    layout->addLayout(grid);
}

void TCategorySelectionFrame::SetCategories(unsigned bits)
{
    for (std::size_t i = 0; i < FBoxes.size(); ++i) {
        const QSignalBlocker blocker(FBoxes[i]);
        // Bits 5 (binary 101) tick Relays and Blinds and untick the rest. Bits above the seventh
        // have no box and are dropped, so GetCategories does not give them back.
        FBoxes[i]->setChecked(bits & (1u << i));
    }
    // Raised once after all boxes are set, so the listener reads the complete new mask; it is
    // raised even if nothing changed.
    Changed();
}

unsigned TCategorySelectionFrame::GetCategories() const
{
    unsigned bits = 0;
    for (std::size_t i = 0; i < FBoxes.size(); ++i)
        if (FBoxes[i]->isChecked())
            bits |= 1u << i;
    return bits;
}

bool TCategorySelectionFrame::IsFilterActiveFor(const TModule& module) const
{
    return ModuleTypeMatchesCategories(module.TypeId(), Categories());
}

bool TCategorySelectionFrame::IsFilterActiveFor(const TChannel& channel) const
{
    return ChannelMatchesCategories(channel, Categories());
}

void TCategorySelectionFrame::Changed()
{
    // Calling an empty std::function throws, so a frame without a listener needs this test.
    if (OnChange)
        OnChange();
}

} // namespace Quorix
