// The manuals index, its filters and the rule of what may be opened, and the manuals window over a
// local index.
#include "forms/main/MainFormFixture.h"
#include "forms/tools/ManualDialog.h"
#include "forms/tools/ManualIndex.h"

#include "support/Screenshots.h"
#include "support/UiThread.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Checks the manuals list from its index up to its window. The sample index is parsed for one
// language into nodes, ManualRows filters the nodes by selection and by online or offline use, and
// ManualRowNames flattens the outcome so that a whole tree compares as one list of strings. The
// window tests put the same index into a temporary folder and catch the addresses the desktop
// would open. A showing of the window is what loads the index, so the folder has to be filled
// before that. Entries without an address, with a file or script address, or under an element
// other than a category are there to be left out.
const QByteArray SampleIndex = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<manuals>
  <category name-en="General guides" name-nl="Algemene handleidingen" modules="">
    <item name-en="Installation guide" url-en="https://docs.example/guides/install-en.pdf" url-nl="https://docs.example/guides/install-nl.pdf"/>
    <item name-en="No address"/>
  </category>
  <category name-en="Relays" modules=" KMQ16 , KMQ16-20">
    <item name-en="Relay manual" url-en="https://docs.example/relay.pdf"/>
    <item name-en="Local file" url-en="file:///etc/passwd"/>
    <item name-en="Script" url-en="javascript:alert(1)"/>
  </category>
  <category name-en="Wiring" modules="General">
    <item name-en="Wiring sheet" url-en="http://docs.example/wiring.pdf"/>
  </category>
  <other><item name-en="Hidden" url-en="https://docs.example/hidden.pdf"/></other>
</manuals>
)xml";

// A failed parse is reported but does not stop the test: the caller gets an empty list, and its
// own comparisons fail after that.
std::vector<TManualNode> SampleNodes(const QString& language)
{
    const auto nodes = ParseManualIndex(SampleIndex, language);
    EXPECT_TRUE(nodes.has_value());
    return nodes.value_or(std::vector<TManualNode>{});
}

// Each level puts two blanks before the names it gets from below, so the blanks give the depth. A
// parent comes directly before its children: "General guides", then "  Installation guide".
QStringList ManualRowNames(const std::vector<TManualRow>& rows)
{
    QStringList names;
    for (const TManualRow& row : rows) {
        names << row.Name;
        for (const QString& child : ManualRowNames(row.Children))
            names << QStringLiteral("  ") + child;
    }
    return names;
}

} // namespace

TEST(ManualIndex, FiltersAndLanguages)
{
    const std::vector<TManualNode> english = SampleNodes("en");
    // With "All" the categories stay as parents. Relays has three items in the index, but only the
    // one with a web address is left, and the item without any address is missing under the
    // general guides.
    EXPECT_EQ(ManualRowNames(ManualRows(english, "All", true, QString())),
              (QStringList{"General guides", "  Installation guide", "Relays", "  Relay manual", "Wiring",
                           "  Wiring sheet"}));
    // "General": the general guides and the categories about "General", as one flat list.
    EXPECT_EQ(ManualRowNames(ManualRows(english, "General", true, QString())),
              (QStringList{"Installation guide", "Wiring sheet"}));
    // A module type: the manuals of its categories.
    EXPECT_EQ(ManualRowNames(ManualRows(english, "KMQ16-20", true, QString())), (QStringList{"Relay manual"}));
    // No category names this type. The result is empty and does not fall back to the general
    // guides.
    EXPECT_TRUE(ManualRows(english, "KMQ10", true, QString()).empty());

    // Dutch names and addresses where the index has them, English ones otherwise.
    const std::vector<TManualRow> dutch = ManualRows(SampleNodes("nl"), "General", true, QString());
    // The rows are indexed next, so a wrong count has to end the test here.
    ASSERT_EQ(dutch.size(), 2u);
    // The item has a Dutch address but only an English name, so the missing name does not keep the
    // Dutch address from being used.
    EXPECT_EQ(dutch[0].Url, QUrl("https://docs.example/guides/install-nl.pdf"));
    EXPECT_EQ(ManualRows(SampleNodes("fr"), "General", true, QString())[0].Url,
              QUrl("https://docs.example/guides/install-en.pdf"));
    EXPECT_EQ(ManualRows(SampleNodes("nl"), "All", true, QString())[0].Name, "Algemene handleidingen");

    // The item is never closed, so this is not well-formed XML. It gives no value at all, as empty
    // input does, and not an empty list.
    EXPECT_FALSE(ParseManualIndex("<manuals><item></manuals>", "en").has_value());
    EXPECT_FALSE(ParseManualIndex("", "en").has_value());
}

