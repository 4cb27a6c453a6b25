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
class QWidget;

namespace Quorix {

class TTimeBox;

// How a control shows a model value, reads back the value it stands for and tells the user's edits.
// A control of several parts (a slider with its list, a mask with a level, a name with its response
// time) keeps its parts in step itself: Show sets them without a signal, and Watch reports only
// what the user did.
struct TRowCodec
{
    std::function<void(const QVariant& value)> Show;
    // The value the control stands for; invalid when it stands for none (then nothing is saved).
    std::function<QVariant()> Read;
    // Connects the control's user signals to edited.
    std::function<void(const std::function<void()>& edited)> Watch;
    // Enables the control's parts when that is more than enabling the control (a masked level keeps
    // its slider and list disabled); empty: the control is enabled as a whole.
    std::function<void(bool enabled)> Enable = {};
};

// A control of several parts that a page makes, with the codec that binds it.
struct TCompoundControl
{
    QWidget* Host;
    TRowCodec Codec;
};

// One bound row: a control with the model value it shows. The model keeps the value; the row only
// knows how to read and write it. A section (a group box or a tab of rows) is a row without a value:
// below its build it is hidden with every row in it.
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
    // The row sits in the section: it exists only where the section does.
    TFieldRow& In(const TFieldRow& section);

    QWidget* Control() const { return FControl; }
    // The module and its build have the row (of a group or tab that exists).
    bool Exists() const;
    // The build has the row and its enabler (if any) holds.
    bool Applies() const;
    // A row with a value; a section has none.
    bool HasValue() const { return bool(FGet); }
    // The value the control stands for now; invalid when it stands for none.
    QVariant Shown() const { return FCodec.Read(); }
    bool Edited() const { return FEdited; }
    int FirstBuild() const { return FFirstBuild; }
    // Shows the model's value again, without a signal, unless the user edited the row (after
    // another page changed the model or what the control offers).
    void Reload();

private:
    friend class TFieldBinder;
    TFieldRow(QWidget* control, TRowCodec codec, std::function<QVariant()> get,
              std::function<void(const QVariant&)> set);
    void Show();
    void Enable(bool enabled);

    QWidget* FControl;
    std::vector<QWidget*> FLabels;
    std::vector<QWidget*> FBeside;
    TRowCodec FCodec;
    std::function<QVariant()> FGet;
    std::function<void(const QVariant&)> FSet;
    std::function<bool()> FEnabler;
    // A section's own way of hiding (a tab leaves its tab bar); empty: the control hides.
    std::function<void()> FHide;
    const TFieldRow* FSection = nullptr;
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

    // A control of the codec's making (a compound one joins the binder this way).
    TFieldRow& Bind(QWidget* control, TRowCodec codec, std::function<QVariant()> get,
                    std::function<void(const QVariant&)> set);
    // A group of rows on frame (rows join it with In): hidden below its build with its rows. hide:
    // how it hides when that is more than hiding frame.
    TFieldRow& Section(QWidget* frame, std::function<void()> hide = {});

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
    TFieldRow& Bind(TTimeBox* edit, std::function<QTime()> get, std::function<void(const QTime&)> set);

    void Load();
    void Save();
    // The first row that applies and whose check fails, with its message; nullptr when all pass.
    const TFieldRow* FirstInvalid(QString* message) const;
    // Shows, hides, enables and disables the rows by build and enabler.
    void UpdateEnabling();
    // The first builds of the rows that have one, each once and in order.
    std::vector<int> Gates() const;
    // Every row and section, in the order they were bound.
    std::vector<const TFieldRow*> Rows() const;

private:
    TFieldRow& BindInt(QWidget* control, TRowCodec codec, std::function<int()> get, std::function<void(int)> set);
    TFieldRow& BindText(QLineEdit* edit, std::function<QString()> get, std::function<void(const QString&)> set);
    void Edited(TFieldRow& row);

    std::function<bool(int)> FReaches;
    std::vector<std::unique_ptr<TFieldRow>> FRows;
};

} // namespace Quorix
