#include "forms/common/CommandButtons.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace Quorix {

namespace {

// Marks a button whose caption already follows its command.
constexpr char FollowsCommand[] = "quorixFollowsCommand";

// The bar's buttons of its commands (not its other widgets).
std::vector<QToolButton*> CommandButtons(QToolBar& bar)
{
    std::vector<QToolButton*> buttons;
    for (QAction* command : bar.actions()) {
        auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(command));
        if (button && button->defaultAction() == command)
            buttons.push_back(button);
    }
    return buttons;
}

} // namespace

QString CommandButtonCaption(const QAction& command)
{
    QString caption = command.text();
    caption.remove(QStringLiteral("..."));
    return caption.trimmed();
}

void ShowButtonCaption(QAbstractButton& button, const QString& caption, const QAction& command)
{
    button.setText(caption);
    if (command.shortcuts().contains(QKeySequence::mnemonic(caption)))
        button.setShortcut(QKeySequence());
}

void ShowCommandCaption(QToolButton& button)
{
    QAction* command = button.defaultAction();
    if (!command || button.property(FollowsCommand).toBool())
        return;
    button.setProperty(FollowsCommand, true);
    const auto show = [&button, command] { ShowButtonCaption(button, CommandButtonCaption(*command), *command); };
    // The button takes the command's new state first (and drops the accelerator then): this comes after.
    QObject::connect(command, &QAction::changed, &button, show);
    show();
}

void ReachByTab(QToolBar& bar)
{
    for (QToolButton* button : CommandButtons(bar))
        button->setFocusPolicy(Qt::TabFocus);
}

void ReachByKeyboard(QToolBar& bar)
{
    ReachByTab(bar);
    for (QToolButton* button : CommandButtons(bar))
        ShowCommandCaption(*button);
}

} // namespace Quorix
