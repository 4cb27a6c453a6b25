/*
 * Checks the list of recent paths and the menu that shows it. A THistory reads the stored paths
 * when it is made, so a test that needs earlier entries puts them in the settings first. After
 * that it works on its own list, and the tests compare this list, the menu and the five stored
 * values to see which calls write and which do not.
 */
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/History.h"

#include "SettingsFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class History : public TSettingsFixture
{
protected:
    // Reads the settings and not the THistory, so it shows what was really saved; an unused place
    // gives an empty string.
    QStringList Stored() const
    {
        QStringList values;
        for (int i = 0; i < 5; ++i)
            values << Settings->History(i);
        return values;
    }
    QStringList MenuTexts() const
    {
        QStringList texts;
        for (const QAction* entry : Menu.actions())
            texts << entry->text();
        return texts;
    }

    // The fixture outlives the test body, so the settings and the menu are still there when the
    // THistory made on them is destroyed.
    std::unique_ptr<TApplicationSettings> Settings = MakeSettings();
    QMenu Menu;
};

} // namespace

TEST_F(History, NewestFirstWithoutDoublesUpToTheLimit)
{
    THistory history(&Menu, *Settings);
    // Six paths for five places: /p/a.qzp, the oldest, drops out.
    for (const char* path : {"/p/a.qzp", "/p/b.qzp", "/p/c.qzp", "/p/d.qzp", "/p/e.qzp", "/p/f.qzp"})
        history.Add(QLatin1String(path), true);
    EXPECT_EQ(Stored(), QStringList({"/p/f.qzp", "/p/e.qzp", "/p/d.qzp", "/p/c.qzp", "/p/b.qzp"}));
    // A path that differs only in case is the same file: it moves to the top.
    history.Add(QStringLiteral("/P/C.QZP"), true);
    EXPECT_EQ(Stored(), QStringList({"/P/C.QZP", "/p/f.qzp", "/p/e.qzp", "/p/d.qzp", "/p/b.qzp"}));
    EXPECT_EQ(history.Count(), 5);
    EXPECT_EQ(history.GetHistoryItem(1), QStringLiteral("/p/f.qzp"));

    // Removing ignores case as well. The later paths move up and the last place becomes empty.
    history.Remove(QStringLiteral("/p/E.qzp"));
    EXPECT_EQ(Stored(), QStringList({"/P/C.QZP", "/p/f.qzp", "/p/d.qzp", "/p/b.qzp", ""}));
    history.Clear();
    EXPECT_EQ(Stored(), QStringList({"", "", "", "", ""}));
}

TEST_F(History, AddWithoutAutoSaveWritesNothing)
{
    Settings->SetHistory(0, QStringLiteral("/p/a.qzp"));
    THistory history(&Menu, *Settings);
    history.Add(QStringLiteral("/p/b.qzp"), false);
    // In memory the list goes from a to b, a and then to /P/A.qzp, b: the loaded path is found
    // despite its case and takes the new spelling. The settings see this only at Save.
    history.Add(QStringLiteral("/P/A.qzp"), false);
    EXPECT_EQ(Stored(), QStringList({"/p/a.qzp", "", "", "", ""}));
    history.Save();
    EXPECT_EQ(Stored(), QStringList({"/P/A.qzp", "/p/b.qzp", "", "", ""}));
}

TEST_F(History, LoadingKeepsTheStoredListAsItIs)
{
    // Two entries for one file, and a gap: loading shows the file once but writes nothing back.
    const QStringList stored = {"/p/a.qzp", "", "/P/A.QZP", "/p/b.qzp", ""};
    for (int i = 0; i < stored.size(); ++i)
        Settings->SetHistory(i, stored[i]);
    THistory history(&Menu, *Settings);
    // Places 0 and 2 name one file and the first spelling stays; the empty places 1 and 4 are
    // skipped, which leaves two entries.
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.GetHistoryItem(0), QStringLiteral("/p/a.qzp"));
    EXPECT_EQ(history.GetHistoryItem(1), QStringLiteral("/p/b.qzp"));
    EXPECT_EQ(Stored(), stored);
}

TEST_F(History, RemovingAnAbsentPathChangesNothing)
{
    THistory history(&Menu, *Settings);
    history.Add(QStringLiteral("/p/a.qzp"), false);
    int updates = 0;
    // Set after the add, so that only Remove could raise the count.
    history.OnUpdate = [&](THistory*) { ++updates; };
    history.Remove(QStringLiteral("/p/x.qzp"));
    EXPECT_EQ(updates, 0);
    // The added path was not saved, so it would appear here if a Remove without a match wrote the
    // list.
    EXPECT_EQ(Stored(), QStringList({"", "", "", "", ""}));
}

TEST_F(History, MenuShowsThePathsAndReportsTheChosenOne)
{
    THistory history(&Menu, *Settings);
    EXPECT_FALSE(Menu.menuAction()->isVisible());
    int updates = 0;
    QString chosen;
    history.OnUpdate = [&](THistory* sender) {
        EXPECT_EQ(sender, &history);
        ++updates;
    };
    history.OnHistoryClicked = [&](THistory*, const QString& path) { chosen = path; };
    history.Add(QStringLiteral("/p/Jan & Piet/villa.qzp"), true);
    history.Add(QStringLiteral("/p/b.qzp"), true);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(Menu.menuAction()->isVisible());
    // "&" is a letter of the path, not a shortcut mark.
    EXPECT_EQ(MenuTexts(), QStringList({"/p/b.qzp", "/p/Jan && Piet/villa.qzp"}));
    // The newest path comes first, so the one with "&" is at 1. The handler has to get the path
    // itself, not the menu text with its doubled "&".
    Menu.actions().at(1)->trigger();
    EXPECT_EQ(chosen, QStringLiteral("/p/Jan & Piet/villa.qzp"));
    history.Clear();
    EXPECT_FALSE(Menu.menuAction()->isVisible());
    EXPECT_TRUE(Menu.actions().isEmpty());
}
