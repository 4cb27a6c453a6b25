/*
 * Ties controls to getters and setters of a model, one row per control, through a codec that
 * shows, reads and watches the control. The Bind overloads build the codec and end in the general
 * Bind, which owns the row and routes changes to Edited. Load shows the model's values and forgets
 * edits; a later edit marks its row, or goes straight to the model for an AtOnce row. Save writes
 * just the edited rows, after the caller has asked FirstInvalid. UpdateEnabling applies build
 * gates, sections and enablers.
 */
#include "forms/config/framework/FieldBinder.h"

#include "forms/common/TimeBox.h"

#include "app/QxApp/EditRules.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <set>

namespace Quorix {

TFieldRow::TFieldRow(QWidget* control, TRowCodec codec, std::function<QVariant()> get,
                     std::function<void(const QVariant&)> set)
    : FControl(control), FCodec(std::move(codec)), FGet(std::move(get)), FSet(std::move(set))
{
}

TFieldRow& TFieldRow::FromBuild(int firstBuild)
{
    FFirstBuild = firstBuild;
    return *this;
}

TFieldRow& TFieldRow::Present(bool present)
{
    FPresent = present;
    return *this;
}

TFieldRow& TFieldRow::WithLabel(QWidget* label)
{
    FLabels.push_back(label);
    return *this;
}

TFieldRow& TFieldRow::Beside(QWidget* widget)
{
    FBeside.push_back(widget);
    return *this;
}

TFieldRow& TFieldRow::EnabledWhen(std::function<bool()> enabler)
{
    FEnabler = std::move(enabler);
    return *this;
}

TFieldRow& TFieldRow::Check(std::function<QString(const QVariant& value)> check)
{
    FCheck = std::move(check);
    return *this;
}

TFieldRow& TFieldRow::AtOnce()
{
    FAtOnce = true;
    return *this;
}

TFieldRow& TFieldRow::In(const TFieldRow& section)
{
    // Kept by address, so the section must outlive this row, as one made by the same binder does.
    FSection = &section;
    return *this;
}

bool TFieldRow::Exists() const
{
    // A row needs its own gate and its section's, up through nested sections: gate 120 inside a
    // section gated at 200 does not exist at build 150.
    return FPresent && (FFirstBuild == 0 || (*FReaches)(FFirstBuild)) && (!FSection || FSection->Exists());
}

void TFieldRow::Show()
{
    // Without this, setValue or setChecked would signal a change and Edited would take the loaded
    // value for an edit.
    const QSignalBlocker quiet(FControl);
    FCodec.Show(FGet());
}

void TFieldRow::Enable(bool enabled)
{
    if (FCodec.Enable)
        FCodec.Enable(enabled);
    else
        FControl->setEnabled(enabled);
    for (QWidget* label : FLabels)
        label->setEnabled(enabled);
}

void TFieldRow::Reload()
{
    // An edit not yet written wins over the model's value; the row follows the model again once
    // FEdited is cleared.
    if (HasValue() && FPresent && !FEdited)
        Show();
}

bool TFieldRow::Applies() const
{
    return Exists() && (!FEnabler || FEnabler());
}

void TFieldBinder::Edited(TFieldRow& row)
{
    row.FEdited = true;
    if (row.FAtOnce && row.Exists()) {
        const QVariant value = row.FCodec.Read();
        if (value.isValid())
            row.FSet(value);
        // Nothing is left for Save to write. If the setter turned 70 into 50, FGet differs from
        // what was read, and Show puts 50 in the control without a second Edited.
        row.FEdited = false;
        // A text being typed is not shown again (that would move the cursor), only a value the
        // model took otherwise.
        if (row.FGet() != value)
            row.Show();
    }
    if (Changed)
        Changed();
}

TFieldRow& TFieldBinder::Bind(QWidget* control, TRowCodec codec, std::function<QVariant()> get,
                              std::function<void(const QVariant&)> set)
{
    // Each row has its own heap block, so references to it, held by the Watch lambda, by In and by
    // callers, survive the growth of FRows.
    FRows.push_back(std::unique_ptr<TFieldRow>(new TFieldRow(control, std::move(codec), std::move(get), std::move(set))));
    TFieldRow& row = *FRows.back();
    row.FReaches = &FReaches;
    if (row.FCodec.Watch)
        row.FCodec.Watch([this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Section(QWidget* frame, std::function<void()> hide)
{
    // Without a Watch the section is never marked edited, so Save does not reach its empty reader
    // and setter.
    TFieldRow& section = Bind(frame, TRowCodec{}, std::function<QVariant()>{}, std::function<void(const QVariant&)>{});
    section.FHide = std::move(hide);
    return section;
}

TFieldRow& TFieldBinder::BindInt(QWidget* control, TRowCodec codec, std::function<int()> get,
                                 std::function<void(int)> set)
{
    return Bind(
        control, std::move(codec), [get = std::move(get)] { return QVariant(get()); },
        [set = std::move(set)](const QVariant& v) { set(v.toInt()); });
}

TFieldRow& TFieldBinder::Bind(QSpinBox* spin, int minimum, int maximum, std::function<int()> get,
                              std::function<void(int)> set)
{
    // Set before the watch is connected, so that clamping the old value is no edit. A model value
    // of 25 in a range of 1 to 10 shows as 10, yet stays 25 in the model unless the row is edited.
    spin->setRange(minimum, maximum);
    return BindInt(spin,
                   {[spin](const QVariant& v) { spin->setValue(v.toInt()); }, [spin] { return QVariant(spin->value()); },
                    [spin](const std::function<void()>& edited) {
                        QObject::connect(spin, &QSpinBox::valueChanged, spin, edited);
                    }},
                   std::move(get), std::move(set));
}

TFieldRow& TFieldBinder::Bind(QDoubleSpinBox* spin, double minimum, double maximum, std::function<double()> get,
                              std::function<void(double)> set)
{
    // The box also rounds to its decimals: with two, 1.234 shows as 1.23 and the model keeps 1.234
    // until an edit is written.
    spin->setRange(minimum, maximum);
    return Bind(
        spin,
        {[spin](const QVariant& v) { spin->setValue(v.toDouble()); }, [spin] { return QVariant(spin->value()); },
         [spin](const std::function<void()>& edited) {
             QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, edited);
         }},
        [get = std::move(get)] { return QVariant(get()); },
        [set = std::move(set)](const QVariant& v) { set(v.toDouble()); });
}

TFieldRow& TFieldBinder::Bind(QAbstractSlider* slider, int minimum, int maximum, std::function<int()> get,
                              std::function<void(int)> set)
{
    slider->setRange(minimum, maximum);
    return BindInt(slider,
                   {[slider](const QVariant& v) { slider->setValue(v.toInt()); },
                    [slider] { return QVariant(slider->value()); },
                    [slider](const std::function<void()>& edited) {
                        QObject::connect(slider, &QAbstractSlider::valueChanged, slider, edited);
                    }},
                   std::move(get), std::move(set));
}

TFieldRow& TFieldBinder::Bind(QComboBox* combo, const std::vector<TChoice>& choices, std::function<int()> get,
                              std::function<void(int)> set)
{
    FillChoices(*combo, choices);
    return Bind(combo, [](QComboBox& list, int code) { SelectChoice(list, code); }, std::move(get), std::move(set));
}

TFieldRow& TFieldBinder::Bind(QComboBox* combo, std::function<void(QComboBox& combo, int code)> show,
                              std::function<int()> get, std::function<void(int)> set)
{
    return BindInt(combo,
                   {[combo, show = std::move(show)](const QVariant& v) { show(*combo, v.toInt()); },
                    [combo] { return combo->currentData(); },
                    [combo](const std::function<void()>& edited) {
                        // activated comes only from the user's choice, even of the same item
                        // again; a selection made by code marks no edit.
                        QObject::connect(combo, &QComboBox::activated, combo, edited);
                    }},
                   std::move(get), std::move(set));
}

TFieldRow& TFieldBinder::Bind(QWidget* container, const std::vector<std::pair<QAbstractButton*, int>>& radios,
                              std::function<int()> get, std::function<void(int)> set)
{
    for (const auto& [radio, code] : radios)
        radio->setCheckable(true);
    const auto show = [radios](const QVariant& v) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness is off
        // during the change. With codes 0, 1 and 2 and code 1 to show, the loop itself checks the
        // second and unchecks the others.
        for (const auto& [radio, code] : radios) {
            // A code no radio stands for leaves none checked.
            radio->setAutoExclusive(false);
            radio->setChecked(code == v.toInt());
            radio->setAutoExclusive(true);
        }
    };
    const auto read = [radios] {
        for (const auto& [radio, code] : radios)
            if (radio->isChecked())
                return QVariant(code);
        // None checked reads as an invalid value, which Save and Edited do not write, so an
        // unknown code stays in the model.
        return QVariant();
    };
    // Show silences the container, not the radios, so the watch takes clicked, which setChecked
    // does not emit, rather than toggled.
    const auto watch = [radios, container](const std::function<void()>& edited) {
        for (const auto& [radio, code] : radios)
            QObject::connect(radio, &QAbstractButton::clicked, container, edited);
    };
    return BindInt(container, {show, read, watch}, std::move(get), std::move(set));
}

TFieldRow& TFieldBinder::Bind(QAbstractButton* check, std::function<bool()> get, std::function<void(bool)> set)
{
    check->setCheckable(true);
    return Bind(
        check,
        {[check](const QVariant& v) { check->setChecked(v.toBool()); }, [check] { return QVariant(check->isChecked()); },
         [check](const std::function<void()>& edited) {
             QObject::connect(check, &QAbstractButton::toggled, check, edited);
         }},
        [get = std::move(get)] { return QVariant(get()); },
        [set = std::move(set)](const QVariant& v) { set(v.toBool()); });
}

TFieldRow& TFieldBinder::Bind(QLineEdit* edit, int maxLength, std::function<QString()> get,
                              std::function<void(const QString&)> set)
{
    // Longer model text shows cut to maxLength, but the model keeps it whole unless the user edits
    // the line.
    edit->setMaxLength(maxLength);
    return BindText(edit, std::move(get), std::move(set));
}

TFieldRow& TFieldBinder::BindName(QLineEdit* edit, int maxLength, std::function<QString()> get,
                                  std::function<void(const QString&)> set)
{
    AttachNameRules(*edit, maxLength);
    return BindText(edit, std::move(get), std::move(set));
}

TFieldRow& TFieldBinder::BindText(QLineEdit* edit, std::function<QString()> get, std::function<void(const QString&)> set)
{
    return Bind(
        edit,
        {[edit](const QVariant& v) { edit->setText(v.toString()); }, [edit] { return QVariant(edit->text()); },
         [edit](const std::function<void()>& edited) {
             // textEdited leaves out setText, so text put in by code marks no edit.
             QObject::connect(edit, &QLineEdit::textEdited, edit, edited);
         }},
        [get = std::move(get)] { return QVariant(get()); },
        [set = std::move(set)](const QVariant& v) { set(v.toString()); });
}

TFieldRow& TFieldBinder::Bind(TTimeBox* edit, std::function<QTime()> get, std::function<void(const QTime&)> set)
{
    return Bind(
        edit,
        {[edit](const QVariant& v) { edit->setTime(v.toTime()); }, [edit] { return QVariant(edit->time()); },
         [edit](const std::function<void()>& edited) {
             QObject::connect(edit, &TTimeBox::timeChanged, edit, edited);
         }},
        [get = std::move(get)] { return QVariant(get()); },
        [set = std::move(set)](const QVariant& v) { set(v.toTime()); });
}

void TFieldBinder::Load()
{
    for (const auto& row : FRows) {
        if (row->HasValue() && row->FPresent)
            row->Show();
        row->FEdited = false;
    }
    UpdateEnabling();
}

// Writes in the order of binding. The enabler is not asked: an edited row that is disabled by now
// is still written. FEdited stays set, so a second Save writes the same rows again.
void TFieldBinder::Save()
{
    for (const auto& row : FRows)
        if (row->Exists() && row->FEdited)
            if (const QVariant value = row->FCodec.Read(); value.isValid())
                row->FSet(value);
}

const TFieldRow* TFieldBinder::FirstInvalid(QString* message) const
{
    // A check returns the error text, empty for a valid value. Missing and disabled rows are
    // passed over, so their values cannot block the close.
    for (const auto& row : FRows) {
        if (!row->FCheck || !row->Applies())
            continue;
        const QString error = row->FCheck(row->FCodec.Read());
        if (!error.isEmpty()) {
            if (message)
                *message = error;
            return row.get();
        }
    }
    return nullptr;
}

void TFieldBinder::UpdateEnabling()
{
    for (const auto& row : FRows) {
        const bool exists = row->Exists();
        // Rows are only hidden here; one that comes to exist later is not shown again.
        if (!exists) {
            if (row->FHide)
                row->FHide();
            else
                row->FControl->hide();
            for (QWidget* widget : row->FLabels)
                widget->hide();
            for (QWidget* widget : row->FBeside)
                widget->hide();
        }
        row->Enable(exists && (!row->FEnabler || row->FEnabler()));
    }
}

std::vector<int> TFieldBinder::Gates() const
{
    // The set sorts and drops repeats: gates 300, 120 and 300 give 120, 300. A section's gate
    // comes from its own row.
    std::set<int> gates;
    for (const auto& row : FRows)
        if (row->FFirstBuild > 0)
            gates.insert(row->FFirstBuild);
    return {gates.begin(), gates.end()};
}

std::vector<const TFieldRow*> TFieldBinder::Rows() const
{
    std::vector<const TFieldRow*> rows;
    for (const auto& row : FRows)
        rows.push_back(row.get());
    return rows;
}

} // namespace Quorix
