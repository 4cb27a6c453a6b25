/*
 * Shows and edits the conditions of one alarm output: a base frame holds the list, the buttons,
 * the name field and the operator box, and two derived pages supply the conditions of an analog
 * module or a weather station. Each derived constructor calls Build, which needs the virtual
 * functions and so cannot run in the base constructor. A button goes through a public method such
 * as Add to the derived DoAdd, DoEdit, DoDelete or DoClear, which changes the output directly.
 * Refresh then reads the list again through Count and the cell function, so the frame itself keeps
 * no copy of the conditions.
 */
#include "forms/config/pages/AlarmConditionPages.h"

#include "forms/config/dialogs/AlarmConditionDialogs.h"
#include "forms/config/framework/TabCaptions.h"
#include "forms/models/ColumnListModel.h"

#include "app/QxApp/EditRules.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Models/AlarmOutputs.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Core/Texts/AlarmTexts.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

const char* const ConditionsContext = "AlarmConditionForm";
// The tooltip of the name field spells out the same 16 as text, so the two have to change
// together.
constexpr int AlarmNameSize = 16;
// The operator column plus the six columns of a condition. The cell functions of both derived
// pages switch on column numbers 1 to 6, so a new column needs a title in Build and a case in each
// of them.
constexpr int ConditionColumns = 7;

// A value other than mloAnd reads as OR, so the operator column and the combo box never get an
// empty text from here.
QString OperatorText(int op)
{
    return op == int(TLogicalOperator::mloAnd) ? Tr(ConditionsContext, "AND") : Tr(ConditionsContext, "OR");
}

QAction* ConditionAction(QWidget* owner, const QString& caption, const char* name, const QString& hint)
{
    // The owner becomes the parent, so the action is deleted with the frame although the toolbar
    // only refers to it.
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    return action;
}

// Runs the condition dialog for a new condition (edited none) or for the edited one; a new one is
// added to the output with the operator op. Whether the dialog was closed with OK.
template <typename TDialog, typename TModuleOf, typename TOutput>
bool RunConditionDialog(QWidget* owner, TModuleOf& module, TOutput& output, typename TOutput::TCondition* edited, int op)
{
    // Runs modally on the stack. An edited condition is first copied into the dialog, and nothing
    // reaches the model before OK, so a cancelled dialog leaves the output as it was.
    TDialog dialog(owner, module);
    dialog.SetAlarmName(output.GetCaption());
    if (edited)
        dialog.CopyFrom(*edited);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return false;
    // The new condition is created only here, after OK; creating it before the dialog would leave
    // an empty condition behind on cancel.
    auto& condition = edited ? *edited : module.AddConditionToOutput(output);
    dialog.ApplyTo(condition);
    // An edited condition keeps its operator, because the operator belongs to the whole list and
    // is set from the footer. That is why the DoEdit functions can pass 0 for op: it is not read
    // when edited is set.
    if (!edited)
        condition.LogicalOperator = TLogicalOperator(op);
    return true;
}

} // namespace

