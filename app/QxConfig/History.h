#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

namespace Quorix {

class TApplicationSettings;

// The recently opened project files, newest first, shown as the entries of a menu and kept in the
// settings. Paths that differ only in case are the same file.
class THistory
{
public:
    // Loads the list and builds the menu. The menu may be none.
    THistory(QMenu* menu, TApplicationSettings& settings);
    ~THistory();
    THistory(const THistory&) = delete;
    THistory& operator=(const THistory&) = delete;

    // Puts the path on top (moving it when it is in the list already) and cuts the list to Limit;
    // saves when autoSave is true.
    void Add(const QString& fileName, bool autoSave);
    // Takes out a present path and saves; an absent one changes nothing.
    void Remove(const QString& fileName);
    void Clear();
    int Count() const { return int(FPaths.size()); }
    QString GetHistoryItem(int index) const { return FPaths.value(index); }
    // Writes every position up to Limit, an empty text past the end of the list.
    void Save();
    // Reads the stored list without writing anything back.
    void Load();

    int Limit() const { return FLimit; }
    QMenu* Menu() const { return FMenu; }

    // An entry of the menu was chosen.
    std::function<void(THistory* sender, const QString& path)> OnHistoryClicked;
    // The menu was rebuilt.
    std::function<void(THistory* sender)> OnUpdate;

private:
    int IndexOf(const QString& fileName) const;
    void UpdateMenu();

    TApplicationSettings& FSettings;
    QPointer<QMenu> FMenu;
    int FLimit = 5;
    QStringList FPaths;
};

} // namespace Quorix
