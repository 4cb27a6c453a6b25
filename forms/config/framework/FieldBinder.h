#pragma once

#include "app/QxApp/Choices.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QTimeEdit;
class QWidget;

namespace Quorix {

// One bound row: a control with the model value it shows. The model keeps the value; the row only
// knows how to read and write it.
class TFieldRow
{
public:
    // The row exists from this build on; below it the control, its labels and what sits beside it
    // are hidden and the row is never saved or checked.
    TFieldRow& FromBuild(int firstBuild);
    // The module has the row (a channel it lacks: false); a row it lacks is hidden like one below its
    // build, and never loaded.
    TFieldRow& Present(bool present);
    // Hidden with the control and enabled with it (its label, its hint).
    TFieldRow& WithLabel(QWidget* label);
    // Hidden with the control, enabled on its own (a picture that tells why the control is locked).
    TFieldRow& Beside(QWidget* widget);
    // Enabled while it holds; a disabled row is not checked.
    TFieldRow& EnabledWhen(std::function<bool()> enabler);
    // An error text for a value the module does not take, empty when it is fine.
    TFieldRow& Check(std::function<QString(const QVariant& value)> check);
    // Each user edit goes into the model at once (other pages of the window show it), and the row
    // then shows what the model took.
    TFieldRow& AtOnce();

    QWidget* Control() const { return FControl; }
    // The build has the row and its enabler (if any) holds.
    bool Applies() const;
    bool Edited() const { return FEdited; }
    int FirstBuild() const { return FFirstBuild; }
    // Shows the model's value again, without a signal, unless the user edited the row (after
    // another page changed the model or what the control offers).
    void Reload();

private:
    friend class TFieldBinder;
    TFieldRow(QWidget* control, std::function<QVariant()> get, std::function<void(const QVariant&)> set,
              std::function<void(const QVariant&)> show, std::function<QVariant()> read);
    bool Exists() const;
    void Show();

    QWidget* FControl;
    std::vector<QWidget*> FLabels;
    std::vector<QWidget*> FBeside;
    std::function<QVariant()> FGet;
    std::function<void(const QVariant&)> FSet;
    std::function<void(const QVariant&)> FShow;
    std::function<QVariant()> FRead;
    std::function<bool()> FEnabler;
    std::function<QString(const QVariant&)> FCheck;
    int FFirstBuild = 0;
    const std::function<bool(int)>* FReaches = nullptr;
    bool FPresent = true;
    bool FAtOnce = false;
    bool FEdited = false;
};

// The rows of one page. Load shows every row's model value without a signal; a user edit marks its
// row and calls Changed. Save writes only the rows the user edited, so a value the control cannot
// show (clamped, cut, or no combo item for it) stays in the model as it was.
class TFieldBinder
{
public:
    // reaches: whether the module's firmware has reached a build, asked for the rows' first builds
    // (the page's or window's ReachesBuild, so that the window knows the gates).
    explicit TFieldBinder(std::function<bool(int firstBuild)> reaches) : FReaches(std::move(reaches)) {}

    // Called after every user edit of a bound control (the page asks its window for a refresh).
    std::function<void()> Changed;

    TFieldRow& Bind(QSpinBox* spin, int minimum, int maximum, std::function<int()> get, std::function<void(int)> set);
    // Step and decimals are the control's own.
    TFieldRow& Bind(QDoubleSpinBox* spin, double minimum, double maximum, std::function<double()> get,
                    std::function<void(double)> set);
    TFieldRow& Bind(QAbstractSlider* slider, int minimum, int maximum, std::function<int()> get,
                    std::function<void(int)> set);
    TFieldRow& Bind(QComboBox* combo, const std::vector<TChoice>& choices, std::function<int()> get,
                    std::function<void(int)> set);
    // A combo whose items follow the model: show fills it and selects the code (items carry codes).
    TFieldRow& Bind(QComboBox* combo, std::function<void(QComboBox& combo, int code)> show, std::function<int()> get,
                    std::function<void(int)> set);
    // A group of radio buttons, each standing for its code; container is the row's control.
    TFieldRow& Bind(QWidget* container, const std::vector<std::pair<QAbstractButton*, int>>& radios,
                    std::function<int()> get, std::function<void(int)> set);
    TFieldRow& Bind(QAbstractButton* check, std::function<bool()> get, std::function<void(bool)> set);
    TFieldRow& Bind(QLineEdit* edit, int maxLength, std::function<QString()> get, std::function<void(const QString&)> set);
    // A name the module stores: the edit refuses what the module cannot hold (AttachNameRules).
    TFieldRow& BindName(QLineEdit* edit, int maxLength, std::function<QString()> get,
                        std::function<void(const QString&)> set);
    TFieldRow& Bind(QTimeEdit* edit, std::function<QTime()> get, std::function<void(const QTime&)> set);

    void Load();
    void Save();
    // The first row that applies and whose check fails, with its message; nullptr when all pass.
    const TFieldRow* FirstInvalid(QString* message) const;
    // Shows, hides, enables and disables the rows by build and enabler.
    void UpdateEnabling();
    // The first builds of the rows that have one, each once and in order.
    std::vector<int> Gates() const;

private:
    TFieldRow& Add(std::unique_ptr<TFieldRow> row);
    TFieldRow& BindText(QLineEdit* edit, std::function<QString()> get, std::function<void(const QString&)> set);
    void Edited(TFieldRow& row);

    std::function<bool(int)> FReaches;
    std::vector<std::unique_ptr<TFieldRow>> FRows;
};

} // namespace Quorix
