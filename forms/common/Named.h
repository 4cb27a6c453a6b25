#pragma once

#include <QString>

namespace Quorix {

// The widget, with the object name by which its window's tests and style find it.
template <typename TWidget>
TWidget* Named(TWidget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace Quorix
