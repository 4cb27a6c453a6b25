/*
 * Shows a module's memory as an editable table with a choice of rows and number format, and offers
 * factory defaults, a write to the module and an export to CSV. Edits go through the table model,
 * which calls back so that the status line can recount the changed bytes. Actions that change the
 * memory outside the model have the view filter applied again and the status updated afterwards. A
 * connection follower enables the two actions that need the module online.
 */
#include "forms/packetlog/MemoryDebugDialog.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/ConnectionFollower.h"
#include "forms/common/FileDialogs.h"
#include "forms/packetlog/GoToAddressDialog.h"
#include "forms/packetlog/MemoryViewerModel.h"
#include "forms/tasks/MemoryTransferDialog.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/PlainTexts.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Memory.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace Quorix {

// Builds the widgets first, then connects them and sets the initial state. The status, the
// enabling and the connection follower come last, because they use the actions, the model and the
// status bar created above.
TMemoryDebugDialog::TMemoryDebugDialog(TModule& module, QWidget* parent) : QDialog(parent), FModule(module)
{
    setObjectName(QStringLiteral("MemoryDebugDialog"));
    setWindowTitle(PlainWindowTitle(Format(Tr("QxPacketLog", "Memory Viewer - %s"), {module.FullCaption()})));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(Tr("QxPacketLog", "&File"));
    file->addAction(Tr("QxPacketLog", "&Close"), this, &QDialog::reject);
    QMenu* edit = menus->addMenu(Tr("QxPacketLog", "&Edit"));
    QAction* find = edit->addAction(Tr("QxPacketLog", "&Find..."));
    find->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    find->setEnabled(false);
    edit->addSeparator();
    QAction* goTo = edit->addAction(Tr("QxPacketLog", "&Go to Address..."), this, [this] { GoToAddress(); });
    goTo->setObjectName(QStringLiteral("actGoToAddress"));
    goTo->setShortcut(QKeySequence(QStringLiteral("Alt+G")));
    QMenu* tools = menus->addMenu(Tr("QxPacketLog", "&Tools"));
    // Kept in a member, as is Full write, because UpdateEnabling switches both with the
    // connection; the export works on data already here and stays available.
    FFactoryDefaults = tools->addAction(Tr("QxPacketLog", "&Factory defaults"), this, [this] { FactoryDefaults(); });
    FFactoryDefaults->setObjectName(QStringLiteral("actFactoryDefaults"));
    QAction* exportCsv = tools->addAction(Tr("QxPacketLog", "&Export to CSV"), this, [this] { ExportToCsv(); });
    exportCsv->setObjectName(QStringLiteral("actExportCsv"));
    FFullWrite = tools->addAction(Tr("QxPacketLog", "Full write"), this, [this] { FullWrite(); });
    FFullWrite->setObjectName(QStringLiteral("actFullWrite"));
    layout->setMenuBar(menus);

    FWarning = new QLabel(Tr("QxPacketLog", "It seems you have not yet read this module"), this);
    FWarning->setObjectName(QStringLiteral("pnlWarning"));
    FWarning->setAutoFillBackground(true);
    FWarning->setMargin(4);
    QPalette warning = FWarning->palette();
    warning.setColor(QPalette::Window, warning.color(QPalette::ToolTipBase));
    warning.setColor(QPalette::WindowText, warning.color(QPalette::ToolTipText));
    FWarning->setPalette(warning);
    layout->addWidget(FWarning);

    auto* choices = new QHBoxLayout();
    choices->setContentsMargins(4, 2, 4, 2);
    FViewFilter = new QComboBox(this);
    FViewFilter->setObjectName(QStringLiteral("cmbViewFilter"));
    // The index of the chosen entry is cast straight to TMemoryViewFilter below, so the order here
    // must follow the order of that enum. The number formats depend on TMemoryNumberFormat in the
    // same way.
    FViewFilter->addItems({Tr("QxPacketLog", "Show everything"), Tr("QxPacketLog", "Show only modified"),
                           Tr("QxPacketLog", "Show write protected")});
    FNumberFormat = new QComboBox(this);
    FNumberFormat->setObjectName(QStringLiteral("cmbNumberFormat"));
    FNumberFormat->addItems(
        {Tr("QxPacketLog", "Hexadecimal"), Tr("QxPacketLog", "Binary"), Tr("QxPacketLog", "Decimal")});
    choices->addWidget(FViewFilter);
    choices->addWidget(FNumberFormat);
    choices->addStretch();
    layout->addLayout(choices);

    FModel = new TMemoryViewerModel(module, this);
    FList = new QTableView(this);
    FList->setObjectName(QStringLiteral("lstMemory"));
    FList->setModel(FModel);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Turns off the view's built-in ways to start editing; the clicked handler below opens the
    // editor itself, in the one column meant for it.
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the dialog's buttons; the arrows move between its cells.
    FList->setTabKeyNavigation(false);
    FList->verticalHeader()->hide();
    FList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FList->verticalHeader()->setDefaultSectionSize(FList->fontMetrics().height() + 4);
    FList->setColumnWidth(TMemoryViewerModel::mcAddr, 80);
    FList->setColumnWidth(TMemoryViewerModel::mcToWrite, 90);
    FList->setColumnWidth(TMemoryViewerModel::mcWriteAscii, 60);
    FList->setColumnWidth(TMemoryViewerModel::mcFromRead, 90);
    // Runs after the fixed widths are set, so that a translated caption longer than the designed
    // column still fits.
    WidenColumnsToCaptions(*FList->horizontalHeader());
    FList->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(FList, 1);
    FStatus = new QStatusBar(this);
    FStatus->setObjectName(QStringLiteral("stbMemory"));
    FStatus->setSizeGripEnabled(false);
    layout->addWidget(FStatus);

    // Only "To write" is edited: a click anywhere on a row opens its editor.
    connect(FList, &QTableView::clicked, this, [this](const QModelIndex& index) {
        FList->edit(index.sibling(index.row(), TMemoryViewerModel::mcToWrite));
    });
    // Connected after the entries were added: filling an empty box makes index 0 current, and that
    // change should not reach the model.
    connect(FViewFilter, &QComboBox::currentIndexChanged, this,
            [this](int index) { FModel->SetViewFilter(TMemoryViewFilter(index)); });
    connect(FNumberFormat, &QComboBox::currentIndexChanged, this,
            [this](int index) { FModel->SetNumberFormat(TMemoryNumberFormat(index)); });
    // Holds a pointer to this dialog inside the model, which as a child object outlives the
    // dialog's own destructor body; that is why the destructor clears it.
    FModel->OnEdited = [this] { UpdateStatus(); };

    const TModuleMemory& memory = module.Memory();
    // Shown when not a single byte has been verified. With 256 bytes, 256 unverified ones show the
    // warning and 255 hide it. This is decided once, as the dialog is built.
    FWarning->setVisible(memory.SnapshotUnverifiedAmount() == memory.Size());
    UpdateStatus();
    UpdateEnabling();
    // Runs UpdateEnabling again when the connection changes; the direct call above covers the
    // state at the start.
    FConnection = std::make_unique<TConnectionFollower>(this, module, [this] { UpdateEnabling(); });
    resize(460, 560);
}

