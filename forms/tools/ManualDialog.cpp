/*
 * Shows the manuals window as a stack of three panels, for loading, failure and the list. Showing
 * the dialog starts a worker thread that tries the web index first and the local one second; its
 * finished signal brings control back to the dialog's thread, where Loaded takes over the result.
 * The worker and the dialog share two members without a lock, which works because the dialog
 * leaves them alone from the start of the thread until it has finished. From then on the list is
 * rebuilt from the stored index whenever the selection changes, with no further loading.
 */
#include "forms/tools/ManualDialog.h"

#include "forms/common/Labels.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

enum TManualColumn : int { mcItem = 0, mcView = 1 };

// The first text becomes the title and the others plain labels. The stretches above and below keep
// the group in the middle at any window height.
QWidget* CentredPanel(QWidget* parent, const char* name, std::initializer_list<QString> texts)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(panel);
    layout->addStretch(1);
    bool first = true;
    for (const QString& text : texts) {
        QLabel* label = first ? CreateTitleLabel(text, panel) : CreatePlainLabel(text, panel);
        // A folder or file named there can be copied.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
        first = false;
    }
    layout->addStretch(1);
    return panel;
}

} // namespace

TManualDialog::TManualDialog(QWidget* owner, TManualsSource source, const QStringList& moduleTypes)
    : QDialog(owner), FSource(std::move(source)), FPanels(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("ManualDialog"));
    setWindowTitle(Tr("QxTools", "Manuals"));
    FLoading = CentredPanel(FPanels, "pnlLoading", {Tr("QxTools", "Loading manuals")});
    // Without an index address nothing was asked of the internet: say so, and where it is set.
    const QString folder = QDir::toNativeSeparators(QDir(FSource.Folder).absolutePath());
    // The wording can be settled at construction, since the source does not change afterwards. An
    // empty index address leads to the text naming the settings file, a filled one to the advice
    // about the connection; the folder of the offline manuals is named in both cases.
    FFailure = CentredPanel(
        FPanels, "pnlFailure",
        {Tr("QxTools", "Manuals could not be loaded"),
         FSource.IndexUrl.isEmpty()
             ? Format(Tr("QxTools", "No address of an online manuals index is set. Set it as \"ManualsIndexUrl\" in "
                                    "%s."),
                      {FSource.SettingsFile})
             : Tr("QxTools", "Make sure you have a connection to the internet or re-install QuorixLink with offline "
                             "manuals"),
         Format(Tr("QxTools", "The offline manuals are read from the folder %s, which holds no readable index "
                              "\"manuals.xml\"."),
                {folder})});
    FManuals = new QWidget(FPanels);
    FManuals->setObjectName(QStringLiteral("pnlManuals"));
    auto* manuals = new QVBoxLayout(FManuals);
    auto* selection = new QHBoxLayout;
    selection->addWidget(new QLabel(Tr("QxTools", "Selection:"), FManuals));
    FSelection = new QComboBox(FManuals);
    FSelection->setObjectName(QStringLiteral("cbSelection"));
    QStringList entries = moduleTypes;
    entries << AllManualsSelection() << GeneralManualsSelection();
    // The two special entries are sorted in among the module types instead of standing on top, so
    // their position varies with the language and they have to be found by text, not by index.
    entries.sort(Qt::CaseInsensitive);
    FSelection->addItems(entries);
    FSelection->setCurrentText(AllManualsSelection());
    selection->addWidget(FSelection);
    selection->addStretch(1);
    manuals->addLayout(selection);
    manuals->addWidget(new QLabel(Tr("QxTools", "Press the 'View' button to open the manual in your standard browser"),
                                  FManuals));
    FList = new QTreeWidget(FManuals);
    FList->setObjectName(QStringLiteral("lvManuals"));
    FList->setColumnCount(2);
    FList->setHeaderHidden(true);
    FList->setSelectionMode(QAbstractItemView::NoSelection);
    FList->header()->setStretchLastSection(false);
    FList->header()->setSectionResizeMode(mcItem, QHeaderView::Stretch);
    FList->setColumnWidth(mcView, 100);
    manuals->addWidget(FList, 1);
    for (QWidget* panel : {FLoading, FFailure, FManuals})
        FPanels->addWidget(panel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPanels, 1);
    // The activated signal comes only from a choice by the user, not from setCurrentText. Code
    // that changes the selection itself has to call BuildList, as hideEvent does.
    connect(FSelection, &QComboBox::activated, this, [this] { BuildList(); });
    resize(820, 560);
}

