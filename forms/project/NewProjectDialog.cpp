/*
 * Leads the user through making a project: file name, connection, bus scan, reading the module
 * memories, finish. Next calls the handler of the current page, which works on the shared project
 * and settles whether and where the wizard goes on. Automatic addressing runs in two timer steps
 * while a modal wait window is open. A second timer swaps the wizard for an error panel as long as
 * the bus is in trouble. Closing and destruction both pass through Release, which stops the timers
 * and lifts the suppression of bus errors.
 */
#include "forms/project/NewProjectDialog.h"

#include "forms/common/FileDialogs.h"
#include "forms/common/Labels.h"
#include "forms/project/AssigningAddressesForm.h"
#include "forms/tasks/MemoryTransferDialog.h"
#include "forms/tasks/ScanProgressDialog.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Desktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quorix {

namespace {
// Holds the untranslated texts; ShowPage translates them when the page is shown.
struct TNewProjectPageTitle
{
    const char* Title;
    const char* Subtitle;
};
// Indexed by TPage, so the entries must keep the order of the enumeration and of the pages added
// in BuildWizard.
const TNewProjectPageTitle NewProjectPageTitles[] = {
    {QT_TRANSLATE_NOOP("QxProject", "Create a QuorixLink project"),
     QT_TRANSLATE_NOOP(
         "QxProject",
         "This file will store all your project settings as well as any settings stored inside your modules")},
    {QT_TRANSLATE_NOOP("QxProject", "Connect to your installation"),
     QT_TRANSLATE_NOOP("QxProject", "Making a connection between the computer and your modules")},
    {QT_TRANSLATE_NOOP("QxProject", "Populating your project"),
     QT_TRANSLATE_NOOP("QxProject", "Scan for modules in your installation to populate your project")},
    {QT_TRANSLATE_NOOP("QxProject", "Synchronise modules"),
     QT_TRANSLATE_NOOP("QxProject", "Match the project configuration with the configuration in the physical modules")},
    {QT_TRANSLATE_NOOP("QxProject", "Ready"),
     QT_TRANSLATE_NOOP("QxProject", "Your project has been created succesfully.")},
};

// The folder a new project starts in: the last project folder, else the documents folder.
QString InitialProjectFolder(const TApplicationSettings& settings)
{
    // ProjectPath can throw. The constructor calls this function, so the exception is turned into
    // the home folder here rather than keeping the wizard from opening.
    try {
        return settings.ProjectPath();
    } catch (const Exception&) {
        return QDir::homePath();
    }
}

// The buttons share the page as their parent, which makes them mutually exclusive in Qt; the row
// layout only adds the indent.
QRadioButton* AddChoice(QVBoxLayout* layout, QWidget* page, const char* name, const char* caption, int indent = 16)
{
    auto* button = new QRadioButton(Tr("QxProject", caption), page);
    button->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout;
    row->addSpacing(indent);
    row->addWidget(button);
    layout->addLayout(row);
    return button;
}

QVBoxLayout* PageLayout(QWidget* page, const char* question)
{
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(Tr("QxProject", question), page));
    return layout;
}
} // namespace

