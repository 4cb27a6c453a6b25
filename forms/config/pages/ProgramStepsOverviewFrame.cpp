/*
 * Shows a list of weekday program steps as a table, one row per step with mode, time and a
 * coloured cell for each active day, and lets the user add, edit, delete or clear them. The frame
 * keeps plain pointers to the step list and the module and owns neither. Each command writes
 * straight into the list and then calls Refresh, which rebuilds the rows, sets the commands and
 * calls OnChange. SetModule does not refresh, so set the module before SetProgramSteps, or Add and
 * Edit stay off until the next update.
 */
#include "forms/config/pages/ProgramStepsOverviewFrame.h"

#include "forms/config/dialogs/OlderStepDialogs.h"
#include "forms/config/framework/ConfigForm.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/StatusIcons.h"

#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const OverviewFrameContext = "ProgramStepsOverviewFrame";
const QColor StepDayColor{136, 197, 133};
// Columns 0 and 1 hold mode and time, so weekday 0 (Mon) lands in column 2 and weekday 6 (Sun) in
// column 8.
constexpr int FirstDayColumn = 2;

QString StepModeText(TSensorMode mode)
{
    switch (mode) {
    case TSensorMode::smSafe: return Tr(OverviewFrameContext, "Frost/standby");
    case TSensorMode::smNight: return Tr(OverviewFrameContext, "Night/I");
    case TSensorMode::smDay: return Tr(OverviewFrameContext, "Day/II");
    case TSensorMode::smComfort: return Tr(OverviewFrameContext, "Comfort/III");
    }
    // Reached when the value is none of the four modes; the Mode cell then has no text.
    return {};
}

QAction* ToolAction(QToolBar& bar, const char* name, const QString& text, const QString& hint)
{
    // The toolbar creates the action and becomes its parent, so callers must not delete it.
    QAction* action = bar.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    return action;
}

} // namespace

