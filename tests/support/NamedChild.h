#pragma once

#include "forms/common/PageTabs.h"

#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace QuorixTest {

// The window's child of the type with the object name; throws where there is none, so that a
// renamed control fails the test with its name.
template <typename T>
T& Child(QWidget& window, const char* name)
{
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        throw std::runtime_error(std::string("no child ") + name);
    return *child;
}

// Brings forward the tab that holds the widget in every page control above it, as the user does.
inline void ShowTabsOf(QWidget& widget)
{
    Quorix::BringTabsForward(widget);
}

} // namespace QuorixTest
