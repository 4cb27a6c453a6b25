/*
 * Checks how the program settings and debug switches are stored, read back and replaced by
 * defaults. Each test starts from the fixture's store, changes it through a settings object or
 * directly through Raw(), and often makes a second settings object to stand for another start of
 * the program. Going past the settings object shows the real value names and formats, which must
 * stay as they are for existing files to be read. Damaged values, addresses typed by hand and the
 * separate language file have tests of their own, some of which also count log lines or reported
 * problems.
 */
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"

#include "SettingsFixture.h"
#include "support/LogCapture.h"

#include "Quorix/UpdateCheck.h"
#include "Quorix/Utils/Desktop.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include <functional>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// One row of a table of settings. In the test of defaults Name only labels a failure, but in the
// test of damaged numbers it is the key written to the store and must be spelled exactly as
// stored.
struct TSettingDefault
{
    const char* Name;
    // The result is a QVariant so that texts, numbers and booleans fit in one table. Enumerations
    // are cast to int first, so they compare as plain numbers.
    std::function<QVariant(const TApplicationSettings&)> Read;
    QVariant Default;
};

// One debug switch: the name its value is stored under and the methods that read and write it. The
// methods are given as member pointers, which std::function calls with the settings object as
// first argument.
struct TDebugSwitch
{
    const char* ValueName;
    std::function<bool(TDebugSettings&)> Read;
    std::function<void(TDebugSettings&, bool)> Write;
};

// Adds nothing to the fixture and only gives the tests below their suite name.
class ApplicationSettings : public TSettingsFixture
{
};

} // namespace

TEST_F(ApplicationSettings, DefaultsOfAnEmptyStore)
{
    // Settings that take an index or a channel type are read for one example each, such as column
    // 3 or the relay type. Their default does not come from a stored value, because nothing has
    // been written yet.
    const std::vector<TSettingDefault> defaults = {
        {"ProjectPath", [](const auto& s) { return QVariant(s.ProjectPath()); }, GetMyDocumentsFolder()},
        {"SerialPort", [](const auto& s) { return QVariant(s.SerialPort()); }, QStringLiteral("COM1")},
        {"TcpHost", [](const auto& s) { return QVariant(s.TcpHost()); }, QStringLiteral("127.0.0.1")},
        {"TcpPort", [](const auto& s) { return QVariant(s.TcpPort()); }, 8445},
        {"DomastraHost", [](const auto& s) { return QVariant(s.DomastraHost()); }, QStringLiteral("127.0.0.1")},
        {"DomastraPort", [](const auto& s) { return QVariant(s.DomastraPort()); }, 8445},
        {"RememberCredentials", [](const auto& s) { return QVariant(s.RememberCredentials()); }, true},
        {"DomastraUsername", [](const auto& s) { return QVariant(s.DomastraUsername()); }, QStringLiteral("admin")},
        {"ConnectionMethod", [](const auto& s) { return QVariant(int(s.ConnectionMethod())); }, 0},
        {"DecimalAddresses", [](const auto& s) { return QVariant(s.DecimalAddresses()); }, false},
        {"ShowAddressWarning", [](const auto& s) { return QVariant(s.ShowAddressWarning()); }, true},
        {"ShowModuleNames", [](const auto& s) { return QVariant(s.ShowModuleNames()); }, false},
        {"ShowCategories", [](const auto& s) { return QVariant(s.ShowCategories()); }, true},
        {"LastActionId", [](const auto& s) { return QVariant(s.LastActionId(TChannelType::chRelay)); }, 0},
        {"ColumnWidth", [](const auto& s) { return QVariant(s.ColumnWidth(3)); }, 150},
        {"History", [](const auto& s) { return QVariant(s.History(0)); }, QString()},
        {"OnlyWriteChanges", [](const auto& s) { return QVariant(s.OnlyWriteChanges()); }, false},
        {"AdvancedUser", [](const auto& s) { return QVariant(s.AdvancedUser()); }, false},
        {"ModuleCategory", [](const auto& s) { return QVariant(s.ModuleCategory()); }, 0},
        {"NavigationTreeWidth", [](const auto& s) { return QVariant(s.NavigationTreeWidth()); }, 500},
        {"UseBlindSunriseSunsetOptions", [](const auto& s) { return QVariant(s.UseBlindSunriseSunsetOptions()); }, false},
        {"ShowCompleteDataPacket", [](const auto& s) { return QVariant(s.ShowCompleteDataPacket()); }, false},
        {"ShowHintMarkers", [](const auto& s) { return QVariant(s.ShowHintMarkers()); }, true},
        {"AutomaticallyConnectUSB", [](const auto& s) { return QVariant(s.AutomaticallyConnectUSB()); }, true},
        {"DaylightSummerTimeClockSync", [](const auto& s) { return QVariant(s.DaylightSummerTimeClockSync()); }, true},
        {"HasShownMemoryMapDifferencesPopup", [](const auto& s) { return QVariant(s.HasShownMemoryMapDifferencesPopup()); }, false},
        {"AutoBackup", [](const auto& s) { return QVariant(s.AutoBackup()); }, true},
        {"MaxBackupRevisions", [](const auto& s) { return QVariant(s.MaxBackupRevisions()); }, 5},
        {"ShowDaliStartScreen", [](const auto& s) { return QVariant(s.ShowDaliStartScreen()); }, true},
        {"HideDisabledChannels", [](const auto& s) { return QVariant(s.HideDisabledChannels()); }, true},
        {"VersionCheckEndpoint", [](const auto& s) { return QVariant(s.VersionCheckEndpoint(0)); }, QString()},
        {"Language", [](const auto& s) { return QVariant(int(s.Language())); }, int(TProgramLanguage::langDutch)},
        {"AdvancedMode", [](const auto& s) { return QVariant(s.AdvancedMode()); }, false},
        {"SuppressBusError", [](const auto& s) { return QVariant(s.SuppressBusError()); }, false},
        {"SuppressErrors", [](const auto& s) { return QVariant(s.SuppressErrors()); }, false},
        {"BetaMode", [](const auto& s) { return QVariant(s.BetaMode()); }, false},
        {"FlashQ32ToQ42", [](const auto& s) { return QVariant(s.FlashQ32ToQ42()); }, false},
    };
    // One object serves the whole table, since the reads do not change each other's results.
    const auto settings = MakeSettings();
    for (const TSettingDefault& d : defaults)
        EXPECT_EQ(d.Read(*settings), d.Default) << d.Name;
}

