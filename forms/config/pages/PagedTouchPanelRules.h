#pragma once

#include "forms/config/framework/PageRows.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QImage;
class QWidget;

namespace Quorix {

class TChannel;
class TModResource;
class TModule;

// The rules shared by the touch panels that edit their display pages one at a time, four buttons a
// page: the OLED glass panels and the edge-lit OLED panels.

// The arrows of the glass panel with a display on the page's commands: left on "&Previous"
// (btnPreviousPage), right on "&Next" (btnNextPage), down on the "Swap page" menu button
// (btnSwapPage, in place of its own mark). Nothing without the shared pictures.
void ShowPageArrows(QWidget& page, const TModResource* resources);
// A widget for the rows that BindFields makes (TPageRows): a grid without margins, so that the rows
// line up with the controls laid out by hand around them.
QWidget* CreateRowsHost();
// One button of the page shown, as rows whose edits go into the model at once: its name and
// response time (a stored code the list lacks is shown and kept) and, when given, its backlight
// check box. The rows join pageRows, which the page loads again when the page changes.
TButtonRow AddPageButton(TPageRows& rows, TFieldBinder& binder, int number, const QString& label,
                         std::function<TChannel&()> button, TButtonRowOptions options, QCheckBox* backlight,
                         std::vector<TFieldRow*>& pageRows);

// Pages 2k-1 and 2k share bus address slot k-1; 255 is unassigned.
bool PagePairAssigned(TModule& module, int page);
// "The address of page 3-4 is unassigned, ..." for page 2 or 3 (from 0).
QString UnassignedPagePairText(int page);
// Asks whether to swap two pages; true on Yes.
bool ConfirmPageSwap();
// The hint of the memo check box.
QString MemoTextHint();

// Asks for the bitmap file to open or to save a page picture to, starting in folder; empty when
// the user cancels.
QString AskPageBitmapFile(QWidget* owner, bool save, const QString& folder);
// Writes the page picture to the bitmap file; a failure is shown.
void SavePageBitmap(const QImage& bitmap, const QString& fileName);

// The screen pages the module can show now, without the button pages (0 to 7) that are hidden.
std::vector<int> ShownScreenPages(TModule& module, const std::function<bool(int page)>& visible);
// Fills the list with the module's names of the pages and selects page. A page (0 or more) that is
// not among them is told by warning (its two %s: the generic names of the page and of the current
// page) and becomes the current page. Returns the page selected, -1 for none.
int FillScreenPageList(QComboBox& list, TModule& module, const std::vector<int>& pages, int page,
                       const QString& warning);

} // namespace Quorix
