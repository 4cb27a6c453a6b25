#pragma once

#include <QDialog>
#include <QUrl>

namespace Quorix {

class TApplicationSettings;

// "QuorixLink is out of date": some module of the project is newer than this program knows. The
// link to the latest version shows only when a download page is given.
class TSoftwareUpdateForm : public QDialog
{
public:
    TSoftwareUpdateForm(QWidget* owner, const QUrl& downloadPage);
};

// The notice, window-modal on owner, with the download page of the settings.
void ShowSoftwareUpdateForm(QWidget* owner, const TApplicationSettings& settings);

} // namespace Quorix
