#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace QuorixTest {

// Names that tests give modules and channels, each with an "&" that a caption must show.
inline const QStringList& NamesWithAmpersand()
{
    static const QStringList names{QStringLiteral("R&D x"), QStringLiteral("Bed & bath"), QStringLiteral("&Gate")};
    return names;
}

// A caption as Qt draws it: a shortcut mark's "&" is not drawn, "&&" is one "&".
inline QString DrawnCaption(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The captions of the widget's window that Qt reads for a shortcut mark, each as "name: text": of
// buttons, labels with a buddy, group boxes, tabs, menus and the menu bar, hidden ones too.
inline QStringList ShortcutCaptions(const QWidget& widget)
{
    QStringList captions;
    const auto add = [&captions](const QObject& owner, const QString& text) {
        captions << owner.objectName() + QStringLiteral(": ") + text;
    };
    const QWidget& window = *widget.window();
    for (const QAbstractButton* button : window.findChildren<const QAbstractButton*>())
        add(*button, button->text());
    for (const QLabel* label : window.findChildren<const QLabel*>())
        if (label->buddy())
            add(*label, label->text());
    for (const QGroupBox* group : window.findChildren<const QGroupBox*>())
        add(*group, group->title());
    for (const QTabBar* tabs : window.findChildren<const QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            add(*tabs, tabs->tabText(i));
    for (const QMenu* menu : window.findChildren<const QMenu*>())
        for (const QAction* action : menu->actions())
            add(*menu, action->text());
    for (const QMenuBar* bar : window.findChildren<const QMenuBar*>())
        for (const QAction* action : bar->actions())
            add(*bar, action->text());
    return captions;
}

// The captions of the widget's window that Qt reads for a shortcut mark and that hold one of
// NamesWithAmpersand with its single "&", which Qt would hide and take for Alt+ the next character.
inline QStringList NamesReadAsShortcutMarks(const QWidget& widget)
{
    QStringList found;
    for (const QString& caption : ShortcutCaptions(widget))
        for (const QString& name : NamesWithAmpersand())
            if (caption.contains(name) && !DrawnCaption(caption).contains(name))
                found << caption;
    return found;
}

} // namespace QuorixTest
