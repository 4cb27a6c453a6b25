#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace QuorixTest {

// Makes an image library in the folder from HEX texts by image name, with the build's own tool
// and the configured password; the library's path, or an empty text (and the tool's complaint in
// errors) when the tool refused.
QString MakeFirmwareLibrary(const QString& folder, const std::vector<std::pair<QString, QByteArray>>& images,
                            QString* errors = nullptr);
// Enciphers a HEX text with the library's container cipher.
QByteArray EncipherFirmware(const QByteArray& hexText);

} // namespace QuorixTest
