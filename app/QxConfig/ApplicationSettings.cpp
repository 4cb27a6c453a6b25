/*
 * Serves the program's settings from a Qt settings store and keeps the secrets in two credential
 * stores beside it. The constructor first makes the files usable, then repairs texts typed by
 * hand, then moves clear accounts and the crash-report key out of the file; each step builds on
 * the one before. From then on the properties go through ReadString, ReadInteger and their write
 * counterparts, and each write to a settings file ends in Save. Failures and damage meet in
 * Report, which either tells them at once or keeps them for TakeProblems.
 */
#include "app/QxConfig/ApplicationSettings.h"

#include "app/QxConfig/ConfigFolder.h"
#include "app/QxConfig/CredentialStore.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxConfig/SettingsFiles.h"

#include "Quorix/Core/Texts/ChannelTypeTexts.h"
#include "Quorix/Core/Texts/ValueTexts.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/UpdateCheck.h"
#include "Quorix/Utils/Ciphers.h"
#include "Quorix/Utils/Desktop.h"
#include "Quorix/Utils/Settings.h"
#include "Quorix/Utils/StoredPasswords.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMetaType>
#include <QSettings>
#include <QVariant>

#include <algorithm>

namespace Quorix {

namespace {

Q_LOGGING_CATEGORY(lcApplicationSettings, "quorix.settings")

const QString EncryptedCredentialsName = QStringLiteral("EncryptedCredentials");
const QString DomastraUsernameName = QStringLiteral("DomastraUsername");
const QString CredentialsGroup = QStringLiteral("Credentials");
const QString CrashReportKeyName = QStringLiteral("CrashReportKey");
const QString LanguageKey = QStringLiteral("Defaults/Language");
const QString DefaultDomastraUsername = QStringLiteral("admin");
// Also stands in for a stored width of 0, see NavigationTreeWidth.
constexpr int DefaultNavigationTreeWidth = 500;

// The keys of section [General] that have no field: the user types them into the file.
QStringList TypedTextKeys()
{
    QStringList keys;
    // The names count from 1 while VersionCheckEndpoint takes an index from 0, so index 0 belongs
    // to "VersionCheckEndpoint1".
    for (int i = 1; i <= VersionCheckEndpointCount; ++i)
        keys << QStringLiteral("VersionCheckEndpoint%1").arg(i);
    // The crash-report key is among them although it does not stay in the file: it has to be read
    // whole before MoveClearCrashReportKey moves it.
    return keys << QStringLiteral("DownloadPage") << QStringLiteral("CrashReportEndpoint")
                << QStringLiteral("ManualsIndexUrl") << QStringLiteral("ActionGuideLocation") << CrashReportKeyName;
}

} // namespace

// The crash-report key gets a credential file of its own, so a credentials file "x" gives
// "x-crash-report"; an empty name stays empty, or the suffix alone would pass for a file name.
// FDebug receives this object while FSettings is still null, so the constructor of TDebugSettings
// must not read a setting.
TApplicationSettings::TApplicationSettings(const TSettingsLocation& location)
    : FSettingsFile(location.SettingsFile),
      FLanguageFile(location.LanguageFile.isEmpty() ? UserConfigFolder() + QStringLiteral("/settings.ini")
                                                    : location.LanguageFile),
      FCredentials(std::make_unique<TCredentialStore>(location.CredentialsFile)),
      FCrashReportKey(std::make_unique<TCredentialStore>(
          location.CredentialsFile.isEmpty() ? QString() : location.CredentialsFile + QStringLiteral("-crash-report"),
          TStoredSecret::ssCrashReportKey)),
      FDebug(std::make_unique<TDebugSettings>(*this))
{
    FSettings = OpenSettings(FSettingsFile);
    if (SetAsideWhenDamaged(FSettings->fileName())) {
        // The old object has to go before the new one is opened. A plain assignment would open the
        // second while the first still lives, and QSettings objects on the same file share their
        // contents within a process.
        FSettings.reset();
        FSettings = OpenSettings(FSettingsFile);
    }
    // The result is not needed: no object is open on the language file yet, as Language and
    // SetLanguage open it each time they run.
    SetAsideWhenDamaged(FLanguageFile);
    // Has to come before the migration, which asks FUntakenTexts about the crash-report key. A key
    // with a bare comma would otherwise still be a list of several parts, which QVariant turns
    // into an empty text, and the key would be lost in the move.
    TakeTypedTexts();
    MigrateCredentials();
}

// Defined here because the header only declares TCredentialStore and TDebugSettings, and a
// unique_ptr needs the complete type to delete it.
TApplicationSettings::~TApplicationSettings() = default;

// Returns false both for a sound file and for a damaged one that could not be moved. In either
// case the file is still in its place and the caller keeps the store it has open.
bool TApplicationSettings::SetAsideWhenDamaged(const QString& fileName)
{
    if (!IsDamagedIniFile(fileName))
        return false;
    const QString shown = QDir::toNativeSeparators(fileName);
    try {
        const QString aside = QDir::toNativeSeparators(SetFileAside(fileName));
        qCWarning(lcApplicationSettings).noquote()
            << QStringLiteral("The settings file %1 is damaged: set aside as %2, the defaults are used").arg(shown, aside);
        // The strings are captured by value because the text may be made long after this method
        // has returned. It runs from the constructor, before a reporter can be set, so its reports
        // wait in FProblems.
        Report([shown, aside] {
            return Format(Tr("QxConfig", "The settings file %s is damaged. It was set aside as %s and the default "
                                         "settings are used."),
                          {shown, aside});
        });
        return true;
    } catch (const Exception& e) {
        // Where it cannot be moved it cannot be replaced either: what Qt could read of it serves.
        const QString reason = e.Message();
        qCWarning(lcApplicationSettings).noquote()
            << QStringLiteral("The settings file %1 is damaged and cannot be set aside: %2").arg(shown, reason);
        Report([shown, reason] {
            return Format(Tr("QxConfig", "The settings file %s is damaged and cannot be set aside: %s. QuorixLink "
                                         "goes on with what it could read of it, unsaved."),
                          {shown, reason});
        });
        return false;
    }
}

// With a reporter the text is made and handed over at once. Without one the function itself is
// kept, and TakeProblems calls it later.
void TApplicationSettings::Report(std::function<QString()> text)
{
    if (FReporter)
        FReporter(text());
    else
        FProblems.push_back(std::move(text));
}

QStringList TApplicationSettings::TakeProblems()
{
    QStringList texts;
    for (const auto& text : FProblems)
        texts << text();
    // Each problem is handed out once: a second call returns an empty list unless something new
    // has happened.
    FProblems.clear();
    return texts;
}

// Problems already waiting are not passed to the new reporter; they stay until TakeProblems is
// called. Setting an empty function makes later problems wait again.
void TApplicationSettings::SetProblemReporter(std::function<void(const QString&)> reporter)
{
    FReporter = std::move(reporter);
}

void TApplicationSettings::Save(QSettings& store)
{
    // QSettings otherwise puts off writing, and status() can tell of a failed write only once it
    // has been tried. Without the sync a full disk would go unnoticed here.
    store.sync();
    // Qt keeps the first error of the store: after it only the first failure is told.
    if (store.status() == QSettings::NoError || FWriteFailureReported)
        return;
    ReportWriteFailure(WriteFailureReason(store.fileName()));
}

// Reached from Save and directly from the two moves into the credential stores. They share one
// flag, so a credential store that fails at start also silences later failures of the settings
// file.
void TApplicationSettings::ReportWriteFailure(const QString& reason)
{
    if (FWriteFailureReported)
        return;
    // Set before the report goes out, so that a reporter that itself writes a setting cannot bring
    // the same failure back here.
    FWriteFailureReported = true;
    qCWarning(lcApplicationSettings).noquote()
        << QStringLiteral("The settings could not be saved: %1. Going on with them unsaved").arg(reason);
    Report([reason] {
        return Format(Tr("QxConfig", "The settings could not be saved: %s. QuorixLink goes on with them unsaved."),
                      {reason});
    });
}

// Compares the raw text of each typed key with what Qt made of it, with three outcomes. A plain
// text that agrees is left alone. A list that agrees is written back as one text: a typed a,b
// reaches Qt as the parts "a" and "b", is joined to "a,b" and stored as that. Anything else is
// written back from the raw text and held back for this run.
void TApplicationSettings::TakeTypedTexts()
{
    // Read from the file directly, since FSettings can only give Qt's own interpretation of a
    // line, which is the very thing to be checked.
    const QHash<QString, QString> typed = GeneralIniValues(FSettings->fileName());
    bool rewritten = false;
    for (const QString& key : TypedTextKeys()) {
        const auto text = typed.constFind(key);
        // A key that is not in the file stays out of it, so its default goes on serving.
        if (text == typed.constEnd())
            continue;
        const QVariant value = FSettings->value(key);
        const bool list = value.typeId() == QMetaType::QStringList;
        const QString read = list ? value.toStringList().join(QLatin1Char(',')) : value.toString();
        // A key that stands in the file but that Qt does not know at all counts as not read as
        // typed.
        const bool asTyped = value.isValid() && ReadAsTyped(*text, read);
        if (asTyped && !list)
            continue;
        // Written back as Qt writes a text, it reads whole also after Qt has written the file again:
        // a list as the text it was typed as, and a value that Qt did not read as typed as it
        // stands in the file, so that nothing of it is lost.
        FSettings->setValue(key, asTyped ? read : TypedText(*text));
        rewritten = true;
        if (asTyped)
            continue;
        // The store now holds the corrected text, yet ReadString answers with the default until
        // the next start or until WriteString sets the key, so that the user can check the text
        // first.
        FUntakenTexts.insert(key);
        const QString file = QDir::toNativeSeparators(FSettings->fileName());
        qCWarning(lcApplicationSettings).noquote()
            << QStringLiteral("The value of %1 in %2 does not read as typed: not taken, written back to read as typed")
                   .arg(key, file);
        Report([key, file] {
            return Format(Tr("QxConfig", "The value of %s in %s does not read as it was typed: in that file a \";\" "
                                         "begins a comment, and quotes, backslashes and blanks beside a comma have "
                                         "meanings of their own. QuorixLink did not take it and wrote it there again "
                                         "so that it reads as typed: check it; it is taken from the next start."),
                          {key, file});
        });
    }
    // One write serves all the keys, and a file that needed no change is not touched.
    if (rewritten)
        Save(*FSettings);
}

// The default serves for a missing key or an untaken text, not for an empty one: a stored empty
// SerialPort reads as empty, not as "COM1". Properties for which empty means unset, such as
// ProjectPath, test for that themselves.
QString TApplicationSettings::ReadString(const QString& name, const QString& defaultValue) const
{
    if (FUntakenTexts.contains(name))
        return defaultValue;
    const QVariant value = FSettings->value(name);
    return value.isValid() ? value.toString() : defaultValue;
}

int TApplicationSettings::ReadInteger(const QString& name, int defaultValue) const
{
    const QVariant value = FSettings->value(name);
    if (!value.isValid())
        return defaultValue;
    // Through the text: a number beyond int must not wrap around.
    bool ok = false;
    // A stored 3000000000 does not fit an int, so ok becomes false and the default is returned.
    // The same happens to a word such as "yes", also where a Boolean is read.
    const int number = value.toString().toInt(&ok);
    if (ok)
        return number;
    // A damaged value must not stop the program at every start: the default serves until the
    // value is written again, and the log names the key once.
    if (!FDamagedValuesReported.contains(name)) {
        // The set is mutable because reading is const; it limits the log to one line per key
        // however often a window asks for the value.
        FDamagedValuesReported.insert(name);
        qCWarning(lcApplicationSettings).noquote()
            << QStringLiteral("Invalid data type for '%1' in %2: the default %3 is used")
                   .arg(name, FSettings->fileName(), QString::number(defaultValue));
    }
    return defaultValue;
}

void TApplicationSettings::WriteString(const QString& name, const QString& value)
{
    // A value set by the program replaces the one typed by hand, so the key must no longer read as
    // its default.
    FUntakenTexts.remove(name);
    FSettings->setValue(name, value);
    Save(*FSettings);
}

void TApplicationSettings::WriteInteger(const QString& name, int value)
{
    FSettings->setValue(name, value);
    Save(*FSettings);
}

bool TApplicationSettings::ReadGeneralRegistryBool(const QString& key, bool defaultValue) const
{
    // The default travels as 1 or 0, so a damaged value gives the caller's default and not simply
    // false.
    return ReadInteger(key, defaultValue ? 1 : 0) != 0;
}

void TApplicationSettings::WriteGeneralRegistryBool(const QString& key, bool value)
{
    WriteInteger(key, value ? 1 : 0);
}

// The flag governs the user name alone. With no flag stored the name, or "admin" when there is
// none, is enciphered; a flag of 1 leaves it alone; an unreadable flag takes the default, which is
// true because the key exists. The two moves run at every start whatever the flag says, so it may
// be set even after one of them has failed.
void TApplicationSettings::MigrateCredentials()
{
    // Only a migrated store holds the flag: a damaged one counts as set, so that the stored user
    // name is not enciphered twice.
    const bool encrypted =
        ReadGeneralRegistryBool(EncryptedCredentialsName, FSettings->contains(EncryptedCredentialsName));
    if (!encrypted)
        WriteString(DomastraUsernameName,
                    EncryptStoredStringRadix64(ReadString(DomastraUsernameName, DefaultDomastraUsername),
                                               StoredPasswords::GatewayUserName));
    // Clear accounts are moved whenever they are found: an older version or a copied settings
    // file can bring them in after the flag was set.
    MoveClearCredentials();
    MoveClearCrashReportKey();
    if (!encrypted)
        WriteGeneralRegistryBool(EncryptedCredentialsName, true);
}

void TApplicationSettings::MoveClearCredentials()
{
    FSettings->beginGroup(CredentialsGroup);
    const QStringList names = FSettings->childKeys();
    // The group has to be closed before the loop, which uses full keys. Inside it
    // "Credentials/name" would mean "Credentials/Credentials/name".
    FSettings->endGroup();
    if (names.isEmpty())
        return;
    // Runs backwards because new accounts are appended and GetDomastraUserNames lists the latest
    // first. Names a, b, c are stored as c, b, a and so are listed as a, b, c again.
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        if (name->isEmpty())
            continue;
        const QString key = CredentialsGroup + QLatin1Char('/') + *name;
        // Stored safely first, so that a failing store loses nothing: the account stays where it
        // is until the next start.
        try {
            // An account of the same name in the credential store has its password replaced by the
            // one from the file.
            AddDomastraCredential(*name, ReadString(key, QString()));
        } catch (const Exception& e) {
            ReportWriteFailure(e.Message());
            // Accounts moved before the failure are still taken out of the file by the Save below;
            // this one and those not yet reached keep their lines.
            break;
        }
        FSettings->remove(key);
    }
    Save(*FSettings);
}

