/*
 * Tunes the touch controller of a panel, either by three presets on a slider or register by
 * register. The controls feed a parameter record, the record is set on the module through its
 * interface and serialised, and WriteTouchSettings then writes the changed memory and restarts the
 * module; this order matters, since the write works on what was serialised. ModuleAssigned fetches
 * the interface that the later steps use, so it must come first. Offline, the pages hide their
 * controls and show a hint to connect instead.
 */
#include "forms/config/pages/TouchPages.h"

#include "forms/common/Labels.h"
#include "forms/common/RestartingModuleDialog.h"
#include "forms/common/UnfinishedWork.h"
#include "forms/config/rules/TouchRegisters.h"
#include "forms/tasks/MemoryTransferDialog.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const TouchContext = "TouchPages";

// No module, or a module outside an installation, counts as offline, so UpdateActions can ask
// before a module is assigned.
bool TouchPageOnline(const TModule* module)
{
    return module && module->Quorix() && module->Quorix()->Online();
}

QPushButton* CreateApplyButton(QWidget* parent)
{
    auto* apply = new QPushButton(Tr(TouchContext, "Apply"), parent);
    apply->setObjectName(QStringLiteral("btnApply"));
    return apply;
}

// Made without a parent; the layout of the page that adds it takes it over.
QLabel* CreateConnectLabel()
{
    auto* connect = new QLabel(Tr(TouchContext, "Connect to the bus to adjust the sensitivity"));
    connect->setObjectName(QStringLiteral("lblConnect"));
    return connect;
}

// A threshold edit that lets any number be typed, so that the page can refuse one beyond the
// range with its error; what the edit keeps is always within the range.
class TCapThresholdEdit : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

    // Its text changes also while it holds a value that it will not keep.
    QLineEdit* Editor() const { return lineEdit(); }

protected:
    // Intermediate lets a text stand in the edit without becoming its value; Invalid refuses the
    // keystroke. In the range 0 to 127, "12" is acceptable, "200" is intermediate and "1a" is
    // invalid. A lone minus sign and digits too many for an int are no number either, so they are
    // refused.
    QValidator::State validate(QString& input, int&) const override
    {
        // Lets the user clear the edit before typing a new number.
        if (input.trimmed().isEmpty())
            return QValidator::Intermediate;
        bool number = false;
        const int value = input.trimmed().toInt(&number);
        if (!number)
            return QValidator::Invalid;
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
};

} // namespace

// The hold is a named local so that it lasts through both the write and the restart.
void WriteTouchSettings(QWidget* owner, TModule& module)
{
    // A bus lost during the write is told once, with the restart it left undone.
    const TUnfinishedWorkHold hold;
    WriteChangedMemory(owner, module);
    RestartModule(owner, module);
}

TTouchPresetFrame::TTouchPresetFrame(QWidget* parent)
    : TConfigPart(parent), FAdjust(new QWidget), FPresets(new QSlider(Qt::Horizontal)), FConnect(CreateConnectLabel())
{
    FAdjust->setObjectName(QStringLiteral("pnlAdjust"));
    FPresets->setObjectName(QStringLiteral("trackbarPresets"));
    // ApplyClicked casts the position straight to TTouchSensitivity, so the three positions must
    // follow the order of that enumeration: 0 is the low preset, 1 the medium one, 2 the extra
    // one.
    FPresets->setRange(0, 2);
    // Qt's default page step of 10 would jump from one end to the other; a step of 1 also stops at
    // Medium.
    FPresets->setPageStep(1);
    FPresets->setTickPosition(QSlider::TicksBelow);
    FPresets->setValue(1);

    auto* header = CreateTitleLabel(Tr(TouchContext, "Touch sensitivity"), FAdjust);
    header->setObjectName(QStringLiteral("lblHeader"));
    auto* information = CreateTextLabel(
        Tr(TouchContext, "If your touch panel is too sensitive, or not sensitive enough you can fine-tune it "
                         "here.\r\n\r\nAfter adjusting the sensitivity, press Apply to save your settings."),
        FAdjust);
    information->setObjectName(QStringLiteral("lblInformation"));

    auto* scale = new QWidget;
    // The fixed width keeps the captions near the slider positions they name, however wide the
    // page becomes.
    scale->setFixedWidth(360);
    auto* scaleLayout = new QGridLayout(scale);
    scaleLayout->setContentsMargins(0, 0, 0, 0);
    // Spans the three columns whose captions stand below it at the left, centre and right.
    scaleLayout->addWidget(FPresets, 0, 0, 1, 3);
    scaleLayout->addWidget(new QLabel(Tr(TouchContext, "Minimum")), 1, 0, Qt::AlignLeft);
    scaleLayout->addWidget(new QLabel(Tr(TouchContext, "Medium (default)")), 1, 1, Qt::AlignHCenter);
    scaleLayout->addWidget(new QLabel(Tr(TouchContext, "Maximum")), 1, 2, Qt::AlignRight);

    auto* apply = CreateApplyButton(FAdjust);
    auto* applyRow = new QHBoxLayout;
    applyRow->addWidget(scale);
    applyRow->addSpacing(24);
    applyRow->addWidget(apply, 0, Qt::AlignBottom);
    applyRow->addStretch();

    // What needs the bus sits inside FAdjust, so that UpdateActions can hide it in one go.
    auto* adjust = new QVBoxLayout(FAdjust);
    adjust->setContentsMargins(0, 0, 0, 0);
    adjust->addWidget(header);
    adjust->addWidget(information);
    adjust->addSpacing(12);
    adjust->addLayout(applyRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FAdjust);
    layout->addWidget(FConnect);
    layout->addStretch();

    connect(apply, &QPushButton::clicked, this, [this] { ApplyClicked(); });
}

