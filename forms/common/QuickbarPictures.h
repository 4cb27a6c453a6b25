#pragma once

class QString;
class QWidget;

namespace Quorix {

class TModResource;

// The quick bar picture (QuickbarPicture in app/QxMod/SharedPictures.h) of a page command by the
// words of its object name: "actAdd", "actAlarmAdd", "actEditCalendar", "actResetAll", "actEditName",
// "actSetConsumption" and so on for add, edit, delete, clear, reset, reset all, rename and
// consumption; -1 for any other command.
int QuickbarPictureOf(const QString& commandName);

// Every quick bar (tool bar) below the widget whose commands have quick bar pictures shows them,
// beside the commands' texts; the other commands and bars stay as they are.
void ShowQuickbarPictures(QWidget& root, const TModResource& resources);

} // namespace Quorix
