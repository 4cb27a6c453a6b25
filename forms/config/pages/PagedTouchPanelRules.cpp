/*
 * Gives the panels that edit one display page at a time their common button rows, address checks,
 * swap question, bitmap file handling and screen page lists. The functions keep no state: they
 * work on the module, widgets and callbacks passed in. Rows reach their channel through a
 * callback, so they follow the page shown without being made again. The result of ShownScreenPages
 * is meant as the page list for FillScreenPageList.
 */
#include "forms/config/pages/PagedTouchPanelRules.h"

#include "forms/common/FileDialogs.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/ScreenPages.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Translate.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace Quorix {

namespace {

constexpr uint8_t PagedTouchUnassignedSlot = 255;

constexpr TTextContext PagedTouchText("ConfigFrmOLED_V2");

} // namespace

void ShowPageArrows(QWidget& page, const TModResource* resources)
{
    if (!resources)
        return;
    const TImageList& arrows = resources->imgGPOArrows;
    for (const auto& [name, arrow] : {std::pair{"btnPreviousPage", SharedPicture::GpoLeft},
                                      std::pair{"btnNextPage", SharedPicture::GpoRight},
                                      std::pair{"btnSwapPage", SharedPicture::GpoDown}}) {
        // Buttons are found by object name, at any depth below page. One that is absent is
        // skipped, so a panel without a swap button can use this too, but a renamed button loses
        // its arrow without any error.
        auto* button = page.findChild<QPushButton*>(QLatin1String(name));
        if (!button)
            continue;
        button->setIcon(arrows.Icon(arrow));
        button->setIconSize({arrows.Width(), arrows.Height()});
        // The button must have its menu before this call; otherwise the style's own menu mark
        // stays beside the down arrow.
        if (button->menu())
            button->setStyleSheet(QStringLiteral("QPushButton::menu-indicator { image: none; width: 0px; }"));
    }
}

QWidget* CreateRowsHost()
{
    // The host has no parent yet, so it belongs to the caller until it is added to a layout.
    auto* host = new QWidget;
    (new QGridLayout(host))->setContentsMargins(0, 0, 0, 0);
    return host;
}

TButtonRow AddPageButton(TPageRows& rows, TFieldBinder& binder, int number, const QString& label,
                         std::function<TChannel&()> button, TButtonRowOptions options, QCheckBox* backlight,
                         std::vector<TFieldRow*>& pageRows)
{
    // options is a copy, so this setting does not reach the caller's own options.
    options.ShowsUnlistedCode = true;
    // The channel is looked up at each access, not once here, so the row follows a page change.
    TButtonRow row = rows.PagedButton(number, label, [button] { return &button(); }, options);
    pageRows.push_back(&row.Name.AtOnce().Field());
    pageRows.push_back(&row.ResponseTime.AtOnce().Field());
    // The channel must implement IButtonBacklight, or the reference cast throws. Any stored value
    // but 0 shows as checked, while the check box itself writes just 1 or 0: a stored 3 becomes 0
    // when switched off and 1 when switched on again.
    if (backlight)
        pageRows.push_back(&binder
                                .Bind(
                                    backlight,
                                    [button] { return dynamic_cast<IButtonBacklight&>(button()).GetBacklight() != 0; },
                                    [button](bool on) { dynamic_cast<IButtonBacklight&>(button()).SetBacklight(on ? 1 : 0); })
                                .AtOnce());
    return row;
}

bool PagePairAssigned(TModule& module, int page)
{
    // Integer division joins two pages to a slot: pages 4 and 5 both give slot 2.
    return module.Addresses().Address(page / 2) != PagedTouchUnassignedSlot;
}

QString UnassignedPagePairText(int page)
{
    // Page 4 or 5 gives k = 3 and so the text "5-6", in the numbering the user sees.
    const int k = page / 2 + 1;
    return Format(PagedTouchText("The address of page %s is unassigned, you cannot make changes until it is assigned"),
                  {QStringLiteral("%1-%2").arg(2 * k - 1).arg(2 * k)});
}

bool ConfirmPageSwap()
{
    return AskWarningYesNo(PagedTouchText(
               "Swapping pages will swap the bitmaps, channel names and actions of these channels, but will reset "
               "other configuration to their default values (e.g. button mode, feedback mode, program steps, "
               "...).\r\n\r\nDo you wish to continue?")) == TModalResult::mrYes;
}

QString MemoTextHint()
{
    return PagedTouchText(
        "The memo text will always be shown in the screensaver.\r\nWhen this option is selected, the memo text will "
        "also be shown in the middle of the page when the page is active (ie. not in screensaver).\r\nThis could be "
        "useful with Sonos control where the memo text is the song title.");
}

QString AskPageBitmapFile(QWidget* owner, bool save, const QString& folder)
{
    // Opening and saving differ in mode and title only; the filter and suffix are the same.
    TFileDialogRequest request;
    request.Save = save;
    request.Title = save ? Tr("ConfigFrmOLED", "Save Bitmap") : Tr("ConfigFrmOLED", "Open bitmap");
    request.Filter = Tr("ConfigFrmOLED", "Bitmap files (*.bmp)");
    request.DefaultSuffix = QStringLiteral("bmp");
    request.Folder = folder;
    return AskFileName(owner, request);
}

void SavePageBitmap(const QImage& bitmap, const QString& fileName)
{
    // The picture is encoded in memory and then written in one call. An Exception from writing
    // ends here as an error message, so the caller gets no sign of the failure.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "BMP");
    try {
        SaveWholeFile(fileName, bytes);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

std::vector<int> ShownScreenPages(TModule& module, const std::function<bool(int page)>& visible)
{
    std::vector<int> pages;
    for (const TScreenPage page : TScreenPageHelperModule::GetAvailablePages(module, true)) {
        const int p = int(page);
        // Relies on the eight button pages having consecutive values. The callback gets the page
        // counted from 0, so spButtonPage3 asks for page 2; other screen pages are kept without
        // asking.
        const bool buttonPage = p >= int(TScreenPage::spButtonPage1) && p <= int(TScreenPage::spButtonPage8);
        if (!buttonPage || visible(p - int(TScreenPage::spButtonPage1)))
            pages.push_back(p);
    }
    return pages;
}

int FillScreenPageList(QComboBox& list, TModule& module, const std::vector<int>& pages, int page,
                       const QString& warning)
{
    // A negative page means no selection and passes without a warning.
    if (page >= 0 && std::find(pages.begin(), pages.end(), page) == pages.end()) {
        ShowWarning(Format(warning, {TScreenPageHelper::GetPageName(TScreenPage(page)),
                                     TScreenPageHelper::GetPageName(TScreenPage::spCurrentPage)}));
        page = int(TScreenPage::spCurrentPage);
    }
    // Each choice carries the screen page's value as its code, so callers can read the selection
    // back from the list's current data.
    std::vector<TChoice> choices;
    for (const int p : pages)
        choices.push_back({TScreenPageHelperModule::GetPageName(&module, TScreenPage(p)), p});
    FillChoices(list, choices);
    SelectChoice(list, page);
    return page;
}

} // namespace Quorix