void TApplicationSettings::MoveClearCrashReportKey()
{
    // An untaken key must stay in the file. ReadString would give an empty text for it, and
    // storing that would wipe the key in the credential store before the line here is removed.
    if (!FSettings->contains(CrashReportKeyName) || FUntakenTexts.contains(CrashReportKeyName))
        return;
    // Stored safely first, as the gateway accounts are: a failing store leaves the key where it is.
    try {
        // An empty value in the file is passed on as well and clears the stored key.
        SetCrashReportKey(ReadString(CrashReportKeyName, QString()));
    } catch (const Exception& e) {
        ReportWriteFailure(e.Message());
        return;
    }
    FSettings->remove(CrashReportKeyName);
    Save(*FSettings);
}

void TApplicationSettings::AttachFlashQ32ToQ42(std::function<bool()> get, std::function<void(bool)> set)
{
    FGetFlashQ32ToQ42 = std::move(get);
    FSetFlashQ32ToQ42 = std::move(set);
}

bool TApplicationSettings::FlashQ32ToQ42() const
{
    // Calling an empty std::function throws, hence the test before the call.
    return FGetFlashQ32ToQ42 && FGetFlashQ32ToQ42();
}

void TApplicationSettings::SetFlashQ32ToQ42(bool value)
{
    if (FSetFlashQ32ToQ42)
        FSetFlashQ32ToQ42(value);
}