TNewProjectDialog::TNewProjectDialog(const TConnectionContext& context, QWidget* parent)
    : QDialog(parent), FContext(context), FTimer(new QTimer(this)), FUpdateTimer(new QTimer(this)),
      FBusLink(context.Project.BusWrapper())
{
    setObjectName(QStringLiteral("NewProjectDialog"));
    setWindowTitle(Tr("QxProject", "New Project Wizard"));
    FTimer->setInterval(DefaultQuietPeriod);
    // The timer repeats until stopped, so each assignment step stops it before doing its work.
    FTimer->setSingleShot(false);

    FPanels = new QStackedWidget(this);
    // Has to come before the file name is set and ShowPage is called below, as it creates the
    // widgets they use.
    FWizard = BuildWizard();
    FBusErrorPanel = BuildBusErrorPanel();
    FPanels->addWidget(FWizard);
    FPanels->addWidget(FBusErrorPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPanels);
    resize(560, 400);

    // A module-type answer restarts the quiet period of the address assignment.
    FBusLink.Link().OnReceive = [this](TCustomBus*, const TPacket& packet) {
        // Starting a running timer begins its interval again, so a step runs only after a whole
        // interval without such a packet. The isActive test keeps packets that arrive at other
        // times from starting it.
        if (FTimer->isActive() && packet.HasCommand() && packet.Command() == Cmd::ModuleType)
            FTimer->start();
    };
    FUpdateTimer->setInterval(200);
    // The bus state is polled, so the error panel comes and goes within about 200 ms of a change.
    connect(FUpdateTimer, &QTimer::timeout, this, [this] { UpdateBusErrorPanel(); });

    FFileName->setText(QDir(InitialProjectFolder(FContext.Settings)).filePath(QStringLiteral("MyProject.qzp")));
    // May be nullptr; ScanNext then makes a wait window of its own.
    FAssigningForm = TAssigningAddressesForm::Instance();
    ShowPage(pageGeneral);
}

TNewProjectDialog::~TNewProjectDialog()
{
    // Covers a dialog destroyed without having been closed through done.
    Release();
}

