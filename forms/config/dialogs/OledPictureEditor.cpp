/*
 * Lets the user compose a display page and shows the result enlarged as it changes. Redraw is the
 * centre: it copies texts and flags from the controls into FPicture, draws the bitmap from that
 * and passes it to the canvas. Icons have no control holding them; they live in FPicture and the
 * buttons merely mirror them. Callers load a page with SetOledPicture, then call ShowModal, and
 * fetch the result with OledPicture. The loading step can already decide that ShowModal will not
 * open the dialog.
 */
#include "forms/config/dialogs/OledPictureEditor.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/config/dialogs/LcdIconDialog.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/framework/PanelPicture.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quorix {

namespace {

// Screen pixels per page pixel along a side: the 128 x 32 page is shown as 512 x 128.
constexpr int CanvasZoom = 4;

// Ties one text edit to the position it fills, its object name and its grid cell.
struct TEditorTextSlot
{
    TTextPosition Position;
    const char* Name;
    int Row;
    int Column;
};

// The nine edits in the grid of the page: rows top, centre, bottom; columns 1 to 3 (0 and 4 hold
// the icon buttons).
constexpr TEditorTextSlot EditorTextSlots[] = {
    {TTextPosition::tpTopLeft, "txtTopLeft", 0, 1},
    {TTextPosition::tpTopCenter, "txtTopCenter", 0, 2},
    {TTextPosition::tpTopRight, "txtTopRight", 0, 3},
    {TTextPosition::tpCenterLeft, "txtCenterLeft", 1, 1},
    {TTextPosition::tpCenter, "txtCenter", 1, 2},
    {TTextPosition::tpCenterRight, "txtCenterRight", 1, 3},
    {TTextPosition::tpBottomLeft, "txtBottomLeft", 2, 1},
    {TTextPosition::tpBottomCenter, "txtBottomCenter", 2, 2},
    {TTextPosition::tpBottomRight, "txtBottomRight", 2, 3},
};

// Ties one icon button to its page corner. Hint is the untranslated source text, translated when
// the button is created.
struct TEditorIconSlot
{
    TImagePosition Position;
    const char* Name;
    const char* Hint;
    int Row;
    int Column;
};

// QT_TRANSLATE_NOOP merely marks the hints for the translation tools, as a constant table cannot
// hold translated text.
constexpr TEditorIconSlot EditorIconSlots[] = {
    {TImagePosition::ipTopLeft, "btnTopLeftIcon",
     QT_TRANSLATE_NOOP("BitmapEditorDialog", "Change top-left icon"), 0, 0},
    {TImagePosition::ipTopRight, "btnTopRightIcon",
     QT_TRANSLATE_NOOP("BitmapEditorDialog", "Change top-right icon"), 0, 4},
    {TImagePosition::ipBottomLeft, "btnBottomLeftIcon",
     QT_TRANSLATE_NOOP("BitmapEditorDialog", "Change bottom-left icon"), 2, 0},
    {TImagePosition::ipBottomRight, "btnBottomRightIcon",
     QT_TRANSLATE_NOOP("BitmapEditorDialog", "Change bottom-right icon"), 2, 4},
};

// Where the page's buttons 1 to 4 lie beside the display, as its factory picture labels them:
// 1 top left, 2 top right, 3 bottom right, 4 bottom left.
struct TEditorButtonPlace
{
    // The cell in the glass grid, where the canvas takes column 1 and the labels columns 0 and 2.
    int Row;
    int Column;
};

// Indexed by button number minus 1: button 3 is entry 2, {1, 2}, the lower right.
constexpr TEditorButtonPlace EditorButtonPlaces[4] = {{0, 0}, {0, 2}, {1, 2}, {1, 0}};

QCheckBox* CreateEditorCheck(const char* name, const QString& caption)
{
    // Created without a parent; the dialog takes ownership once the row of checks joins its
    // layout.
    auto* check = new QCheckBox(caption);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

} // namespace

// Builds the controls and fills the pointer arrays. The calls at the end need those arrays
// complete, because Redraw reads every text edit and ShowIconButton looks up its button by
// position.
TBitmapEditorDialog::TBitmapEditorDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FBold(CreateEditorCheck("chkBold", Tr("BitmapEditorDialog", "Use bold text"))),
      FHorizontalDivider(CreateEditorCheck("chkHorizontalDivider", Tr("BitmapEditorDialog", "Horizontal divider"))),
      FVerticalDivider(CreateEditorCheck("chkVerticalDivider", Tr("BitmapEditorDialog", "Vertical divider"))),
      FCanvas(new TPanelPictureView(CanvasZoom))
{
    setObjectName(QStringLiteral("TBitmapEditorDialog"));
    setWindowTitle(Tr("BitmapEditorDialog", "OLED image editor"));

    // The page as the panel shows it: the canvas, enlarged, in a dark glass frame, with the touch
    // buttons' labels beside its four corners.
    FCanvas->setObjectName(QStringLiteral("imgCanvas"));
    FCanvas->setFixedSize(OledPageWidth * CanvasZoom, OledPageHeight * CanvasZoom);
    auto* glass = new QWidget;
    glass->setObjectName(QStringLiteral("pnlGlass"));
    // The id selector keeps the dark background to the frame itself; without it child widgets
    // would take over the same style.
    glass->setStyleSheet(QStringLiteral("#pnlGlass { background: #202428; border-radius: 6px; }"
                                        "#pnlGlass QLabel { color: #d0d0d0; }"));
    auto* glassGrid = new QGridLayout(glass);
    glassGrid->setContentsMargins(12, 12, 12, 12);
    // The canvas spans both grid rows, so the upper labels stand beside its top half and the lower
    // ones beside its bottom half.
    glassGrid->addWidget(FCanvas, 0, 1, 2, 1);
    for (int i = 0; i < 4; ++i) {
        const TEditorButtonPlace& place = EditorButtonPlaces[i];
        QLabel* label = CreatePlainLabel(Format(Tr("BitmapEditorDialog", "Button %d"), {i + 1}));
        label->setObjectName(QStringLiteral("lblButton%1").arg(i + 1));
        // Labels lean towards the canvas: those on its left are right-aligned, and the lower ones
        // sit at the bottom.
        label->setAlignment((place.Column == 0 ? Qt::AlignRight : Qt::AlignLeft) |
                            (place.Row == 0 ? Qt::AlignTop : Qt::AlignBottom));
        label->setMinimumWidth(90);
        glassGrid->addWidget(label, place.Row, place.Column);
        FButtonLabels[std::size_t(i)] = label;
    }

    auto* grid = new QGridLayout;
    for (const TEditorTextSlot& slot : EditorTextSlots) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(slot.Name));
        // textChanged also fires when code sets the text, not just on typing, which is why
        // SetOledPicture blocks it.
        connect(edit, &QLineEdit::textChanged, this, &TBitmapEditorDialog::Redraw);
        grid->addWidget(edit, slot.Row, slot.Column);
        // The index is the enum value of the position. Redraw and SetOledPicture count from 0 to
        // TextPositionCount - 1 and cast back, so every position needs an edit here.
        FTexts[std::size_t(slot.Position)] = edit;
    }
    for (const TEditorIconSlot& slot : EditorIconSlots) {
        auto* button = new QToolButton;
        button->setObjectName(QString::fromLatin1(slot.Name));
        button->setToolTip(Tr("BitmapEditorDialog", slot.Hint));
        // With icons of up to 16 pixels this is a 40-pixel button around a 32-pixel picture, twice
        // the icon's real size.
        button->setFixedSize(LcdIconMaxSide * 2 + 8, LcdIconMaxSide * 2 + 8);
        button->setIconSize(QSize(LcdIconMaxSide * 2, LcdIconMaxSide * 2));
        const TImagePosition position = slot.Position;
        connect(button, &QToolButton::clicked, this, [this, position] { ChangeIcon(position); });
        grid->addWidget(button, slot.Row, slot.Column);
        FIconButtons[std::size_t(position)] = button;
    }

    auto* checks = new QHBoxLayout;
    for (QCheckBox* check : {FBold, FHorizontalDivider, FVerticalDivider}) {
        connect(check, &QCheckBox::toggled, this, &TBitmapEditorDialog::Redraw);
        checks->addWidget(check);
    }
    checks->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(glass, 0, Qt::AlignHCenter);
    layout->addLayout(grid);
    layout->addLayout(checks);
    layout->addLayout(CreateOkCancelRow(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (const TEditorIconSlot& slot : EditorIconSlots)
        ShowIconButton(slot.Position);
    Redraw();
}

// Loads icons into FPicture and the rest into the controls, then lets one Redraw bring both
// together. The bitmap passed in is not taken over; it serves the comparison at the end.
void TBitmapEditorDialog::SetOledPicture(const TOledPicture& picture)
{
    for (int i = 0; i < ImagePositionCount; ++i)
        FPicture.SetLcdIcon(TImagePosition(i), picture.GetLcdIcon(TImagePosition(i)));
    {
        // Without the blockers every text or check set here would trigger a Redraw of a
        // half-loaded page. They are released at the closing brace.
        const QSignalBlocker bold(FBold), horizontal(FHorizontalDivider), vertical(FVerticalDivider);
        for (int i = 0; i < TextPositionCount; ++i) {
            const QSignalBlocker blocker(FTexts[std::size_t(i)]);
            FTexts[std::size_t(i)]->setText(picture.GetText(TTextPosition(i)));
        }
        FBold->setChecked(picture.Bold());
        FHorizontalDivider->setChecked(picture.HorizontalDivider());
        FVerticalDivider->setChecked(picture.VerticalDivider());
    }
    for (const TEditorIconSlot& slot : EditorIconSlots)
        ShowIconButton(slot.Position);
    Redraw();

    // The question is asked only for a page read from the module whose pixels differ from a fresh
    // drawing of its texts, icons and flags, for example by a single extra dot. The controls are
    // already loaded by then. A refusal is just remembered in FCloseFlag, and nothing in this
    // class clears it again.
    if (picture.ModuleRead() && !CanRedrawOledPicture(picture)
        && AskWarningOkCancel(Tr("BitmapEditorDialog",
                                 "The module contains picture data that QuorixLink is not aware of. If you proceed, "
                                 "it will result in resetting your picture. Would you like to continue?"))
               != TModalResult::mrOk)
        FCloseFlag = true;
}

TOledPicture TBitmapEditorDialog::OledPicture() const
{
    TOledPicture result;
    // copy() gives the result its own pixels, independent of later redraws in the editor.
    result.Bitmap() = FPicture.Bitmap().copy();
    for (int i = 0; i < ImagePositionCount; ++i)
        result.SetLcdIcon(TImagePosition(i), FPicture.GetLcdIcon(TImagePosition(i)));
    for (int i = 0; i < TextPositionCount; ++i)
        result.SetText(TTextPosition(i), FPicture.GetText(TTextPosition(i)));
    result.SetBold(FPicture.Bold());
    result.SetHorizontalDivider(FPicture.HorizontalDivider());
    result.SetVerticalDivider(FPicture.VerticalDivider());
    return result;
}

void TBitmapEditorDialog::SetTextButton(int button, const QString& text)
{
    // Buttons count from 1 and the array from 0; a number outside 1 to 4 is ignored.
    if (button >= 1 && button <= 4)
        FButtonLabels[std::size_t(button - 1)]->setText(text);
}

int TBitmapEditorDialog::ShowModal()
{
    // A refusal in SetOledPicture looks to the caller like a cancelled dialog, so no separate
    // check is needed.
    if (FCloseFlag)
        return QDialog::Rejected;
    return ExecDialog(*this);
}

void TBitmapEditorDialog::Redraw()
{
    // The controls must be copied first, because DrawOledPicture reads FPicture and knows nothing
    // of the controls.
    for (int i = 0; i < TextPositionCount; ++i)
        FPicture.SetText(TTextPosition(i), FTexts[std::size_t(i)]->text());
    FPicture.SetBold(FBold->isChecked());
    FPicture.SetHorizontalDivider(FHorizontalDivider->isChecked());
    FPicture.SetVerticalDivider(FVerticalDivider->isChecked());
    FPicture.Bitmap() = DrawOledPicture(FPicture);
    FCanvas->SetPicture(FPicture.Bitmap());
}

void TBitmapEditorDialog::ChangeIcon(TImagePosition position)
{
    TLcdIconDialog dialog(this);
    // The icon dialog works on its own copy, so cancelling it leaves the page's icon as it was.
    dialog.SetIcon(FPicture.GetLcdIcon(position).copy());
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    FPicture.SetLcdIcon(position, dialog.Icon());
    // The button and the page both show the icon and neither follows FPicture by itself, so both
    // are refreshed.
    ShowIconButton(position);
    Redraw();
}

void TBitmapEditorDialog::ShowIconButton(TImagePosition position)
{
    const QImage& icon = FPicture.GetLcdIcon(position);
    QToolButton* button = FIconButtons[std::size_t(position)];
    // An icon-only tool button shows its text when its icon is null, so an empty corner is marked
    // by the ellipsis.
    button->setIcon(icon.isNull() ? QIcon() : PanelPictureIcon(icon, 2));
    button->setText(icon.isNull() ? QStringLiteral("…") : QString());
}

} // namespace Quorix
