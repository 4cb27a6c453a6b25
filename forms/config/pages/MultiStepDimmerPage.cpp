/*
 * Edits a dimmer's presets in a list where each row keeps its percentage as an integer under
 * Qt::UserRole and shows a text and icon made from it. Load fills the list from FChannel and adds
 * a closing 0 % row; the list edits set FEdited, and Save writes the rows back if that flag is
 * set. Generate takes another path: it writes to the channel directly and then calls Load.
 * SetChannel must come first, because these methods dereference FChannel. The closing row is kept
 * last, and a value of 0 marks a row that Replace and Remove leave alone.
 */
#include "forms/config/pages/MultiStepDimmerPage.h"

#include "forms/common/Labels.h"
#include "forms/config/dialogs/DimmerPresetsDialog.h"
#include "forms/config/dialogs/PercentageDialog.h"
#include "forms/config/rules/ChannelPageRules.h"

#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Models/DimmerChannels.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const MultiStepContext = "MultiStepDimmerFrame";

QPushButton* PresetButton(const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Reads the number stored by ShowPercentage, so no code has to parse the displayed, formatted
// text.
int PercentageOf(const QTreeWidgetItem& item)
{
    return item.data(0, Qt::UserRole).toInt();
}

} // namespace

TMultiStepDimmerFrame::TMultiStepDimmerFrame(QWidget* parent)
    : TConfigPart(parent), FPresets(new QTreeWidget), FAdd(PresetButton(Tr(MultiStepContext, "&Add..."), "btnAdd")),
      FRemove(PresetButton(Tr(MultiStepContext, "&Remove"), "btnRemove")),
      FReplace(PresetButton(Tr(MultiStepContext, "Re&place"), "btnReplace")),
      FClear(PresetButton(Tr(MultiStepContext, "&Clear"), "btnClear")),
      FReset(PresetButton(Tr(MultiStepContext, "Re&set"), "btnReset")),
      FGenerate(PresetButton(Tr(MultiStepContext, "&Generate..."), "btnGenerate"))
{
    setObjectName(QStringLiteral("TMultiStepDimmerFrame"));
    FPresets->setObjectName(QStringLiteral("lstPresets"));
    FPresets->setHeaderLabels({Tr(MultiStepContext, "Value")});
    FPresets->setRootIsDecorated(false);
    FPresets->setSelectionMode(QAbstractItemView::SingleSelection);
    FPresets->setSelectionBehavior(QAbstractItemView::SelectRows);
    FPresets->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* text = CreateTextLabel(Tr(MultiStepContext,
        "These presets are used with action '215. Multi step dimmer'. Executing this action will cycle through the "
        "presets.\r\n\r\nUp to 13 presets can be added.\r\nBy default, a 0% is added as last item."));
    text->setWordWrap(true);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {FAdd, FRemove, FReplace, FClear, FReset, FGenerate})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(Tr(MultiStepContext, "Presets:")));
    listColumn->addWidget(FPresets, 1);
    auto* row = new QHBoxLayout;
    row->addLayout(listColumn, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(CreateTitleLabel(Tr(MultiStepContext, "Multi step presets:"), this));
    layout->addLayout(row, 1);

    connect(FAdd, &QPushButton::clicked, this, [this] { Add(); });
    connect(FReplace, &QPushButton::clicked, this, [this] { Replace(); });
    // A double click on a 0 % row opens no dialog, in line with the disabled Replace button.
    connect(FPresets, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (PercentageOf(*item) != 0)
            Replace();
    });
    connect(FRemove, &QPushButton::clicked, this, [this] { Remove(); });
    connect(FClear, &QPushButton::clicked, this, [this] { SetList({}); });
    // Seven presets up and down again; with the closing 0 % that SetList appends, the list shows
    // eight rows.
    connect(FReset, &QPushButton::clicked, this, [this] { SetList({25, 50, 75, 100, 75, 50, 25}); });
    connect(FGenerate, &QPushButton::clicked, this, [this] { Generate(); });
    connect(FPresets, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
}

void TMultiStepDimmerFrame::ShowPercentage(QTreeWidgetItem& item, int percentage)
{
    // Number, text and icon are set together here, so a row cannot show one percentage and save
    // another.
    item.setData(0, Qt::UserRole, percentage);
    item.setText(0, PercentText(percentage));
    item.setIcon(0, PresetLevelIcon(percentage));
}

// The tree owns the item once it is inserted; position counts rows from 0.
QTreeWidgetItem* TMultiStepDimmerFrame::AddItem(int percentage, int position)
{
    auto* item = new QTreeWidgetItem;
    ShowPercentage(*item, percentage);
    FPresets->insertTopLevelItem(position, item);
    return item;
}