QWidget* TNewProjectDialog::BuildWizard()
{
    auto* wizard = new QWidget(this);
    auto* layout = new QVBoxLayout(wizard);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QFrame(wizard);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto* headerLayout = new QVBoxLayout(header);
    FTitle = CreateTitleLabel(QString(), header);
    FTitle->setObjectName(QStringLiteral("lblTitle"));
    FSubtitle = new QLabel(header);
    FSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
    FSubtitle->setWordWrap(true);
    FSubtitle->setIndent(12);
    headerLayout->addWidget(FTitle);
    headerLayout->addWidget(FSubtitle);
    layout->addWidget(header);
    auto* line = new QFrame(wizard);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    FPages = new QStackedWidget(wizard);
    FPages->setContentsMargins(16, 8, 16, 8);
    // The order of these calls gives the page indexes that Page and ShowPage convert to and from
    // TPage.
    FPages->addWidget(BuildGeneralPage());
    FPages->addWidget(BuildConnectPage());
    FPages->addWidget(BuildScanPage());
    FPages->addWidget(BuildReadPage());
    FPages->addWidget(BuildFinishPage());
    layout->addWidget(FPages, 1);

    auto* bottom = new QFrame(wizard);
    bottom->setFrameShape(QFrame::HLine);
    layout->addWidget(bottom);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 12);
    buttons->addStretch();
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(Tr("QxProject", caption), wizard);
        b->setObjectName(QLatin1String(name));
        // An auto-default button becomes the default as soon as it gets the focus, which would
        // override the choice made in ShowPage.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    FBack = button("btnBack", QT_TRANSLATE_NOOP("QxProject", "< &Back"));
    FNext = button("btnNext", QT_TRANSLATE_NOOP("QxProject", "&Next >"));
    FFinish = button("btnFinish", QT_TRANSLATE_NOOP("QxProject", "&Finish"));
    buttons->addSpacing(8);
    FCancel = button("btnCancel", QT_TRANSLATE_NOOP("QxProject", "Cancel"));
    layout->addLayout(buttons);
    connect(FBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(FNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(FFinish, &QPushButton::clicked, this, [this] { Finish(); });
    // Goes through reject, so the button asks for confirmation just as Escape does.
    connect(FCancel, &QPushButton::clicked, this, [this] { reject(); });
    return wizard;
}

QWidget* TNewProjectDialog::BuildGeneralPage()
{
    auto* page = new QWidget(this);
    QVBoxLayout* layout = PageLayout(page, QT_TRANSLATE_NOOP("QxProject", "Select a filename for your project:"));
    auto* row = new QHBoxLayout;
    FFileName = new QLineEdit(page);
    FFileName->setObjectName(QStringLiteral("edtFileName"));
    FFileName->setMaxLength(255);
    auto* browse = new QToolButton(page);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] { Browse(); });
    row->addWidget(FFileName, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* TNewProjectDialog::BuildConnectPage()
{
    auto* page = new QWidget(this);
    QVBoxLayout* layout = PageLayout(page, QT_TRANSLATE_NOOP("QxProject", "Select your connection method:"));
    FConnectExisting = AddChoice(layout, page, "rbConnectExisting",
                                 QT_TRANSLATE_NOOP("QxProject", "Connect to my existing installation"));
    FWorkOffline = AddChoice(layout, page, "rbWorkOffline", QT_TRANSLATE_NOOP("QxProject", "Work offline"));
    // With one choice preset, exactly one of the two is checked, so ConnectNext needs to look at
    // FWorkOffline only.
    FConnectExisting->setChecked(true);
    layout->addStretch();
    return page;
}

QWidget* TNewProjectDialog::BuildScanPage()
{
    auto* page = new QWidget(this);
    QVBoxLayout* layout =
        PageLayout(page, QT_TRANSLATE_NOOP("QxProject", "Select how modules are added to your project:"));
    FScanModules =
        AddChoice(layout, page, "rbScanModules", QT_TRANSLATE_NOOP("QxProject", "Scan my installation for modules"));
    FAutoAssign = new QCheckBox(Tr("QxProject", "Auto-assign addresses"), page);
    FAutoAssign->setObjectName(QStringLiteral("chkAutoAssign"));
    FAutoAssign->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addSpacing(40);
    row->addWidget(FAutoAssign);
    layout->addLayout(row);
    FEmptyProject = AddChoice(layout, page, "rbEmptyProject",
                              QT_TRANSLATE_NOOP("QxProject", "Start with an empty project and add modules later"));
    FScanModules->setChecked(true);
    // Addresses can be assigned only after a scan. The box starts enabled, which already matches
    // the preset choice made before this connection.
    connect(FScanModules, &QRadioButton::toggled, FAutoAssign, &QCheckBox::setEnabled);
    layout->addStretch();
    return page;
}

QWidget* TNewProjectDialog::BuildReadPage()
{
    auto* page = new QWidget(this);
    QVBoxLayout* layout =
        PageLayout(page, QT_TRANSLATE_NOOP("QxProject", "Select whether or not the module memories are retrieved:"));
    FReadSettings =
        AddChoice(layout, page, "rbReadSettings",
                  QT_TRANSLATE_NOOP("QxProject", "Read settings from my existing installation (recommended)"));
    auto* note = new QLabel(Tr("QxProject", "(Modules with an invalid address will not be read)"), page);
    note->setIndent(40);
    layout->addWidget(note);
    FBlankModules =
        AddChoice(layout, page, "rbBlankModules", QT_TRANSLATE_NOOP("QxProject", "Start with blank modules"));
    // ReadNext tests only FBlankModules, so this preset makes reading the default path.
    FReadSettings->setChecked(true);
    layout->addStretch();
    return page;
}

QWidget* TNewProjectDialog::BuildFinishPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(Tr("QxProject", "Press Finish to start configuring your installation."), page));
    layout->addStretch();
    return page;
}

QWidget* TNewProjectDialog::BuildBusErrorPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlBusError"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* icon = new QLabel(panel);
    icon->setPixmap(WindowIcon(WindowPicture::Warning).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);
    auto* column = new QVBoxLayout;
    column->addWidget(CreateTitleLabel(Tr("QxProject", "The bus is experiencing difficulties"), panel));
    auto* text = new QLabel(
        Tr("QxProject", "There is probably something wrong with the bus. ") + QStringLiteral("\n\n")
            + Tr("QxProject", "Please check your installation.") + QStringLiteral("\n\n")
            + Tr("QxProject", "The New Project Wizard will continue when the bus functions properly.")
            + QStringLiteral("\n\n")
            + Tr("QxProject", "Alternatively, you can press the Exit button to stop the New Project Wizard."),
        panel);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch();
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch();
    auto* exit = new QPushButton(Tr("QxProject", "Exit"), panel);
    exit->setObjectName(QStringLiteral("btnExit"));
    // Same way out as Cancel, confirmation included.
    connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    exitRow->addWidget(exit);
    column->addLayout(exitRow);
    layout->addLayout(column, 1);
    return panel;
}

