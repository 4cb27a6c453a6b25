/*
 * Builds the version block from compiled-in constants; the file itself is never read. SetFileName
 * compares the name with the running executable, then either fills the table that the getters look
 * up or throws.
 */
#include "app/VerInfo.h"

#include "QxVersion.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace Quorix {

namespace {

// US English, Unicode.
const QLatin1String VersionTranslation("040904B0");

bool IsRunningProgram(const QString& fileName)
{
    // A missing file has an empty canonical path, so without the isEmpty test two unresolvable
    // paths would count as equal. Symbolic links to the program do match.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return !program.isEmpty() && QFileInfo(fileName).canonicalFilePath() == program;
}

} // namespace

TVersionInfo::TVersionInfo(const QString& fileName)
{
    SetFileName(fileName);
}

void TVersionInfo::SetFileName(const QString& fileName)
{
    // The old values go before the check, so a throw leaves the new name with an empty block.
    FFileName = fileName;
    FStrings.clear();
    FTranslation.clear();
    if (!IsRunningProgram(fileName))
        throw Exception(Format(Tr("VerInfo", "Failed to obtain version information for '%s'"), {fileName}));
    const QString name = QStringLiteral("QuorixLink");
    const QString version = QStringLiteral(QUORIX_FILE_VERSION);
    FTranslation = VersionTranslation;
    FStrings = {
        {QStringLiteral("CompanyName"), QStringLiteral("Kestrova")},
        {QStringLiteral("FileDescription"), name},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("InternalName"), name},
        {QStringLiteral("OriginalFilename"), name},
        {QStringLiteral("ProductName"), name},
        {QStringLiteral("ProductVersion"), version},
    };
}

QString TVersionInfo::GetPrettyFileVersion() const
{
    // value() yields an empty text for an absent part: "11.10" becomes "11.10.".
    const QStringList parts = FileVersion().split(QLatin1Char('.'));
    return Format(QStringLiteral("%s.%s.%s"), {parts.value(0), parts.value(1), parts.value(2)});
}

} // namespace Quorix