void TTouchPresetFrame::UpdateActions()
{
    const bool online = TouchPageOnline(Module());
    // Exactly one of the two is visible: the controls online, the hint offline.
    FAdjust->setVisible(online);
    FConnect->setVisible(!online);
}

void TTouchPresetFrame::ShowPreset(bool equalsLow, bool equalsExtra)
{
    const QSignalBlocker quiet(FPresets);
    // Low wins if both flags are set. Medium also stands for a record that matches no preset, so
    // pressing Apply then replaces such custom values with the medium preset.
    FPresets->setValue(equalsLow ? 0 : equalsExtra ? 2 : 1);
}

void TTouchPresetFrame::ApplyClicked()
{
    // StorePreset has to set and serialise the record before WriteTouchSettings looks for changed
    // memory.
    StorePreset(TTouchSensitivity(FPresets->value()));
    WriteTouchSettings(this, *Module());
}

TCap1188SensFrame::TCap1188SensFrame(QWidget* parent) : TTouchPresetFrame(parent)
{
    setObjectName(QStringLiteral("TCap1188SensFrame"));
}

void TCap1188SensFrame::ModuleAssigned()
{
    // The cast also gives null when there is no module, so that case ends in the same exception.
    FIntf = dynamic_cast<ICapParameters*>(Module());
    if (!FIntf)
        throw Exception(Tr(TouchContext, "Module does not support CapParameters"));
    // The page works on its own copy; the module changes only when StorePreset sets the record
    // back.
    FCapParameters = FIntf->GetCapParameters();
}

// The start record is taken by value and filled in place by the provider, so the caller's record
// is not touched. What the provider does not set comes through from the start.
TCapParameters TCap1188SensFrame::Preset(TTouchSensitivity sensitivity, TCapParameters start) const
{
    TCapParameterProvider::Provide(*Module(), Module()->TypeId(), sensitivity, start);
    return start;
}

void TCap1188SensFrame::Load()
{
    // A type without presets leaves the empty record, which no panel keeps.
    ShowPreset(TCapParameterProvider::AreEqual(FCapParameters, Preset(TTouchSensitivity::tsLow, {})),
               TCapParameterProvider::AreEqual(FCapParameters, Preset(TTouchSensitivity::tsExtra, {})));
}

void TCap1188SensFrame::StorePreset(TTouchSensitivity sensitivity)
{
    // Starting from the panel's own record keeps it as it is where its type has no presets.
    FCapParameters = Preset(sensitivity, FCapParameters);
    // The page's copy was updated first, so a later Load compares the new values and puts the
    // slider at the preset just applied.
    FIntf->SetCapParameters(FCapParameters);
    Module()->Serialize();
}

TCap1188AdvSensFrame::TCap1188AdvSensFrame(QWidget* parent) : TTouchPresetFrame(parent)
{
    setObjectName(QStringLiteral("TCap1188AdvSensFrame"));
}

// The slider is set as soon as the module is known, and this page keeps no record of its own. An
// unsuitable module is left to GetInterface, whose reference leaves no null to check here.
void TCap1188AdvSensFrame::ModuleAssigned()
{
    FIntf = &GetInterface<IAdvancedCapParameters>(Module());
    const TModuleType type = Module()->TypeId();
    const TAdvancedCapParameters current = FIntf->GetCapParameters();
    ShowPreset(TAdvancedCapParameterProvider::AreEqual(
                   current, TAdvancedCapParameterProvider::Provide(type, TTouchSensitivity::tsLow)),
               TAdvancedCapParameterProvider::AreEqual(
                   current, TAdvancedCapParameterProvider::Provide(type, TTouchSensitivity::tsExtra)));
}

