/*
 * Builds a page of buttons that run listings, checks and file exports of the action catalogue. Two
 * local wrappers turn a function on the catalogue into a click handler: one sends the returned
 * lines to the output box, the other asks for a folder and writes files there. The catalogue, the
 * selected module type and the histories are read at the click, not when the page is built. One
 * button works on the installation instead and goes through neither wrapper.
 */
#include "forms/tools/debug/DebugActionsTab.h"

#include "forms/tools/debug/CatalogueChecks.h"
#include "forms/tools/debug/CatalogueDumps.h"
#include "forms/tools/debug/CsvExports.h"
#include "forms/tools/debug/DebugButtons.h"
#include "forms/tools/debug/DebugOutput.h"

#include "app/QxApp/ActionMacros.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Translate.h"

#include <QVBoxLayout>

namespace Quorix {

TDebugActionsTab::TDebugActionsTab(QWidget* parent, TQuorix& installation, const TFirmwareHistoryTable& histories,
                                   TDebugOutput& output, std::function<TModuleType()> selectedType)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Actions"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The grid has to join the page's layout before any button is added, because AddDebugButton
    // takes the button's parent from grid.parentWidget(), which is null for a grid that belongs to
    // no widget.
    layout->addLayout(grid);
    layout->addStretch();

    // A listing of the process's catalogue; nothing while there is none.
    using TListing = std::function<QStringList(const TQuorixActionsLoader& catalogue)>;
    // Returns a handler that owns its listing but refers to the output, so the output must live as
    // long as the buttons can be clicked. The listing is called inside output.Run, and
    // ActionsLoader is tested at each click.
    const auto print = [&output](TListing listing) {
        return [&output, listing = std::move(listing)] {
            if (ActionsLoader)
                output.Run([&] { return listing(*ActionsLoader); });
        };
    };
    // Wraps a writer that takes a folder and the catalogue and returns an error text, empty on
    // success. Without a catalogue the click ends before RunDebugExport is called.
    const auto exportTo = [this](std::function<QString(const QString&, const TQuorixActionsLoader&)> write) {
        return [this, write = std::move(write)] {
            if (ActionsLoader)
                RunDebugExport(this, [&](const QString& folder) { return write(folder, *ActionsLoader); });
        };
    };
    // The handlers below copy this pointer and not the whole table, so the histories must outlive
    // the tab.
    const TFirmwareHistoryTable* known = &histories;

    // The order of these calls sets the positions, two buttons to a row: the ninth has index 8 and
    // lands in row 4, column 0. A button inserted in the middle shifts all that follow.
    AddDebugButton(*grid, Tr("QxDebug", "Print all categories"), "btnPrintAllCategories", print(PrintAllCategories));
    AddDebugButton(*grid, Tr("QxDebug", "Print actions for selected module"), "btnPrintModuleActions",
                   print([selectedType](const TQuorixActionsLoader& c) {
                       // selectedType is asked at the click, so the listing follows the type
                       // chosen at that moment. The call runs within output.Run, and so does any
                       // exception it raises.
                       return PrintActionsForModule(c, selectedType());
                   }));
    AddDebugButton(*grid, Tr("QxDebug", "Print all ActionMaps.ToString()"), "btnPrintAllActionMaps",
                   print(PrintAllActionMaps));
    AddDebugButton(*grid, Tr("QxDebug", "Print all parameters"), "btnPrintAllParameters", print(PrintAllParameters));
    AddDebugButton(*grid, Tr("QxDebug", "Print all action maps per categories"), "btnPrintActionMapsPerCategory",
                   print(PrintActionMapsPerCategory));
    AddDebugButton(*grid, Tr("QxDebug", "Print all action maps with full number and category"),
                   "btnPrintActionMapsWithCategory", print(PrintActionMapsWithCategory));
    AddDebugButton(*grid, Tr("QxDebug", "Print all action maps with full number"), "btnPrintActionMapsWithFullNumber",
                   print(PrintActionMapsWithFullNumber));
    AddDebugButton(*grid, Tr("QxDebug", "Print all action maps with full number and parameters"),
                   "btnPrintActionMapsWithParameters", print(PrintActionMapsWithFullNumber));
    // Changes the installation, not the catalogue. It therefore needs no ActionsLoader and prints
    // nothing through the output box.
    AddDebugButton(*grid, Tr("QxDebug", "Clean duplicate actions"), "btnCleanDuplicateActions",
                   [&installation] { ClearDuplicateActions(installation); });
    AddDebugButton(*grid, Tr("QxDebug", "Print ALL CSV For HTML"), "btnCsvForHtml", exportTo(ExportCsvForHtml));
    AddDebugButton(*grid, Tr("QxDebug", "Print all actions for every module"), "btnPrintEveryModuleActions",
                   print(PrintActionsForEveryModule));
    AddDebugButton(*grid, Tr("QxDebug", "Check missing actions by jumping numbers"), "btnCheckMissingActions",
                   print(CheckMissingActions));
    AddDebugButton(*grid, Tr("QxDebug", "Make List ID|Name|ShortDescription"), "btnMakeList",
                   print(PrintActionMapList));
    AddDebugButton(*grid, Tr("QxDebug", "Check for duplicate action numbers in modules"), "btnCheckDuplicateNumbers",
                   print([known](const TQuorixActionsLoader& c) { return CheckDuplicateActionNumbers(c, *known); }));
    AddDebugButton(*grid, Tr("QxDebug", "For module, print their action number and corresponding action map"),
                   "btnPrintModuleActionMaps", print([known, selectedType](const TQuorixActionsLoader& c) {
                       return PrintModuleActionMaps(c, *known, selectedType());
                   }));
    AddDebugButton(*grid, Tr("QxDebug", "Print CSV for JSON"), "btnCsvForJson",
                   exportTo([known](const QString& folder, const TQuorixActionsLoader& c) {
                       // The lambda supplies the histories as third argument, since exportTo
                       // accepts only writers that take a folder and the catalogue.
                       return ExportCsvForJson(folder, c, *known);
                   }));
    AddDebugButton(*grid, Tr("QxDebug", "Check Parameters"), "btnCheckParameters",
                   print([known](const TQuorixActionsLoader& c) { return CheckParameters(c, *known); }));
}

} // namespace Quorix
