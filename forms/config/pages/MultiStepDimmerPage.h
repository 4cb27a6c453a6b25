#pragma once

#include "forms/config/framework/ConfigForm.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

class TVariableDimmer;

// The multi-step presets of a first-generation dimmer: up to 13 percentages that the action
// "215. Multi step dimmer" cycles through, followed by the 0 % step (shown, never stored). The list
// is saved with the window once the user changed it (stored presets after a gap, which the list
// cannot show, stay as they are until then), except the generator's presets, which go into the
// channel at once. Sends nothing.
// Written by hand: a list edited through its buttons and dialogs is no row of the page builder.
class TMultiStepDimmerFrame : public TConfigPart
{
public:
    explicit TMultiStepDimmerFrame(QWidget* parent = nullptr);

    void SetChannel(TVariableDimmer& channel) { FChannel = &channel; }
    void Load() override;
    void Save() override;
    void UpdateActions() override;

private:
    QTreeWidgetItem* AddItem(int percentage, int position);
    static void ShowPercentage(QTreeWidgetItem& item, int percentage);
    QTreeWidgetItem* Selected() const;
    // The user's percentage for the item (or a new one); false when cancelled.
    bool AskPercentage(int& percentage);
    void Add();
    void Replace();
    void Remove();
    void SetList(std::initializer_list<int> percentages);
    void Generate();

    TVariableDimmer* FChannel = nullptr;
    QTreeWidget* FPresets;
    QPushButton* FAdd;
    QPushButton* FRemove;
    QPushButton* FReplace;
    QPushButton* FClear;
    QPushButton* FReset;
    QPushButton* FGenerate;
    bool FEdited = false;
};

} // namespace Quorix
