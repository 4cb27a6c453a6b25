#pragma once

#include "Quorix/Enums.h"

#include <QString>

// The interface language of the program, applied once at start-up.
namespace Quorix {

class TApplicationSettings;

// The program's translation file of the language in the folder: "<folder>/QuorixLink_<code>.qm".
QString LanguageResourceFile(const QString& folder, TProgramLanguage language);
// Qt's own translation of the language (its buttons, dialogs and key names), as Qt installs it:
// "qtbase_<code>.qm" in Qt's translations folder.
QString QtTranslationFile(TProgramLanguage language);
// Installs Qt's translation of the stored interface language, where Qt has one, and the program's
// translation of it from the program's folder (or the given one), in place of earlier ones; numbers
// keep the user's regional format. English, the source language, needs none. False when the
// program's translation was not installed.
bool InitLocale(const TApplicationSettings& settings, const QString& folder = QString());

} // namespace Quorix