QString TApplicationSettings::ProjectPath() const
{
    const QString path = ReadString(QStringLiteral("ProjectPath"), QString());
    return path.isEmpty() ? GetMyDocumentsFolder() : path;
}

void TApplicationSettings::SetProjectPath(const QString& value) { WriteString(QStringLiteral("ProjectPath"), value); }

QString TApplicationSettings::SerialPort() const { return ReadString(QStringLiteral("SerialPort"), QStringLiteral("COM1")); }
void TApplicationSettings::SetSerialPort(const QString& value) { WriteString(QStringLiteral("SerialPort"), value); }

QString TApplicationSettings::TcpHost() const { return ReadString(QStringLiteral("TcpHost"), QStringLiteral("127.0.0.1")); }
void TApplicationSettings::SetTcpHost(const QString& value) { WriteString(QStringLiteral("TcpHost"), value); }

int TApplicationSettings::TcpPort() const { return ReadInteger(QStringLiteral("TcpPort"), 8445); }
void TApplicationSettings::SetTcpPort(int value) { WriteInteger(QStringLiteral("TcpPort"), value); }

QString TApplicationSettings::DomastraHost() const
{
    return ReadString(QStringLiteral("DomastraHost"), QStringLiteral("127.0.0.1"));
}
void TApplicationSettings::SetDomastraHost(const QString& value) { WriteString(QStringLiteral("DomastraHost"), value); }

