#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <vector>

namespace QuorixTest {

namespace MnemonicsDetail {

struct TMnemonic
{
    QString Key;
    QString Text;
};

inline void Add(std::vector<TMnemonic>& into, const QString& text)
{
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (!key.isEmpty())
        into.push_back({key.toString(QKeySequence::PortableText), text});
}

inline bool ExplicitlyHidden(const QWidget& widget)
{
    return widget.testAttribute(Qt::WA_WState_ExplicitShowHide) && widget.testAttribute(Qt::WA_WState_Hidden);
}

// The mnemonics of the widget's own texts: those that Qt turns into Alt+key shortcuts.
inline void AddOwn(QWidget& widget, std::vector<TMnemonic>& into)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        Add(into, button->text());
    else if (auto* label = qobject_cast<QLabel*>(&widget); label && label->buddy())
        Add(into, label->text());
    else if (auto* group = qobject_cast<QGroupBox*>(&widget))
        Add(into, group->title());
    else if (auto* tabs = qobject_cast<QTabBar*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                Add(into, tabs->tabText(i));
    } else if (auto* menuBar = qobject_cast<QMenuBar*>(&widget)) {
        for (QAction* action : menuBar->actions())
            if (action->isVisible())
                Add(into, action->text());
    }
}

// The mnemonics of the widget's shown descendants outside page stacks, and the stacks met.
inline void Collect(QWidget& widget, std::vector<TMnemonic>& into, std::vector<QStackedWidget*>& stacks)
{
    for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || ExplicitlyHidden(*child))
            continue;
        if (auto* stack = qobject_cast<QStackedWidget*>(child)) {
            stacks.push_back(stack);
            continue;
        }
        AddOwn(*child, into);
        Collect(*child, into, stacks);
    }
}

// The Alt+key shortcuts of the window's commands: they take their key from every text of the window.
inline void AddShortcuts(QWidget& window, std::vector<TMnemonic>& into)
{
    QList<QAction*> actions = window.actions();
    for (QAction* action : window.findChildren<QAction*>())
        if (!actions.contains(action))
            actions.append(action);
    for (QAction* action : actions) {
        if (action->shortcutContext() == Qt::WidgetShortcut)
            continue;
        for (const QKeySequence& key : action->shortcuts())
            if (key.count() == 1 && key[0].keyboardModifiers() == Qt::AltModifier)
                into.push_back({key.toString(QKeySequence::PortableText), action->text()});
    }
}

// The clashes found, and which of them count: with Counts set only those where it holds for one text.
struct TClashes
{
    QSet<QString> Found;
    std::function<bool(const QString& text)> Counts;
};

// A text that a window repeats (one button per line) shares its key with itself in every
// language; that is left as the window gives it.
inline void AddClashes(const std::vector<TMnemonic>& mnemonics, TClashes& clashes)
{
    for (std::size_t i = 0; i < mnemonics.size(); ++i)
        for (std::size_t j = i + 1; j < mnemonics.size(); ++j)
            if (mnemonics[i].Key == mnemonics[j].Key && mnemonics[i].Text != mnemonics[j].Text &&
                (!clashes.Counts || clashes.Counts(mnemonics[i].Text) || clashes.Counts(mnemonics[j].Text))) {
                QStringList texts{mnemonics[i].Text, mnemonics[j].Text};
                texts.sort();
                clashes.Found.insert(mnemonics[i].Key + QStringLiteral(": ") + texts.join(QStringLiteral(" | ")));
            }
}

// Every set of mnemonics that the root's part of the window can show at once: its own with one page of
// each page stack in it (the pages of a tab control), each page's own sets in turn.
inline std::vector<std::vector<TMnemonic>> ShownTogether(QWidget& root)
{
    std::vector<TMnemonic> own;
    std::vector<QStackedWidget*> stacks;
    Collect(root, own, stacks);
    std::vector<std::vector<TMnemonic>> sets{own};
    for (QStackedWidget* stack : stacks) {
        const auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        std::vector<std::vector<TMnemonic>> pages;
        for (int i = 0; i < stack->count(); ++i)
            if (!tabs || tabs->isTabVisible(i))
                for (std::vector<TMnemonic>& page : ShownTogether(*stack->widget(i)))
                    pages.push_back(std::move(page));
        if (pages.empty())
            continue;
        std::vector<std::vector<TMnemonic>> joined;
        for (const std::vector<TMnemonic>& set : sets)
            for (const std::vector<TMnemonic>& page : pages) {
                joined.push_back(set);
                joined.back().insert(joined.back().end(), page.begin(), page.end());
            }
        sets = std::move(joined);
    }
    return sets;
}

inline QStringList Sorted(const QSet<QString>& clashes)
{
    QStringList sorted(clashes.begin(), clashes.end());
    sorted.sort();
    return sorted;
}

// The clashes of the texts the window shows (see MnemonicClashes).
inline void AddShownClashes(QWidget& window, TClashes& clashes)
{
    std::vector<TMnemonic> own;
    AddOwn(window, own);
    AddShortcuts(window, own);
    for (std::vector<TMnemonic>& shown : ShownTogether(window)) {
        shown.insert(shown.end(), own.begin(), own.end());
        AddClashes(shown, clashes);
    }
}

} // namespace MnemonicsDetail

// The accelerators that two texts the window shows share (MnemonicClashes without its menus).
inline QStringList ShownMnemonicClashes(QWidget& window)
{
    MnemonicsDetail::TClashes clashes;
    MnemonicsDetail::AddShownClashes(window, clashes);
    return MnemonicsDetail::Sorted(clashes.Found);
}

// The accelerators ("&" mnemonics) that two texts of a window share where a user can reach both
// at once, as "Alt+K: &Keep | &Kill" (the texts sorted): of buttons, labels with a buddy, group
// boxes, tabs and the menu bar, with each page of a tab control beside each page of the others, and
// each menu's entries on their own; the window's Alt+key command shortcuts count on every page. Qt
// gives such a key to neither text. Explicitly hidden widgets do not count. With counts set, only
// the clashes where it holds for one of the texts.
inline QStringList MnemonicClashes(QWidget& window, std::function<bool(const QString& text)> counts = {})
{
    using namespace MnemonicsDetail;
    TClashes clashes{{}, std::move(counts)};
    AddShownClashes(window, clashes);
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        std::vector<TMnemonic> entries;
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                Add(entries, action->text());
        AddClashes(entries, clashes);
    }
    return Sorted(clashes.Found);
}

} // namespace QuorixTest
