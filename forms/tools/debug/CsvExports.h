#pragma once

#include "Quorix/Firmware/History.h"

#include <QString>

// The two file exports of the action catalogue on the debug window's "Actions" tab. Each writes its
// whole set of ";"-separated files into the folder the user chose and returns an empty text, or the
// error of the file that failed, with none of the set left written.
namespace Quorix {

class TQuorixActionsLoader;

// "Print ALL CSV For HTML": "actionmaps.csv", "modules.csv", "actions.csv" and "categories.csv",
// without header lines.
QString ExportCsvForHtml(const QString& folder, const TQuorixActionsLoader& catalogue);
// "Print CSV for JSON": "parameters.csv", "categories.csv", "actionmaps.csv", "actions.csv",
// "actionslimit.csv" and "programslimit.csv", each with a header line and its rows sorted.
QString ExportCsvForJson(const QString& folder, const TQuorixActionsLoader& catalogue,
                         const TFirmwareHistoryTable& histories);

} // namespace Quorix
