#pragma once

#include <QGridLayout>
#include <QPushButton>
#include <QString>

#include <functional>

namespace Quorix {

// A button of a debug tab in the next cell of a two-column grid, running the handler on a click.
inline QPushButton* AddDebugButton(QGridLayout& grid, const QString& caption, const char* name,
                                   std::function<void()> handler)
{
    const int index = grid.count();
    auto* button = new QPushButton(caption, grid.parentWidget());
    button->setObjectName(QLatin1String(name));
    grid.addWidget(button, index / 2, index % 2);
    QObject::connect(button, &QPushButton::clicked, button, std::move(handler));
    return button;
}

} // namespace Quorix
