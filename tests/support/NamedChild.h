#pragma once

#include <QString>
#include <QTabWidget>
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

// Brings forward the tab that holds the widget in every page control above it.
inline void ShowTabsOf(QWidget& widget)
{
    for (QWidget* page = &widget; page->parentWidget(); page = page->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
        if (tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    }
}

} // namespace QuorixTest
