#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace QuorixTest {

// Runs action once a window of type T is shown, also from inside the modal loop of another window
// (the way a test answers a modal exec()). Gives up after timeoutMs.
template <typename T>
void WhenShown(std::function<void(T&)> action, int timeoutMs = 20000)
{
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action, timeoutMs] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* found = dynamic_cast<T*>(window);
            if (found && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(*found);
                return;
            }
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

} // namespace QuorixTest
