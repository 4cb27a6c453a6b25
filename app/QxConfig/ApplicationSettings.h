#pragma once

#include "Quorix/Enums.h"
#include "Quorix/IO/CertificatePins.h"
#include "Quorix/IO/BusTypes.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QSettings;

namespace Quorix {

class TCredentialStore;
class TDebugSettings;

// Where the settings live. An empty member takes the user's own: the settings of organisation
// "Kestrova", application "QuorixLink"; settings.ini in the user's config folder; the gateway
// credentials in the desktop's secret store, or in a file of the user's alone when there is none.
struct TSettingsLocation
{
    QString SettingsFile;    // an ini file in place of the user's settings
    QString LanguageFile;    // in place of settings.ini
    QString CredentialsFile; // the file form of the credentials; the secret store is then not asked
};

// A gateway-server account.
class TDomastraCredential
{
public:
    TDomastraCredential(QString username, QString password)
        : FUsername(std::move(username)), FPassword(std::move(password))
    {
    }

    const QString& Username() const { return FUsername; }
    const QString& Password() const { return FPassword; }

private:
    QString FUsername;
    QString FPassword;
};

// The settings of the program, one object for the whole run. Every property reads or writes its
// store when it is used, so a value one window writes is what the next reader gets. Stored Booleans
// are the numbers 0 and 1 (any other number reads as true); a stored value that is not a number
// where one belongs reads as the default, with one log line "Invalid data type for '%s'" per key.
// A write never raises: when the store cannot be written (a read-only folder, a full disk) the value
// holds for this run and the program goes on with it unsaved; the first such failure of the run is
// logged and reported (see TakeProblems), later ones are not. UI thread only.
class TApplicationSettings
{
public:
    // A settings file that Qt finds damaged is set aside as "<name>.damaged" and the defaults are
    // used. Moves gateway credentials kept in the clear in the settings file into the credential
    // store.
    explicit TApplicationSettings(const TSettingsLocation& location = {});
    ~TApplicationSettings();
    TApplicationSettings(const TApplicationSettings&) = delete;
    TApplicationSettings& operator=(const TApplicationSettings&) = delete;

    TDebugSettings& Debug() { return *FDebug; }
    const TDebugSettings& Debug() const { return *FDebug; }

    // Switches of this run only, false at start.
    bool AdvancedMode() const { return FAdvancedMode; }
    void SetAdvancedMode(bool value) { FAdvancedMode = value; }
    bool SuppressBusError() const { return FSuppressBusError; }
    void SetSuppressBusError(bool value) { FSuppressBusError = value; }
    bool SuppressErrors() const { return FSuppressErrors; }
    void SetSuppressErrors(bool value) { FSuppressErrors = value; }
    bool BetaMode() const { return false; }

    // The firmware catalogue's option of this session that writes the Q32 image into Q42 panels.
    // It lives in the catalogue, which the start-up attaches here; until then it reads false and a
    // write is dropped.
    void AttachFlashQ32ToQ42(std::function<bool()> get, std::function<void(bool)> set);
    bool FlashQ32ToQ42() const;
    void SetFlashQ32ToQ42(bool value);

    // The user's documents folder when nothing or an empty text is stored.
    QString ProjectPath() const;
    void SetProjectPath(const QString& value);
    QString SerialPort() const;
    void SetSerialPort(const QString& value);
    QString TcpHost() const;
    void SetTcpHost(const QString& value);
    int TcpPort() const;
    void SetTcpPort(int value);
    QString DomastraHost() const;
    void SetDomastraHost(const QString& value);
    int DomastraPort() const;
    void SetDomastraPort(int value);
    bool RememberCredentials() const;
    void SetRememberCredentials(bool value);
    // The last gateway-server user name, stored enciphered; "admin" at first.
    QString DomastraUsername() const;
    void SetDomastraUsername(const QString& value);
    // A stored number that names no connection method reads as cnDirectCable, with a log line.
    TConnectionMethod ConnectionMethod() const;
    void SetConnectionMethod(TConnectionMethod value);
    bool DecimalAddresses() const;
    void SetDecimalAddresses(bool value);
    bool ShowAddressWarning() const;
    void SetShowAddressWarning(bool value);
    bool ShowModuleNames() const;
    void SetShowModuleNames(bool value);
    bool ShowCategories() const;
    void SetShowCategories(bool value);
    // Kept under the channel type's name in the interface language: types that share a name share
    // the value.
    int LastActionId(TChannelType type) const;
    void SetLastActionId(TChannelType type, int value);
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int value);
    // The recent project files, "History00" to "History04".
    QString History(int index) const;
    void SetHistory(int index, const QString& value);
    bool OnlyWriteChanges() const;
    void SetOnlyWriteChanges(bool value);
    bool AdvancedUser() const;
    int ModuleCategory() const;
    void SetModuleCategory(int value);
    // 500 when nothing or 0 is stored.
    int NavigationTreeWidth() const;
    void SetNavigationTreeWidth(int value);
    bool UseBlindSunriseSunsetOptions() const;
    void SetUseBlindSunriseSunsetOptions(bool value);
    bool ShowCompleteDataPacket() const;
    void SetShowCompleteDataPacket(bool value);
    bool ShowHintMarkers() const;
    void SetShowHintMarkers(bool value);
    bool AutomaticallyConnectUSB() const;
    void SetAutomaticallyConnectUSB(bool value);
    bool DaylightSummerTimeClockSync() const;
    bool HasShownMemoryMapDifferencesPopup() const;
    void SetHasShownMemoryMapDifferencesPopup(bool value);
    bool AutoBackup() const;
    void SetAutoBackup(bool value);
    int MaxBackupRevisions() const;
    void SetMaxBackupRevisions(int value);
    bool ShowDaliStartScreen() const;
    void SetShowDaliStartScreen(bool value);
    bool HideDisabledChannels() const;
    void SetHideDisabledChannels(bool value);

