/*
 * Builds the program step pages of a module: a tab widget with one page per step kind, each page a
 * sortable list with commands and the choice of active program. A page's model holds plain
 * pointers into the kind's step list, filtered to that kind, and a proxy sorts them for the view.
 * Commands change the module's steps directly and then call FillList, which rereads the pointers
 * and updates the commands; without it the model would keep pointing at deleted steps. Choosing a
 * program sends a command, while a module status change reads the active program back into the
 * combo.
 */
#include "forms/config/pages/ProgramStepsPage.h"

#include "forms/common/Labels.h"
#include "forms/config/dialogs/ProgramStepDialog.h"
#include "forms/config/framework/FieldBinder.h"
#include "forms/config/framework/SharedMarks.h"
#include "forms/config/rules/ProgramStepRules.h"
#include "forms/config/rules/ProgramStepTexts.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exception.h"
#include "Quorix/Generics/Collections.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/ProgramStepActions/Loader.h"
#include "Quorix/Translate.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const StepsContext = "ConfigFrmProgramSteps";

// Finds the programs interface by a run-time cast, so a module without it ends in an exception
// instead of a null. The message comes in untranslated and is translated only when thrown.
IPrograms& ProgramsOf(TModule& module, const char* message)
{
    if (auto* programs = dynamic_cast<IPrograms*>(&module))
        return *programs;
    throw Exception(Tr(StepsContext, message));
}

// Raises when no action loader is set; RunEditor catches that and shows it, while ActionName in
// the list model just leaves the text empty.
const TProgramStepActionList& KindActions(const TProgramStepType& kind)
{
    if (!ProgramStepActionsLoader)
        throw Exception(Tr(StepsContext, "The program-step actions are not loaded"));
    return ProgramStepActionsLoader->Actions(kind.ProgramStepActionType());
}

QString KindCaption(TProgramStepTypeName name)
{
    switch (name) {
    case TProgramStepTypeName::pstnInput:
        return Tr(StepsContext, "Push buttons");
    case TProgramStepTypeName::pstnSensor:
        return Tr(StepsContext, "Sensor");
    case TProgramStepTypeName::pstnThermostat:
        return Tr(StepsContext, "Thermostat");
    case TProgramStepTypeName::pstnOutput:
        return Tr(StepsContext, "Output");
    case TProgramStepTypeName::pstnAlarms:
        return Tr(StepsContext, "Alarms");
    case TProgramStepTypeName::pstnRelays:
        return Tr(StepsContext, "Relay modules");
    case TProgramStepTypeName::pstnBlinds:
        return Tr(StepsContext, "Blinds");
    }
    return {};
}

} // namespace

// The rows of one step list: a view on the module's steps of one kind, never a copy of them.
class TProgramStepListModel : public QAbstractTableModel
{
public:
    // The order must match the titles in headerData. ColumnCount comes last and so equals the
    // number of columns, 5.
    enum TColumn { colChannel, colProgram, colRecurrence, colTime, colAction, ColumnCount };

    explicit TProgramStepListModel(const TProgramStepType& kind) : FKind(kind) {}

    // The kind's list can also hold steps that do not belong to the kind, so each one is tested.
    // The reset tells proxy and view that their rows and selection are void, and it must surround
    // the change to FSteps.
    void Fill()
    {
        beginResetModel();
        FSteps.clear();
        for (const auto& step : FKind.ProgramSteps())
            if (StepBelongsToKind(FKind, *step))
                FSteps.push_back(step.get());
        endResetModel();
    }
    // at() raises for a row outside the list instead of reading past its end.
    TProgramStep_V2* Step(int row) const { return FSteps.at(std::size_t(row)); }

    // A flat table has rows only under the invisible root, so a valid parent gives 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FSteps.size()); }
    int columnCount(const QModelIndex& = {}) const override { return ColumnCount; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        const QStringList titles{Tr(StepsContext, "Channel"), Tr(StepsContext, "Program"),
                                 Tr(StepsContext, "Recurrence"), Tr(StepsContext, "Time"), Tr(StepsContext, "Action")};
        return titles.value(section);
    }

