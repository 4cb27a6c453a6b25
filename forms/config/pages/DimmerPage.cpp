/*
 * Builds the settings page of one dim channel with the editor for its multi-step presets, and
 * copies a channel's settings to others. The page binds its rows to the channel and hands the
 * channel's scene list to the preset frame on loading. That frame keeps no levels of its own: its
 * buttons change the scene list and then rebuild the rows from it, so a row and its list entry
 * share one index. The scene list and the curve have to be set before the preset frame loads. The
 * copy routine knows nothing of the page, which tells it which modules qualify.
 */
#include "forms/config/pages/DimmerPage.h"

#include "forms/common/Labels.h"
#include "forms/common/pickers/ChannelSelectionDialog.h"
#include "forms/config/dialogs/PercentageDialog.h"
#include "forms/config/framework/OtherModules.h"
#include "forms/config/framework/PageRows.h"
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

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

const char* const DimmerPageContext = "ConfigFormDimmerV2";
const char* const ScenesContext = "ScenesMultistepDimmer";
constexpr int DimmerNameLength = 16;
// Levels, not percentages: up to 254 and down again. The final 0 is the closing entry, so it must
// stay last.
constexpr uint8_t ResetLevels[] = {63, 127, 191, 254, 191, 127, 63, 0};

QPushButton* NamedButton(const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    return button;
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
    // The buttons and the list were created without a parent; they become children of this frame
    // when the nested layouts join this one.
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

// Rebuilds the rows from the scene list, stopping at the first unused entry, so entries in use
// must stand together at the front. The selection is lost.
void TScenesMultistepDimmer::Load()
{
    FPresets->clear();
    for (const TDaliColorLevel& entry : *FScenes) {
        if (!entry.IsEnabled())
            break;
        // The level goes through the curve, so the percentage shown is not simply level / 254. The
        // text keeps two decimals, while the icon is picked by the rounded value.
        const double percentage = PresetLevelToPercent(entry.Level, FExponentialCurve);
        auto* item = new QTreeWidgetItem(FPresets, {PercentText(Format(QStringLiteral("%.2f"), {percentage}))});
        item->setIcon(0, PresetLevelIcon(int(Round(percentage))));
    }
    // Needed besides the selection signal, because the button states also depend on the number of
    // rows.
    UpdateButtons();
}

void TScenesMultistepDimmer::UpdateButtons()
{
    const int count = FPresets->topLevelItemCount();
    const int selected = SelectedItem();
    FAdd->setEnabled(count < FScenes->Count());
    // A lone row is the closing 0 %, which leaves nothing to clear.
    FClear->setEnabled(count > 1);
    // The closing 0 % stays where it is.
    const bool editable = selected >= 0 && selected < count - 1;
    FReplace->setEnabled(editable);
    FRemove->setEnabled(editable);
}

// The row index, or -1 without a selection. It serves directly as an index into the scene list,
// because Load adds the rows in list order and nothing sorts them.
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
    // 0 % is kept for the closing entry. The output already holds 0 here, so callers use it only
    // after a true result.
    if (percentage == 0) {
        ShowError(Tr(ScenesContext, "Using 0% as a multi-step preset is not allowed."));
        return false;
    }
    return true;
}

// Puts the new preset just before the closing 0 %, whichever row is selected. The list needs two
// entries at least: one for the preset and one for the 0 behind it, and std::clamp needs an upper
// bound not below 0.
void TScenesMultistepDimmer::Add()
{
    int percentage = 0;
    if (FScenes->Count() < 2 || !FAdd->isEnabled() || !AskPercentage(percentage))
        return;
    // The preset overwrites the closing 0 and a new 0 follows it. With three rows the position is
    // 2 and entry 3 becomes 0; with no rows the -1 is raised to 0, so entries 0 and 1 are written.
    const int position = std::clamp(FPresets->topLevelItemCount() - 1, 0, FScenes->Count() - 2);
    FScenes->Item(position).Level = PresetPercentToLevel(percentage, FExponentialCurve);
    FScenes->Item(position + 1).Level = 0;
    Load();
}

void TScenesMultistepDimmer::Replace()
{
    // The closing row is kept out by UpdateButtons, which enables the button only for the rows
    // above it.
    const int selected = SelectedItem();
    int percentage = 0;
    if (selected < 0 || !AskPercentage(percentage))
        return;
    FScenes->Item(selected).Level = PresetPercentToLevel(percentage, FExponentialCurve);
    Load();
}

// Closes the gap by moving the later levels forward, since an unused entry in the middle would end
// the list there. The closing row itself cannot be removed.
void TScenesMultistepDimmer::Remove()
{
    const int selected = SelectedItem();
    const int last = FPresets->topLevelItemCount() - 1;
    if (selected < 0 || selected >= last)
        return;
    // Levels 63, 127, 191, 0 with row 1 selected become 63, 191, 0, 0; the line after the loop
    // then marks entry 3 unused.
    for (int i = selected; i < last; ++i)
        FScenes->Item(i).Level = FScenes->Item(i + 1).Level;
    FScenes->Item(last).Level = TDaliColorLevel::Unused;
    Load();
}

void TScenesMultistepDimmer::Clear()
{
    // Everything is marked unused first, so that no old preset remains behind the single closing 0
    // %.
    for (TDaliColorLevel& entry : *FScenes)
        entry.Level = TDaliColorLevel::Unused;
    FScenes->Item(0).Level = 0;
    Load();
}

void TScenesMultistepDimmer::Reset()
{
    for (TDaliColorLevel& entry : *FScenes)
        entry.Level = TDaliColorLevel::Unused;
    // The scene list must have room for all eight levels; the entries behind them stay unused.
    for (std::size_t i = 0; i < std::size(ResetLevels); ++i)
        FScenes->Item(int(i)).Level = ResetLevels[i];
    Load();
}

