/*
 * Turns a shape, a minimum, a maximum and a step count into a list of dimmer levels and previews
 * the result. A change of a spin box or a newly checked radio button runs Generate, which reads
 * all the widgets afresh, fills FPresets and redraws both the list and the shape picture. The
 * widgets are therefore the only input state, and FPresets is the only result, which the caller
 * reads through Preset. The constructor runs Generate once at its end, so the result fits the
 * default settings even if the user changes nothing.
 */
#include "forms/config/dialogs/DimmerPresetsDialog.h"

#include "forms/common/DialogButtons.h"

#include "app/QxMod/WindowPictures.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const PresetsWizardContext = "DimmerPresetsDialog";

QSpinBox* GeneratorSpin(const char* name, int minimum, int maximum, int step, int value)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    // The range goes before the value: a new QSpinBox spans 0 to 99, so a value of 100 set first
    // would be held at 99.
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setValue(value);
    return spin;
}

// The shape of the kind: a line through the levels of a sample of it.
QPixmap ShapePicture(TPresetShape shape)
{
    switch (shape) {
    case TPresetShape::Rising: return WindowPixmap(WindowPicture::RisingPresets);
    case TPresetShape::Dropping: return WindowPixmap(WindowPicture::DroppingPresets);
    // Toggle leaves the switch for the return below, which also gives a value outside the
    // enumeration a picture.
    case TPresetShape::Toggle: break;
    }
    return WindowPixmap(WindowPicture::TogglePresets);
}

} // namespace

TDimmerPresetsDialog::TDimmerPresetsDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FMinimum(GeneratorSpin("txtMin", 0, 100, 10, 0)), FMaximum(GeneratorSpin("txtMax", 0, 100, 10, 100)),
      FSteps(GeneratorSpin("txtSteps", 2, MaxMultiStepPresets, 1, 5)),
      FRising(new QRadioButton(Tr(PresetsWizardContext, "Rising"))),
      FDropping(new QRadioButton(Tr(PresetsWizardContext, "Dropping"))),
      FToggle(new QRadioButton(Tr(PresetsWizardContext, "Toggle"))), FPicture(new QLabel), FPreview(new QTreeWidget)
{
    setObjectName(QStringLiteral("TDimmerPresetsDialog"));
    setWindowTitle(Tr(PresetsWizardContext, "Dimmer Presets Wizard"));
    FRising->setObjectName(QStringLiteral("rbRising"));
    FDropping->setObjectName(QStringLiteral("rbDropping"));
    FToggle->setObjectName(QStringLiteral("rbToggle"));
    FPicture->setObjectName(QStringLiteral("imgShape"));
    FPreview->setObjectName(QStringLiteral("lstPreview"));
    FPreview->setHeaderLabels({Tr(PresetsWizardContext, "Presets")});
    FPreview->setRootIsDecorated(false);
    FPreview->setSelectionMode(QAbstractItemView::NoSelection);
    // Checked before the signals are connected, so this does not run Generate; the call at the end
    // of the constructor does.
    FToggle->setChecked(true);

    auto* generator = new QGroupBox(Tr(PresetsWizardContext, "Generator"));
    auto* fields = new QFormLayout;
    fields->addRow(Tr(PresetsWizardContext, "Min.:"), FMinimum);
    fields->addRow(Tr(PresetsWizardContext, "Max.:"), FMaximum);
    fields->addRow(Tr(PresetsWizardContext, "Number of steps:"), FSteps);
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(FRising);
    kinds->addWidget(FDropping);
    kinds->addWidget(FToggle);
    kinds->addWidget(FPicture);
    // Through these layouts the group box becomes the parent of the three radio buttons, and
    // sharing a parent is what makes them exclude each other.
    auto* generatorLayout = new QHBoxLayout(generator);
    generatorLayout->addLayout(fields);
    generatorLayout->addLayout(kinds);

    auto* top = new QHBoxLayout;
    top->addWidget(generator);
    top->addWidget(FPreview);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(CreateOkCancelRow(*this));

    for (QSpinBox* spin : {FMinimum, FMaximum, FSteps})
        connect(spin, &QSpinBox::valueChanged, this, [this] { Generate(); });
    // One click toggles two buttons, the one going off and the one going on; acting only on the
    // checked one generates once per change.
    for (QRadioButton* kind : {FRising, FDropping, FToggle})
        connect(kind, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                Generate();
        });
    Generate();
}

void TDimmerPresetsDialog::Generate()
{
    const TPresetShape shape = FRising->isChecked()     ? TPresetShape::Rising
                               : FDropping->isChecked() ? TPresetShape::Dropping
                                                        : TPresetShape::Toggle;
    FPresets = GenerateDimmerPresets(shape, FSteps->value(), FMinimum->value(), FMaximum->value());
    FPreview->clear();
    for (const uint8_t preset : FPresets) {
        // The first NoPreset ends the used entries: with five steps the list gets five rows and
        // the loop stops at the sixth entry.
        if (preset == NoPreset)
            break;
        // The list given as parent appends the item and owns it, so the clear() of the next run
        // deletes it.
        auto* item = new QTreeWidgetItem(FPreview, {PercentText(preset)});
        item->setIcon(0, PresetLevelIcon(preset));
    }
    FPicture->setPixmap(ShapePicture(shape));
}

} // namespace Quorix
