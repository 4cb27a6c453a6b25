#pragma once

#include "forms/common/LinkHolder.h"

#include <QFrame>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QSortFilterProxyModel;
class QTabWidget;
class QTreeView;

namespace Quorix {

class IPrograms;
class TModule;
class TProgramStepListModel;
class TProgramStepType;
class TProgramStep_V2;

// The step list of one kind of program step: add, edit, delete and clear the module's steps of
// that kind (into the model at once) and choose the active program. The bus: only the select-program
// command (0xB3), sent when the user chooses a program while online.
// Laid out by hand: a plain frame that writes program steps into the model as the user edits.
class TConfigFrmProgramSteps : public QFrame
{
public:
    // Raises "Module does not support Programs" without programs.
    TConfigFrmProgramSteps(QWidget* parent, TProgramStepType& kind, TModule& module);
    ~TConfigFrmProgramSteps() override;

    void FillList();
    // Enabling of the commands and the active-program combo.
    void UpdateActions();

private:
    void AddStep();
    void EditStep();
    void DeleteStep();
    void ClearSteps();
    void ShowActiveProgram();
    void WarnDisabledSunTimes(const TProgramStep_V2& step);
    TProgramStep_V2* SelectedStep() const;
    // Runs the editor for the step: true after OK with the settings copied into it. A step the
    // editor cannot show (unknown action) shows the error and stays as it was.
    bool RunEditor(TProgramStep_V2& step, bool existing);

    TModule& FModule;
    IPrograms& FPrograms;
    TProgramStepType& FKind;
    bool FCanUse = true;
    TModuleLinkHolder FModuleLink;
    std::unique_ptr<TProgramStepListModel> FModel;
    QSortFilterProxyModel* FSorted;
    QComboBox* FActiveProgram;
    QAction* FAdd;
    QAction* FEdit;
    QAction* FDelete;
    QAction* FClear;
    QTreeView* FList;
    QWidget* FInner;
    QWidget* FWarning;
};

// One tab per kind of program step of the module, each with its step list.
class TProgramStepFrame : public QFrame
{
public:
    // Raises "Module does not support program steps" without programs.
    TProgramStepFrame(QWidget* parent, TModule& module);

    QTabWidget* Tabs() const { return FTabs; }

private:
    QTabWidget* FTabs;
};

} // namespace Quorix