void TNewProjectDialog::SetQuietPeriod(int ms)
{
    // The interval applies to both waits, the one before the addresses are assigned and the one
    // after.
    FTimer->setInterval(ms);
}

TNewProjectDialog::TPage TNewProjectDialog::Page() const
{
    return TPage(FPages->currentIndex());
}

bool TNewProjectDialog::BusErrorPanelVisible() const
{
    return FPanels->currentWidget() == FBusErrorPanel;
}

void TNewProjectDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Stays in force until Release; meanwhile the wizard reports bus trouble through its own
    // panel.
    FContext.Settings.SetSuppressBusError(true);
    FUpdateTimer->start();
    // The name is proposed; the focus goes on to Next.
    FNext->setFocus();
}

void TNewProjectDialog::ShowPage(TPage page)
{
    FPages->setCurrentIndex(int(page));
    FTitle->setText(Tr("QxProject", NewProjectPageTitles[page].Title));
    FSubtitle->setText(Tr("QxProject", NewProjectPageTitles[page].Subtitle));
    // The last page offers Finish in place of Next and Cancel, and Finish also becomes the default
    // button for Enter.
    const bool last = page == pageFinish;
    FBack->setEnabled(page != pageGeneral);
    FNext->setVisible(!last);
    FCancel->setVisible(!last);
    FFinish->setVisible(last);
    (last ? FFinish : FNext)->setDefault(true);
}

void TNewProjectDialog::UpdateBusErrorPanel()
{
    // Without a connection there is no bus to judge, so working offline never brings up the panel.
    const bool busError = FContext.Project.BusWrapper().Connected()
                          && (!FContext.Project.BusActive() || FContext.Project.BufferFull());
    // Only the outer stack changes. The current page stays as it was underneath, and the wizard
    // resumes there once the bus recovers.
    FPanels->setCurrentWidget(busError ? FBusErrorPanel : FWizard);
}

void TNewProjectDialog::Browse()
{
    TFileDialogRequest request;
    request.Save = true;
    request.Title = windowTitle();
    request.Filter = Tr("QxProject", "QuorixLink Project File (*.qzp);;All Files (*.*)");
    request.DefaultSuffix = QStringLiteral("qzp");
    const QFileInfo current(FFileName->text());
    // Starts in the folder typed so far if it exists, otherwise in the proposed project folder.
    request.Folder = !FFileName->text().isEmpty() && current.absoluteDir().exists()
        ? current.absolutePath()
        : InitialProjectFolder(FContext.Settings);
    const QString chosen = AskFileName(this, request);
    // An empty name means nothing was chosen, and the text stays as it was.
    if (!chosen.isEmpty())
        FFileName->setText(QDir::toNativeSeparators(chosen));
}

// The first two handlers report success and the next page is chosen here. The scan and read
// handlers change the page themselves, since after a scan with automatic addressing CompletionStep
// does it.
void TNewProjectDialog::Next()
{
    switch (Page()) {
    case pageGeneral:
        if (GeneralNext())
            ShowPage(pageConnect);
        break;
    case pageConnect:
        // Offline there is nothing to scan or read, so both pages are skipped.
        if (ConnectNext())
            ShowPage(FWorkOffline->isChecked() ? pageFinish : pageScan);
        break;
    case pageScan: ScanNext(); break;
    case pageRead: ReadNext(); break;
    case pageFinish: break;
    }
}

void TNewProjectDialog::Back()
{
    switch (Page()) {
    case pageGeneral: break;
    // The last page can follow three others: connect when offline, scan for an empty project, read
    // otherwise. An empty module list leads back to the scan page, even if the read page was
    // passed with no modules found.
    case pageFinish:
        if (FWorkOffline->isChecked())
            ShowPage(pageConnect);
        else if (FContext.Project.Modules().Count() > 0)
            ShowPage(pageRead);
        else
            ShowPage(pageScan);
        break;
    // The remaining pages follow one another in the enumeration, so read goes back to scan, and
    // scan to connect.
    default: ShowPage(TPage(Page() - 1)); break;
    }
}

