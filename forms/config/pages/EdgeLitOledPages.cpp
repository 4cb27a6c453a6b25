/*
 * Shows the display pages of an edge-lit panel one at a time and carries edits between the
 * controls and the model. The constructor builds and lays out the controls, BindFields ties them
 * to the model, and Load fills them. FPage is the shared state: the row getters and setters look
 * it up when they run, so a page change reloads the same rows instead of binding new ones.
 * ChangePage clamps the number, refills the controls and rebuilds the swap menu, so a new page
 * should be reached through it. A bitmap from a file or from the editor ends in the current page's
 * picture, which ShowPreview draws.
 */
#include "forms/config/pages/EdgeLitOledPages.h"

#include "forms/common/Labels.h"
#include "forms/common/Named.h"
#include "forms/config/dialogs/EdgeLitPictureDrawing.h"
#include "forms/config/dialogs/EdgeLitPictureEditor.h"
#include "forms/config/framework/PanelPicture.h"
#include "forms/config/framework/SharedMarks.h"
#include "forms/config/pages/CaptionedPicture.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/pages/PagedTouchPanelRules.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/ImageList.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/RLEncoder.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace Quorix {

namespace {

// Used both for the preview widget's own zoom and for its fixed size in the constructor, so the
// two stay in step.
constexpr int EdgeLitOledPreviewZoom = 2;

constexpr TTextContext EdgeLitOledPagesText("ConfigFrmQ51");

// command: the picture of the main window's command of the same kind.
QToolButton* EdgeLitOledPictureButton(const char* command, const QString& caption, const char* name)
{
    auto* button = Named(new QToolButton, name);
    button->setIcon(IconResource(QStringLiteral("commands"), QLatin1String(command)));
    button->setText(caption);
    button->setToolTip(button->text());
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

// Three outcomes share the one result: Error set and no image, image and Warning, or image alone.
// A caller has to test Error before it touches Image.
TEdgeLitBitmapFile ReadEdgeLitBitmapFile(const QString& fileName)
{
    QImageReader reader(fileName);
    QImage image;
    // The test for a null image guards the size check below: a null QImage has width 0 and would
    // otherwise be reported as a wrong size instead of a failed load.
    if (!reader.read(&image) || image.isNull())
        return {QImage(), Format(EdgeLitOledPagesText("Could not load bitmap %s!"), {fileName}), QString()};
    if (image.width() != OledPictureSize || image.height() != OledPictureSize)
        return {QImage(), EdgeLitOledPagesText("Bitmap size should be 128x128!"), QString()};
    QString warning;
    // The depth gives a warning, not a refusal: a 128 x 128 image with 8 bits per pixel is still
    // returned and can be stored.
    if (image.depth() != 1)
        warning = EdgeLitOledPagesText("The chosen bitmap is not in 1bit per pixel format, please check if the "
                                       "image is still displayed correctly.");
    return {image, QString(), warning};
}

// Builds a complete picture aside and hands it over in one call, so the target is not touched
// before StoreEdgeLitPicture has the encoded bytes to judge.
QString StoreEdgeLitBitmap(const QImage& bitmap, TEdgeLitOledPicture& picture)
{
    // The lines stay; only the bitmap and its stored bytes change.
    TEdgeLitOledPicture source;
    // The copy runs from the page picture into the scratch one. Without it the scratch picture
    // would be stored without the page's lines.
    CopyEdgeLitLines(picture, source);
    source.Bitmap() = bitmap;
    const TEncodedData encoded = TRLEncoder(bitmap).Encode();
    return StoreEdgeLitPicture(source, encoded, picture);
}

TEdgeLitOledPagesFrame::TEdgeLitOledPagesFrame(const QString& projectFolder, bool glass)
    : FProjectFolder(projectFolder), FGlass(glass),
      FPrevious(CreateNamedAction(this, EdgeLitOledPagesText("&Previous"), "actPreviousPage")),
      FNext(CreateNamedAction(this, EdgeLitOledPagesText("&Next"), "actNextPage")),
      FPageCounter(Named(new QLabel, "lblPageCounter")), FModulePicture(new TCaptionedPicture),
      FPreview(Named(new TPanelPictureView(EdgeLitOledPreviewZoom), "imgPreview")), FButtonsHost(CreateRowsHost()),
      FLongPressedHost(CreateRowsHost()),
      FVisible(Named(new QCheckBox(EdgeLitOledPagesText("Page is visible")), "chkPageVisible")),
      FShowMemo(Named(new QCheckBox(EdgeLitOledPagesText("Show memo text")), "chkShowMemo")),
      FMemoHint(Named(new QLabel, "imgShowMemo")), FUnassigned(Named(CreateWrappedTextLabel(QString()), "lblPageUnassigned")),
      FSwap(Named(new QPushButton(EdgeLitOledPagesText("Swap page")), "btnSwapPage")), FSwapMenu(new QMenu(this))
{
    // Created for the glass panel alone. For the other panel the tab, its counter, its slider and
    // the four checks stay null, and HasBacklight tells the two cases apart.
    if (glass)
        FBacklightTab = CreateBacklightTab();
    setObjectName(QStringLiteral("TEdgeLitOledPagesFrame"));
    // The 8 extra pixels leave a border of 4 on each side of the zoomed picture: 128 * 2 + 8 =
    // 264.
    FPreview->setFixedSize(OledPictureSize * EdgeLitOledPreviewZoom + 8, OledPictureSize * EdgeLitOledPreviewZoom + 8);
    FPreview->setStyleSheet(QStringLiteral("background: #202428; border-radius: 4px;"));

    auto* navigation = new QHBoxLayout;
    navigation->addWidget(CreateActionButton(FPrevious, "btnPreviousPage"));
    navigation->addWidget(FPageCounter);
    navigation->addWidget(CreateActionButton(FNext, "btnNextPage"));
    navigation->addSpacing(16);
    navigation->addWidget(FSwap);
    navigation->addStretch(1);

    // The module seen from the front with the captions of its four buttons: over the quarters of
    // the glass panel, clockwise from the top left as the panel numbers them; along the left, top,
    // right and bottom edge of the edge-lit panel.
    const std::vector<QRect> areas =
        glass ? std::vector<QRect>{{0, 0, 125, 125}, {125, 0, 125, 125}, {125, 125, 125, 125}, {0, 125, 125, 125}}
              : std::vector<QRect>{{0, 0, 88, 250}, {0, 0, 250, 88}, {162, 0, 88, 250}, {0, 162, 250, 88}};
    FModulePicture->setObjectName(QStringLiteral("imgModule"));
    // The areas lie on a square of 250 x 250. The glass quarters are 125 wide and do not overlap;
    // the edge strips are 88 deep, so the right and bottom ones start at 250 - 88 = 162, and
    // neighbouring strips share their corners.
    FModulePicture->SetAreas(areas);
    for (int i = 0; i < ButtonsPerPage; ++i)
        FModulePicture->Caption(i)->setObjectName(QStringLiteral("lblButton%1").arg(i + 1));
    auto* open = EdgeLitOledPictureButton("open-project", EdgeLitOledPagesText("Load a bitmap from file"), "btnOpenImage");
    auto* save = EdgeLitOledPictureButton("save-project", EdgeLitOledPagesText("Save bitmap to file"), "btnSaveImage");
    auto* edit = EdgeLitOledPictureButton("edit", EdgeLitOledPagesText("Open bitmap editor"), "btnEditImage");
    auto* commands = new QVBoxLayout;
    for (QToolButton* button : {open, save, edit})
        commands->addWidget(button);
    commands->addStretch(1);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(FModulePicture, 0, Qt::AlignTop);
    pictureRow->addSpacing(12);
    pictureRow->addWidget(FPreview, 0, Qt::AlignTop);
    pictureRow->addSpacing(12);
    pictureRow->addLayout(commands);
    pictureRow->addStretch(1);

    ShowSharedMark(*FMemoHint, TSharedMark::smInformation);
    FMemoHint->setToolTip(MemoTextHint());
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(FVisible);
    pageRow->addSpacing(16);
    pageRow->addWidget(FShowMemo);
    pageRow->addWidget(FMemoHint);
    pageRow->addStretch(1);
    FUnassigned->setStyleSheet(QStringLiteral("color: #b00000;"));
    FUnassigned->hide();
    FSwapMenu->setObjectName(QStringLiteral("mnuSwapPage"));
    // The menu is still empty here. BuildSwapMenu fills it once a module is loaded, because its
    // entries depend on the panel and on the current page.
    FSwap->setMenu(FSwapMenu);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(navigation);
    layout->addLayout(pictureRow);
    layout->addWidget(FButtonsHost);
    layout->addLayout(pageRow);
    layout->addWidget(FUnassigned);
    layout->addWidget(FLongPressedHost);
    layout->addStretch(1);

    // Neither command checks the range itself: ChangePage clamps the number, and UpdateActions
    // disables the arrow that has nowhere to go.
    connect(FPrevious, &QAction::triggered, this, [this] { ChangePage(FPage - 1); });
    connect(FNext, &QAction::triggered, this, [this] { ChangePage(FPage + 1); });
    connect(open, &QToolButton::clicked, this, [this] { OpenImage(); });
    connect(save, &QToolButton::clicked, this, [this] { SaveImage(); });
    connect(edit, &QToolButton::clicked, this, [this] { EditImage(); });
}

// Builds the tab without a parent, as the window places it, while its buttons are connected to
// this frame. The pointers stored here are what BindFields and ShowPage use later.
QWidget* TEdgeLitOledPagesFrame::CreateBacklightTab()
{
    QWidget* tab = Named(new QWidget, "tsBacklight");
    auto* box = new QGroupBox(EdgeLitOledPagesText("LED backlight"));
    auto* rows = new QGridLayout(box);
    FBacklightCounter = Named(new QLabel, "lblBacklightCounter");
    rows->addWidget(FBacklightCounter, 0, 0);
    for (int i = 0; i < ButtonsPerPage; ++i) {
        // The checks get no text here because it depends on the page; ShowPage sets it.
        FBacklights[std::size_t(i)] = Named(new QCheckBox, QStringLiteral("chkBacklight%1").arg(i + 1).toLatin1().constData());
        // Row 0 holds the page counter, so the checks start at row 1, two to a row: i = 3 gives
        // row 1 + 3 / 2 = 2 and column 3 % 2 = 1.
        rows->addWidget(FBacklights[std::size_t(i)], 1 + i / 2, i % 2);
    }
    auto* enableAll = Named(new QPushButton(EdgeLitOledPagesText("&Enable all")), "btnEnableAll");
    auto* disableAll = Named(new QPushButton(EdgeLitOledPagesText("&Disable all")), "btnDisableAll");
    rows->addWidget(enableAll, 1, 2);
    rows->addWidget(disableAll, 2, 2);
    auto* intensity = new QHBoxLayout;
    FBacklightIntensity = Named(new QSlider(Qt::Horizontal), "trackbarBacklight");
    FBacklightIntensity->setTickPosition(QSlider::TicksBelow);
    intensity->addWidget(new QLabel(EdgeLitOledPagesText("Low")));
    intensity->addWidget(FBacklightIntensity, 1);
    intensity->addWidget(new QLabel(EdgeLitOledPagesText("High")));
    // Row 3 is the first one free below the checks, which end in row 2. The slider with its two
    // end labels spans columns 1 and 2.
    rows->addWidget(new QLabel(EdgeLitOledPagesText("Intensity:")), 3, 0);
    rows->addLayout(intensity, 3, 1, 1, 2);
    rows->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(box);
    layout->addStretch(1);
    connect(enableAll, &QPushButton::clicked, this, [this] { SetAllBacklights(true); });
    connect(disableAll, &QPushButton::clicked, this, [this] { SetAllBacklights(false); });
    return tab;
}

void TEdgeLitOledPagesFrame::ModuleAssigned()
{
    // Set before anything else, since Panel() dereferences FPanel without a check and the bindings
    // and page methods go through it. The cast to a reference throws std::bad_cast when the module
    // is of another type.
    FPanel = &dynamic_cast<TEdgeLitOled&>(*Module());
    TBoundPart::ModuleAssigned();
    ShowPageArrows(*this, Resources());
    // Without resources the captions are still shown, but the module picture behind them is not
    // set.
    if (const TModResource* resources = Resources())
        FModulePicture->SetPicture(resources->imgOledModules.Pixmap(
            FGlass ? SharedPicture::GlassPanelOledModule : SharedPicture::EdgeLitOledModule));
    // The build decides what the memo flag is called. The hint icon is shown just for modules
    // below that build, where the shorter text stands.
    const bool memoPages = ReachesBuild(TEdgeLitOledScreensaverFrame::FirstMemoPagesBuild);
    FShowMemo->setText(memoPages ? EdgeLitOledPagesText("Show memo text when page is active")
                                 : EdgeLitOledPagesText("Show memo text"));
    FMemoHint->setVisible(!memoPages);
}

void TEdgeLitOledPagesFrame::BindFields()
{
    TEdgeLitOled& panel = Panel();
    TPageRows rows(*FButtonsHost, Binder());
    // Both lists are emptied first, so that binding again does not leave ShowPage with rows of an
    // earlier binding.
    FButtonRows.clear();
    FPageRows.clear();
    // The lambda holds the position i, not a channel, and Button(i) adds the current page at each
    // call. Binding the channel itself would tie the row to the page shown at the time of binding.
    // The label text given here is replaced by ShowPage with the number counted over the pages.
    for (int i = 0; i < ButtonsPerPage; ++i)
        FButtonRows.push_back(AddPageButton(rows, Binder(), i + 1, Format(EdgeLitOledPagesText("Button %d:"), {i + 1}),
                                            [this, i]() -> TChannel& { return Button(i); },
                                            {.Names = {.Label = "lblName"}}, FBacklights[std::size_t(i)], FPageRows));
    // The flag is stored before the callback runs, so a listener that reads the page's visibility
    // gets the new value. The callback may be unset, hence the test.
    FPageRows.push_back(&Binder()
                             .Bind(
                                 FVisible, [this] { return Panel().Page(FPage).Visible(); },
                                 [this](bool on) {
                                     Panel().Page(FPage).SetVisible(on);
                                     if (OnVisibilityChanged)
                                         OnVisibilityChanged();
                                 })
                             .AtOnce());
    FPageRows.push_back(&Binder()
                             .Bind(
                                 FShowMemo, [this] { return Panel().Page(FPage).ShowMemo(); },
                                 [this](bool on) { Panel().Page(FPage).SetShowMemo(on); })
                             .AtOnce());
    // Kept out of FPageRows: the delay belongs to the whole module, so a page change has no reason
    // to reload it.
    TPageRows(*FLongPressedHost, Binder())
        .Choice("cbLongPressedDelay", EdgeLitOledPagesText("Long pressed time:"),
                {{EdgeLitOledPagesText("1s"), int(TLongPressedDelay::lpd1s)},
                 {EdgeLitOledPagesText("2s"), int(TLongPressedDelay::lpd2s)}},
                Prop(panel, &TEdgeLitOled::GetLongPressedDelay, &TEdgeLitOled::SetLongPressedDelay))
        .Hint(EdgeLitOledPagesText("WARNING: the long pressed time is shared\r\nby all pushbuttons on this module"),
              "lblLongPressedWarning");
    // Both conditions are needed: the cast gives null for a panel without the interface, and the
    // slider exists just where the backlight tab was built. The range starts at 1, so the slider
    // cannot set an intensity of 0.
    auto* backlight = dynamic_cast<IBacklightIntensity*>(&panel);
    if (backlight && HasBacklight())
        Binder().Bind(FBacklightIntensity, 1, backlight->GetBacklightMaxRange(),
                      [backlight] { return int(backlight->GetBacklightIntensity()); },
                      [backlight](int value) { backlight->SetBacklightIntensity(uint8_t(value)); });
}

bool TEdgeLitOledPagesFrame::HasBacklight() const
{
    return FBacklightTab != nullptr;
}

// Channels are numbered through the pages in blocks of four, from 0: page 2, button 1 is sub-index
// 2 * 4 + 1 = 9. The result is dereferenced unchecked, so page and i must be in range.
TChannel& TEdgeLitOledPagesFrame::PageButton(int page, int i) const
{
    return *FPanel->PushButtons().GetChannelBySubIdx(page * ButtonsPerPage + i);
}

// Refills what depends on FPage: counters, labels, captions, rows and preview. It leaves the swap
// menu alone, so a caller that changes FPage has to rebuild that too, as ChangePage does.
void TEdgeLitOledPagesFrame::ShowPage()
{
    const QString counter = QStringLiteral("%1/%2").arg(FPage + 1).arg(TEdgeLitOled::PageCount);
    FPageCounter->setText(counter);
    if (HasBacklight())
        FBacklightCounter->setText(counter);
    for (int i = 0; i < ButtonsPerPage; ++i) {
        // The user's count starts at 1 and runs on over the pages: on page index 2 the four
        // buttons are numbered 9 to 12.
        const int number = FPage * ButtonsPerPage + i + 1;
        FButtonRows[std::size_t(i)].Label->setText(Format(EdgeLitOledPagesText("Button %d:"), {number}));
        FModulePicture->SetCaption(i, Button(i).GetCaption());
        if (HasBacklight())
            FBacklights[std::size_t(i)]->setText(Format(EdgeLitOledPagesText("Button %d"), {number}));
    }
    // Reload reads through the getters again, which now resolve to the new page.
    for (TFieldRow* row : FPageRows)
        row->Reload();
    ShowPreview();
    RequestUpdate();
}

// Clamping lets the arrows pass FPage - 1 or FPage + 1 blindly: -1 becomes 0, and PageCount
// becomes PageCount - 1.
void TEdgeLitOledPagesFrame::ChangePage(int page)
{
    FPage = std::clamp(page, 0, TEdgeLitOled::PageCount - 1);
    ShowPage();
    BuildSwapMenu();
}

void TEdgeLitOledPagesFrame::ShowPreview()
{
    FPreview->SetPicture(Panel().Page(FPage).Picture().Bitmap());
}

// FPage is not reset, so loading again stays on the page the user was looking at.
void TEdgeLitOledPagesFrame::Load()
{
    TBoundPart::Load();
    ShowPage();
    BuildSwapMenu();
}

void TEdgeLitOledPagesFrame::UpdateActions()
{
    TBoundPart::UpdateActions();
    FPrevious->setEnabled(FPage > 0);
    FNext->setEnabled(FPage < TEdgeLitOled::PageCount - 1);
    // Assignment is asked for the pair that the page belongs to, not for the page alone. While the
    // pair is unassigned, the visibility check is disabled and the red text says so.
    const bool assigned = PagePairAssigned(Panel(), FPage);
    FVisible->setEnabled(assigned);
    FUnassigned->setVisible(!assigned);
    FUnassigned->setText(UnassignedPagePairText(FPage));
}

// Lists the pages other than the current one, so SwapWith gets a target that differs from FPage.
// It has to run again after each page change.
void TEdgeLitOledPagesFrame::BuildSwapMenu()
{
    FSwapMenu->clear();
    for (int target = 0; target < TEdgeLitOled::PageCount; ++target) {
        if (target == FPage)
            continue;
        QAction* item = FSwapMenu->addAction(Format(EdgeLitOledPagesText("Page %d"), {target + 1}));
        item->setObjectName(QStringLiteral("actSwapPage%1").arg(target + 1));
        // The first two pages, index 0 and 1, can be chosen without asking; a later one needs its
        // pair assigned.
        item->setEnabled(target < 2 || PagePairAssigned(Panel(), target));
        connect(item, &QAction::triggered, this, [this, target] { SwapWith(target); });
    }
}

// Trades the contents of two pages in the model and then follows them, so the user keeps seeing
// the same page under its new number.
void TEdgeLitOledPagesFrame::SwapWith(int target)
{
    if (!ConfirmPageSwap())
        return;
    // The channels keep their places and exchange contents one by one: swapping pages 0 and 3
    // pairs sub-indexes 0 to 3 with 12 to 15.
    for (int i = 0; i < ButtonsPerPage; ++i)
        PageButton(FPage, i).Exchange(PageButton(target, i));
    // The page objects are separate from the button channels, so both steps are needed; with one
    // alone, names and pictures would no longer belong together. at() throws on a number out of
    // range.
    std::swap(Panel().Pages().at(std::size_t(FPage)), Panel().Pages().at(std::size_t(target)));
    ChangePage(target);
    // The two pages may differ in visibility, so a swap can change which page numbers are shown,
    // just as the check box does.
    if (OnVisibilityChanged)
        OnVisibilityChanged();
}

// Goes through the check boxes instead of the model, so a box that changes emits its toggled
// signal as if the user had clicked it. Reached from the two buttons of the backlight tab, where
// the four pointers are set.
void TEdgeLitOledPagesFrame::SetAllBacklights(bool on)
{
    for (QCheckBox* backlight : FBacklights)
        backlight->setChecked(on);
}

void TEdgeLitOledPagesFrame::OpenImage()
{
    const QString fileName = AskPageBitmapFile(this, false, FProjectFolder);
    if (fileName.isEmpty())
        return;
    const TEdgeLitBitmapFile file = ReadEdgeLitBitmapFile(fileName);
    if (!file.Error.isEmpty()) {
        Quorix::ShowError(file.Error);
        return;
    }
    // A warning does not stop the import: the image is stored after the message is closed.
    if (!file.Warning.isEmpty())
        Quorix::ShowWarning(file.Warning);
    // When the encoding does not fit, the page keeps its former picture, and the preview below
    // simply draws that one again.
    const QString error = StoreEdgeLitBitmap(file.Image, Panel().Page(FPage).Picture());
    if (!error.isEmpty())
        Quorix::ShowError(error);
    ShowPreview();
}

void TEdgeLitOledPagesFrame::SaveImage()
{
    // The second argument is true for saving and false for opening. An empty name means there is
    // no file to write, and nothing happens.
    const QString fileName = AskPageBitmapFile(this, true, FProjectFolder);
    if (!fileName.isEmpty())
        SavePageBitmap(Panel().Page(FPage).Picture().Bitmap(), fileName);
}

void TEdgeLitOledPagesFrame::EditImage()
{
    TEdgeLitBitmapEditorDialog editor(this);
    TEdgeLitOledPicture& picture = Panel().Page(FPage).Picture();
    editor.SetModuleType(Panel().TypeId());
    // The editor counts buttons from 1, the page from 0, so i = 0 is handed over as button 1.
    for (int i = 0; i < ButtonsPerPage; ++i)
        editor.SetTextButton(i + 1, Button(i).GetCaption());
    editor.Load(picture);
    // Save runs after the dialog was accepted and not otherwise, because && stops at the first
    // false. A cancelled dialog therefore does not write to the page through this call.
    if (editor.ShowModal() == QDialog::Accepted && editor.Save(picture))
        ShowPreview();
}

} // namespace Quorix
