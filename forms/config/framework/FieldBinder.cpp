#include "forms/config/framework/FieldBinder.h"

#include "forms/common/NameEdit.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>

namespace Quorix {

TFieldRow::TFieldRow(QWidget* control, std::function<QVariant()> get, std::function<void(const QVariant&)> set,
                     std::function<void(const QVariant&)> show, std::function<QVariant()> read)
    : FControl(control), FGet(std::move(get)), FSet(std::move(set)), FShow(std::move(show)), FRead(std::move(read))
{
}

TFieldRow& TFieldRow::FromBuild(int firstBuild)
{
    FFirstBuild = firstBuild;
    return *this;
}

TFieldRow& TFieldRow::WithLabel(QWidget* label)
{
    FLabel = label;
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

bool TFieldRow::Exists() const
{
    return FBuild >= FFirstBuild;
}

bool TFieldRow::Applies() const
{
    return Exists() && (!FEnabler || FEnabler());
}

TFieldRow& TFieldBinder::Add(std::unique_ptr<TFieldRow> row)
{
    row->FBuild = FBuild;
    FRows.push_back(std::move(row));
    return *FRows.back();
}

void TFieldBinder::Edited(TFieldRow& row)
{
    row.FEdited = true;
    if (Changed)
        Changed();
}

TFieldRow& TFieldBinder::Bind(QSpinBox* spin, int minimum, int maximum, std::function<int()> get,
                              std::function<void(int)> set)
{
    spin->setRange(minimum, maximum);
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        spin, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toInt()); },
        [spin](const QVariant& v) { spin->setValue(v.toInt()); }, [spin] { return QVariant(spin->value()); })));
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QDoubleSpinBox* spin, double minimum, double maximum, std::function<double()> get,
                              std::function<void(double)> set)
{
    spin->setRange(minimum, maximum);
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        spin, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toDouble()); },
        [spin](const QVariant& v) { spin->setValue(v.toDouble()); }, [spin] { return QVariant(spin->value()); })));
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QAbstractSlider* slider, int minimum, int maximum, std::function<int()> get,
                              std::function<void(int)> set)
{
    slider->setRange(minimum, maximum);
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        slider, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toInt()); },
        [slider](const QVariant& v) { slider->setValue(v.toInt()); }, [slider] { return QVariant(slider->value()); })));
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QComboBox* combo, const std::vector<TChoice>& choices, std::function<int()> get,
                              std::function<void(int)> set)
{
    FillChoices(*combo, choices);
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        combo, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toInt()); },
        [combo](const QVariant& v) { SelectChoice(*combo, v.toInt()); }, [combo] { return combo->currentData(); })));
    QObject::connect(combo, &QComboBox::activated, combo, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QAbstractButton* check, std::function<bool()> get, std::function<void(bool)> set)
{
    check->setCheckable(true);
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        check, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toBool()); },
        [check](const QVariant& v) { check->setChecked(v.toBool()); }, [check] { return QVariant(check->isChecked()); })));
    QObject::connect(check, &QAbstractButton::toggled, check, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QLineEdit* edit, int maxLength, std::function<QString()> get,
                              std::function<void(const QString&)> set)
{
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
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        edit, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toString()); },
        [edit](const QVariant& v) { edit->setText(v.toString()); }, [edit] { return QVariant(edit->text()); })));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, &row] { Edited(row); });
    return row;
}

TFieldRow& TFieldBinder::Bind(QTimeEdit* edit, std::function<QTime()> get, std::function<void(const QTime&)> set)
{
    auto& row = Add(std::unique_ptr<TFieldRow>(new TFieldRow(
        edit, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toTime()); },
        [edit](const QVariant& v) { edit->setTime(v.toTime()); }, [edit] { return QVariant(edit->time()); })));
    QObject::connect(edit, &QTimeEdit::timeChanged, edit, [this, &row] { Edited(row); });
    return row;
}

void TFieldBinder::Load()
{
    for (const auto& row : FRows) {
        const QSignalBlocker quiet(row->FControl);
        row->FShow(row->FGet());
        row->FEdited = false;
    }
    UpdateEnabling();
}

void TFieldBinder::Save()
{
    for (const auto& row : FRows)
        if (row->Exists() && row->FEdited)
            row->FSet(row->FRead());
}

const TFieldRow* TFieldBinder::FirstInvalid(QString* message) const
{
    for (const auto& row : FRows) {
        if (!row->FCheck || !row->Applies())
            continue;
        const QString error = row->FCheck(row->FRead());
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
        if (!exists) {
            row->FControl->hide();
            if (row->FLabel)
                row->FLabel->hide();
        }
        row->FControl->setEnabled(exists && (!row->FEnabler || row->FEnabler()));
    }
}

} // namespace Quorix
