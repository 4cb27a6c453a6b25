#pragma once

#include "forms/tools/ManualIndex.h"

#include "Quorix/UpdateCheck.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QStackedWidget;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

// Where the manuals come from.
struct TManualsSource
{
    // The index on the web, an https address; empty: only the local index is read.
    QString IndexUrl;
    QString Language = QStringLiteral("en");
    // The "Manuals" folder beside the program: the local index "manuals.xml" and the offline manuals.
    QString Folder;
    // The settings file where the index address is set, named when none is.
    QString SettingsFile;
    TVersionCheckOptions Fetch;
};

// The manuals window: lists the manuals of the index, fetched on a thread of its own when first
// shown (again after a failed load), narrowed to one module type or the general guides, and opens
// the chosen one with the desktop's program for it. Modeless; hiding it shows "All" again.
class TManualDialog : public QDialog
{
public:
    TManualDialog(QWidget* owner, TManualsSource source, const QStringList& moduleTypes);
    ~TManualDialog() override;

    bool HasManuals() const { return FHasManuals; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void StartLoading();
    void Loaded();
    void BuildList();
    void AddRows(const std::vector<TManualRow>& rows, QTreeWidgetItem* parent);
    void Open(const QUrl& url);

    TManualsSource FSource;
    QThread* FWorkerThread = nullptr;
    // Written by the worker thread; read once it has finished.
    std::optional<std::vector<TManualNode>> FLoadedIndex;
    bool FInternetConnection = false;

    std::vector<TManualNode> FIndex;
    bool FFromServer = false;
    bool FHasManuals = false;
    QStackedWidget* FPanels;
    QWidget* FLoading;
    QWidget* FFailure;
    QWidget* FManuals;
    QComboBox* FSelection;
    QTreeWidget* FList;
};

} // namespace Quorix
