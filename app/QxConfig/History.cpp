/*
 * Holds a short list of paths, newest first, and mirrors it to a menu and to numbered slots of the
 * settings. Add and Remove change the list, save it where due, and end in UpdateMenu, which
 * rebuilds the entries and then calls OnUpdate.
 */
#include "app/QxConfig/History.h"

#include "app/QxConfig/ApplicationSettings.h"

#include <QAction>
#include <QMenu>

namespace Quorix {

THistory::THistory(QMenu* menu, TApplicationSettings& settings) : FSettings(settings), FMenu(menu)
{
    // OnUpdate cannot be set yet during construction, so loading notifies nobody.
    Load();
    UpdateMenu();
}

THistory::~THistory()
{
    // The entries call back into this object.
    if (FMenu)
        FMenu->clear();
}

int THistory::IndexOf(const QString& fileName) const
{
    for (int i = 0; i < FPaths.size(); ++i)
        if (QString::compare(FPaths[i], fileName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void THistory::Add(const QString& fileName, bool autoSave)
{
    // The new spelling replaces the old: with "/a/X" listed, adding "/A/x" leaves just "/A/x", on
    // top.
    if (const int index = IndexOf(fileName); index >= 0)
        FPaths.removeAt(index);
    FPaths.prepend(fileName);
    while (FPaths.size() > FLimit)
        FPaths.removeLast();
    if (autoSave)
        Save();
    UpdateMenu();
}

void THistory::Remove(const QString& fileName)
{
    const int index = IndexOf(fileName);
    if (index < 0)
        return;
    // Clear passes a reference to an element of FPaths itself, so fileName must not be used after
    // this line.
    FPaths.removeAt(index);
    Save();
    UpdateMenu();
}

void THistory::Clear()
{
    while (!FPaths.isEmpty())
        Remove(FPaths.last());
}

void THistory::Save()
{
    for (int i = 0; i < FLimit; ++i)
        FSettings.SetHistory(i, FPaths.value(i));
}

void THistory::Load()
{
    FPaths.clear();
    // Runs from the oldest slot to the newest because Add prepends: slots A, B, C are added as C,
    // B, A and end up as A, B, C.
    for (int i = FLimit - 1; i >= 0; --i) {
        const QString path = FSettings.History(i);
        if (!path.isEmpty())
            Add(path, false);
    }
}

void THistory::UpdateMenu()
{
    if (FMenu) {
        FMenu->clear();
        for (const QString& path : FPaths) {
            // A "&" in a folder name is a letter of the path, not a shortcut mark.
            QAction* entry = FMenu->addAction(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
            QObject::connect(entry, &QAction::triggered, FMenu, [this, path] {
                if (OnHistoryClicked)
                    OnHistoryClicked(this, path);
            });
        }
        FMenu->menuAction()->setVisible(!FPaths.isEmpty());
    }
    if (OnUpdate)
        OnUpdate(this);
}

} // namespace Quorix
