#pragma once

#include <QString>

#include <array>

namespace Quorix {

// The passwords that key the stored-string ciphers, one per role. They are settings, read on each
// use; a missing setting gives the default below. The defaults are our own placeholders: values
// enciphered elsewhere can only be read here with the same passwords in the settings.
namespace StoredPasswords {

enum Index : int {
    GatewayUserName = 0,
    GatewayPassword = 1,
    GatewayHost = 2,
    GatewayPort = 3,
    AuthorizationKey = 4,
};
constexpr int Count = 5;

// Defaults, by index.
inline constexpr std::array<const char*, Count> Defaults = {
    "QuorixLink/GatewayUserName/7c1e",
    "QuorixLink/GatewayPassword/52a9",
    "QuorixLink/GatewayHost/e04d",
    "QuorixLink/GatewayPort/9b36",
    "QuorixLink/AuthorizationKey/3f81",
};

// The setting of each password: "StoredPassword0" to "StoredPassword4".
QString SettingName(int index);

// The password of the role; raises for an index outside 0..4.
QString Get(int index);

// The settings read: an ini file, or the user's settings (organisation "Kestrova", application
// "QuorixLink") when empty, the default. Tests point it at a file of their own.
void SetSettingsFile(const QString& fileName);

} // namespace StoredPasswords

} // namespace Quorix
