#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace QuorixTest {

// Runs act on the first visible window of type T under owner as soon as one shows, once: the way
// a test answers a dialog that its command runs with exec().
template <typename T>
void WhenShown(QWidget& owner, std::function<void(T&)> act)
{
    auto* poll = new QTimer(&owner);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, &owner, [poll, &owner, act = std::move(act)] {
        for (T* window : owner.findChildren<T*>()) {
            if (!window->isVisible())
                continue;
            poll->stop();
            poll->deleteLater();
            act(*window);
            return;
        }
    });
    poll->start();
}

} // namespace QuorixTest