    // Serves two roles: the display text, and under UserRole a number for the proxy to sort by. As
    // text, 9:30 would come after 10:00; as milliseconds, 34200000 comes before 36000000.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::UserRole))
            return {};
        const TProgramStep_V2& step = *Step(index.row());
        const bool sortKey = role == Qt::UserRole;
        switch (index.column()) {
        case colChannel:
            return sortKey ? QVariant(int(step.Channel()->Id())) : QVariant(step.Channel()->GetFullCaption());
        case colProgram:
            return sortKey ? QVariant(int(step.Progrm())) : QVariant(ProgramNames().value(int(step.Progrm())));
        case colRecurrence:
            return sortKey ? QVariant(int(step.TimeBase())) : QVariant(RecurrenceText(step));
        case colTime: {
            const QTime time = GetProgramStepClockTime(step).time();
            return sortKey ? QVariant(time.msecsSinceStartOfDay()) : QVariant(time.toString(QStringLiteral("h:mm")));
        }
        case colAction:
            return sortKey ? QVariant(int(step.ActionIndex())) : QVariant(ActionName(step.ActionIndex()));
        default:
            return {};
        }
    }

private:
    QString ActionName(int number) const
    {
        if (!ProgramStepActionsLoader)
            return {};
        const TProgramStepActionList& actions = ProgramStepActionsLoader->Actions(FKind.ProgramStepActionType());
        // An unknown action number gives an empty text, because the number is checked before the
        // action is fetched.
        return actions.ContainsActionNumber(number) ? actions.GetActionMapByNumber(number)->Name() : QString();
    }

    const TProgramStepType& FKind;
    // Borrowed pointers, good only until a step is deleted; Fill must run after each such change.
    std::vector<TProgramStep_V2*> FSteps;
};

