#include "forms/config/pages/DimmerPage.h"

#include "forms/common/Labels.h"
#include "forms/common/NameEdit.h"
#include "forms/common/pickers/ChannelSelectionDialog.h"
#include "forms/config/dialogs/PercentageDialog.h"
#include "forms/config/framework/OtherModules.h"
#include "forms/config/rules/ChannelPageRules.h"

#include "app/QxApp/DaliLevels.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/DimmerChannels.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

const char* const DimmerPageContext = "ConfigFormDimmerV2";
const char* const ScenesContext = "ScenesMultistepDimmer";
constexpr int DimmerNameLength = 16;
constexpr uint8_t ResetLevels[] = {63, 127, 191, 254, 191, 127, 63, 0};

QPushButton* NamedButton(const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QSlider* TrackBar(const char* name, int maximum)
{
    auto* bar = new QSlider(Qt::Horizontal);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, maximum);
    return bar;
}

// A level shown by a combo (item = level) and a track bar; 255 and other bytes above the curve
// show as its end, and the model keeps them until the user picks a level.
void ShowLevel(QAbstractSlider& bar, QComboBox& combo, int level)
{
    SetLevelControls(bar, combo, std::min(level, 254));
}

void ShowIndex(QAbstractSlider& bar, QComboBox& combo, int index)
{
    const QSignalBlocker quietBar(&bar);
    const QSignalBlocker quietCombo(&combo);
    bar.setValue(index);
    combo.setCurrentIndex(index);
}

} // namespace

// ---- Presets -----------------------------------------------------------------------------------