TMemoryDebugDialog::~TMemoryDebugDialog()
{
    // An editor still open commits while the dialog goes: the status line is gone by then.
    FModel->OnEdited = nullptr;
}

QString TMemoryDebugDialog::StatusText() const
{
    // Reads back the message that UpdateStatus put in the bar, so there is no second copy of the
    // text to keep in step.
    return FStatus->currentMessage();
}

bool TMemoryDebugDialog::WarningVisible() const
{
    // isHidden tells whether the label itself was hidden. isVisible would also be false while the
    // dialog has not been shown yet, even with the warning set to appear.
    return !FWarning->isHidden();
}

void TMemoryDebugDialog::UpdateStatus()
{
    // Recounts before the number is read below, so the text reflects edits, defaults and writes
    // made since the last call.
    FModule.Memory().CalculateNumChanged();
    FStatus->showMessage(MemoryStatusText(FModule.Memory().Size(), FModule.Memory().BytesChanged()));
}

void TMemoryDebugDialog::UpdateEnabling()
{
    // A module without a Quorix() object counts as offline; the check must stay first, as the
    // second half uses the pointer.
    const bool online = FModule.Quorix() && FModule.Quorix()->Online();
    FFactoryDefaults->setEnabled(online);
    FFullWrite->setEnabled(online);
}

