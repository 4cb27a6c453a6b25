#pragma once

#include <QDialog>

namespace Quorix {

// Advises a restart when errors pile up: "Save && Restart" accepts, "Continue" rejects.
class TAdviseRestartDialog : public QDialog
{
public:
    explicit TAdviseRestartDialog(QWidget* parent = nullptr);
};

} // namespace Quorix