TEST(ManualIndex, OnlyWebPagesAndFilesOfTheManualsFolderAreListed)
{
    QTemporaryDir folder;
    // A directory whose name an address below ends in: existing in the folder is not enough, it
    // has to be a file.
    QDir(folder.path()).mkdir("sub");
    // Empty files will do, since only their presence is asked for. There is no wiring.pdf among
    // them, which is why the offline list below shows Wiring with nothing under it.
    for (const char* name : {"install-en.pdf", "relay.pdf"}) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // From the server: the file and script addresses are left out.
    for (const TManualRow& row : ManualRows(SampleNodes("en"), "All", true, QString()))
        for (const TManualRow& child : row.Children)
            if (!child.Url.isEmpty()) {
                // Rows without an address are skipped above, so this looks only at rows that could
                // be opened.
                EXPECT_TRUE(child.Url.scheme() == "https" || child.Url.scheme() == "http")
                    << child.Url.toString().toStdString();
            }

    // Offline: the file that ends the address, when it lies in the folder.
    EXPECT_EQ(ManualRowNames(ManualRows(SampleNodes("en"), "All", false, folder.path())),
              (QStringList{"General guides", "  Installation guide", "Relays", "  Relay manual", "Wiring"}));
    const QString folderPath = folder.path();
    // One address and whether it leads to a file of the folder. Only its last part counts, after a
    // slash or a backslash, so the Windows path finds relay.pdf too. An empty last part, "." and
    // ".." find nothing.
    struct TCase
    {
        QString Address;
        bool Found;
    };
    for (const TCase& c : std::vector<TCase>{{"https://docs.example/relay.pdf", true},
                                             {"C:\\Manuals\\relay.pdf", true},
                                             {"relay.pdf", true},
                                             {"https://docs.example/missing.pdf", false},
                                             {"https://docs.example/guides/", false},
                                             {"https://docs.example/guides/..", false},
                                             {"https://docs.example/.", false},
                                             {"https://docs.example/sub", false},
                                             {"", false}}) {
        const std::optional<QString> file = LocalManualFile(c.Address, folderPath);
        EXPECT_EQ(file.has_value(), c.Found) << c.Address.toStdString();
        if (file) {
            // The slash at the end matters: without it a neighbouring folder whose name merely
            // begins the same, such as "manuals2" beside "manuals", would pass.
            EXPECT_TRUE(file->startsWith(QDir(folderPath).absolutePath() + "/")) << file->toStdString();
        }
    }
}

namespace {
// Gives each window test an empty manuals folder and a source without an index address. Tests
// change Source before they build their dialog.
class ManualDialogTest : public ::testing::Test
{
protected:
    ManualDialogTest()
    {
        // The handlers hold for the whole process. With them a click on a manual lands in Urls and
        // starts no viewer or browser.
        QDesktopServices::setUrlHandler("file", &Urls, "Open");
        QDesktopServices::setUrlHandler("https", &Urls, "Open");
        Source.Folder = Folder.path();
    }
    ~ManualDialogTest() override
    {
        // Urls goes away with the fixture, so the handlers that point to it must be gone before
        // that.
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");
    }