// The worker writes to members of this object, so it must have ended before they go. The signal is
// cut first so that Loaded is no longer called; the wait then lasts as long as a running fetch
// does. Deleting a QThread that still runs would abort the program.
TManualDialog::~TManualDialog()
{
    if (FWorkerThread) {
        FWorkerThread->disconnect(this);
        FWorkerThread->wait();
        delete FWorkerThread;
    }
}

void TManualDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Starts at most one worker. After a failed load both conditions hold again, so showing the
    // window once more tries again; after a successful one the index is kept.
    if (!FHasManuals && !FWorkerThread)
        StartLoading();
}

void TManualDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Before the index has arrived the list panel has not been shown, so there is nothing to put
    // back.
    if (FHasManuals && FSelection->currentText() != AllManualsSelection()) {
        FSelection->setCurrentText(AllManualsSelection());
        BuildList();
    }
}

void TManualDialog::StartLoading()
{
    FPanels->setCurrentWidget(FLoading);
    // Cleared before the thread starts, so that a result left from an earlier attempt cannot pass
    // for a new one.
    FLoadedIndex.reset();
    FInternetConnection = false;
    // Nothing is asked of the network until an index address is set; then only over HTTPS with a
    // verified certificate (FetchVersionText refuses anything else).
    FWorkerThread = QThread::create([this, source = FSource] {
        if (!source.IndexUrl.isEmpty()) {
            const TVersionText answer = FetchVersionText(source.IndexUrl, source.Fetch);
            if (answer.StatusCode >= 200 && answer.StatusCode <= 299) {
                // The source is captured by value, so the worker reads its own copy. A reply in
                // the 200 range whose body is not a readable index leaves this empty and falls
                // through to the local file.
                FLoadedIndex = ParseManualIndex(answer.Body.toUtf8(), source.Language);
                // True only when the index in use came from the web. It later decides whether
                // addresses are treated as web pages or as files of the folder.
                FInternetConnection = FLoadedIndex.has_value();
            }
        }
        if (!FLoadedIndex) {
            QFile local(QDir(source.Folder).filePath(QStringLiteral("manuals.xml")));
            if (local.open(QIODevice::ReadOnly))
                FLoadedIndex = ParseManualIndex(local.readAll(), source.Language);
        }
    });
    connect(FWorkerThread, &QThread::finished, this, [this] { Loaded(); });
    FWorkerThread->start();
}

void TManualDialog::Loaded()
{
    // The finished signal is sent while the thread is still winding down, so it is waited for
    // before the object is deleted.
    FWorkerThread->wait();
    delete FWorkerThread;
    // Null again means "no load running", which lets showEvent start another after a failure.
    FWorkerThread = nullptr;
    if (!FLoadedIndex) {
        FPanels->setCurrentWidget(FFailure);
        return;
    }
    FIndex = std::move(*FLoadedIndex);
    FLoadedIndex.reset();
    FFromServer = FInternetConnection;
    FHasManuals = true;
    BuildList();
    FPanels->setCurrentWidget(FManuals);
}

// Clears and refills the whole tree with painting switched off, so the half-built list is not
// seen. The rows are a temporary that lives only for the call to AddRows.
void TManualDialog::BuildList()
{
    FList->setUpdatesEnabled(false);
    FList->clear();
    AddRows(ManualRows(FIndex, FSelection->currentText(), FFromServer, FSource.Folder), nullptr);
    FList->expandAll();
    FList->setUpdatesEnabled(true);
}

// Calls itself for the children of a category, which is recognised by its empty address; a null
// parent puts the row at the top level. Only rows with an address get a button.
void TManualDialog::AddRows(const std::vector<TManualRow>& rows, QTreeWidgetItem* parent)
{
    for (const TManualRow& row : rows) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FList);
        item->setText(mcItem, row.Name);
        if (row.Url.isEmpty()) {
            AddRows(row.Children, item);
            continue;
        }
        auto* view = new QPushButton(Tr("QxTools", "View"));
        view->setObjectName(QStringLiteral("btnView"));
        // The address is copied into the handler because the row it comes from is gone once the
        // list has been built.
        connect(view, &QPushButton::clicked, this, [this, url = row.Url] { Open(url); });
        FList->setItemWidget(item, mcView, view);
    }
}

void TManualDialog::Open(const QUrl& url)
{
    // The desktop's opener, never a shell command: the address is a web page or a file of the
    // manuals folder (ManualRows lists nothing else).
    if (!QDesktopServices::openUrl(url))
        ShowError(Tr("QxTools",
                     "Can't load the requested manual, there is no internet connection and the file doesn't exist on "
                     "disk"));
}

} // namespace Quorix