TEST_F(ApplicationSettings, StoredValuesAreReadAtEachUse)
{
    const auto settings = MakeSettings();
    // The second object is made before anything is written. If it kept copies from the time it was
    // made, it would still give the defaults below.
    const auto other = MakeSettings();
    settings->SetTcpHost(QStringLiteral("10.0.0.7"));
    settings->SetTcpPort(9000);
    settings->SetShowHintMarkers(false);
    settings->SetConnectionMethod(TConnectionMethod::cnNetwork);
    settings->SetProjectPath(QStringLiteral("/projects/villa"));
    EXPECT_EQ(other->TcpHost(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(other->TcpPort(), 9000);
    EXPECT_FALSE(other->ShowHintMarkers());
    EXPECT_EQ(other->ConnectionMethod(), TConnectionMethod::cnNetwork);
    // An object made after the writes must see them too.
    EXPECT_EQ(MakeSettings()->ProjectPath(), QStringLiteral("/projects/villa"));
    // Booleans are stored as the numbers 0 and 1, not as the words false and true.
    EXPECT_EQ(Raw()->value(QStringLiteral("ShowHintMarkers")).toString(), QStringLiteral("0"));
}

TEST_F(ApplicationSettings, ValueNamesOfIndexedSettings)
{
    const auto settings = MakeSettings();
    // The history index is padded to two digits, so 3 is stored under History03, while column 2 is
    // stored under ColumnWidth2 without padding.
    settings->SetHistory(3, QStringLiteral("/p/a.qzp"));
    settings->SetColumnWidth(2, 90);
    // Index 1 is the second address. The names in the file count from 1, so it belongs to
    // VersionCheckEndpoint2.
    settings->SetVersionCheckEndpoint(1, QStringLiteral("https://example.invalid/version.txt"));
    // Channel types that share a name share the value.
    settings->SetLastActionId(TChannelType::chBlind, 12);
    // The key of an action id is a text chosen by channel type, here "Module actions", and not the
    // name of the enumerator.
    settings->SetLastActionId(TChannelType::chHub, 4);
    const auto raw = Raw();
    EXPECT_EQ(raw->value(QStringLiteral("History03")).toString(), QStringLiteral("/p/a.qzp"));
    EXPECT_EQ(raw->value(QStringLiteral("ColumnWidth2")).toInt(), 90);
    EXPECT_EQ(raw->value(QStringLiteral("Blind")).toInt(), 12);
    EXPECT_EQ(raw->value(QStringLiteral("Module actions")).toInt(), 4);
    // The value was written for chBlind. Both types use the key Blind, so chBlindV2 reads the same
    // 12.
    EXPECT_EQ(settings->LastActionId(TChannelType::chBlindV2), 12);
    // Addresses that are not set keep their empty place in the list, so a position in it still
    // matches the index of the setting.
    EXPECT_EQ(settings->VersionCheckEndpoints(),
              QStringList({QString(), QStringLiteral("https://example.invalid/version.txt"), QString()}));
    EXPECT_EQ(settings->VersionCheckEndpoints().size(), VersionCheckEndpointCount);
}

TEST_F(ApplicationSettings, StoredNumbersAsTheyAreRead)
{
    {
        // The inner block lets go of the raw store before the settings object is made.
        const auto raw = Raw();
        raw->setValue(QStringLiteral("ShowModuleNames"), 2); // any number but 0 is true
        raw->setValue(QStringLiteral("ShowHintMarkers"), 0);
        // A width of 0 is a valid number but no usable width, so the default of 500 is expected.
        raw->setValue(QStringLiteral("NavigationTreeWidth"), 0);
        // An empty path counts as not set and gives the documents folder.
        raw->setValue(QStringLiteral("ProjectPath"), QString());
    }
    const auto settings = MakeSettings();
    EXPECT_TRUE(settings->ShowModuleNames());
    EXPECT_FALSE(settings->ShowHintMarkers());
    EXPECT_EQ(settings->NavigationTreeWidth(), 500);
    EXPECT_EQ(settings->ProjectPath(), GetMyDocumentsFolder());
}

// A stored value that is not a number where one belongs must not stop the program at every
// start: it reads as the default, the log names the key once, and the value stays stored until
// it is written again.
TEST_F(ApplicationSettings, DamagedNumbersReadAsTheDefaultWithOneLogLine)
{
    // The names here are the stored keys, and some differ from the methods that read them:
    // MaxNumberBackupRevisions, ShowDALIStartScreen, and Relay for the last action of a relay. The
    // last row is read through Debug(), so the debug switches follow the same rule.
    const std::vector<TSettingDefault> numbers = {
        {"TcpPort", [](const auto& s) { return QVariant(s.TcpPort()); }, 8445},
        {"DomastraPort", [](const auto& s) { return QVariant(s.DomastraPort()); }, 8445},
        {"RememberCredentials", [](const auto& s) { return QVariant(s.RememberCredentials()); }, true},
        {"ConnectionMethod", [](const auto& s) { return QVariant(int(s.ConnectionMethod())); }, 0},
        {"DecimalAddresses", [](const auto& s) { return QVariant(s.DecimalAddresses()); }, false},
        {"ShowAddressWarning", [](const auto& s) { return QVariant(s.ShowAddressWarning()); }, true},
        {"ShowModuleNames", [](const auto& s) { return QVariant(s.ShowModuleNames()); }, false},
        {"ShowCategories", [](const auto& s) { return QVariant(s.ShowCategories()); }, true},
        {"Relay", [](const auto& s) { return QVariant(s.LastActionId(TChannelType::chRelay)); }, 0},
        {"ColumnWidth3", [](const auto& s) { return QVariant(s.ColumnWidth(3)); }, 150},
        {"OnlyWriteChanges", [](const auto& s) { return QVariant(s.OnlyWriteChanges()); }, false},
        {"AdvancedUser", [](const auto& s) { return QVariant(s.AdvancedUser()); }, false},
        {"ModuleCategory", [](const auto& s) { return QVariant(s.ModuleCategory()); }, 0},
        {"NavigationTreeWidth", [](const auto& s) { return QVariant(s.NavigationTreeWidth()); }, 500},
        {"UseBlindSunriseSunsetOptions", [](const auto& s) { return QVariant(s.UseBlindSunriseSunsetOptions()); }, false},
        {"ShowCompleteDataPacket", [](const auto& s) { return QVariant(s.ShowCompleteDataPacket()); }, false},
        {"ShowHintMarkers", [](const auto& s) { return QVariant(s.ShowHintMarkers()); }, true},
        {"AutomaticallyConnectUSB", [](const auto& s) { return QVariant(s.AutomaticallyConnectUSB()); }, true},
        {"DaylightSummerTimeClockSync", [](const auto& s) { return QVariant(s.DaylightSummerTimeClockSync()); }, true},
        {"HasShownMemoryMapDifferencesPopup", [](const auto& s) { return QVariant(s.HasShownMemoryMapDifferencesPopup()); }, false},
        {"AutoBackup", [](const auto& s) { return QVariant(s.AutoBackup()); }, true},
        {"MaxNumberBackupRevisions", [](const auto& s) { return QVariant(s.MaxBackupRevisions()); }, 5},
        {"ShowDALIStartScreen", [](const auto& s) { return QVariant(s.ShowDaliStartScreen()); }, true},
        {"HideDisabledChannels", [](const auto& s) { return QVariant(s.HideDisabledChannels()); }, true},
        {"AllowDebugDialog", [](const auto& s) { return QVariant(s.Debug().AllowDebugDialog()); }, false},
    };
    // The four kinds of damage are a word, an empty value, digits followed by letters, and a
    // number too large for a 32-bit int, whose maximum is 2147483647. "12abc" must not be read as
    // 12.
    for (const char* damaged : {"yes", "", "12abc", "99999999999"}) {
        for (const TSettingDefault& n : numbers) {
            const QString key = QLatin1String(n.Name);
            Raw()->setValue(key, QLatin1String(damaged));
            // The capture starts before the settings are made, so a line logged while they load
            // would be counted as well.
            TLogCapture log;
            // A new object is needed for each damaged value, since the log names a key once and an
            // object that had already reported it could stay silent.
            const auto settings = MakeSettings();
            EXPECT_EQ(n.Read(*settings), n.Default) << n.Name << " " << damaged;
            // The second read is deliberate: it must give the default again without adding a
            // second log line.
            EXPECT_EQ(n.Read(*settings), n.Default) << n.Name << " " << damaged;
            // The key is searched with its quotes, so a longer key that contains it does not
            // match.
            EXPECT_EQ(TLogCapture::LinesWith(QStringLiteral("'%1'").arg(key)).size(), 1) << n.Name << " " << damaged;
            // Reading must not repair the store: the damaged text stays there as it was.
            EXPECT_EQ(Raw()->value(key).toString(), QLatin1String(damaged)) << n.Name;
            // The key is removed so that the next row has only its own damaged value in the store.
            Raw()->remove(key);
        }
    }
}

// The addresses that have no field are typed into the settings file, an ini file: a comma there
// makes a list, which read as an empty address, and a ";" begins a comment. They read whole, also
// after the program wrote the file again, and without a comment after them; one that the file does
// not hold as typed is not used in this run, is reported once and reads as typed from the next
// start. What the program writes itself reads as written.
TEST_F(ApplicationSettings, AddressesTypedIntoTheFileReadWhole)
{
    {
        // The file is written as plain bytes, because QSettings would add its own quotes and
        // escapes and the text would no longer look as if typed by hand.
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The lines differ in what makes them hard to read: a comma without quotes, quotes
        // followed by a comment, a tab before the comment, and a ";" inside an address with and
        // without quotes. DownloadPage is the hard case, as its first ";" belongs to the address
        // and its second begins the comment. The last line is plain and is overwritten further
        // down.
        file.write("[General]\n"
                   "VersionCheckEndpoint1=https://127.0.0.1/v,1/version.txt\n"
                   "VersionCheckEndpoint2=\"https://127.0.0.1/v;2\" ; the second\n"
                   "VersionCheckEndpoint3=https://127.0.0.1/v,3\t; a list\n"
                   "ManualsIndexUrl=https://127.0.0.1/m.xml ; where the manuals are listed\n"
                   "DownloadPage=https://127.0.0.1/d;x ; where the installers download\n"
                   "ActionGuideLocation=\"https://127.0.0.1/g;x/\"\n"
                   "CrashReportEndpoint=https://127.0.0.1/r\n");
    }
    // Kept in a variable because the same two addresses are expected before and after the program
    // has written the file.
    const QStringList commented = {"https://127.0.0.1/v;2", "https://127.0.0.1/v,3"};
    auto settings = MakeSettings();
    EXPECT_EQ(settings->VersionCheckEndpoint(0), "https://127.0.0.1/v,1/version.txt");
    // mid(1) leaves out the first address, which the line above has checked.
    EXPECT_EQ(settings->VersionCheckEndpoints().mid(1), commented);
    EXPECT_EQ(settings->ManualsIndexUrl(), "https://127.0.0.1/m.xml");
    // The unquoted ";" inside this address is where an ini reader begins a comment, so the file
    // does not hold the address as typed. It reads as empty in this run and not as a shortened
    // address.
    EXPECT_EQ(settings->DownloadPage(), "");
    EXPECT_EQ(settings->ActionGuideLocation(), "https://127.0.0.1/g;x/");
    EXPECT_EQ(settings->CrashReportEndpoint(), "https://127.0.0.1/r");
    // Only DownloadPage may be reported. The other typed lines could be read whole and must not
    // cause a message.
    const QStringList problems = settings->TakeProblems();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith("The value of DownloadPage in ")) << problems[0].toStdString();
    // The value collects characters with a special meaning in such a file: a leading @, which
    // QSettings uses to mark typed values, then quotes, a backslash, a semicolon, a comma and a
    // tab. Writing it also makes the program write the file again, which the typed addresses have
    // to survive.
    settings->SetCrashReportEndpoint(QStringLiteral("@https://127.0.0.1/r \"a\\b\";c,d\te"));
    // The first object is destroyed before the next one is made, as at the end of a program run.
    settings.reset();

    settings = MakeSettings();
    // A new object stands for the next start. The address reported before must now be stored in a
    // readable form, so there is nothing left to report.
    EXPECT_TRUE(settings->TakeProblems().isEmpty());
    EXPECT_EQ(settings->VersionCheckEndpoint(0), "https://127.0.0.1/v,1/version.txt");
    EXPECT_EQ(settings->VersionCheckEndpoints().mid(1), commented);
    EXPECT_EQ(settings->ManualsIndexUrl(), "https://127.0.0.1/m.xml");
    // The address is back with its own ";" and without the comment that followed it in the file.
    EXPECT_EQ(settings->DownloadPage(), "https://127.0.0.1/d;x");
    EXPECT_EQ(settings->ActionGuideLocation(), "https://127.0.0.1/g;x/");
    EXPECT_EQ(settings->CrashReportEndpoint(), "@https://127.0.0.1/r \"a\\b\";c,d\te") << "as the program wrote it";
}

TEST_F(ApplicationSettings, UnknownConnectionMethodReadsAsDirectCable)
{
    // The number 7 belongs to no connection method and must read as the direct cable, while 6 does
    // belong to one. The pair checks that the range test does not refuse a valid number next to an
    // unknown one.
    Raw()->setValue(QStringLiteral("ConnectionMethod"), 7);
    EXPECT_EQ(MakeSettings()->ConnectionMethod(), TConnectionMethod::cnDirectCable);
    Raw()->setValue(QStringLiteral("ConnectionMethod"), 6);
    EXPECT_EQ(MakeSettings()->ConnectionMethod(), TConnectionMethod::cnDirectCableQ55);
}

TEST_F(ApplicationSettings, FirmwareOptionLivesInTheAttachedCatalogue)
{
    const auto settings = MakeSettings();
    // Nothing is attached yet, so the write has nowhere to go and the option still reads false.
    settings->SetFlashQ32ToQ42(true);
    EXPECT_FALSE(settings->FlashQ32ToQ42());
    bool catalogueFlag = false;
    // The two functions read and write catalogueFlag by reference. The settings object passes the
    // option through them, so the flag changes as soon as the setter is called.
    settings->AttachFlashQ32ToQ42([&] { return catalogueFlag; }, [&](bool value) { catalogueFlag = value; });
    settings->SetFlashQ32ToQ42(true);
    EXPECT_TRUE(catalogueFlag);
    EXPECT_TRUE(settings->FlashQ32ToQ42());
    // The option must not be written to the store as well, or there would be two values that could
    // disagree.
    EXPECT_FALSE(Raw()->contains(QStringLiteral("FlashQ32ToQ42")));
}

TEST_F(ApplicationSettings, DebugSwitchesUnderTheirValueNames)
{
    // Some stored names differ from the methods, such as FastServiceMode for FastAdvancedMode and
    // ShowGPxRIndicator for ShowGPxRevisionIndicator. Renaming a method must leave the stored name
    // alone, or values saved earlier would no longer be found.
    const std::vector<TDebugSwitch> switches = {
        {"AllowDebugDialog", &TDebugSettings::AllowDebugDialog, &TDebugSettings::SetAllowDebugDialog},
        {"DontWarnAddress255", &TDebugSettings::DontWarnAddress255, &TDebugSettings::SetDontWarnAddress255},
        {"FastServiceMode", &TDebugSettings::FastAdvancedMode, &TDebugSettings::SetFastAdvancedMode},
        {"ShowConfigPoints", &TDebugSettings::ShowConfigPoints, &TDebugSettings::SetShowConfigPoints},
        {"ShowCalibrationSettings", &TDebugSettings::ShowCalibrationSettings, &TDebugSettings::SetShowCalibrationSettings},
        {"AllowSameFirmwareUpdate", &TDebugSettings::AllowSameFirmwareUpdate, &TDebugSettings::SetAllowSameFirmwareUpdate},
        {"ShowGPxRIndicator", &TDebugSettings::ShowGPxRevisionIndicator, &TDebugSettings::SetShowGPxRevisionIndicator},
        {"AutoStartFirmwareUpdate", &TDebugSettings::AutoStartFirmwareUpdate, &TDebugSettings::SetAutoStartFirmwareUpdate},
        {"AddModuleDialogShowModuleBuilds", &TDebugSettings::AddModuleDialogShowModuleBuilds,
         &TDebugSettings::SetAddModuleDialogShowModuleBuilds},
        {"ShowQ31TouchVersion", &TDebugSettings::ShowQ31TouchVersion, &TDebugSettings::SetShowQ31TouchVersion},
        {"ShowHiddenPIRSettings", &TDebugSettings::ShowHiddenPIRSettings, &TDebugSettings::SetShowHiddenPIRSettings},
        {"ShowUnreleasedModules", &TDebugSettings::ShowUnreleasedModules, &TDebugSettings::SetShowUnreleasedModules},
        {"DecodeFirmwarePacketsInLog", &TDebugSettings::DecodeFirmwarePacketsInLog,
         &TDebugSettings::SetDecodeFirmwarePacketsInLog},
    };
    const auto settings = MakeSettings();
    for (const TDebugSwitch& s : switches) {
        // The switches set in earlier rounds stay on, so this also fails if two switches share one
        // stored name.
        EXPECT_FALSE(s.Read(settings->Debug())) << s.ValueName;
        s.Write(settings->Debug(), true);
        EXPECT_TRUE(s.Read(settings->Debug())) << s.ValueName;
        // Reads past the settings object, because a wrong key used for both reading and writing
        // would pass the two checks above.
        EXPECT_EQ(Raw()->value(QLatin1String(s.ValueName)).toInt(), 1) << s.ValueName;
    }
}

TEST_F(ApplicationSettings, LanguageOfSettingsIni)
{
    // The language has a file of its own, where it is stored as a short code under the key
    // Language in the group Defaults.
    const auto settings = MakeSettings();
    settings->SetLanguage(TProgramLanguage::langFrench);
    // Written at once, for the next start.
    EXPECT_EQ(QSettings(Location().LanguageFile, QSettings::IniFormat).value(QStringLiteral("Defaults/Language")).toString(),
              QStringLiteral("fr"));
    // The object that wrote the language returns the new one at once, without a restart.
    EXPECT_EQ(settings->Language(), TProgramLanguage::langFrench);
    settings->SetLanguage(TProgramLanguage::langEnglish);
    // A new object has to find the language in the file, which shows that the second change
    // replaced the first one there.
    EXPECT_EQ(MakeSettings()->Language(), TProgramLanguage::langEnglish);
}

TEST_F(ApplicationSettings, UnparsableLanguageFallsBackToDutchWithALogLine)
{
    // The code has to match exactly: "EN" fails because of its capitals, "de" is not a language
    // the program knows, and the empty text is refused as well.
    for (const char* code : {"EN", "de", ""}) {
        // The temporary QSettings is destroyed at the end of this statement, which writes the file
        // before the settings object below reads it.
        QSettings(Location().LanguageFile, QSettings::IniFormat).setValue(QStringLiteral("Defaults/Language"), QLatin1String(code));
        // A new capture in each round keeps the line of one code from being counted for the next.
        TLogCapture log;
        EXPECT_EQ(MakeSettings()->Language(), TProgramLanguage::langDutch) << code;
        // This is an ASSERT because first() below needs a list that is not empty.
        ASSERT_EQ(TLogCapture::Lines().size(), 1) << code;
        // The message must contain the refused code, so that the log shows what stood in the file.
        EXPECT_TRUE(TLogCapture::Lines().first().startsWith(QStringLiteral("Can not parse language ") + QLatin1String(code)))
            << TLogCapture::Lines().first().toStdString();
    }
}
