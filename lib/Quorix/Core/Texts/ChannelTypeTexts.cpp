/*
 * Looks up a channel type's name in a table indexed by the type's numeric value and translates it
 * on each call. A value outside the table gives an empty text.
 */
#include "Quorix/Core/Texts/ChannelTypeTexts.h"

#include "Quorix/Translate.h"

#include <QtGlobal>

#include <array>

namespace Quorix {

QString ChannelTypeDisplayName(TChannelType type)
{
    // The position is the key, so the entries must stay in the order of the enum values, repeated
    // names included; value 2 is Relay. The array size catches a surplus entry at compile time,
    // but a missing one would leave a null pointer at the end.
    static constexpr std::array<const char*, ChannelTypeCount> Names = {
        QT_TRANSLATE_NOOP("Quorix.Core", "Button"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Sensor"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Relay"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Blind"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Dimmer"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Module actions"),
        QT_TRANSLATE_NOOP("Quorix.Core", "RF Receiver"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Blind"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Motion sensor"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Sensor"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Sensor"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Sensor"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Sensor"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Sensor"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Sensor"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Analog output"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Button"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Open collector"),
        QT_TRANSLATE_NOOP("Quorix.Core", "DALI device"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Pulse counter"),
        QT_TRANSLATE_NOOP("Quorix.Core", "Pulse counter"),
        QT_TRANSLATE_NOOP("Quorix.Core", "RGB(W) Dimmer"),
        QT_TRANSLATE_NOOP("Quorix.Core", "RGB(W) Dimmer"),
    };
    // Being unsigned, the index needs just the upper check: a negative value would wrap to a huge
    // one.
    const auto index = std::size_t(type);
    return index < Names.size() ? Tr("Quorix.Core", Names[index]) : QString();
}

} // namespace Quorix