void TCap1188AdvSensFrame::StorePreset(TTouchSensitivity sensitivity)
{
    // The provider takes no starting record, so the whole record is replaced, unlike in
    // TCap1188SensFrame, where the panel's own values are the start.
    FIntf->SetCapParameters(TAdvancedCapParameterProvider::Provide(Module()->TypeId(), sensitivity));
    Module()->Serialize();
}

TCap1188CalibFrame::TCap1188CalibFrame(QWidget* parent)
    : TConfigPart(parent), FAdjust(new QWidget), FConnect(CreateConnectLabel())
{
    setObjectName(QStringLiteral("TCap1188CalibFrame"));
    FAdjust->setObjectName(QStringLiteral("pnlAdjust"));

    auto* thresholds = new QGroupBox(Tr(TouchContext, "Button thresholds (0-127 decimal)"));
    auto* thresholdRows = new QFormLayout(thresholds);
    // Index 0 is button 1, up to index 6 for button 7. Load and Gather list the threshold members
    // in the same order and pair them by index.
    for (std::size_t i = 0; i < FThresholds.size(); ++i) {
        auto* edit = new TCapThresholdEdit;
        edit->setObjectName(QStringLiteral("edtThreshold%1").arg(i + 1));
        edit->setRange(0, MaxThreshold);
        edit->setMaximumWidth(80);
        // Two signals are needed: the text change sees a number beyond the range while it is
        // typed, which never becomes the edit's value, and the value change brings accepted
        // numbers into the record.
        connect(edit->Editor(), &QLineEdit::textChanged, this, [this](const QString& text) { ThresholdChange(text); });
        connect(edit, &QSpinBox::valueChanged, this, [this] { Gather(); });
        thresholdRows->addRow(Tr(TouchContext, "Button %1").arg(i + 1), edit);
        FThresholds[i] = edit;
    }

    auto* registers = new QHBoxLayout;
    registers->addWidget(thresholds, 0, Qt::AlignTop);
    // One form per parameter register, picked by the Param of a field, which must therefore be 0,
    // 1 or 2.
    std::array<QFormLayout*, 3> rows{};
    for (int p = 0; p < 3; ++p) {
        auto* group = new QGroupBox(Tr(TouchContext, "Parameter %1").arg(p + 1));
        rows[std::size_t(p)] = new QFormLayout(group);
        registers->addWidget(group, 0, Qt::AlignTop);
    }
    // Adds exactly one control to FFields per field, in the order of CapRegisterFields(). Load and
    // Gather rely on that to find the control of a field by its index.
    for (const TCapRegisterField& field : CapRegisterFields()) {
        QFormLayout* row = rows[std::size_t(field.Param)];
        // A field without a list of items is a flag and becomes a check box. Any other becomes a
        // combo whose item data is the item's position, so choosing the third item gives the field
        // the value 2.
        if (field.Items.empty()) {
            auto* check = new QCheckBox(Tr(TouchContext, field.Caption));
            // clicked, like activated of the combos, comes from the user and not from setting the
            // state in code, so Load does not set off Gather through these controls.
            connect(check, &QCheckBox::clicked, this, [this] { Gather(); });
            row->addRow(check);
            FFields.push_back(check);
        } else {
            auto* combo = new QComboBox;
            std::vector<TChoice> choices;
            for (std::size_t i = 0; i < field.Items.size(); ++i)
                choices.push_back({Tr(TouchContext, field.Items[i]), int(i)});
            FillChoices(*combo, choices);
            connect(combo, &QComboBox::activated, this, [this] { Gather(); });
            row->addRow(Tr(TouchContext, field.Caption), combo);
            FFields.push_back(combo);
        }
        FFields.back()->setObjectName(QString::fromLatin1(field.Name));
    }
    // A separate loop after the fields, so that the hexadecimal and binary texts end up below them
    // in each group.
    for (int p = 0; p < 3; ++p) {
        auto* hex = new QLabel;
        hex->setObjectName(QStringLiteral("lblParam%1Hex").arg(p + 1));
        auto* binary = new QLabel;
        binary->setObjectName(QStringLiteral("lblParam%1Binary").arg(p + 1));
        auto* value = new QHBoxLayout;
        value->addWidget(hex);
        value->addStretch();
        value->addWidget(binary);
        rows[std::size_t(p)]->addRow(value);
        FHex[std::size_t(p)] = hex;
        FBinary[std::size_t(p)] = binary;
    }
    registers->addStretch();

    auto* apply = CreateApplyButton(FAdjust);
    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch();
    applyRow->addWidget(apply);

    auto* adjust = new QVBoxLayout(FAdjust);
    adjust->setContentsMargins(0, 0, 0, 0);
    adjust->addLayout(registers);
    adjust->addLayout(applyRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FAdjust);
    layout->addWidget(FConnect);
    layout->addStretch();

    connect(apply, &QPushButton::clicked, this, [this] { ApplyClicked(); });
}