int TApplicationSettings::DomastraPort() const { return ReadInteger(QStringLiteral("DomastraPort"), 8445); }
void TApplicationSettings::SetDomastraPort(int value) { WriteInteger(QStringLiteral("DomastraPort"), value); }

bool TApplicationSettings::RememberCredentials() const
{
    return ReadGeneralRegistryBool(QStringLiteral("RememberCredentials"), true);
}
void TApplicationSettings::SetRememberCredentials(bool value)
{
    WriteGeneralRegistryBool(QStringLiteral("RememberCredentials"), value);
}

QString TApplicationSettings::DomastraUsername() const
{
    // The default is clear text and must not go through the deciphering below, so a missing key is
    // answered before it.
    if (!FSettings->contains(DomastraUsernameName))
        return DefaultDomastraUsername;
    return DecryptStoredStringRadix64(ReadString(DomastraUsernameName, QString()), StoredPasswords::GatewayUserName);
}

void TApplicationSettings::SetDomastraUsername(const QString& value)
{
    // Has to use the same password constant as DomastraUsername and MigrateCredentials, or the
    // name could not be read back.
    WriteString(DomastraUsernameName, EncryptStoredStringRadix64(value, StoredPasswords::GatewayUserName));
}

// The number is checked before the cast, against the first and last method accepted. A method
// added to the enumeration outside these two would read as a direct cable until the bounds are
// moved. Unlike a damaged number, an unknown one is logged at each read.
TConnectionMethod TApplicationSettings::ConnectionMethod() const
{
    const int method = ReadInteger(QStringLiteral("ConnectionMethod"), 0);
    if (method < int(TConnectionMethod::cnDirectCable) || method > int(TConnectionMethod::cnDirectCableQ55)) {
        qCWarning(lcApplicationSettings) << "The stored connection method" << method << "is unknown: a direct cable is used";
        return TConnectionMethod::cnDirectCable;
    }
    return TConnectionMethod(method);
}

