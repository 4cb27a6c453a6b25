#include "app/QxConfig/SettingsFiles.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Translate.h"

#include <QFile>
#include <QIODevice>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

namespace Quorix {

namespace {

// Ends a trial write that went through before anything is committed.
struct TTrialWritten
{
};

// Every line one that Qt reads without a word: blank, a comment, a section with its "]" or a key with
// its "=". Quotes, continued lines and control bytes are left to Qt: a trial write costs a flush
// to the disk, which a sound file is spared.
bool PlainlySound(const QByteArray& content)
{
    for (const QByteArray& raw : content.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.contains('"') || line.endsWith('\\')
            || std::any_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x20 && c != '\t'; }))
            return false;
        if (line.startsWith('[') ? !line.contains(']') : !line.contains('='))
            return false;
    }
    return true;
}

// How Qt writes the text into an ini file.
QString QtIniForm(const QString& text)
{
    const QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("form.ini"));
    {
        QSettings form(fileName, QSettings::IniFormat);
        form.setValue(QStringLiteral("Text"), text);
    }
    return GeneralIniValues(fileName).value(QStringLiteral("Text"));
}

// The value up to its comment: a ";" after a blank or a tab, outside double quotes. As Qt does, a
// backslash hides the character after it.
QString WithoutComment(const QString& value)
{
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            ++i;
        else if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(';') && !quoted && i > 0
                 && (value.at(i - 1) == QLatin1Char(' ') || value.at(i - 1) == QLatin1Char('\t')))
            return value.left(i);
    }
    return value;
}

} // namespace

QHash<QString, QString> GeneralIniValues(const QString& fileName)
{
    QHash<QString, QString> values;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    // Keys before the first section belong to [General] too.
    bool general = true;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            general = line.startsWith(QLatin1String("[General]"));
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (general && equals > 0 && !line.startsWith(QLatin1Char(';')))
            values.insert(line.left(equals).trimmed(), WithoutComment(line.mid(equals + 1)).trimmed());
    }
    return values;
}

QString TypedText(const QString& value)
{
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        return value;
    QString text;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size() - 1
            && (value.at(i + 1) == QLatin1Char('"') || value.at(i + 1) == QLatin1Char('\\')))
            ++i;
        text += value.at(i);
    }
    return text;
}

bool ReadAsTyped(const QString& value, const QString& read)
{
    return read == TypedText(value) || value == QtIniForm(read);
}

bool IsDamagedIniFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || PlainlySound(file.readAll()))
        return false;
    file.close();
    const QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("trial.ini"));
    if (!folder.isValid() || !QFile::copy(fileName, copy))
        return false;
    QSettings trial(copy, QSettings::IniFormat);
    trial.setValue(QStringLiteral("QuorixLinkTrial"), 1);
    trial.sync();
    return trial.status() == QSettings::FormatError;
}

QString SetFileAside(const QString& fileName)
{
    QString aside = fileName + QStringLiteral(".damaged");
    for (int n = 2; QFile::exists(aside); ++n)
        aside = fileName + QStringLiteral(".damaged.%1").arg(n);
    QFile file(fileName);
    if (!file.rename(aside))
        throw Exception(file.errorString());
    return aside;
}

QString WriteFailureReason(const QString& fileName)
{
    QFile file(fileName);
    QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // At least one byte more than the file holds, as the write that failed had.
    content.append('\n');
    try {
        SaveWholeFile(fileName, [&content](QIODevice& device) {
            device.write(content);
            throw TTrialWritten();
        });
    } catch (const Exception& e) {
        return e.Message();
    } catch (const TTrialWritten&) {
    }
    return Format(Tr("QxConfig", "Cannot write the settings to %s"), {fileName});
}

} // namespace Quorix
