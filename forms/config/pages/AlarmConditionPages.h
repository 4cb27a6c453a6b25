#pragma once

#include <QFrame>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QTreeView;
class QWidget;

namespace Quorix {

class TAlarmOutput;
class TAnalogAlarmOutput;
class TColumnListModel;
class TKMMETEO;
class TKMQ46;
class TMeteoAlarmOutput;

// The conditions of one alarm output as a list with "&Add", "&Edit", "&Delete" and "&Clear", the
// output's name and the operator that joins the conditions. Every change goes into the model at
// once. Sends nothing.
// Laid out by hand: a list edited through its buttons and dialogs, into the model at once, is no row.
class TAlarmConditionsFrame : public QFrame
{
public:
    ~TAlarmConditionsFrame() override;

    void Refresh();
    void Add();
    void Edit();
    void Delete();
    void Clear();
    void UpdateActions();

protected:
    TAlarmConditionsFrame(QWidget* parent, TAlarmOutput& output);
    // Builds the list: the operator column first, then the columns of the condition (the first
    // being what the condition watches), and loads the name and the operator.
    void Build(const QString& watchedTitle, std::function<QString(int row, int column)> cell);
    // The footer's operator, for a new condition.
    int ChosenOperator() const;

    virtual int Count() const = 0;
    virtual int OperatorOf(int row) const = 0;
    virtual void SetOperator(int row, int op) = 0;
    virtual void DoAdd() = 0;
    virtual void DoEdit(int row) = 0;
    // Whether the condition was removed.
    virtual bool DoDelete(int row) = 0;
    virtual void DoClear() = 0;

    TAlarmOutput& FOutput;

private:
    int SelectedRow() const;

    std::unique_ptr<TColumnListModel> FModel;
    QLineEdit* FName;
    QTreeView* FList;
    QWidget* FFooter;
    QComboBox* FOperator;
    QAction* FAdd;
    QAction* FEdit;
    QAction* FDelete;
    QAction* FClear;
};

// The conditions of an alarm output of the analog module: levels of its configured inputs.
class TAnalogAlarmConditionForm : public TAlarmConditionsFrame
{
public:
    TAnalogAlarmConditionForm(QWidget* parent, TAnalogAlarmOutput& output, TKMQ46& module);

protected:
    int Count() const override;
    int OperatorOf(int row) const override;
    void SetOperator(int row, int op) override;
    void DoAdd() override;
    void DoEdit(int row) override;
    bool DoDelete(int row) override;
    void DoClear() override;

private:
    TAnalogAlarmOutput& FAnalogOutput;
    TKMQ46& FModule;
};

// The conditions of an alarm output of the weather station: levels of its four quantities.
class TMeteoAlarmConditionForm : public TAlarmConditionsFrame
{
public:
    TMeteoAlarmConditionForm(QWidget* parent, TMeteoAlarmOutput& output, TKMMETEO& module);

protected:
    int Count() const override;
    int OperatorOf(int row) const override;
    void SetOperator(int row, int op) override;
    void DoAdd() override;
    void DoEdit(int row) override;
    bool DoDelete(int row) override;
    void DoClear() override;

private:
    TMeteoAlarmOutput& FMeteoOutput;
    TKMMETEO& FModule;
};

} // namespace Quorix
