#pragma once

#include "forms/tools/debug/DebugModulesTab.h"
#include "forms/tools/debug/DebugOutput.h"

#include "Quorix/Enums.h"
#include "Quorix/Firmware/History.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QPlainTextEdit;

namespace Quorix {

class TApplicationSettings;
class TQuorix;

// What the debug window works on, and the windows of other features that it opens.
struct TDebugDialogContext
{
    TApplicationSettings& Settings;
    TQuorix& Installation;
    TShowDaliColorPicker ShowDaliColorPicker;
    // Shows the edge-lit picture editor modally with the picture it starts with.
    std::function<void(QWidget* owner)> ShowEdgeLitEditor;
};

// "DebugDialog": the developer's and service engineer's window. It switches the stored debug
// settings, dumps the built-in catalogues, puts test modules into the installation and runs a few
// component tests. The dumps append to the output box.
class TDebugDialog : public QDialog
{
public:
    TDebugDialog(QWidget* owner, TDebugDialogContext context);

    TDebugOutput& Output() { return FOutput; }
    // The type chosen in "All modules:"; raises Exception when the text names none.
    TModuleType SelectedModuleType() const;

protected:
    // Closing makes the stored choice on unreleased module types the process's.
    void hideEvent(QHideEvent* event) override;

private:
    TDebugDialogContext FContext;
    TFirmwareHistoryTable FHistories;
    QComboBox* FModuleTypes;
    QPlainTextEdit* FOutputBox;
    TDebugOutput FOutput;
};

} // namespace Quorix
