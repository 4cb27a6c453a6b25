#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace Quorix {

// The settings of the program: the ini file fileName, or the user's settings (organisation
// "Kestrova", application "QuorixLink") when it is empty. Tests name a file of their own.
std::unique_ptr<QSettings> OpenSettings(const QString& fileName);

} // namespace Quorix