bool TNewProjectDialog::GeneralNext()
{
    const QString fileName = FFileName->text().trimmed();
    if (fileName.isEmpty()) {
        ShowError(Tr("QxProject", "Please enter a valid filename for your project"));
        return false;
    }
    // Returning false keeps the wizard on this page with the typed name.
    if (!MayOverwrite(fileName))
        return false;
    TProject& project = FContext.Project;
    project.SetFileName(fileName);
    // The project name keeps the extension: for "Home/MyProject.qzp" it is "MyProject.qzp".
    project.SetName(QFileInfo(fileName).fileName());
    bool created = false;
    // Creation can fail by returning false or by throwing; both end in the same message.
    try {
        created = project.CreateNew();
    } catch (const Exception&) {
        created = false;
    }
    if (!created) {
        ShowError(Tr("QxProject", "Failed to create the project file"));
        return false;
    }
    // Remembered only after success, so a folder where creation failed is not proposed next time.
    FContext.Settings.SetProjectPath(QFileInfo(fileName).absolutePath());
    return true;
}

// Returns true to leave the page: at once when working offline, otherwise only if the project is
// online at the end.
bool TNewProjectDialog::ConnectNext()
{
    TProject& project = FContext.Project;
    // After going Back a connection may still be open. It is closed first, so the choice made now
    // starts from a clean state.
    if (project.Online())
        project.BusWrapper().Close();
    if (FWorkOffline->isChecked())
        return true;
    if (!project.Online()) {
        TConnectionDialog wizard(FContext, this);
        wizard.setWindowModality(Qt::WindowModal);
        // The dialog only collects the choice; the connection is made after it was accepted.
        if (ExecDialog(wizard) == QDialog::Accepted)
            wizard.DoConnect();
    }
    return project.Online();
}

bool TNewProjectDialog::ScanNext()
{
    TProject& project = FContext.Project;
    // Empties the list on every pass, so scanning again after Back does not add to the modules of
    // the previous scan.
    project.Modules().ClearAndFree();
    if (FEmptyProject->isChecked()) {
        ShowPage(pageFinish);
        return true;
    }
    ScanBus(this, project, 0, 255);
    // With the bus in trouble the wizard stays on this page, and pressing Next scans again.
    if (!project.BusActive() || project.BufferFull())
        return false;
    if (!FAutoAssign->isChecked()) {
        ShowPage(pageRead);
        return true;
    }
    if (!FAssigningForm) {
        // Owned by the member although the dialog is also its Qt parent. Members are destroyed
        // before QObject deletes its children, and a destroyed child leaves its parent's list, so
        // it is not deleted twice.
        FOwnAssigningForm = std::make_unique<TAssigningAddressesForm>(this);
        FAssigningForm = FOwnAssigningForm.get();
    }
    // Override cursors stack; the matching restore is in CompletionStep.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Removes every earlier connection, so a timeout runs one step only.
    FTimer->disconnect();
    connect(FTimer, &QTimer::timeout, this, [this] { AssignmentStep(); });
    // Must be started before ExecDialog, which does not return until the wait window closes; the
    // timeouts arrive while it is open and are what finally closes it.
    FTimer->start();
    FAssigningForm->setWindowModality(Qt::ApplicationModal);
    ExecDialog(*FAssigningForm);
    return true;
}

void TNewProjectDialog::AssignmentStep()
{
    // Stopped first, so that the repeating timer cannot fire again while addresses are being
    // assigned.
    FTimer->stop();
    FContext.Project.AutoAssignAddresses();
    // Dropping the connection whose slot is running is allowed: Qt keeps the slot object alive
    // until the call returns.
    FTimer->disconnect();
    connect(FTimer, &QTimer::timeout, this, [this] { CompletionStep(); });
    // A second quiet period, again prolonged by module-type packets, lets the answers to the
    // assignment come in before the wizard moves on.
    FTimer->start();
}

