/*
 * Builds a channel's tab caption and writes a name onto the nearest tab widget above a page.
 */
#include "forms/config/framework/TabCaptions.h"

#include "app/QxApp/PlainTexts.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace Quorix {

QString ChannelTabCaption(const QString& word, int number, int channels)
{
    return channels < 2 ? word : word + QLatin1Char(' ') + QString::number(number);
}

void SetHostTabCaption(QWidget& page, const QString& name)
{
    // QTabWidget keeps its sheets in an inner QStackedWidget, so a sheet's parent is that stack
    // and its grandparent the tab widget; other stacks are climbed past.
    for (QWidget* sheet = &page; sheet && sheet->parentWidget(); sheet = sheet->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(sheet->parentWidget());
        auto* pages = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (pages && pages->indexOf(sheet) >= 0) {
            pages->setTabText(pages->indexOf(sheet), PlainCaption(name));
            return;
        }
    }
}

} // namespace Quorix