    // A failed ASSERT returns from this helper only, and the calling test goes on. The three files
    // match the last parts of the addresses in the index, so each category has one manual offline.
    void WriteLocalIndex()
    {
        QFile index(QDir(Folder.path()).filePath("manuals.xml"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write(SampleIndex);
        for (const char* name : {"install-en.pdf", "relay.pdf", "wiring.pdf"}) {
            QFile file(QDir(Folder.path()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // The name of the visible page tells the state of the window: pnlManuals after a load that
    // worked, pnlFailure after one that did not.
    static QString Panel(QDialog& dialog) { return dialog.findChild<QStackedWidget*>()->currentWidget()->objectName(); }

    QTemporaryDir Folder;
    TManualsSource Source;
    TUrlCatcher Urls;
};
} // namespace

TEST_F(ManualDialogTest, TheLocalIndexListsTheOfflineManualsAndOpensThem)
{
    WriteLocalIndex();
    TManualDialog dialog(nullptr, Source, {"KMQ16", "KMQ10"});
    dialog.show();
    // The list may be filled after show() has returned, so the page is waited for.
    ASSERT_TRUE(WaitUntil([&] { return Panel(dialog) == "pnlManuals"; }, 10000));
    auto* list = dialog.findChild<QTreeWidget*>("lvManuals");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->child(0)->text(0), "Relay manual");
    SaveScreenshot(dialog, "ManualDialog");

    auto* selection = dialog.findChild<QComboBox*>("cbSelection");
    EXPECT_EQ(selection->currentText(), "All");
    selection->setCurrentText("General");
    // Qt emits activated() only for a choice made by the user, not for setCurrentText(), so the
    // test sends it itself.
    Q_EMIT selection->activated(selection->currentIndex());
    // "General" is a flat list: the rows are the manuals themselves, without categories above
    // them.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Wiring sheet");
    // The button is a widget laid over column 1 of the row, not part of the item's own data.
    auto* view = qobject_cast<QPushButton*>(list->itemWidget(list->topLevelItem(1), 1));
    ASSERT_NE(view, nullptr);
    view->click();
    ASSERT_EQ(Urls.Urls.size(), 1);
    // The index gives a web address for this sheet, but what is opened is the file of the same
    // name in the folder.
    EXPECT_EQ(Urls.Urls[0], QUrl::fromLocalFile(QDir(Folder.path()).filePath("wiring.pdf")));

    // Closing and showing again: "All", without loading again.
    dialog.hide();
    EXPECT_EQ(selection->currentText(), "All");
    dialog.show();
    // There is no waiting here: the page has to be right as soon as show() returns, which a new
    // load would not ensure.
    EXPECT_EQ(Panel(dialog), "pnlManuals");
    EXPECT_EQ(list->topLevelItemCount(), 3);
}

TEST_F(ManualDialogTest, NoIndexShowsTheFailureAndAPlainHttpIndexIsNeverAsked)
{
    // An index address that is not https is not contacted: the loopback server sees no one.
    QTcpServer server;
    // The server really listens, so an attempt to reach the address would leave a pending
    // connection behind.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    Source.IndexUrl = QStringLiteral("http://127.0.0.1:%1/manuals.xml").arg(server.serverPort());
    TManualDialog dialog(nullptr, Source, {});
    dialog.show();
    // The folder is still empty at this point, so neither source has an index.
    ASSERT_TRUE(WaitUntil([&] { return Panel(dialog) == "pnlFailure"; }, 10000));
    EXPECT_FALSE(server.hasPendingConnections());
    EXPECT_FALSE(dialog.HasManuals());
    SaveScreenshot(dialog, "ManualDialogFailure");

    // A failed load is tried again at the next showing.
    dialog.hide();
    // The address stays the refused one, so the manuals of the second showing can only come from
    // the folder.
    WriteLocalIndex();
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return Panel(dialog) == "pnlManuals"; }, 10000));
    EXPECT_TRUE(dialog.HasManuals());
}

// Without an index address nothing is fetched: the failure says that none is set, where to set it,
// and which folder was looked in, not that the internet is missing.
TEST_F(ManualDialogTest, WithoutAnIndexAddressTheFailureSaysWhereToSetOneAndWhichFolderWasRead)
{
    for (const bool addressSet : {false, true}) {
        SCOPED_TRACE(addressSet ? "address set" : "no address");
        // The address that is set is plain http, so it fails as well, and both rounds end on the
        // failure page.
        Source.IndexUrl = addressSet ? QStringLiteral("http://127.0.0.1:1/manuals.xml") : QString();
        Source.SettingsFile = QStringLiteral("/home/user/.config/Kestrova/QuorixLink.conf");
        TManualDialog dialog(nullptr, Source, {});
        dialog.show();
        ASSERT_TRUE(WaitUntil([&] { return Panel(dialog) == "pnlFailure"; }, 10000));
        QStringList texts;
        // The wording may be spread over several labels, so all texts of the page are joined
        // before they are searched.
        for (const QLabel* label : dialog.findChild<QWidget*>("pnlFailure")->findChildren<QLabel*>())
            texts << label->text();
        const QString all = texts.join('\n');
        // The two hints exclude each other: the internet is mentioned only when an address is set,
        // the settings entry only when none is. The folder is named in both rounds.
        EXPECT_EQ(all.contains("connection to the internet"), addressSet) << all.toStdString();
        EXPECT_EQ(all.contains("\"ManualsIndexUrl\" in /home/user/.config/Kestrova/QuorixLink.conf"), !addressSet)
            << all.toStdString();
        EXPECT_TRUE(all.contains(QDir(Folder.path()).absolutePath())) << all.toStdString();
        if (!addressSet)
            SaveScreenshot(dialog, "ManualDialogNoIndexAddress");
    }
}
