#pragma once

#include <QObject>

#include <functional>

namespace Quorix {

// Tells when the computer is about to sleep and when it has woken up, from the login manager of
// the system bus. Without a system bus (or without a login manager) it never tells anything.
class TPowerEvents : public QObject
{
    Q_OBJECT
public:
    explicit TPowerEvents(QObject* parent = nullptr);

    // A suspend or a resume.
    std::function<void()> OnPowerEvent;

private Q_SLOTS:
    void PrepareForSleep(bool start);
};

} // namespace Quorix
