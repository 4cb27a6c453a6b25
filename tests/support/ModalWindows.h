#pragma once

#include "support/UiThread.h"

#include <QApplication>
#include <QDialog>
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

// Answers a modal window that ends itself (a transfer, a scan, a wait) from a dialog answerer:
// lets it run until it closes; false when it was still open after timeoutMs.
inline bool RunUntilClosed(QDialog& dialog, int timeoutMs = 20000)
{
    return WaitUntil([&dialog] { return !dialog.isVisible(); }, timeoutMs);
}

} // namespace QuorixTest
