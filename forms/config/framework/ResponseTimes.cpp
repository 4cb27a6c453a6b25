/*
 * Fills a button's response-time list and selects by the code each item carries, not by its
 * position. Filling comes first, then the selection; a code without an item leaves the list
 * unselected, which is the cue to append one for it. A lock changes whether the list is enabled
 * and what the label beside it shows.
 */
#include "forms/config/framework/ResponseTimes.h"

#include "forms/config/rules/PushButtonRules.h"

#include "app/QxApp/ModuleChecks.h"
#include "app/QxMod/ModResource.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Enums.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace Quorix {

void FillResponseTimes(const TChannel& channel, QComboBox& combo, bool withDisabled)
{
    FillResponseTimeList(channel, combo, withDisabled);
    const QSignalBlocker blocker(&combo);
    // An item's code is its index, save that the last item is "Disabled" when offered: four items
    // then carry 0, 1, 2 and rtDisabled.
    for (int i = 0; i < combo.count(); ++i)
        combo.setItemData(i, withDisabled && i == combo.count() - 1 ? int(TResponseTime::rtDisabled) : i);
}

void SelectResponseTime(const TChannel& channel, QComboBox& combo, int code)
{
    if (channel.Options().Contains(TChannelOption::coVirtual) && code != 0)
        code = int(TResponseTime::rtDisabled);
    const QSignalBlocker blocker(&combo);
    combo.setCurrentIndex(combo.findData(code));
}

void ShowResponseTimeLock(const TResponseTimeLock& lock, QComboBox& combo, QLabel& label,
                          const TModResource* resources)
{
    combo.setEnabled(!lock.Locked);
    label.setToolTip(lock.Hint);
    if (lock.Picture < 0 || !resources)
        label.clear();
    else
        label.setPixmap(resources->ilOptions.Pixmap(lock.Picture));
}

void ShowButtonResponseTime(TChannel& button, QComboBox& combo, bool withDisabled)
{
    FillResponseTimes(button, combo, withDisabled);
    const int code = ResponseTimeCode(button);
    SelectResponseTime(button, combo, code);
    if (combo.currentIndex() >= 0)
        return;
    // The added item takes the code as stored, even for a virtual channel, whose selection looked
    // for rtDisabled instead.
    const QSignalBlocker quiet(&combo);
    const QString text = ResponseTimeText(TResponseTime(code));
    combo.addItem(text.isEmpty() ? QString::number(code) : text, code);
    combo.setCurrentIndex(combo.count() - 1);
}

} // namespace Quorix