// FPrograms is set up ahead of the model and the widgets because it is declared before them, so a
// module without programs raises before any of those exist.
TConfigFrmProgramSteps::TConfigFrmProgramSteps(QWidget* parent, TProgramStepType& kind, TModule& module)
    : QFrame(parent), FModule(module),
      FPrograms(ProgramsOf(module, QT_TRANSLATE_NOOP(StepsContext, "Module does not support Programs"))), FKind(kind),
      FModuleLink(module.ModuleLinks()), FModel(std::make_unique<TProgramStepListModel>(kind)),
      FSorted(new QSortFilterProxyModel(this)), FActiveProgram(new QComboBox),
      FAdd(new QAction(Tr(StepsContext, "&Add"), this)), FEdit(new QAction(Tr(StepsContext, "&Edit"), this)),
      FDelete(new QAction(Tr(StepsContext, "&Delete"), this)), FClear(new QAction(Tr(StepsContext, "&Clear"), this)),
      FList(new QTreeView), FInner(new QWidget), FWarning(new QFrame)
{
    setObjectName(QStringLiteral("TConfigFrmProgramSteps"));
    FActiveProgram->setObjectName(QStringLiteral("cbActiveProgram"));
    FList->setObjectName(QStringLiteral("VTP"));
    FWarning->setObjectName(QStringLiteral("pnlTemp"));
    FAdd->setObjectName(QStringLiteral("actAddProgramStep"));
    FEdit->setObjectName(QStringLiteral("actEditProgramStep"));
    FDelete->setObjectName(QStringLiteral("actDeleteProgramStep"));
    FClear->setObjectName(QStringLiteral("actClearProgramSteps"));

    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(new QLabel(Tr(StepsContext, "Active program:")));
    bar->addWidget(FActiveProgram);
    auto* hint = new QLabel;
    ShowSharedMark(*hint, TSharedMark::smInformation);
    hint->setObjectName(QStringLiteral("hintActiveProgram"));
    hint->setToolTip(QString(Tr(StepsContext,
        "The active program defines which set of program steps are executed on this module.\r\n\r\n"
        "When Program 1 is active, all program steps of Program 1 on this module will be executed. When Program 2 "
        "is active, all program steps of Program 2 will be executed, and the same goes for Program 3. If no program "
        "is active, no program steps will be executed on this module.\r\n\r\n"
        "The active program is set per module, and can be changed by actions or by using the Operate or Config "
        "dialogs in QuorixLink")).remove(QLatin1Char('\r')));
    bar->addWidget(hint);
    bar->addSeparator();
    for (QAction* action : {FAdd, FEdit, FDelete, FClear})
        bar->addAction(action);
    std::vector<TChoice> programs;
    // The data of an entry is the program number, 0 to 3, which the combo handler below casts back
    // to TProgram.
    for (int program = 0; program < 4; ++program)
        programs.push_back({ProgramNames()[program], program});
    FillChoices(*FActiveProgram, programs);

    FSorted->setSourceModel(FModel.get());
    // Sorts by the numeric keys from data() rather than by the shown text.
    FSorted->setSortRole(Qt::UserRole);
    // Must come before FillList and the selection connection below: the view gets its selection
    // model from setModel, and SelectedStep reads that model.
    FList->setModel(FSorted);
    FList->setRootIsDecorated(false);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setSortingEnabled(true);
    FList->sortByColumn(0, Qt::AscendingOrder);
    FList->header()->resizeSection(TProgramStepListModel::colChannel, 150);
    FList->header()->resizeSection(TProgramStepListModel::colProgram, 120);
    FList->header()->resizeSection(TProgramStepListModel::colRecurrence, 240);
    FList->header()->resizeSection(TProgramStepListModel::colAction, 120);

    auto* warningRow = new QHBoxLayout(FWarning);
    auto* warningPicture = new QLabel;
    warningPicture->setObjectName(QStringLiteral("imgTempWarning"));
    ShowSharedMark(*warningPicture, TSharedMark::smWarning);
    warningRow->addWidget(warningPicture);
    auto* warning = new QLabel;
    warning->setObjectName(QStringLiteral("lblTempSensorWarning"));
    warningRow->addWidget(warning, 1);
    FWarning->setAutoFillBackground(true);
    FWarning->setStyleSheet(QStringLiteral("QFrame#pnlTemp { background: #FFFFE1; }"));
    FWarning->hide();

    auto* inner = new QVBoxLayout(FInner);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(bar);
    inner->addWidget(FList, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FWarning);
    layout->addWidget(FInner, 1);

    // Keeps the page in step with the module: the active program is read again, and UpdateActions
    // enables or disables the combo by the online state.
    FModuleLink.Link().OnStatusChanged = [this](TModule*) {
        ShowActiveProgram();
        UpdateActions();
    };
    FillList();
    ShowActiveProgram();
    // Count() is tested first so that subchannel 0 exists when its address is read. Address 0xFF
    // means unassigned, and steps cannot be created then.
    if (kind.ProgramStepTypeName() == TProgramStepTypeName::pstnThermostat && kind.SubChannels().Count() > 0 &&
        kind.SubChannels().GetChannelBySubIdx(0)->Address() == 0xFF) {
        // Disabling the inner widget blocks toolbar and list together, while the warning lies
        // outside it and stays enabled. With FCanUse cleared, later UpdateActions calls return
        // early.
        FInner->setEnabled(false);
        warning->setText(Tr(StepsContext, "The address of the thermostat is unassigned, you cannot create program "
                                          "steps until it is assigned"));
        FWarning->show();
        FCanUse = false;
    }

    connect(FAdd, &QAction::triggered, this, [this] { AddStep(); });
    connect(FEdit, &QAction::triggered, this, [this] { EditStep(); });
    connect(FDelete, &QAction::triggered, this, [this] { DeleteStep(); });
    connect(FClear, &QAction::triggered, this, [this] { ClearSteps(); });
    connect(FList, &QTreeView::doubleClicked, this, [this] { EditStep(); });
    connect(FList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    // The activated signal comes only from a choice by the user, so ShowActiveProgram can set the
    // combo without sending a command back to the module.
    connect(FActiveProgram, &QComboBox::activated, this, [this] {
        Tx_SelectProgram(FModule, TProgram(FActiveProgram->currentData().toInt()));
    });
    UpdateActions();
}

TConfigFrmProgramSteps::~TConfigFrmProgramSteps()
{
    // The view goes before its model.
    FList->setModel(nullptr);
    // Members are destroyed before the QFrame base deletes its children. The proxy is such a child
    // and outlives FModel, so it must let go of the model first.
    FSorted->setSourceModel(nullptr);
}

void TConfigFrmProgramSteps::FillList()
{
    FModel->Fill();
    UpdateActions();
}

void TConfigFrmProgramSteps::ShowActiveProgram()
{
    SelectChoice(*FActiveProgram, int(FPrograms.GetProgramCollection().ActiveProgram()));
}

TProgramStep_V2* TConfigFrmProgramSteps::SelectedStep() const
{
    const QModelIndexList rows = FList->selectionModel()->selectedRows();
    // The view's row belongs to the sorted proxy and has to be mapped to the model. Sorted by
    // time, view row 0 may be model row 3.
    return rows.isEmpty() ? nullptr : FModel->Step(FSorted->mapToSource(rows.front()).row());
}

void TConfigFrmProgramSteps::UpdateActions()
{
    if (!FCanUse)
        return;
    const bool selected = SelectedStep() != nullptr;
    // Adding needs at least one eligible channel for the new step. Clear goes by the filtered rows
    // of this page, not by the whole step list.
    FAdd->setEnabled(!EligibleChannels(FKind).empty());
    FEdit->setEnabled(selected);
    FDelete->setEnabled(selected);
    FClear->setEnabled(FModel->rowCount() > 0);
    FActiveProgram->setEnabled(FModule.Quorix() && FModule.Quorix()->Online());
}

// Shared by AddStep and EditStep. With existing false the step's settings are not read, so the
// editor opens with its own initial values.
bool TConfigFrmProgramSteps::RunEditor(TProgramStep_V2& step, bool existing)
{
    TProgramCollection& programs = FPrograms.GetProgramCollection();
    TProgramStepDialog_V2 editor(this);
    // Channels, actions, alarms and calendar go in before CopySettingsFrom, so that the choices
    // are there when the step's settings are put into the editor.
    try {
        editor.AddChannels(EligibleChannels(FKind));
        editor.SetActions(KindActions(FKind));
        editor.SetAlarm1(programs.GetAlarm(0));
        editor.SetAlarm2(programs.GetAlarm(1));
        editor.SetSolarCalendar(&programs.SolarCalendar());
        if (existing)
            editor.CopySettingsFrom(step);
    } catch (const Exception& error) {
        ShowError(error.Message());
        return false;
    }
    if (ExecDialog(editor) != QDialog::Accepted)
        return false;
    editor.ApplySettingsTo(step);
    return true;
}

void TConfigFrmProgramSteps::AddStep()
{
    TProgramSteps_V2& steps = FKind.ProgramSteps();
    if (!steps.CanAdd()) {
        // Before a step is made: the user does not fill in a step the module cannot hold.
        try {
            // Called for the exception it raises: its text is shown as the error, so the limit
            // message is not worded a second time here.
            RaiseLimitExceeded();
        } catch (const Exception& error) {
            ShowError(error.Message());
        }
        return;
    }
    // The step stays owned here until Add; after a cancel it is simply destroyed and the list has
    // not changed.
    auto step = std::make_unique<TProgramStep_V2>();
    if (!RunEditor(*step, false))
        return;
    // The local pointer is empty after the move, so the stored step is reached through what Add
    // returns. The list is refilled before the warning, so the new row is already in place when
    // the message shows.
    const TProgramStep_V2& added = *steps.Add(std::move(step));
    FillList();
    WarnDisabledSunTimes(added);
}

void TConfigFrmProgramSteps::EditStep()
{
    // The pointer is taken before FillList resets the selection. It stays valid afterwards,
    // because refilling replaces only the model's pointers and not the steps.
    TProgramStep_V2* step = SelectedStep();
    if (!step || !RunEditor(*step, true))
        return;
    FillList();
    WarnDisabledSunTimes(*step);
}

void TConfigFrmProgramSteps::DeleteStep()
{
    TProgramStep_V2* step = SelectedStep();
    if (!step || AskConfirmation(Tr(StepsContext, "Are you sure you want to remove this program step?"), false) !=
                     TModalResult::mrYes)
        return;
    TProgramSteps_V2& steps = FKind.ProgramSteps();
    // The view is filtered and sorted, so its row number is no index into the step list; the step
    // is found by its address instead. FillList has to follow, as the model still holds a pointer
    // to the deleted step.
    for (int i = 0; i < steps.Count(); ++i)
        if (steps.Item(i).get() == step) {
            steps.Delete(i);
            break;
        }
    FillList();
}

void TConfigFrmProgramSteps::ClearSteps()
{
    if (AskConfirmation(Tr(StepsContext, "Remove all program steps?"), false) != TModalResult::mrYes)
        return;
    TProgramSteps_V2& steps = FKind.ProgramSteps();
    // Runs backwards, so that a deletion moves only steps already visited. Going up, deleting
    // index 1 would move step 2 to index 1 and skip it. Steps on channels outside this kind stay.
    for (int i = steps.Count() - 1; i >= 0; --i)
        if (FKind.SubChannels().Contains(steps.Item(i)->Channel()))
            steps.Delete(i);
    FillList();
}

// Only warns; the step is already in the list and is kept. Steps with another time base, or whose
// sun time is enabled, pass silently.
void TConfigFrmProgramSteps::WarnDisabledSunTimes(const TProgramStep_V2& step)
{
    const TSolarCalendar& calendar = FPrograms.GetProgramCollection().SolarCalendar();
    if (step.TimeBase() == TTimeBase::tbSunrise && !calendar.Sunrise())
        ShowWarning(Tr(StepsContext, "Sunrise is currently disabled for this module therefore this program step will "
                                     "not be executed. To enable these, right-click on the module in the Project "
                                     "Navigation pane and select Operate."));
    else if (step.TimeBase() == TTimeBase::tbSunset && !calendar.Sunset())
        ShowWarning(Tr(StepsContext, "Sunset is currently disabled for this module therefore this program step will "
                                     "not be executed. To enable these, right-click on the module in the Project "
                                     "Navigation pane and select Operate."));
}

TProgramStepFrame::TProgramStepFrame(QWidget* parent, TModule& module) : QFrame(parent), FTabs(new QTabWidget)
{
    setObjectName(QStringLiteral("TProgramStepFrame"));
    FTabs->setObjectName(QStringLiteral("tabProgramSteps"));
    // The pages keep references to the group's kinds and to the module, so both must outlive this
    // frame. A group without kinds gives no tabs.
    const TProgramStepGroup& group =
        ProgramsOf(module, QT_TRANSLATE_NOOP(StepsContext, "Module does not support program steps"))
            .GetProgramCollection().ProgramStepGroup();
    for (int i = 0; i < group.Count(); ++i) {
        TProgramStepType& kind = group.GetProgramStepType(i);
        // The page is created without a parent because addTab takes it over.
        FTabs->addTab(new TConfigFrmProgramSteps(nullptr, kind, module), KindCaption(kind.ProgramStepTypeName()));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTabs);
}

} // namespace Quorix