void TApplicationSettings::SetConnectionMethod(TConnectionMethod value)
{
    WriteInteger(QStringLiteral("ConnectionMethod"), int(value));
}

bool TApplicationSettings::DecimalAddresses() const { return ReadGeneralRegistryBool(QStringLiteral("DecimalAddresses"), false); }
void TApplicationSettings::SetDecimalAddresses(bool value) { WriteGeneralRegistryBool(QStringLiteral("DecimalAddresses"), value); }

bool TApplicationSettings::ShowAddressWarning() const { return ReadGeneralRegistryBool(QStringLiteral("ShowAddressWarning"), true); }
void TApplicationSettings::SetShowAddressWarning(bool value) { WriteGeneralRegistryBool(QStringLiteral("ShowAddressWarning"), value); }

bool TApplicationSettings::ShowModuleNames() const { return ReadGeneralRegistryBool(QStringLiteral("ShowModuleNames"), false); }
void TApplicationSettings::SetShowModuleNames(bool value) { WriteGeneralRegistryBool(QStringLiteral("ShowModuleNames"), value); }

bool TApplicationSettings::ShowCategories() const { return ReadGeneralRegistryBool(QStringLiteral("ShowCategories"), true); }
void TApplicationSettings::SetShowCategories(bool value) { WriteGeneralRegistryBool(QStringLiteral("ShowCategories"), value); }

