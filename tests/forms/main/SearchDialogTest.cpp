/*
 * Tests the search at two levels: the bare text comparison, from a table of captions and keywords,
 * and the dialog that steps through a tree view. The dialog test puts a filter between a small
 * tree and the view and then clicks the find button repeatedly. Each click goes on from the
 * current index that the last one left, so the order of the steps matters.
 */
#include "forms/main/SearchDialog.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

using namespace Quorix;

TEST(SearchMatch, CaseAndWholeWord)
{
    // WholeWord compares the keyword with the entire caption: "light" is not found in "Kitchen
    // Light" even when case is ignored, but it is in "LIGHT". An empty keyword matches nothing.
    struct
    {
        const char* Caption;
        const char* Keyword;
        bool MatchCase, WholeWord, Match;
    } const cases[] = {
        {"Kitchen Light", "light", false, false, true},  {"Kitchen Light", "light", true, false, false},
        {"Kitchen Light", "Light", true, false, true},   {"Kitchen Light", "light", false, true, false},
        {"LIGHT", "light", false, true, true},           {"LIGHT", "light", true, true, false},
        {"light", "light", true, true, true},            {"Kitchen", "", false, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchMatches(c.Caption, c.Keyword, c.MatchCase, c.WholeWord), c.Match) << c.Caption << "/" << c.Keyword;
}

TEST(SearchDialog, FindsTheNextMatchWrapsAndSkipsHiddenNodes)
{
    QStandardItemModel source;
    auto* root = new QStandardItem("House");
    source.appendRow(root);
    for (const char* caption : {"Hall light", "Kitchen", "Garden light", "Hidden light"})
        root->appendRow(new QStandardItem(caption));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    proxy.setRecursiveFilteringEnabled(false);
    // The negative lookahead drops captions that begin with "Hidden" and keeps the rest, including
    // the root "House".
    proxy.setFilterRegularExpression("^(?!Hidden)");
    QTreeView tree;
    tree.setModel(&proxy);
    TSearchDialog dialog(nullptr, tree, [](const QModelIndex& index) { return index.data().toString(); });
    dialog.findChild<QLineEdit*>("edtKeyword")->setText("light");
    auto* find = dialog.findChild<QPushButton*>("btnFindNext");
    const auto selected = [&tree] { return tree.currentIndex().data().toString(); };
    find->click();
    EXPECT_EQ(selected(), "Hall light");
    find->click();
    EXPECT_EQ(selected(), "Garden light");
    find->click();
    EXPECT_EQ(selected(), "Hall light") << "wraps; the hidden node is never found";

    dialog.findChild<QLineEdit*>("edtKeyword")->setText("Hidden");
    find->click();
    EXPECT_EQ(selected(), "Hall light") << "no match: the selection stays";
    EXPECT_TRUE(QuorixTest::SaveScreenshot(dialog, "SearchDialog"));
}
