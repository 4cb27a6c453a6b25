#include "forms/common/ColumnWidths.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace Quorix {

int ColumnWidthForTexts(const QAbstractItemView& view, const QStringList& texts, bool withIcon)
{
    const QFontMetricsF metrics(view.font());
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const int icon = view.iconSize().isValid() ? view.iconSize().width()
                                               : view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    int width = 0;
    for (const QString& text : texts)
        // The text layout rounds up and keeps a pixel of its own.
        width = std::max(width, int(std::ceil(metrics.horizontalAdvance(text))) + 2 + margin);
    return width + (withIcon ? icon + margin : 0);
}

} // namespace Quorix
