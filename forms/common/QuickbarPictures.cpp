/*
 * Chooses tool bar pictures from the object names of actions. The name is split into capitalised
 * words, the first word that is a known verb picks the picture, and the word after it may change
 * that choice; the tool bar pass then sets icons just where a picture was found.
 */
#include "forms/common/QuickbarPictures.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include <QAction>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

namespace Quorix {

int QuickbarPictureOf(const QString& commandName)
{
    if (!commandName.startsWith(QLatin1String("act")))
        return -1;
    // A word is one capital and the small letters after it, so "actAlarmAdd" gives "Alarm" and
    // "Add". The search starts at 3, past "act".
    static const QRegularExpression word(QStringLiteral("[A-Z][a-z]*"));
    QStringList words;
    for (auto it = word.globalMatch(commandName, 3); it.hasNext();)
        words << it.next().captured();
    const std::pair<const char*, int> verbs[] = {
        {"Add", QuickbarPicture::Add},       {"Edit", QuickbarPicture::Edit},     {"Delete", QuickbarPicture::Delete},
        {"Clear", QuickbarPicture::Clear},   {"Reset", QuickbarPicture::Reset},   {"Rename", QuickbarPicture::Rename},
        {"Consumption", QuickbarPicture::Consumption}};
    // A verb with this word after it takes another picture: "actResetAll", "actEditName".
    const std::pair<int, std::pair<const char*, int>> followed[] = {
        {QuickbarPicture::Reset, {"All", QuickbarPicture::ResetAll}},
        {QuickbarPicture::Edit, {"Name", QuickbarPicture::Rename}}};
    // The words form the outer loop, so the earliest verb in the name wins, whatever its place in
    // the table. In "actSetConsumption", "Set" matches nothing and "Consumption" decides.
    for (int i = 0; i < words.size(); ++i)
        for (const auto& [verb, picture] : verbs) {
            if (words[i] != QLatin1String(verb))
                continue;
            // value() gives an empty string past the last word, so a verb that ends the name keeps
            // its own picture.
            for (const auto& [first, next] : followed)
                if (picture == first && words.value(i + 1) == QLatin1String(next.first))
                    return next.second;
            return picture;
        }
    return -1;
}

void ShowQuickbarPictures(QWidget& root, const TModResource& resources)
{
    for (QToolBar* bar : root.findChildren<QToolBar*>()) {
        bool pictured = false;
        for (QAction* command : bar->actions()) {
            const int picture = QuickbarPictureOf(command->objectName());
            if (picture < 0)
                continue;
            command->setIcon(resources.imgQuickbar.Icon(picture));
            pictured = true;
        }
        // A bar's icon size and button style change only once one of its commands got a picture.
        if (pictured) {
            bar->setIconSize({resources.imgQuickbar.Width(), resources.imgQuickbar.Height()});
            bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
    }
}

} // namespace Quorix
