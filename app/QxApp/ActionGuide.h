#pragma once

#include "Quorix/Enums.h"

#include <QString>
#include <QUrl>

#include <functional>

// The guide that describes an action: the local copy in the program's "Manuals" folder at the
// action's anchor, or else the online copy at the configured web folder.
namespace Quorix {

class TApplicationSettings;

// "guide_quorix_actions_descriptions_<code>.html".
QString ActionGuideFileName(TProgramLanguage language);
// "act_" and the number with at least four digits ("act_0007").
QString ActionGuideAnchor(int actionNumber);
// The local guide at the action's anchor; an empty URL when the file is not in the folder.
QUrl LocalActionGuideUrl(const QString& manualsFolder, TProgramLanguage language, int actionNumber);
// The guide's file in the web folder; an empty URL unless the folder is an https address.
QUrl OnlineActionGuideUrl(const QString& location, TProgramLanguage language);

// Opens the local guide at the action or, when there is none, the online guide. A local guide that
// does not open shows "Failed to open information for this action."; so does a missing one when no
// online location is set. manualsFolder: "<program folder>/Manuals" when empty.
void ShowActionGuide(int actionNumber, const TApplicationSettings& settings, const QString& manualsFolder = QString());

// Opens web pages and files with the desktop's program for them (QDesktopServices). Tests put their
// own opener in its place; an empty one restores the desktop's.
using TUrlOpener = std::function<bool(const QUrl& url)>;
void SetUrlOpener(TUrlOpener opener);
// Opens the web page or file with that opener; false when it does not open.
bool OpenWithDesktop(const QUrl& url);

} // namespace Quorix
