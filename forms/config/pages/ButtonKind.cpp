/*
 * Looks up each text with a marker that depends on the kind, so that translations can word panel
 * keys and inputs differently; ButtonLabel then inserts the number, as in "Button 3:".
 */
#include "forms/config/pages/ButtonKind.h"

#include "Quorix/Translate.h"

namespace Quorix {

QString ButtonCaption(TButtonKind kind)
{
    return kind == TButtonKind::bkPanelKey ? Tr("ButtonModeFrame", "Button", "panel key")
                                           : Tr("ButtonModeFrame", "Button", "push-button input");
}

QString ButtonLabel(TButtonKind kind, int number)
{
    return (kind == TButtonKind::bkPanelKey ? Tr("PushButtonConfigForm", "Button %1:", "panel key")
                                            : Tr("PushButtonConfigForm", "Button %1:", "push-button input"))
        .arg(number);
}

} // namespace Quorix
