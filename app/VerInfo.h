#pragma once

#include <QHash>
#include <QString>

namespace Quorix {

// The version block of a program file: its string table and its translation. The running program's
// block is compiled in from the project's version; other files carry none.
class TVersionInfo
{
public:
    // An empty object without a block.
    TVersionInfo() = default;
    explicit TVersionInfo(const QString& fileName);

    const QString& FileName() const { return FFileName; }
    // Reads the file's block; raises "Failed to obtain version information for '%s'" when it has none.
    void SetFileName(const QString& fileName);

    // The language identifier and the code page as eight upper-case hexadecimal digits.
    QString GetTranslation() const { return FTranslation; }

    QString CompanyName() const { return Value("CompanyName"); }
    QString FileDescription() const { return Value("FileDescription"); }
    QString FileVersion() const { return Value("FileVersion"); }
    QString InternalName() const { return Value("InternalName"); }
    QString LegalCopyright() const { return Value("LegalCopyright"); }
    QString LegalTrademarks() const { return Value("LegalTrademarks"); }
    QString OriginalFilename() const { return Value("OriginalFilename"); }
    QString ProductName() const { return Value("ProductName"); }
    QString ProductVersion() const { return Value("ProductVersion"); }
    QString Comments() const { return Value("Comments"); }

    // The first three numbers of FileVersion: "11.10.6" for "11.10.6.0".
    QString GetPrettyFileVersion() const;

private:
    // Empty for a key the block lacks.
    QString Value(const char* key) const { return FStrings.value(QLatin1String(key)); }

    QString FFileName;
    QString FTranslation;
    QHash<QString, QString> FStrings;
};

} // namespace Quorix