void TCap1188CalibFrame::ModuleAssigned()
{
    FIntf = dynamic_cast<ICapParameters*>(Module());
    if (!FIntf)
        throw Exception(Tr(TouchContext, "Module does not support ICapParameters"));
    // Edits go into this copy, and the module sees them only after Apply.
    FCapParameters = FIntf->GetCapParameters();
}

void TCap1188CalibFrame::Load()
{
    const std::array<uint8_t, 7> thresholds{FCapParameters.Threshold1, FCapParameters.Threshold2,
                                            FCapParameters.Threshold3, FCapParameters.Threshold4,
                                            FCapParameters.Threshold5, FCapParameters.Threshold6,
                                            FCapParameters.Threshold7};
    for (std::size_t i = 0; i < FThresholds.size(); ++i) {
        // Without the block, the first setValue could run Gather, which would overwrite the record
        // with what the controls not yet loaded still show.
        const QSignalBlocker quiet(FThresholds[i]);
        // The edit clamps to its range: a stored 200 would show as 127, and the next Gather would
        // put 127 into the record.
        FThresholds[i]->setValue(thresholds[i]);
    }
    const std::vector<TCapRegisterField>& fields = CapRegisterFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Takes the field's value out of its register byte; Gather does the reverse with
        // WithCapFieldValue.
        const int value = CapFieldValue(fields[i], CapParam(FCapParameters, fields[i].Param));
        if (auto* combo = qobject_cast<QComboBox*>(FFields[i]))
            SelectChoice(*combo, value);
        else if (auto* check = qobject_cast<QCheckBox*>(FFields[i])) {
            const QSignalBlocker quiet(check);
            check->setChecked(value != 0);
        }
    }
    // Needed because no control has run Gather during loading, so the register texts would still
    // be the old ones.
    ShowRegisters();
}

void TCap1188CalibFrame::UpdateActions()
{
    const bool online = TouchPageOnline(Module());
    FAdjust->setVisible(online);
    FConnect->setVisible(!online);
}

void TCap1188CalibFrame::ThresholdChange(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    // Runs at each change of the text: "127" passes, "128" brings the error at once. Empty text or
    // text that is no number is passed over in silence, and the edit keeps its last accepted
    // value.
    if (number && (value < 0 || value > MaxThreshold))
        Quorix::ShowError(Tr(TouchContext, "Enter a threshold from 0 to 127."));
}

void TCap1188CalibFrame::Gather()
{
    // Pointers to the members, so that one loop can write the seven thresholds; the order must
    // match the edits.
    uint8_t* thresholds[] = {&FCapParameters.Threshold1, &FCapParameters.Threshold2, &FCapParameters.Threshold3,
                             &FCapParameters.Threshold4, &FCapParameters.Threshold5, &FCapParameters.Threshold6,
                             &FCapParameters.Threshold7};
    for (std::size_t i = 0; i < FThresholds.size(); ++i)
        *thresholds[i] = uint8_t(FThresholds[i]->value());
    // The registers are built anew from zero rather than changed in the stored record, so the
    // controls alone decide the result.
    std::array<uint8_t, 3> params{};
    const std::vector<TCapRegisterField>& fields = CapRegisterFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        int value = 0;
        if (auto* combo = qobject_cast<QComboBox*>(FFields[i]))
            value = combo->currentData().toInt();
        else if (auto* check = qobject_cast<QCheckBox*>(FFields[i]))
            value = check->isChecked() ? 1 : 0;
        auto& param = params[std::size_t(fields[i].Param)];
        // The result goes back into the same byte, so that fields sharing a register add up
        // instead of replacing one another.
        param = WithCapFieldValue(fields[i], param, value);
    }
    for (int p = 0; p < 3; ++p)
        SetCapParam(FCapParameters, p, params[std::size_t(p)]);
    ShowRegisters();
}

void TCap1188CalibFrame::ShowRegisters()
{
    for (int p = 0; p < 3; ++p) {
        // Reads the record, not the controls, so it has to run after the record has changed.
        const uint8_t byte = CapParam(FCapParameters, p);
        FHex[std::size_t(p)]->setText(CapRegisterHex(byte));
        FBinary[std::size_t(p)]->setText(CapRegisterBinary(byte));
    }
}

void TCap1188CalibFrame::ApplyClicked()
{
    // Reads the controls once more, so that the record written matches what they show even if
    // nothing was changed since Load.
    Gather();
    FIntf->SetCapParameters(FCapParameters);
    // Must come before the write, which sends only what differs in the module's memory.
    Module()->Serialize();
    WriteTouchSettings(this, *Module());
}

} // namespace Quorix