void TMultiStepDimmerFrame::Load()
{
    FPresets->clear();
    // Reading ends at the first empty slot: with 25, 50, empty, 75 stored, the list shows 25 and
    // 50.
    for (int i = 0; i < MaxMultiStepPresets && FChannel->GetPreset(i) != NoPreset; ++i)
        AddItem(FChannel->GetPreset(i), i);
    AddItem(0, FPresets->topLevelItemCount());
    // The list now equals what was read, so a Save without further edits leaves the channel
    // untouched.
    FEdited = false;
    UpdateActions();
}

void TMultiStepDimmerFrame::Save()
{
    if (!FEdited)
        return;
    // Clearing first removes the tail of a longer old list: going from 7 presets to 3 would
    // otherwise leave slots 3 to 6 filled.
    FChannel->ClearPresets();
    // The closing 0 % is the step after the presets, not one of them.
    for (int i = 0; i < FPresets->topLevelItemCount() - 1; ++i)
        FChannel->SetPreset(i, uint8_t(PercentageOf(*FPresets->topLevelItem(i))));
}

void TMultiStepDimmerFrame::UpdateActions()
{
    const QTreeWidgetItem* selected = Selected();
    const bool editable = selected && PercentageOf(*selected) != 0;
    FReplace->setEnabled(editable);
    FRemove->setEnabled(editable);
    // The row count includes the closing 0 %. With a maximum of 13, 12 presets make 13 rows and
    // one more may be added; 13 presets make 14 rows and Add is disabled.
    FAdd->setEnabled(FPresets->topLevelItemCount() <= MaxMultiStepPresets);
}

QTreeWidgetItem* TMultiStepDimmerFrame::Selected() const
{
    const QList<QTreeWidgetItem*> items = FPresets->selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

// percentage is both the dialog's starting value and its result; it keeps its value when the user
// cancels.
bool TMultiStepDimmerFrame::AskPercentage(int& percentage)
{
    TPercentageDialog dialog(this);
    dialog.SetPercentage(percentage);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return false;
    percentage = dialog.Percentage();
    return true;
}

void TMultiStepDimmerFrame::Add()
{
    int percentage = 0;
    if (FPresets->topLevelItemCount() > MaxMultiStepPresets || !AskPercentage(percentage))
        return;
    // Inserting at the index of the last row pushes the closing 0 % down, so it stays last: with 4
    // rows the new one gets index 3.
    AddItem(percentage, FPresets->topLevelItemCount() - 1);
    FEdited = true;
    UpdateActions();
}

void TMultiStepDimmerFrame::Replace()
{
    QTreeWidgetItem* item = Selected();
    if (!item || PercentageOf(*item) == 0)
        return;
    int percentage = PercentageOf(*item);
    if (!AskPercentage(percentage))
        return;
    ShowPercentage(*item, percentage);
    FEdited = true;
    UpdateActions();
}

void TMultiStepDimmerFrame::Remove()
{
    QTreeWidgetItem* item = Selected();
    if (!item || PercentageOf(*item) == 0)
        return;
    const int position = FPresets->indexOfTopLevelItem(item);
    // Deleting a QTreeWidgetItem also takes it out of its tree, so the position has to be read
    // before.
    delete item;
    // The row that followed has moved up to this position and gets selected, so repeated clicks
    // remove successive presets until the closing row is reached.
    if (position < FPresets->topLevelItemCount())
        FPresets->topLevelItem(position)->setSelected(true);
    FEdited = true;
    UpdateActions();
}

// Replaces the whole list; an empty argument, as Clear passes, leaves just the closing 0 % row.
void TMultiStepDimmerFrame::SetList(std::initializer_list<int> percentages)
{
    FPresets->clear();
    for (const int percentage : percentages)
        AddItem(percentage, FPresets->topLevelItemCount());
    AddItem(0, FPresets->topLevelItemCount());
    FEdited = true;
    UpdateActions();
}

void TMultiStepDimmerFrame::Generate()
{
    TDimmerPresetsDialog dialog(this);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // Every slot is written, so no older preset survives behind the generated ones.
    for (int i = 0; i < MaxMultiStepPresets; ++i)
        FChannel->SetPreset(i, dialog.Preset(i));
    // Rebuilds the list from the channel, which drops list edits not yet saved and resets FEdited,
    // as the channel already holds the new presets.
    Load();
}

} // namespace Quorix
