#pragma once

#include <QString>

class QWidget;

namespace Quorix {

// Sets the caption of the tab that shows the page (on a tab of any page control above it) to a
// name, shown as written.
void SetHostTabCaption(QWidget& page, const QString& name);

// "Blind" or "Dimmer" (word) with fewer than two such channels, else the word, a blank and the
// 1-based number.
QString ChannelTabCaption(const QString& word, int number, int channels);

} // namespace Quorix