int TApplicationSettings::LastActionId(TChannelType type) const { return ReadInteger(ChannelTypeDisplayName(type), 0); }
void TApplicationSettings::SetLastActionId(TChannelType type, int value) { WriteInteger(ChannelTypeDisplayName(type), value); }

int TApplicationSettings::ColumnWidth(int column) const
{
    return ReadInteger(QStringLiteral("ColumnWidth%1").arg(column), 150);
}
void TApplicationSettings::SetColumnWidth(int column, int value)
{
    WriteInteger(QStringLiteral("ColumnWidth%1").arg(column), value);
}

// The index is padded to two digits, so 3 gives "History03". SetHistory must build the name in the
// same way, or what it writes would not be found.
QString TApplicationSettings::History(int index) const
{
    return ReadString(QStringLiteral("History%1").arg(index, 2, 10, QLatin1Char('0')), QString());
}
void TApplicationSettings::SetHistory(int index, const QString& value)
{
    WriteString(QStringLiteral("History%1").arg(index, 2, 10, QLatin1Char('0')), value);
}

bool TApplicationSettings::OnlyWriteChanges() const { return ReadGeneralRegistryBool(QStringLiteral("OnlyWriteChanges"), false); }
void TApplicationSettings::SetOnlyWriteChanges(bool value) { WriteGeneralRegistryBool(QStringLiteral("OnlyWriteChanges"), value); }

bool TApplicationSettings::AdvancedUser() const { return ReadGeneralRegistryBool(QStringLiteral("AdvancedUser"), false); }

int TApplicationSettings::ModuleCategory() const { return ReadInteger(QStringLiteral("ModuleCategory"), 0); }
void TApplicationSettings::SetModuleCategory(int value) { WriteInteger(QStringLiteral("ModuleCategory"), value); }

int TApplicationSettings::NavigationTreeWidth() const
{
    const int width = ReadInteger(QStringLiteral("NavigationTreeWidth"), DefaultNavigationTreeWidth);
    return width == 0 ? DefaultNavigationTreeWidth : width;
}
void TApplicationSettings::SetNavigationTreeWidth(int value) { WriteInteger(QStringLiteral("NavigationTreeWidth"), value); }

bool TApplicationSettings::UseBlindSunriseSunsetOptions() const
{
    return ReadGeneralRegistryBool(QStringLiteral("UseBlindSunriseSunsetOptions"), false);
}
void TApplicationSettings::SetUseBlindSunriseSunsetOptions(bool value)
{
    WriteGeneralRegistryBool(QStringLiteral("UseBlindSunriseSunsetOptions"), value);
}

bool TApplicationSettings::ShowCompleteDataPacket() const
{
    return ReadGeneralRegistryBool(QStringLiteral("ShowCompleteDataPacket"), false);
}
void TApplicationSettings::SetShowCompleteDataPacket(bool value)
{
    WriteGeneralRegistryBool(QStringLiteral("ShowCompleteDataPacket"), value);
}

bool TApplicationSettings::ShowHintMarkers() const { return ReadGeneralRegistryBool(QStringLiteral("ShowHintMarkers"), true); }
void TApplicationSettings::SetShowHintMarkers(bool value) { WriteGeneralRegistryBool(QStringLiteral("ShowHintMarkers"), value); }

bool TApplicationSettings::AutomaticallyConnectUSB() const
{
    return ReadGeneralRegistryBool(QStringLiteral("AutomaticallyConnectUSB"), true);
}
void TApplicationSettings::SetAutomaticallyConnectUSB(bool value)
{
    WriteGeneralRegistryBool(QStringLiteral("AutomaticallyConnectUSB"), value);
}