TProgramStepsOverviewFrame::TProgramStepsOverviewFrame(QWidget* parent) : QFrame(parent), FList(new QTreeWidget)
{
    setObjectName(QStringLiteral("TProgramStepsOverviewFrame"));
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FAdd = ToolAction(*bar, "actAdd", Tr(OverviewFrameContext, "&Add"),
                      Tr(OverviewFrameContext, "Add a new program step to the selected program"));
    FDelete = ToolAction(*bar, "actDelete", Tr(OverviewFrameContext, "&Delete"),
                         Tr(OverviewFrameContext, "Delete the selected program step"));
    FEdit = ToolAction(*bar, "actEdit", Tr(OverviewFrameContext, "&Edit"),
                       Tr(OverviewFrameContext, "Edit the selected program step"));
    FClear = ToolAction(*bar, "actClear", Tr(OverviewFrameContext, "&Clear"),
                        Tr(OverviewFrameContext, "Remove all program steps for this program"));
    connect(FAdd, &QAction::triggered, this, [this] { AddStep(); });
    connect(FDelete, &QAction::triggered, this, [this] { DeleteStep(); });
    connect(FEdit, &QAction::triggered, this, [this] { EditStep(); });
    connect(FClear, &QAction::triggered, this, [this] { ClearSteps(); });

    FList->setObjectName(QStringLiteral("VTP"));
    FList->setRootIsDecorated(false);
    FList->setHeaderLabels({Tr(OverviewFrameContext, "Mode"), Tr(OverviewFrameContext, "Time"),
                            Tr(OverviewFrameContext, "Mon"), Tr(OverviewFrameContext, "Tue"),
                            Tr(OverviewFrameContext, "Wed"), Tr(OverviewFrameContext, "Thu"),
                            Tr(OverviewFrameContext, "Fri"), Tr(OverviewFrameContext, "Sat"),
                            Tr(OverviewFrameContext, "Sun")});
    FList->setColumnWidth(0, 172);
    FList->setColumnWidth(1, 80);
    // Seven columns of 35 make 245; with 172 and 80 the minimum width below comes to 497, plus the
    // frame on both sides and 4 pixels.
    for (int day = 0; day < 7; ++day)
        FList->setColumnWidth(FirstDayColumn + day, 35);
    // Every column in sight.
    FList->setMinimumWidth(172 + 80 + 7 * 35 + 2 * FList->frameWidth() + 4);
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // A double-click does not pass through the Edit action, so EditStep has to check for itself
    // whether editing is allowed.
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { EditStep(); });

    auto* title = new QLabel(Tr(OverviewFrameContext, "Program steps"));
    title->setObjectName(QStringLiteral("lblTitle"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(bar);
    layout->addWidget(FList);
    // With no list set and no rows yet, this leaves the four commands disabled.
    UpdateActions();
}

void TProgramStepsOverviewFrame::SetProgramSteps(TProgramSteps* steps)
{
    FProgramSteps = steps;
    Refresh();
}

// Rows are added in list order and the tree is not sorted, so the row number equals the step
// index; EditStep and DeleteStep depend on that. The old selection is not restored.
void TProgramStepsOverviewFrame::Refresh()
{
    FList->clear();
    const TModResource* resources = ResourcesOf(*this);
    if (FProgramSteps)
        for (const auto& step : *FProgramSteps) {
            auto* row = new QTreeWidgetItem(FList);
            row->setText(0, StepModeText(step->TargetMode()));
            if (resources)
                row->setIcon(0, resources->ilOptions.Icon(ThermostatModeIcon(step->TargetMode(), false)));
            row->setText(1, step->Time().toString(QStringLiteral("hh:mm")));
            const TWeekdays days = step->Days();
            for (int day = 0; day < 7; ++day)
                if (days.Contains(TWeekday(day)))
                    row->setBackground(FirstDayColumn + day, StepDayColor);
        }
    UpdateActions();
    if (OnChange)
        OnChange();
}

void TProgramStepsOverviewFrame::UpdateActions()
{
    // An item can remain current after it is deselected, so both are checked; otherwise Edit or
    // Delete could act on a row that is not highlighted.
    const bool selected = FProgramSteps && FList->currentItem() && FList->currentItem()->isSelected();
    FAdd->setEnabled(FProgramSteps && FModule);
    FEdit->setEnabled(selected && FModule);
    FDelete->setEnabled(selected);
    FClear->setEnabled(FList->topLevelItemCount() > 0);
}

void TProgramStepsOverviewFrame::AddStep()
{
    if (!FProgramSteps || !FModule)
        return;
    // Tested before the dialog opens, so the user does not fill in a step that has no room. The
    // overview type only picks the wording; Limit() fills in %1.
    if (!FProgramSteps->CanAdd()) {
        ShowError((FOverviewType == TProgramStepsOverviewType::psotSensor
                       ? Tr(OverviewFrameContext, "Maximum number of program steps reached (%1 per sensor) for this sensor")
                       : Tr(OverviewFrameContext, "Maximum number of program steps reached (%1 per zone) for this zone"))
                      .arg(FProgramSteps->Limit()));
        return;
    }
    TProgramStepDialog dialog(this, *FModule);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The step is made only after OK, filled from the dialog and then moved into the list.
    auto step = std::make_unique<TProgramStep>(FProgramSteps);
    dialog.Apply(*step);
    FProgramSteps->Add(std::move(step));
    Refresh();
}

void TProgramStepsOverviewFrame::EditStep()
{
    if (!FEdit->isEnabled())
        return;
    // The enabled check above also covers the list, the module and the current item, which are
    // dereferenced here without another test.
    TProgramStep& step = *FProgramSteps->Item(FList->indexOfTopLevelItem(FList->currentItem()));
    TProgramStepDialog dialog(this, *FModule);
    dialog.Accept(step);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    dialog.Apply(step);
    // The row shows the step as it now stands.
    Refresh();
}

void TProgramStepsOverviewFrame::DeleteStep()
{
    if (!FDelete->isEnabled())
        return;
    if (AskConfirmation(Tr(OverviewFrameContext, "Are you sure you want to remove this program step?"), false) !=
        TModalResult::mrYes)
        return;
    FProgramSteps->Delete(FList->indexOfTopLevelItem(FList->currentItem()));
    Refresh();
}

void TProgramStepsOverviewFrame::ClearSteps()
{
    // Without a list the left side already ends the method, so no question appears.
    if (!FProgramSteps || AskConfirmation(Tr(OverviewFrameContext, "Remove all program steps?"), false) !=
                              TModalResult::mrYes)
        return;
    FProgramSteps->Clear();
    Refresh();
}

} // namespace Quorix
