#pragma once

#include "Quorix/Enums.h"

#include <QString>

// The interface language of the program, applied once at start-up.
namespace Quorix {

class TApplicationSettings;

// The program's translation file of the language in the folder: "<folder>/QuorixLink_<code>.qm".
QString LanguageResourceFile(const QString& folder, TProgramLanguage language);
// Installs the translation of the stored interface language from the program's folder (or the
// given one) in place of an earlier one; numbers keep the user's regional format. English, the
// source language, needs none. False when no translation was installed.
bool InitLocale(const TApplicationSettings& settings, const QString& folder = QString());

} // namespace Quorix