bool TApplicationSettings::DaylightSummerTimeClockSync() const
{
    return ReadGeneralRegistryBool(QStringLiteral("DaylightSummerTimeClockSync"), true);
}

bool TApplicationSettings::HasShownMemoryMapDifferencesPopup() const
{
    return ReadGeneralRegistryBool(QStringLiteral("HasShownMemoryMapDifferencesPopup"), false);
}
void TApplicationSettings::SetHasShownMemoryMapDifferencesPopup(bool value)
{
    WriteGeneralRegistryBool(QStringLiteral("HasShownMemoryMapDifferencesPopup"), value);
}

bool TApplicationSettings::AutoBackup() const { return ReadGeneralRegistryBool(QStringLiteral("AutoBackup"), true); }
void TApplicationSettings::SetAutoBackup(bool value) { WriteGeneralRegistryBool(QStringLiteral("AutoBackup"), value); }

// The stored key differs from the method's name. Renaming it to match would leave the values users
// have already stored unread.
int TApplicationSettings::MaxBackupRevisions() const { return ReadInteger(QStringLiteral("MaxNumberBackupRevisions"), 5); }
void TApplicationSettings::SetMaxBackupRevisions(int value) { WriteInteger(QStringLiteral("MaxNumberBackupRevisions"), value); }

bool TApplicationSettings::ShowDaliStartScreen() const { return ReadGeneralRegistryBool(QStringLiteral("ShowDALIStartScreen"), true); }
void TApplicationSettings::SetShowDaliStartScreen(bool value) { WriteGeneralRegistryBool(QStringLiteral("ShowDALIStartScreen"), value); }

bool TApplicationSettings::HideDisabledChannels() const
{
    return ReadGeneralRegistryBool(QStringLiteral("HideDisabledChannels"), true);
}
void TApplicationSettings::SetHideDisabledChannels(bool value)
{
    WriteGeneralRegistryBool(QStringLiteral("HideDisabledChannels"), value);
}

QString TApplicationSettings::VersionCheckEndpoint(int index) const
{
    // Index 0 reads "VersionCheckEndpoint1" and index 2 reads "VersionCheckEndpoint3".
    return ReadString(QStringLiteral("VersionCheckEndpoint%1").arg(index + 1), QString());
}
void TApplicationSettings::SetVersionCheckEndpoint(int index, const QString& value)
{
    WriteString(QStringLiteral("VersionCheckEndpoint%1").arg(index + 1), value);
}

// Unset addresses stay in the list as empty texts, so that a position in it is the index
// VersionCheckEndpoint takes.
QStringList TApplicationSettings::VersionCheckEndpoints() const
{
    QStringList endpoints;
    for (int i = 0; i < VersionCheckEndpointCount; ++i)
        endpoints << VersionCheckEndpoint(i);
    return endpoints;
}

QString TApplicationSettings::DownloadPage() const
{
    // Like the other typed texts this reads as empty for the rest of the run when TakeTypedTexts
    // did not take it.
    return ReadString(QStringLiteral("DownloadPage"), QString());
}
void TApplicationSettings::SetDownloadPage(const QString& value)
{
    WriteString(QStringLiteral("DownloadPage"), value);
}

QString TApplicationSettings::ActionGuideLocation() const
{
    return ReadString(QStringLiteral("ActionGuideLocation"), QString());
}
void TApplicationSettings::SetActionGuideLocation(const QString& value)
{
    WriteString(QStringLiteral("ActionGuideLocation"), value);
}

QString TApplicationSettings::StoreFileName() const
{
    // Asks the open store, because FSettingsFile is empty when the user's own settings are in use.
    return QDir::toNativeSeparators(FSettings->fileName());
}

QString TApplicationSettings::ManualsIndexUrl() const
{
    return ReadString(QStringLiteral("ManualsIndexUrl"), QString());
}

QString TApplicationSettings::CrashReportEndpoint() const
{
    return ReadString(QStringLiteral("CrashReportEndpoint"), QString());
}
void TApplicationSettings::SetCrashReportEndpoint(const QString& value)
{
    WriteString(QStringLiteral("CrashReportEndpoint"), value);
}