// Leaves the list without a model: FModel stays null until the derived constructor calls Build, so
// Refresh must not be called before that. The widgets are made without a parent and get one when
// the layouts and the toolbar take them in.
TAlarmConditionsFrame::TAlarmConditionsFrame(QWidget* parent, TAlarmOutput& output)
    : QFrame(parent), FOutput(output), FName(new QLineEdit), FList(new QTreeView), FFooter(new QWidget),
      FOperator(new QComboBox), FAdd(ConditionAction(this, Tr(ConditionsContext, "&Add"), "actAdd",
                                                     Tr(ConditionsContext, "Add a new condition to the alarm"))),
      FEdit(ConditionAction(this, Tr(ConditionsContext, "&Edit"), "actEdit", Tr(ConditionsContext, "Edit the selected condition"))),
      FDelete(ConditionAction(this, Tr(ConditionsContext, "&Delete"), "actDelete",
                              Tr(ConditionsContext, "Delete the selected condition"))),
      FClear(ConditionAction(this, Tr(ConditionsContext, "&Clear"), "actClear",
                             Tr(ConditionsContext, "Delete all conditions for this alarm")))
{
    FName->setObjectName(QStringLiteral("txtAlarmName"));
    AttachNameRules(*FName, AlarmNameSize);
    // Room for 16 letters W, one of the widest letters, so a name of full length fits in ordinary
    // text.
    FName->setMaximumWidth(FName->fontMetrics().horizontalAdvance(QLatin1Char('W')) * AlarmNameSize);
    FName->setToolTip(Tr(ConditionsContext, "Name of the alarm (max. 16 characters)"));
    FList->setObjectName(QStringLiteral("VTA"));
    FList->setRootIsDecorated(false);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FOperator->setObjectName(QStringLiteral("cbOperator"));
    // The index of an item is the numeric value of its operator: index 1 is stored as
    // TLogicalOperator(1) and shown again by OperatorText(1). Reordering the items would change
    // what is written into the conditions.
    FOperator->addItems({OperatorText(0), OperatorText(1)});
    FOperator->setToolTip(Tr(ConditionsContext, "Choose whether the different conditions of this alarm have to be "
                                                "processed in a logical OR function, or a logical AND function"));

    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {FAdd, FEdit, FDelete, FClear})
        bar->addAction(action);
    bar->addSeparator();
    bar->addWidget(new QLabel(Tr(ConditionsContext, "Alarm name:")));
    bar->addWidget(FName);
    auto* footer = new QHBoxLayout(FFooter);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->addWidget(new QLabel(Tr(ConditionsContext, "Operator:")));
    footer->addWidget(FOperator);
    footer->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(FList, 1);
    layout->addWidget(FFooter);

    connect(FAdd, &QAction::triggered, this, [this] { Add(); });
    connect(FEdit, &QAction::triggered, this, [this] { Edit(); });
    connect(FDelete, &QAction::triggered, this, [this] { Delete(); });
    connect(FClear, &QAction::triggered, this, [this] { Clear(); });
    connect(FList, &QTreeView::doubleClicked, this, [this] { Edit(); });
    // Sent for typing only, not for setText, so loading the name in Build does not write it back.
    // The caption of the tab that hosts the page follows each keystroke.
    connect(FName, &QLineEdit::textEdited, this, [this](const QString& text) {
        FOutput.SetCaption(text);
        SetHostTabCaption(*this, text);
    });
    // Writes the chosen operator into every condition, including the first, whose operator the
    // list does not show. The conditions of an output thus end up with one common operator. Sent
    // for a choice by the user only, not for setCurrentIndex.
    connect(FOperator, &QComboBox::activated, this, [this](int op) {
        for (int row = 0; row < Count(); ++row)
            SetOperator(row, op);
        Refresh();
    });
}

TAlarmConditionsFrame::~TAlarmConditionsFrame()
{
    // FModel is a member and is destroyed right after this body, while the list is a child widget
    // that the QWidget base deletes later. Detaching it here keeps the list from working with a
    // model whose functions call into an object already half gone.
    FList->setModel(nullptr);
}

