#pragma once

#include <QDialog>

namespace Quorix {

// "QuorixLink is out of date": some module of the project is newer than this program knows.
class TSoftwareUpdateForm : public QDialog
{
public:
    explicit TSoftwareUpdateForm(QWidget* owner);
};

// The notice, window-modal on owner.
void ShowSoftwareUpdateForm(QWidget* owner);

} // namespace Quorix