    // The addresses the online version check asks in turn, index 0 to VersionCheckEndpointCount - 1
    // ("VersionCheckEndpoint1" to "VersionCheckEndpoint3"); empty until the user sets one, and an
    // empty address is not asked.
    QString VersionCheckEndpoint(int index) const;
    void SetVersionCheckEndpoint(int index, const QString& value);
    QStringList VersionCheckEndpoints() const;
    // The web page that "Download" opens when the version check found a newer version
    // ("DownloadPage", an https address); empty until the user sets one.
    QString DownloadPage() const;
    void SetDownloadPage(const QString& value);
    // The web folder of the online action guides ("ActionGuideLocation"), an https address; empty
    // until the user sets one, and then only the local guides open.
    QString ActionGuideLocation() const;
    void SetActionGuideLocation(const QString& value);
    // The address of the manuals index ("ManualsIndexUrl", an https address); empty until the user
    // sets one, and then only the local index of the "Manuals" folder is read.
    QString ManualsIndexUrl() const;

    // Where crash reports go ("CrashReportEndpoint", an https address) and the key the service asks
    // for. Both are empty until the user sets them, and nothing is sent while either is empty. The
    // key is kept like the gateway passwords: enciphered in the credential store, never in the
    // settings file; an empty key removes it.
    QString CrashReportEndpoint() const;
    void SetCrashReportEndpoint(const QString& value);
    QString CrashReportKey() const;
    void SetCrashReportKey(const QString& value);

    // The interface language of settings.ini, applied at the next start. Nothing stored gives
    // Dutch; a text other than "en", "nl" or "fr" too, with a log line. Writing flushes at once.
    TProgramLanguage Language() const;
    void SetLanguage(TProgramLanguage value);

    // The stored gateway-server accounts, the latest stored first, without empty names.
    QStringList GetDomastraUserNames() const;
    // The account with its stored password; an empty password when none is stored.
    std::unique_ptr<TDomastraCredential> GetDomastraCredential(const QString& username) const;
    // Stores or replaces the account's password.
    void AddDomastraCredential(const QString& username, const QString& password);
    // Empties the account's password; the account stays in the list.
    void RemoveDomastraCredential(const QString& username);

    // The file that holds these settings, as the user finds it (to tell where one is set).
    QString StoreFileName() const;

    // The certificates of the TLS endpoints met so far, kept beside these settings.
    TCertificatePins CertificatePins() const { return TCertificatePins(FSettingsFile); }

    bool ReadGeneralRegistryBool(const QString& key, bool defaultValue) const;
    void WriteGeneralRegistryBool(const QString& key, bool value);

    // What the user has to hear of, in the interface language of the moment: a damaged file set
    // aside, the first write of the run that failed. They wait here until taken, one text each;
    // once a reporter is set, each later one goes to it as it happens.
    QStringList TakeProblems();
    void SetProblemReporter(std::function<void(const QString& text)> reporter);

private:
    QString ReadString(const QString& name, const QString& defaultValue) const;
    int ReadInteger(const QString& name, int defaultValue) const;
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, int value);
    void MigrateCredentials();
    void MoveClearCredentials();
    // The crash-report service's key, given as a key of the settings file, goes to the credential
    // store and leaves the file.
    void MoveClearCrashReportKey();
    // The keys of [General] that the user types read whole: a value with a bare comma, which Qt
    // reads as a list, is written back as the one text it is. A value followed by a comment (a ";"
    // after a blank or a tab) is the value before it, and its line stays as it is. A value that Qt
    // does not read as typed (cut at a ";" right after a character, its quotes or backslashes taken
    // as marks) is not taken in this run and is reported once; it is written back as it stands, so
    // that Qt's next write of the file does not cut it.
    void TakeTypedTexts();
    // True when the file was damaged and has been set aside.
    bool SetAsideWhenDamaged(const QString& fileName);
    // Writes the store's changes; the first failure of the run is reported.
    void Save(QSettings& store);
    void ReportWriteFailure(const QString& reason);
    void Report(std::function<QString()> text);

    QString FSettingsFile;
    std::unique_ptr<QSettings> FSettings;
    QString FLanguageFile;
    std::unique_ptr<TCredentialStore> FCredentials;
    std::unique_ptr<TCredentialStore> FCrashReportKey;
    std::unique_ptr<TDebugSettings> FDebug;
    mutable QSet<QString> FDamagedValuesReported;
    // Typed values that Qt did not read as typed at the start; they read as their default.
    QSet<QString> FUntakenTexts;
    // The texts are made when they are shown, in the language of that moment.
    std::vector<std::function<QString()>> FProblems;
    std::function<void(const QString&)> FReporter;
    bool FWriteFailureReported = false;
    bool FAdvancedMode = false;
    bool FSuppressBusError = false;
    bool FSuppressErrors = false;
    std::function<bool()> FGetFlashQ32ToQ42;
    std::function<void(bool)> FSetFlashQ32ToQ42;
};

} // namespace Quorix