// To be called once from the derived constructor, after its references are set: Count, OperatorOf
// and the cell function are used before this returns. The cell function gets rows from 0 and
// columns from 1 to 6, as column 0 is answered here.
void TAlarmConditionsFrame::Build(const QString& watchedTitle, std::function<QString(int row, int column)> cell)
{
    const QString titles[ConditionColumns] = {
        QString(), watchedTitle, Tr(ConditionsContext, "Condition"), Tr(ConditionsContext, "Activation level"),
        Tr(ConditionsContext, "Activation delay"), Tr(ConditionsContext, "Deactivation level"),
        Tr(ConditionsContext, "Deactivation delay")};
    std::vector<TColumnListModel::TColumn> columns;
    // The operator stands between a condition and the one above it, so the first row stays blank.
    // With three conditions joined by AND, rows 1 and 2 show it and row 0 does not.
    columns.push_back({titles[0], [this](int row) { return row > 0 && Count() > 1 ? OperatorText(OperatorOf(row)) : QString(); }});
    for (int column = 1; column < ConditionColumns; ++column)
        columns.push_back({titles[column], [cell, column](int row) { return cell(row, column); }});
    columns[4].Hint = Tr(ConditionsContext, "Time during which the activation level has to be exceeded before the "
                                            "channel is pressed");
    columns[6].Hint = Tr(ConditionsContext, "Time during which the deactivation level has to be exceeded before the "
                                            "channel is released");
    FModel = std::make_unique<TColumnListModel>([this] { return Count(); }, std::move(columns));
    FList->setModel(FModel.get());
    FList->header()->resizeSection(0, 48);
    // Has to follow setModel, which gives the list a new selection model; a connection made
    // earlier would not hear of selections in this one.
    connect(FList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    FName->setText(FOutput.GetCaption());
    // Taken from the second condition, the first one whose operator is visible in the list. With
    // fewer than two conditions the box starts at index 0.
    FOperator->setCurrentIndex(Count() > 1 ? OperatorOf(1) : 0);
    Refresh();
    // Every caption shows without scrolling (they are longer in Dutch and French).
    FList->setMinimumWidth(FList->header()->length() + 2 * FList->frameWidth());
}

int TAlarmConditionsFrame::ChosenOperator() const
{
    // An empty choice has index -1, which is no operator; it counts as 0.
    return std::max(0, FOperator->currentIndex());
}

int TAlarmConditionsFrame::SelectedRow() const
{
    const QModelIndexList rows = FList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TAlarmConditionsFrame::Refresh()
{
    // The model is rebuilt first, since the column widths and the selected row are both read from
    // its current rows.
    FModel->Rebuild();
    for (int column = 1; column < ConditionColumns; ++column)
        FList->resizeColumnToContents(column);
    // An operator has a meaning only between two conditions, so the footer is hidden for none or
    // one. A hidden box still supplies ChosenOperator for the next condition added.
    FFooter->setVisible(Count() > 1);
    UpdateActions();
}

void TAlarmConditionsFrame::UpdateActions()
{
    FEdit->setEnabled(SelectedRow() >= 0);
    FDelete->setEnabled(SelectedRow() >= 0);
    FClear->setEnabled(Count() > 0);
}

void TAlarmConditionsFrame::Add()
{
    DoAdd();
}

void TAlarmConditionsFrame::Edit()
{
    // A double click arrives here as well, without its index; the selected row decides, and
    // without one nothing happens.
    if (SelectedRow() >= 0)
        DoEdit(SelectedRow());
}

void TAlarmConditionsFrame::Delete()
{
    // DoDelete returns false when the user declines, and then the list is left alone.
    if (SelectedRow() >= 0 && DoDelete(SelectedRow()))
        Refresh();
}

void TAlarmConditionsFrame::Clear()
{
    if (AskConfirmation(Tr(ConditionsContext, "Remove all alarm conditions?"), false) != TModalResult::mrYes)
        return;
    DoClear();
    Refresh();
}

TAnalogAlarmConditionForm::TAnalogAlarmConditionForm(QWidget* parent, TAnalogAlarmOutput& output, TKMQ46& module)
    : TAlarmConditionsFrame(parent, output), FAnalogOutput(output), FModule(module)
{
    setObjectName(QStringLiteral("TAnalogAlarmConditionForm"));
    // The column numbers follow the titles in Build, with the default standing for column 6. A
    // condition without a sensor gets empty texts in columns 1, 3 and 5, because the level texts
    // need the sensor to convert the level.
    Build(Tr(ConditionsContext, "Sensor"), [this](int row, int column) -> QString {
        const TAnalogAlarmCondition& c = *FAnalogOutput.AlarmConditions()[std::size_t(row)];
        switch (column) {
        case 1: return c.Sensor ? c.Sensor->GetCaption() : QString();
        case 2: return ComperatorText(c.Comperator);
        case 3: return c.Sensor ? AnalogLevelText(*c.Sensor, c.ActivationMode, c.ActivationLevel) : QString();
        case 4: return AlarmTimeText(c.ActivationTime);
        case 5: return c.Sensor ? AnalogLevelText(*c.Sensor, c.DeActivationMode, c.DeActivationLevel) : QString();
        default: return AlarmTimeText(c.DeActivationTime);
        }
    });
}

int TAnalogAlarmConditionForm::Count() const
{
    return int(FAnalogOutput.AlarmConditions().size());
}

int TAnalogAlarmConditionForm::OperatorOf(int row) const
{
    return int(FAnalogOutput.AlarmConditions()[std::size_t(row)]->LogicalOperator);
}

void TAnalogAlarmConditionForm::SetOperator(int row, int op)
{
    FAnalogOutput.AlarmConditions()[std::size_t(row)]->LogicalOperator = TLogicalOperator(op);
}

void TAnalogAlarmConditionForm::DoAdd()
{
    // The limit applies to the module, not to this output: conditions of its other outputs use up
    // the same room. Checked before the dialog, so nothing is typed in vain.
    if (FModule.AlarmConditionsCount() >= FModule.AlarmConditionsLimit()) {
        ShowError(Tr(ConditionsContext, "Maximum amount of alarm conditions exceeded"));
        return;
    }
    // A condition here watches a sensor, so without a configured one there would be nothing to
    // choose in the dialog.
    if (!FModule.AnalogInputs().HasConfiguredSensors()) {
        ShowError(Tr(ConditionsContext, "No sensors configured!"));
        return;
    }
    if (RunConditionDialog<TAnalogAlarmConditionDialog>(this, FModule, FAnalogOutput, nullptr, ChosenOperator()))
        Refresh();
}

void TAnalogAlarmConditionForm::DoEdit(int row)
{
    TAnalogAlarmCondition* condition = FAnalogOutput.AlarmConditions()[std::size_t(row)].get();
    if (RunConditionDialog<TAnalogAlarmConditionDialog>(this, FModule, FAnalogOutput, condition, 0))
        Refresh();
}

bool TAnalogAlarmConditionForm::DoDelete(int row)
{
    auto& conditions = FAnalogOutput.AlarmConditions();
    conditions.erase(conditions.begin() + row);
    return true;
}

void TAnalogAlarmConditionForm::DoClear()
{
    FAnalogOutput.AlarmConditions().clear();
}

TMeteoAlarmConditionForm::TMeteoAlarmConditionForm(QWidget* parent, TMeteoAlarmOutput& output, TKMMETEO& module)
    : TAlarmConditionsFrame(parent, output), FMeteoOutput(output), FModule(module)
{
    setObjectName(QStringLiteral("TMeteoAlarmConditionForm"));
    // Same column numbers as in Build. The alarm type takes the place of the sensor, and it also
    // decides how the two levels are written as text.
    Build(Tr(ConditionsContext, "Type"), [this](int row, int column) -> QString {
        const TMeteoAlarmCondition& c = *FMeteoOutput.AlarmConditions()[std::size_t(row)];
        switch (column) {
        case 1: return MeteoAlarmTypeText(c.AlarmType());
        case 2: return ComperatorText(c.Comperator);
        case 3: return MeteoLevelText(c.AlarmType(), c.ActivationLevel().GetValue());
        case 4: return AlarmTimeText(c.ActivationTime);
        case 5: return MeteoLevelText(c.AlarmType(), c.DeActivationLevel().GetValue());
        default: return AlarmTimeText(c.DeActivationTime);
        }
    });
}

int TMeteoAlarmConditionForm::Count() const
{
    return int(FMeteoOutput.AlarmConditions().size());
}

int TMeteoAlarmConditionForm::OperatorOf(int row) const
{
    return int(FMeteoOutput.AlarmConditions()[std::size_t(row)]->LogicalOperator);
}

void TMeteoAlarmConditionForm::SetOperator(int row, int op)
{
    FMeteoOutput.AlarmConditions()[std::size_t(row)]->LogicalOperator = TLogicalOperator(op);
}

void TMeteoAlarmConditionForm::DoAdd()
{
    // Counts the conditions of all alarm outputs of the station against the module's limit, not
    // just those of the output shown here.
    if (AlarmConditionsCount(FModule.AlarmOutputs()) >= FModule.AlarmConditionsLimit()) {
        ShowError(Tr(ConditionsContext, "Maximum amount of alarm conditions exceeded"));
        return;
    }
    if (RunConditionDialog<TMeteoAlarmConditionDialog>(this, FModule, FMeteoOutput, nullptr, ChosenOperator()))
        Refresh();
}

void TMeteoAlarmConditionForm::DoEdit(int row)
{
    TMeteoAlarmCondition* condition = FMeteoOutput.AlarmConditions()[std::size_t(row)].get();
    if (RunConditionDialog<TMeteoAlarmConditionDialog>(this, FModule, FMeteoOutput, condition, 0))
        Refresh();
}

bool TMeteoAlarmConditionForm::DoDelete(int row)
{
    // Asks before removing. The false returned for any answer but yes tells Delete to skip the
    // refresh.
    if (AskConfirmation(Tr(ConditionsContext, "Are you sure you want to remove this alarm condition?"), false) !=
        TModalResult::mrYes)
        return false;
    auto& conditions = FMeteoOutput.AlarmConditions();
    conditions.erase(conditions.begin() + row);
    return true;
}

void TMeteoAlarmConditionForm::DoClear()
{
    FMeteoOutput.AlarmConditions().clear();
}

} // namespace Quorix
