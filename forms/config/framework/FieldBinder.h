#pragma once

#include "app/QxApp/Choices.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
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
    // The row exists from this build on; below it the control (and its label) is hidden and the row
    // is never saved or checked.
    TFieldRow& FromBuild(int firstBuild);
    // Hidden and shown with the control.
    TFieldRow& WithLabel(QWidget* label);
    // Enabled while it holds; a disabled row is not checked.
    TFieldRow& EnabledWhen(std::function<bool()> enabler);
    // An error text for a value the module does not take, empty when it is fine.
    TFieldRow& Check(std::function<QString(const QVariant& value)> check);

    QWidget* Control() const { return FControl; }
    // The build has the row and its enabler (if any) holds.
    bool Applies() const;
    bool Edited() const { return FEdited; }

private:
    friend class TFieldBinder;
    TFieldRow(QWidget* control, std::function<QVariant()> get, std::function<void(const QVariant&)> set,
              std::function<void(const QVariant&)> show, std::function<QVariant()> read);
    bool Exists() const;

    QWidget* FControl;
    QWidget* FLabel = nullptr;
    std::function<QVariant()> FGet;
    std::function<void(const QVariant&)> FSet;
    std::function<void(const QVariant&)> FShow;
    std::function<QVariant()> FRead;
    std::function<bool()> FEnabler;
    std::function<QString(const QVariant&)> FCheck;
    int FFirstBuild = 0;
    int FBuild = 0;
    bool FEdited = false;
};

// The rows of one page. Load shows every row's model value without a signal; a user edit marks its
// row and calls Changed. Save writes only the rows the user edited, so a value the control cannot
// show (clamped, cut, or no combo item for it) stays in the model as it was.
class TFieldBinder
{
public:
    // build: the module's firmware build, for the rows' first builds.
    explicit TFieldBinder(int build) : FBuild(build) {}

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

private:
    TFieldRow& Add(std::unique_ptr<TFieldRow> row);
    TFieldRow& BindText(QLineEdit* edit, std::function<QString()> get, std::function<void(const QString&)> set);
    void Edited(TFieldRow& row);

    int FBuild;
    std::vector<std::unique_ptr<TFieldRow>> FRows;
};

} // namespace Quorix