void TNewProjectDialog::CompletionStep()
{
    FTimer->stop();
    FTimer->disconnect();
    // Calls done directly because reject does nothing in that window. ExecDialog in ScanNext
    // returns only after this step is through, by which time the read page is showing.
    FAssigningForm->done(QDialog::Accepted);
    QApplication::restoreOverrideCursor();
    ShowPage(pageRead);
}

void TNewProjectDialog::ReadNext()
{
    if (FBlankModules->isChecked()) {
        ShowPage(pageFinish);
        return;
    }
    const TModules& modules = FContext.Project.Modules();
    std::vector<TModule*> readable;
    bool incomplete = false;
    for (TModule* module : modules) {
        const uint8_t address = module->MainAddress();
        // Leaves out modules at 0xFF, without memory, or sharing an address: of two modules at
        // 0x12 neither is read, as an answer could not be told apart.
        if (address != 0xFF && module->Memory().Size() > 0 && !modules.HasDuplicates(address))
            readable.push_back(module);
        else
            incomplete = true;
    }
    // One warning covers all modules left out; the others are still read below.
    if (incomplete)
        ShowWarning(Tr("QxProject", "Your project contains modules that can not be read.") + QStringLiteral("\n\n")
                    + Tr("QxProject",
                         "Address conflicts were detected during the scan. Temporary bus instability may "
                         "have caused false positives. We recommend performing a second scan. If the second "
                         "scan shows the exact same address conflicts, please resolve them via the address "
                         "management dialog."));
    if (!readable.empty()) {
        TMemoryTransferDialog transfer(this);
        transfer.setWindowModality(Qt::WindowModal);
        // The list is moved into the dialog, so readable must not be used after this line.
        transfer.SetModules(std::move(readable));
        transfer.SetMode(TTransferMode::tmRead);
        transfer.SetOnlyWriteChanges(false);
        // The result is not looked at: the last page follows even if the transfer was broken off.
        ExecDialog(transfer);
    }
    ShowPage(pageFinish);
}

void TNewProjectDialog::Finish()
{
    TProject& project = FContext.Project;
    if (project.Online()) {
        // Read once for date and time together; two readings could fall on either side of
        // midnight.
        const QDateTime now = QDateTime::currentDateTime();
        project.Tx_DateTime(now.date(), now.time(), FContext.Settings.DaylightSummerTimeClockSync());
    }
    // Ends in done, which releases the timers and the bus link.
    accept();
}

void TNewProjectDialog::reject()
{
    // On the last page the installation has been read: closing keeps it, as Finish does.
    if (Page() == pageFinish) {
        Finish();
        return;
    }
    // Escape and closing the window arrive here as well as the Cancel and Exit buttons, so each of
    // them asks first.
    if (AskConfirmation(Tr("QxProject", "Are you sure you want to close this wizard?"), false) != TModalResult::mrYes)
        return;
    // The project is closed only after the confirmation, before the dialog itself goes.
    Cancelled();
    QDialog::reject();
}

void TNewProjectDialog::Cancelled()
{
    FContext.Project.Close();
}

void TNewProjectDialog::done(int result)
{
    // Accepting and rejecting both pass here, so the bus link and the suppression are gone before
    // the caller carries on.
    Release();
    QDialog::done(result);
}

void TNewProjectDialog::Release()
{
    // The destructor calls this again after done. Without the guard, that second run could lift a
    // suppression set by someone else in the meantime. As the flag is never reset, a dialog object
    // serves for one showing.
    if (FReleased)
        return;
    FReleased = true;
    FTimer->stop();
    FUpdateTimer->stop();
    FContext.Settings.SetSuppressBusError(false);
    // The receive handler captures this, so the link is given up here rather than kept by a closed
    // dialog.
    FBusLink = {};
}

} // namespace Quorix