// Selects and scrolls to the row of an address, and returns false if the model has no row for it.
// The old selection is cleared before the search, so after a failure no row is selected that could
// be mistaken for the address asked for.
bool TMemoryDebugDialog::SelectAddress(int address)
{
    FList->selectionModel()->clearSelection();
    const int row = FModel->RowOfAddress(address);
    if (row < 0)
        return false;
    const QModelIndex index = FModel->index(row, 0);
    FList->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Selecting alone does not move the current cell; this does, so the arrow keys continue from
    // the row found.
    FList->setCurrentIndex(index);
    FList->scrollTo(index);
    return true;
}

void TMemoryDebugDialog::GoToAddress()
{
    TGoToAddressDialog dialog(this);
    dialog.setWindowModality(Qt::WindowModal);
    // The result of SelectAddress is not used: an address without a row just leaves the list with
    // nothing selected. The list gets the focus back whether the dialog was accepted or cancelled.
    if (ExecDialog(dialog) == QDialog::Accepted)
        SelectAddress(dialog.Address());
    FList->setFocus();
}

void TMemoryDebugDialog::FactoryDefaults()
{
    FModule.FactoryDefaults();
    // The memory was changed in the module and not through the table, so the model has to choose
    // its rows again; with only modified bytes shown, the set of rows may be different now.
    FModel->ApplyViewFilter();
    UpdateStatus();
}

void TMemoryDebugDialog::FullWrite()
{
    // Only the bytes that differ from what the module last confirmed are written.
    FModule.SetSynchronizationState(TSynchronizationState::ssNone);
    TMemoryTransferDialog dialog(this);
    dialog.setWindowModality(Qt::WindowModal);
    // The transfer covers just this module, and the calls that set it up must come before
    // ExecDialog, which returns when the dialog is closed.
    dialog.SetModules({&FModule});
    dialog.SetMode(TTransferMode::tmWrite);
    dialog.SetOnlyWriteChanges(true);
    ExecDialog(dialog);
    // Done whatever the dialog returned, because a transfer that was stopped early may still have
    // changed which bytes count as modified.
    FModel->ApplyViewFilter();
    UpdateStatus();
}

void TMemoryDebugDialog::ExportToCsv()
{
    TFileDialogRequest request;
    request.Save = true;
    request.Title = Tr("QxPacketLog", "Save memory debug");
    request.Filter = Tr("QxPacketLog", "Memory debug (*.csv)");
    request.DefaultSuffix = QStringLiteral("csv");
    // Proposes just a file name with the current date, day first, and puts no folder in front of
    // it.
    request.Folder =
        Format(QStringLiteral("memorydebug_%s"), {QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))});
    const QString fileName = AskFileName(this, request);
    // An empty name means that the dialog was cancelled, so nothing is written and no message
    // appears.
    if (fileName.isEmpty())
        return;
    try {
        // Making the bytes and writing the file share one try block, so a Quorix exception from
        // either ends as an error message and the dialog stays open.
        SaveWholeFile(fileName, MemoryCsvBytes(FModel->Lines()));
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

} // namespace Quorix
