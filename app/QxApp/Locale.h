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
// keep the user's regional format. English, the source language, needs only the English forms of
// the texts with a count ("1 module"), which lie under every language. False when the program's
// translation of a language other than English was not installed: a missing or damaged file leaves
// the whole interface English, Qt's texts too, with a log line that names the file.
bool InitLocale(const TApplicationSettings& settings, const QString& folder = QString());
// The start-up's InitLocale: empty, or the notice for the user that the program's translation of the
// stored language is missing or damaged and the program starts in English.
QString StartLocale(const TApplicationSettings& settings, const QString& folder = QString());
// The language the program runs in for the whole run, whatever is stored meanwhile for the next
// start: the one StartLocale put into effect (English when its translation was missing); English
// before StartLocale and after ReleaseLocale.
TProgramLanguage RunningLanguage();
// Removes the translations that InitLocale installed: the texts are English again.
void ReleaseLocale();

} // namespace Quorix