TScenesMultistepDimmer::TScenesMultistepDimmer(QWidget* parent)
    : QFrame(parent), FPresets(new QTreeWidget), FAdd(NamedButton(Tr(ScenesContext, "&Add"), "btnAdd")),
      FClear(NamedButton(Tr(ScenesContext, "&Clear"), "btnClear")),
      FRemove(NamedButton(Tr(ScenesContext, "&Remove"), "btnRemove")),
      FReplace(NamedButton(Tr(ScenesContext, "Rep&lace"), "btnReplace")),
      FReset(NamedButton(Tr(ScenesContext, "Re&set"), "btnReset"))
{
    setObjectName(QStringLiteral("TScenesMultistepDimmer"));
    FPresets->setObjectName(QStringLiteral("lstPresets"));
    FPresets->setHeaderLabels({Tr(ScenesContext, "Value")});
    FPresets->setRootIsDecorated(false);
    FPresets->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {FAdd, FClear, FRemove, FReplace, FReset})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* list = new QHBoxLayout;
    list->addWidget(FPresets, 1);
    list->addLayout(buttons);

    auto* text = CreateTextLabel(Tr(ScenesContext,
        "These presets are used with action '215. Multi step dimmer'. Executing this action will cycle through the "
        "presets.\r\n\r\nUp to 16 presets can be added. A default 0% dim value is automatically appended as the last "
        "item in the list, and it is restricted from being used as an intermediary value within the list."));
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTitleLabel(Tr(ScenesContext, "Preset values"), this));
    layout->addWidget(text);
    layout->addLayout(list, 1);

    connect(FAdd, &QPushButton::clicked, this, [this] { Add(); });
    connect(FReplace, &QPushButton::clicked, this, [this] { Replace(); });
    connect(FRemove, &QPushButton::clicked, this, [this] { Remove(); });
    connect(FClear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(FReset, &QPushButton::clicked, this, [this] { Reset(); });
    connect(FPresets, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

void TScenesMultistepDimmer::Load()
{
    FPresets->clear();
    for (const TDaliColorLevel& entry : *FScenes) {
        if (!entry.IsEnabled())
            break;
        const double percentage = PresetLevelToPercent(entry.Level, FExponentialCurve);
        auto* item = new QTreeWidgetItem(FPresets, {Format(QStringLiteral("%.2f%%"), {percentage})});
        item->setIcon(0, PresetLevelIcon(int(Round(percentage))));
    }
    UpdateButtons();
}

void TScenesMultistepDimmer::UpdateButtons()
{
    const int count = FPresets->topLevelItemCount();
    const int selected = SelectedItem();
    FAdd->setEnabled(count < FScenes->Count());
    FClear->setEnabled(count > 1);
    // The closing 0 % stays where it is.
    const bool editable = selected >= 0 && selected < count - 1;
    FReplace->setEnabled(editable);
    FRemove->setEnabled(editable);
}

int TScenesMultistepDimmer::SelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = FPresets->selectedItems();
    return selected.isEmpty() ? -1 : FPresets->indexOfTopLevelItem(selected.front());
}

bool TScenesMultistepDimmer::AskPercentage(int& percentage)
{
    TPercentageDialog dialog(this);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return false;
    percentage = dialog.Percentage();
    if (percentage == 0) {
        ShowError(Tr(ScenesContext, "Using 0% as a multi-step preset is not allowed."));
        return false;
    }
    return true;
}

void TScenesMultistepDimmer::Add()
{
    int percentage = 0;
    if (FScenes->Count() < 2 || !FAdd->isEnabled() || !AskPercentage(percentage))
        return;
    const int position = std::clamp(FPresets->topLevelItemCount() - 1, 0, FScenes->Count() - 2);
    FScenes->Item(position).Level = PresetPercentToLevel(percentage, FExponentialCurve);
    FScenes->Item(position + 1).Level = 0;
    Load();
}

void TScenesMultistepDimmer::Replace()
{
    const int selected = SelectedItem();
    int percentage = 0;
    if (selected < 0 || !AskPercentage(percentage))
        return;
    FScenes->Item(selected).Level = PresetPercentToLevel(percentage, FExponentialCurve);
    Load();
}

void TScenesMultistepDimmer::Remove()
{
    const int selected = SelectedItem();
    const int last = FPresets->topLevelItemCount() - 1;
    if (selected < 0 || selected >= last)
        return;
    for (int i = selected; i < last; ++i)
        FScenes->Item(i).Level = FScenes->Item(i + 1).Level;
    FScenes->Item(last).Level = TDaliColorLevel::Unused;
    Load();
}

void TScenesMultistepDimmer::Clear()
{
    for (TDaliColorLevel& entry : *FScenes)
        entry.Level = TDaliColorLevel::Unused;
    FScenes->Item(0).Level = 0;
    Load();
}

void TScenesMultistepDimmer::Reset()
{
    for (TDaliColorLevel& entry : *FScenes)
        entry.Level = TDaliColorLevel::Unused;
    for (std::size_t i = 0; i < std::size(ResetLevels); ++i)
        FScenes->Item(int(i)).Level = ResetLevels[i];
    Load();
}

// ---- Dimmer page -------------------------------------------------------------------------------

TConfigFormDimmerV2::TConfigFormDimmerV2(TDimChannel& dimmer, QWidget* parent)
    : TConfigPart(parent), FDimmer(dimmer), FTabs(new QTabWidget), FName(new QLineEdit), FMinimum(new QComboBox),
      FMinimumBar(TrackBar("tbMinimumLevel", 254)), FMaximum(new QComboBox),
      FMaximumBar(TrackBar("tbMaximumLevel", 254)), FFadeRate(new QComboBox), FFadeRateBar(TrackBar("tbFadeRate", 15)),
      FFadeTime(new QComboBox), FFadeTimeBar(TrackBar("tbFadeTime", 15)), FPresets(new TScenesMultistepDimmer)
{
    setObjectName(QStringLiteral("TConfigFormDimmerV2"));
    FTabs->setObjectName(QStringLiteral("pcDimmer"));
    FName->setObjectName(QStringLiteral("txtChannelName"));
    AttachNameRules(*FName, DimmerNameLength);
    FMinimum->setObjectName(QStringLiteral("cbMinimumLevel"));
    FMaximum->setObjectName(QStringLiteral("cbMaximumLevel"));
    FFadeRate->setObjectName(QStringLiteral("cbFadeRate"));
    FFadeTime->setObjectName(QStringLiteral("cbFadeTime"));
    auto* copy = NamedButton(Tr(DimmerPageContext, "Copy"), "btnCopy");
    FillDimmerLevelList(*FMinimum);
    FillDimmerLevelList(*FMaximum);

    auto* config = new QWidget;
    auto* grid = new QGridLayout(config);
    grid->addWidget(new QLabel(Tr(DimmerPageContext, "Channel name")), 0, 0);
    grid->addWidget(FName, 0, 1, 1, 3);
    const auto addRow = [grid](int row, const QString& caption, QComboBox* combo, QAbstractSlider* bar,
                               const QString& unit) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(combo, row, 1);
        grid->addWidget(new QLabel(unit), row, 2);
        grid->addWidget(bar, row, 3);
    };
    addRow(1, Tr(DimmerPageContext, "Minimum level"), FMinimum, FMinimumBar, QStringLiteral("%"));
    addRow(2, Tr(DimmerPageContext, "Maximum level"), FMaximum, FMaximumBar, QStringLiteral("%"));
    addRow(3, Tr(DimmerPageContext, "Fade rate"), FFadeRate, FFadeRateBar, Tr(DimmerPageContext, "steps/s"));
    addRow(4, Tr(DimmerPageContext, "Fade time"), FFadeTime, FFadeTimeBar, Tr(DimmerPageContext, "s"));
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);
    auto* copyRow = new QHBoxLayout;
    copyRow->addStretch();
    copyRow->addWidget(copy);
    grid->addLayout(copyRow, 6, 0, 1, 4);

    FTabs->addTab(config, Tr(DimmerPageContext, "Config"));
    FTabs->addTab(FPresets, Tr(DimmerPageContext, "Multi-step dimmer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTabs);

    connect(FName, &QLineEdit::textEdited, this, [this](const QString& name) { FDimmer.SetCaption(name); });
    connect(FMinimum, &QComboBox::activated, this, [this](int level) {
        FDimmer.SetMinimumLevel(uint8_t(level));
        ShowIndex(*FMinimumBar, *FMinimum, level);
    });
    connect(FMinimumBar, &QAbstractSlider::valueChanged, this, [this](int level) {
        FDimmer.SetMinimumLevel(uint8_t(level));
        ShowIndex(*FMinimumBar, *FMinimum, level);
    });
    connect(FMaximum, &QComboBox::activated, this, [this](int level) {
        FDimmer.SetMaximumLevel(uint8_t(level));
        ShowIndex(*FMaximumBar, *FMaximum, level);
    });
    connect(FMaximumBar, &QAbstractSlider::valueChanged, this, [this](int level) {
        FDimmer.SetMaximumLevel(uint8_t(level));
        ShowIndex(*FMaximumBar, *FMaximum, level);
    });
    const auto fadeRate = [this](int rate) {
        FDimmer.FadeTimeRate().SetFadeRate(rate);
        ShowIndex(*FFadeRateBar, *FFadeRate, rate);
    };
    connect(FFadeRate, &QComboBox::activated, this, fadeRate);
    connect(FFadeRateBar, &QAbstractSlider::valueChanged, this, fadeRate);
    const auto fadeTime = [this](int time) {
        FDimmer.FadeTimeRate().SetFadeTime(time);
        ShowIndex(*FFadeTimeBar, *FFadeTime, time);
    };
    connect(FFadeTime, &QComboBox::activated, this, fadeTime);
    connect(FFadeTimeBar, &QAbstractSlider::valueChanged, this, fadeTime);
    connect(copy, &QPushButton::clicked, this, [this] { CopyToOtherChannels(); });
}

void TConfigFormDimmerV2::Load()
{
    FPresets->SetExponentialCurve(true);
    FillFadeRateList(*FFadeRate);
    FillFadeTimeList(*FFadeTime);
    {
        const QSignalBlocker quiet(FName);
        FName->setText(FDimmer.GetCaption());
    }
    ShowLevel(*FMinimumBar, *FMinimum, FDimmer.MinimumLevel());
    ShowLevel(*FMaximumBar, *FMaximum, FDimmer.MaximumLevel());
    ShowIndex(*FFadeRateBar, *FFadeRate, FDimmer.FadeTimeRate().FadeRate());
    ShowIndex(*FFadeTimeBar, *FFadeTime, FDimmer.FadeTimeRate().FadeTime());
    FTabs->setCurrentIndex(0);
    FPresets->SetScenes(&FDimmer.Scenes());
    FPresets->Load();
}

void TConfigFormDimmerV2::CopyToOtherChannels()
{
    CopyDimChannelSettings(
        *this, *Module(), FDimmer, [](const TModule& module) { return module.TypeId() == TModuleType::KMQ06_20; },
        false);
}

void CopyDimChannelSettings(QWidget& owner, TModule& own, const TDimChannel& source,
                            const std::function<bool(const TModule&)>& eligible, bool controlVoltage)
{
    TQuorix* installation = own.Quorix();
    if (!installation)
        return;
    std::vector<TChannel*> offered;
    for (TModule* module : installation->Modules())
        if (eligible(*module))
            for (TChannel* channel : module->Channels())
                if (channel != &source && dynamic_cast<TDimChannel*>(channel))
                    offered.push_back(channel);
    TChannelSelectionDialog picker(installation->Modules(), &owner);
    picker.SetEligibleChannels(&offered);
    picker.SetMultiSelect(true);
    if (ExecDialog(picker) != QDialog::Accepted)
        return;
    const std::vector<TChannel*> targets = picker.GetChannels();
    // Copies into the module's chosen channels; true when it had any.
    const auto copyInto = [&](TModule& module) {
        bool changed = false;
        for (TChannel* channel : targets) {
            auto* target = dynamic_cast<TDimChannel*>(channel);
            if (!target || target == &source || &target->Parent() != &module)
                continue;
            target->SetMinimumLevel(source.MinimumLevel());
            target->SetMaximumLevel(source.MaximumLevel());
            target->FadeTimeRate().SetValue(source.FadeTimeRate().Value());
            if (controlVoltage)
                target->SetMinimumControlVoltage(source.MinimumControlVoltage());
            for (int i = 0; i < source.Scenes().Count(); ++i)
                target->Scenes().Item(i).Level = source.Scenes().Item(i).Level;
            changed = true;
        }
        return changed;
    };
    copyInto(own);
    ChangeOtherModules(installation->Modules(), &own, copyInto);
}

} // namespace Quorix