// ---- Dimmer page -------------------------------------------------------------------------------

TConfigFormDimmerV2::TConfigFormDimmerV2(TDimChannel& dimmer, QWidget* parent)
    : TBoundPart(parent), FDimmer(dimmer), FTabs(new QTabWidget), FConfig(new QWidget),
      FPresets(new TScenesMultistepDimmer)
{
    setObjectName(QStringLiteral("TConfigFormDimmerV2"));
    FTabs->setObjectName(QStringLiteral("pcDimmer"));
    // The empty layout has to exist before BindFields runs, which fetches it and casts it to
    // QVBoxLayout.
    new QVBoxLayout(FConfig);
    FTabs->addTab(FConfig, Tr(DimmerPageContext, "Config"));
    FTabs->addTab(FPresets, Tr(DimmerPageContext, "Multi-step dimmer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTabs);
}

void TConfigFormDimmerV2::BindFields()
{
    TPageRows rows(*FConfig, Binder());
    rows.Name("txtChannelName", Tr(DimmerPageContext, "Channel name"), DimmerNameLength,
              Prop(FDimmer, &TDimChannel::GetCaption, &TDimChannel::SetCaption))
        .AtOnce();
    // Fade rate and fade time are two properties of this one object, so both rows below bind to it
    // and not to the channel.
    TFadeTimeRate& fade = FDimmer.FadeTimeRate();
    rows.Level({.Names = {.Slider = "tbMinimumLevel", .List = "cbMinimumLevel"},
                .Label = Tr(DimmerPageContext, "Minimum level"),
                .Scale = ListScale(FillDimmerLevelList, 254),
                .Unit = QStringLiteral("%")},
               Prop(FDimmer, &TDimChannel::MinimumLevel, &TDimChannel::SetMinimumLevel))
        .Row.AtOnce();
    rows.Level({.Names = {.Slider = "tbMaximumLevel", .List = "cbMaximumLevel"},
                .Label = Tr(DimmerPageContext, "Maximum level"),
                .Scale = ListScale(FillDimmerLevelList, 254),
                .Unit = QStringLiteral("%")},
               Prop(FDimmer, &TDimChannel::MaximumLevel, &TDimChannel::SetMaximumLevel))
        .Row.AtOnce();
    rows.Level({.Names = {.Slider = "tbFadeRate", .List = "cbFadeRate"},
                .Label = Tr(DimmerPageContext, "Fade rate"),
                .Scale = FadeRateScale(),
                .Unit = Tr(DimmerPageContext, "steps/s")},
               Prop(fade, &TFadeTimeRate::FadeRate, &TFadeTimeRate::SetFadeRate))
        .Row.AtOnce();
    rows.Level({.Names = {.Slider = "tbFadeTime", .List = "cbFadeTime"},
                .Label = Tr(DimmerPageContext, "Fade time"),
                .Scale = FadeTimeScale(),
                .Unit = Tr(DimmerPageContext, "s")},
               Prop(fade, &TFadeTimeRate::FadeTime, &TFadeTimeRate::SetFadeTime))
        .Row.AtOnce();
    // The stretch and the button are added after the rows, which keeps "Copy" at the bottom right
    // of the tab.
    auto* layout = static_cast<QVBoxLayout*>(FConfig->layout());
    layout->addStretch();
    auto* copy = NamedButton(Tr(DimmerPageContext, "Copy"), "btnCopy");
    auto* copyRow = new QHBoxLayout;
    copyRow->addStretch();
    copyRow->addWidget(copy);
    layout->addLayout(copyRow);
    connect(copy, &QPushButton::clicked, this, [this] { CopyToOtherChannels(); });
}

void TConfigFormDimmerV2::Load()
{
    TBoundPart::Load();
    // The curve and the scene list come before the preset frame's Load, which converts with the
    // one and dereferences the other.
    FPresets->SetExponentialCurve(true);
    FTabs->setCurrentIndex(0);
    FPresets->SetScenes(&FDimmer.Scenes());
    FPresets->Load();
}

// Offers only channels of KMQ06_20 modules, this page's own module included if it is one, and
// leaves the control voltage alone.
void TConfigFormDimmerV2::CopyToOtherChannels()
{
    CopyDimChannelSettings(
        *this, *Module(), FDimmer, [](const TModule& module) { return module.TypeId() == TModuleType::KMQ06_20; },
        false);
}

// Works in two passes: it first gathers the channels to offer, then writes to the chosen ones
// module by module. Without an installation, or when the picker is cancelled, nothing changes.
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
    // The picker is given the address of the local list, which therefore has to live as long as
    // the dialog.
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
            // Each call handles one module, so chosen channels of other modules are passed over.
            // The source is refused here as well, though it was not offered.
            if (!target || target == &source || &target->Parent() != &module)
                continue;
            target->SetMinimumLevel(source.MinimumLevel());
            target->SetMaximumLevel(source.MaximumLevel());
            // One value carries fade time and fade rate together.
            target->FadeTimeRate().SetValue(source.FadeTimeRate().Value());
            if (controlVoltage)
                target->SetMinimumControlVoltage(source.MinimumControlVoltage());
            // The source's count sets the range, so the target's scene list must be at least as
            // long. Unused marks are copied too, which ends the target's presets at the same
            // entry.
            for (int i = 0; i < source.Scenes().Count(); ++i)
                target->Scenes().Item(i).Level = source.Scenes().Item(i).Level;
            changed = true;
        }
        return changed;
    };
    // The own module is handled directly and its result ignored; ChangeOtherModules receives it as
    // the exception, together with the same function for the rest.
    copyInto(own);
    ChangeOtherModules(installation->Modules(), &own, copyInto);
}

} // namespace Quorix