// The store holds one entry or none, and just its password is read; the entry's name is a fixed
// label.
QString TApplicationSettings::CrashReportKey() const
{
    const QList<TStoredCredential> stored = FCrashReportKey->Load();
    return stored.isEmpty() ? QString() : DecryptStoredStringRadix64(stored.first().Password, StoredPasswords::GatewayPassword);
}
void TApplicationSettings::SetCrashReportKey(const QString& value)
{
    QList<TStoredCredential> stored;
    if (!value.isEmpty())
        stored.append({QStringLiteral("CrashReportKey"), EncryptStoredStringRadix64(value, StoredPasswords::GatewayPassword)});
    // An exception from the store is not caught here but goes to the caller.
    // MoveClearCrashReportKey depends on it: a swallowed failure would let it remove the last copy
    // of the key from the settings file.
    FCrashReportKey->Save(stored);
}

TProgramLanguage TApplicationSettings::Language() const
{
    const QSettings ini(FLanguageFile, QSettings::IniFormat);
    // The fallback code covers a missing file or key; a code that is present but unknown ends in
    // the catch below.
    const QString code = ini.value(LanguageKey, QStringLiteral("nl")).toString();
    try {
        return ParseLanguage(code);
    } catch (const Exception& e) {
        qCWarning(lcApplicationSettings).noquote() << e.Message() << "in" << FLanguageFile << "- Dutch is used";
        return TProgramLanguage::langDutch;
    }
}

void TApplicationSettings::SetLanguage(TProgramLanguage value)
{
    QSettings ini(FLanguageFile, QSettings::IniFormat);
    ini.setValue(LanguageKey, LanguageToCode(value));
    // Goes through the same Save as the main store, so a failure here counts as the one that is
    // reported per run.
    Save(ini);
}

QStringList TApplicationSettings::GetDomastraUserNames() const
{
    const QList<TStoredCredential> stored = FCredentials->Load();
    QStringList names;
    // New accounts are appended, so walking backwards puts the latest first. An account with an
    // emptied password is listed like the others.
    for (auto c = stored.crbegin(); c != stored.crend(); ++c) {
        const QString name = DecryptStoredStringRadix64(c->UserName, StoredPasswords::GatewayUserName);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

std::unique_ptr<TDomastraCredential> TApplicationSettings::GetDomastraCredential(const QString& username) const
{
    // The names are compared in their enciphered form, here and in AddDomastraCredential. This
    // works as long as enciphering the same name gives the same text each time; a random part in
    // it would make stored accounts impossible to find.
    const QString name = EncryptStoredStringRadix64(username, StoredPasswords::GatewayUserName);
    QString password;
    for (const TStoredCredential& c : FCredentials->Load())
        if (c.UserName == name)
            password = DecryptStoredStringRadix64(c.Password, StoredPasswords::GatewayPassword);
    // The result is never null: an unknown name comes back with an empty password.
    return std::make_unique<TDomastraCredential>(username, password);
}

void TApplicationSettings::AddDomastraCredential(const QString& username, const QString& password)
{
    const TStoredCredential account{EncryptStoredStringRadix64(username, StoredPasswords::GatewayUserName),
                                    EncryptStoredStringRadix64(password, StoredPasswords::GatewayPassword)};
    QList<TStoredCredential> stored = FCredentials->Load();
    auto existing = std::find_if(stored.begin(), stored.end(),
                                 [&](const TStoredCredential& c) { return c.UserName == account.UserName; });
    // A known account keeps its place in the list. With a and b stored, storing a again leaves the
    // order a, b, and GetDomastraUserNames still names b first.
    if (existing != stored.end())
        existing->Password = account.Password;
    else
        stored.append(account);
    // The whole list is written back, and a failure reaches the caller as an exception, which
    // MoveClearCredentials needs in order to keep the clear account in the file.
    FCredentials->Save(stored);
}

void TApplicationSettings::RemoveDomastraCredential(const QString& username)
{
    // Works through the add, so a name that is not stored yet gains an entry with an empty
    // password.
    AddDomastraCredential(username, QString());
}

} // namespace Quorix
