/*
 * Edits a page picture in a working copy, FPicture. A change of a text, icon, font size or bold
 * flag is written to FPicture and followed by Redraw, which renders the bitmap from the lines and
 * shows it. Load fills FPicture and the widgets and has to come before ShowModal, because it may
 * set FCloseFlag, on which ShowModal returns Rejected without showing. Save encodes the bitmap
 * that Redraw left and stores it with the lines in the caller's picture. SetModuleType and
 * SetTextButton may come in either order, as both refresh the captions.
 */
#include "forms/config/dialogs/EdgeLitPictureEditor.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"
#include "forms/config/dialogs/EdgeLitPictureDrawing.h"
#include "forms/config/dialogs/LcdIconDialog.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/framework/PanelPicture.h"

#include "Quorix/Format.h"
#include "Quorix/RLEncoder.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr int EdgeLitCanvasZoom = 2;
constexpr int EdgeLitDefaultFontSize = 12;
// A quarter of the glass panel, in the display's pixels: the display lies in the middle of the four,
// and each button's caption stands in its outer corner, beside the display, never over its lines.
constexpr QSize GlassButtonSize(125, 121);
// An icon button's room for the largest icon at any display scaling: an icon pixel takes the whole
// number of screen pixels nearest to the scaling, 4/3 of its size at the most (2 at 150 %).
constexpr int EdgeLitIconRoom = LcdIconMaxSide + 6;
// With a margin of 6 this holds up to an icon side of 18, where 3 * 24 = 4 * 18 = 72; a larger
// side stops the build until the margin grows too.
static_assert(3 * EdgeLitIconRoom >= 4 * LcdIconMaxSide);

// Left, middle and right of a line.
struct TEdgeLitSlot
{
    // Ends the object names of the slot's widgets, as in "l0_m" for a text and "btnImage0_l" for
    // an icon button.
    const char* Suffix;
    // Member pointers let one loop serve all three slots: (line.*slot.Text)() reads the text of
    // whichever slot is at hand.
    const QString& (TEdgeLitOledLine::*Text)() const;
    void (TEdgeLitOledLine::*SetText)(const QString&);
    const QImage& (TEdgeLitOledLine::*Icon)() const;
    void (TEdgeLitOledLine::*SetIcon)(QImage);
};

// The index is the position used throughout: 0 left, 1 middle, 2 right. EdgeLitTextColumns,
// EdgeLitIconColumns, FTexts and FIconButtons are indexed the same way, so the order here must
// match theirs.
constexpr TEdgeLitSlot EdgeLitSlots[3] = {
    {"l", &TEdgeLitOledLine::TextLeft, &TEdgeLitOledLine::SetTextLeft, &TEdgeLitOledLine::PictureLeft,
     &TEdgeLitOledLine::SetPictureLeft},
    {"m", &TEdgeLitOledLine::TextMiddle, &TEdgeLitOledLine::SetTextMiddle, &TEdgeLitOledLine::PictureMiddle,
     &TEdgeLitOledLine::SetPictureMiddle},
    {"r", &TEdgeLitOledLine::TextRight, &TEdgeLitOledLine::SetTextRight, &TEdgeLitOledLine::PictureRight,
     &TEdgeLitOledLine::SetPictureRight},
};

// Only the top, centre and bottom lines offer a middle icon.
bool EdgeLitLineHasMiddleIcon(int line)
{
    return line == 0 || line == 4 || line == 8;
}

// Grid columns of the line editors: left icon, left text, middle icon, middle text, right text,
// right icon.
constexpr int EdgeLitTextColumns[3] = {1, 3, 4};
constexpr int EdgeLitIconColumns[3] = {0, 2, 5};

// Beside the display: button 2 above, 4 below, 1 left and 3 right (written downwards).
constexpr QPoint EdgeButtonCells[4] = {{0, 1}, {1, 0}, {2, 1}, {1, 2}}; // (column, row)
// Over the glass panel's display: 1 and 2 on top, 4 and 3 below.
constexpr QPoint GlassButtonCells[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// "Button 1" becomes eight rows, the seventh holding just the space; an empty text stays empty.
QString WrittenDownwards(const QString& text)
{
    QStringList letters;
    for (const QChar letter : text)
        letters << QString(letter);
    return letters.join(u'\n');
}

} // namespace

// Members are initialised in the order of their declaration, so FModule must stay declared before
// FEdgeLayout and FGlassButtons, and FGlassButtons before FGlassLayout: the later ones take the
// earlier ones as parents.
TEdgeLitBitmapEditorDialog::TEdgeLitBitmapEditorDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FFontSize(new QSpinBox),
      FBold(new QCheckBox(Tr("EdgeLitBitmapEditorDialog", "Use bold text"))),
      FCanvas(new TPanelPictureView(EdgeLitCanvasZoom)),
      FModule(new QWidget),
      FEdgeLayout(new QGridLayout(FModule)),
      FGlassButtons(new QWidget(FModule)),
      FGlassLayout(new QGridLayout(FGlassButtons))
{
    setObjectName(QStringLiteral("TEdgeLitBitmapEditorDialog"));
    setWindowTitle(Tr("EdgeLitBitmapEditorDialog", "OLED Image editor"));

    // The panel as its user sees it: the display, enlarged, with the touch buttons' labels.
    FCanvas->setObjectName(QStringLiteral("imgCanvas"));
    FCanvas->setFixedSize(OledPictureSize * EdgeLitCanvasZoom, OledPictureSize * EdgeLitCanvasZoom);
    FModule->setObjectName(QStringLiteral("pnlModule"));
    FEdgeLayout->addWidget(FCanvas, 1, 1, Qt::AlignCenter);
    // This widget is in no layout, so its place and size are set by hand. Two by two quarters of
    // 125 x 121 at zoom 2 make 500 x 484, the size SetModuleType gives the whole module when it is
    // a glass panel.
    FGlassButtons->setGeometry(QRect(QPoint(0, 0), GlassButtonSize * 2 * EdgeLitCanvasZoom));
    FGlassButtons->setAttribute(Qt::WA_TransparentForMouseEvents);
    FGlassButtons->setStyleSheet(QStringLiteral("QLabel { color: #b8b8b8; }"));
    FGlassLayout->setContentsMargins(0, 0, 0, 0);
    FGlassLayout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        FButtonTexts[std::size_t(i)] = Format(Tr("EdgeLitBitmapEditorDialog", "Button %d"), {i + 1});
        QLabel* label = CreatePlainLabel(QString());
        label->setObjectName(QStringLiteral("lblButton%1").arg(i + 1));
        FButtonLabels[std::size_t(i)] = label;
    }
    // Needs all four labels and texts from the loop above. It puts the labels, which have no
    // parent so far, into a layout; a later call can switch to another module type.
    SetModuleType(TModuleType::KMQ51);

    auto* lines = new QGridLayout;
    CreateLineEditors(*lines);

    FFontSize->setObjectName(QStringLiteral("edtFontSize"));
    FFontSize->setRange(EdgeLitMinFontSize, EdgeLitMaxFontSize);
    FFontSize->setSingleStep(1);
    FFontSize->setValue(EdgeLitDefaultFontSize);
    // The spin box is not connected yet, so the working picture has to be given the default size
    // separately.
    FPicture.SetSize(EdgeLitDefaultFontSize);
    // An empty or zero entry is no value of the spin box: the size stays.
    connect(FFontSize, &QSpinBox::valueChanged, this, [this](int value) {
        FPicture.SetSize(value);
        Redraw();
    });
    FBold->setObjectName(QStringLiteral("chkBold"));
    connect(FBold, &QCheckBox::toggled, this, [this](bool checked) {
        FPicture.SetBold(checked);
        Redraw();
    });
    auto* fontRow = new QHBoxLayout;
    auto* fontSizeLabel = new QLabel(Tr("EdgeLitBitmapEditorDialog", "Font size"));
    fontSizeLabel->setBuddy(FFontSize);
    fontRow->addWidget(fontSizeLabel);
    fontRow->addWidget(FFontSize);
    fontRow->addSpacing(16);
    fontRow->addWidget(FBold);
    fontRow->addStretch();

    auto* editors = new QVBoxLayout;
    editors->addLayout(lines);
    editors->addLayout(fontRow);
    editors->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(FModule, 0, Qt::AlignTop);
    top->addLayout(editors);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(CreateOkCancelRow(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Gives the working picture a bitmap that fits the default settings, even if Load is never
    // called.
    Redraw();
}

void TEdgeLitBitmapEditorDialog::CreateLineEditors(QGridLayout& grid)
{
    for (int line = 0; line < LineCount; ++line)
        for (int position = 0; position < 3; ++position) {
            const TEdgeLitSlot& slot = EdgeLitSlots[position];
            auto* edit = new QLineEdit;
            edit->setObjectName(QStringLiteral("l%1_%2").arg(line).arg(QLatin1String(slot.Suffix)));
            // The slot is an entry of the constant table, which outlives the dialog, so the
            // handler may hold a reference to it. Line is captured by value, as the loop variable
            // is gone when the handler runs.
            connect(edit, &QLineEdit::textChanged, this, [this, line, &slot](const QString& text) {
                (FPicture.Lines(line).*slot.SetText)(text);
                Redraw();
            });
            grid.addWidget(edit, line, EdgeLitTextColumns[position]);
            FTexts[std::size_t(line)][std::size_t(position)] = edit;

            // The entry in FIconButtons stays null for such a line, and Load tests for that before
            // it touches the button.
            if (position == 1 && !EdgeLitLineHasMiddleIcon(line))
                continue;
            auto* button = new QToolButton;
            button->setObjectName(QStringLiteral("btnImage%1_%2").arg(line).arg(QLatin1String(slot.Suffix)));
            button->setToolTip(Tr("EdgeLitBitmapEditorDialog", "Change image"));
            button->setFixedSize(EdgeLitIconRoom + 4, EdgeLitIconRoom + 4);
            button->setIconSize(QSize(EdgeLitIconRoom, EdgeLitIconRoom));
            connect(button, &QToolButton::clicked, this, [this, line, position] { ChangeIcon(line, position); });
            grid.addWidget(button, line, EdgeLitIconColumns[position]);
            FIconButtons[std::size_t(line)][std::size_t(position)] = button;
            // Comes after the button is stored, because ShowIconButton looks it up in
            // FIconButtons.
            ShowIconButton(line, position);
        }
}

// FPicture is filled first and the widgets are then set from it. The bitmap is not taken over: the
// closing Redraw makes a new one from the lines.
void TEdgeLitBitmapEditorDialog::Load(const TEdgeLitOledPicture& picture)
{
    CopyEdgeLitLines(picture, FPicture);
    for (int line = 0; line < LineCount; ++line)
        for (int position = 0; position < 3; ++position) {
            QLineEdit* edit = FTexts[std::size_t(line)][std::size_t(position)];
            // FPicture already holds this text. Without the blocker each changed field would write
            // it back and redraw the whole picture, up to 27 times for nine lines of three texts.
            const QSignalBlocker blocker(edit);
            edit->setText((FPicture.Lines(line).*EdgeLitSlots[position].Text)());
            if (FIconButtons[std::size_t(line)][std::size_t(position)])
                ShowIconButton(line, position);
        }
    {
        // Blocking also keeps a stored size that the box cannot show: a size of 0 appears as 1 in
        // the box, while FPicture keeps 0 until the user changes the number.
        const QSignalBlocker bold(FBold), size(FFontSize);
        FBold->setChecked(FPicture.Bold());
        FFontSize->setValue(FPicture.Size());
    }
    Redraw();

    // The tests run from cheap to costly, and the question comes last: only a picture read from
    // the module is redrawn for comparison. The comparison uses the picture passed in, since
    // FPicture's bitmap has just been replaced.
    if (picture.ModuleRead() && !CanRedrawEdgeLitPicture(picture)
        && AskWarningOkCancel(Tr("EdgeLitBitmapEditorDialog",
                                 "The module contains picture data that QuorixLink is not aware of. If you proceed, "
                                 "it will result in resetting your picture. Would you like to continue?"))
               != TModalResult::mrOk)
        FCloseFlag = true;
}

bool TEdgeLitBitmapEditorDialog::Save(TEdgeLitOledPicture& target) const
{
    // Nothing is drawn here: each edit has already run Redraw, so the bitmap matches the lines,
    // the size and the bold flag.
    const TEncodedData encoded = TRLEncoder(FPicture.Bitmap()).Encode();
    const QString error = StoreEdgeLitPicture(FPicture, encoded, target);
    if (error.isEmpty())
        return true;
    ShowError(error);
    return false;
}

void TEdgeLitBitmapEditorDialog::SetTextButton(int button, const QString& text)
{
    // Buttons count from 1 while the array counts from 0; a number outside 1 to 4 is ignored.
    if (button < 1 || button > 4)
        return;
    FButtonTexts[std::size_t(button - 1)] = text;
    ShowButtonLabels();
}

// May be called repeatedly, so each branch sets anew the sizes, margins and alignments that the
// other one changes. The colours and the place of the captions both follow from FGlass.
void TEdgeLitBitmapEditorDialog::SetModuleType(TModuleType type)
{
    FGlass = type == TModuleType::KMQ33_20;
    FModule->setStyleSheet(FGlass ? QStringLiteral("#pnlModule { background: #202428; border-radius: 10px; }")
                                  : QStringLiteral("#pnlModule { background: #eceff1; border: 3px solid #7fcfff;"
                                                   " border-radius: 10px; }"));
    if (FGlass) {
        FModule->setFixedSize(FGlassButtons->size());
        // Once the loop below has taken the labels out, this layout holds only the display and
        // centres it over the four quarters.
        FEdgeLayout->setContentsMargins(0, 0, 0, 0);
    } else {
        // Undoes setFixedSize, which sets both the minimum and the maximum; otherwise the module
        // would keep the 500 x 484 of the glass panel after a switch.
        FModule->setMinimumSize(0, 0);
        FModule->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        FEdgeLayout->setContentsMargins(10, 10, 10, 10);
    }
    for (int i = 0; i < 4; ++i) {
        QLabel* label = FButtonLabels[std::size_t(i)];
        // Which layout holds the label is not recorded. removeWidget does nothing for a widget it
        // does not hold, so both are asked, which also covers the first call.
        FEdgeLayout->removeWidget(label);
        FGlassLayout->removeWidget(label);
        const QPoint cell = FGlass ? GlassButtonCells[i] : EdgeButtonCells[i];
        if (FGlass) {
            label->setFixedSize(GlassButtonSize * EdgeLitCanvasZoom);
            // The caption goes to the panel's corner: button 3 has cell (1, 1), so it is aligned
            // right and bottom.
            label->setAlignment((cell.x() == 0 ? Qt::AlignLeft : Qt::AlignRight)
                                | (cell.y() == 0 ? Qt::AlignTop : Qt::AlignBottom));
            label->setContentsMargins(6, 4, 6, 4);
            FGlassLayout->addWidget(label, cell.y(), cell.x());
        } else {
            label->setMinimumSize(0, 0);
            label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            label->setAlignment(Qt::AlignCenter);
            label->setContentsMargins(0, 0, 0, 0);
            // Cells are (column, row) but addWidget takes the row first. Button 1 with cell (0, 1)
            // lands in row 1, column 0, to the left of the display at row 1, column 1.
            FEdgeLayout->addWidget(label, cell.y(), cell.x());
        }
    }
    FGlassButtons->setVisible(FGlass);
    // Under the display: nothing of the buttons covers it.
    FGlassButtons->lower();
    // The captions depend on FGlass too, as only those beside the display's left and right edges
    // are written downwards.
    ShowButtonLabels();
}

int TEdgeLitBitmapEditorDialog::ShowModal()
{
    // FCloseFlag starts false and is set only in Load, when the user declines to reset the
    // picture.
    if (FCloseFlag)
        return QDialog::Rejected;
    return ExecDialog(*this);
}

void TEdgeLitBitmapEditorDialog::Redraw()
{
    // The bitmap is pure output: the drawing reads the lines, the size and the bold flag, so
    // nothing of the former bitmap survives.
    FPicture.Bitmap() = DrawEdgeLitPicture(FPicture);
    FCanvas->SetPicture(FPicture.Bitmap());
}

// The icon dialog works on a copy, so Cancel leaves the line as it was. A null icon that was
// accepted takes the icon out of the slot.
void TEdgeLitBitmapEditorDialog::ChangeIcon(int line, int position)
{
    const TEdgeLitSlot& slot = EdgeLitSlots[position];
    TLcdIconDialog dialog(this);
    dialog.SetIcon((FPicture.Lines(line).*slot.Icon)().copy());
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    (FPicture.Lines(line).*slot.SetIcon)(dialog.Icon());
    ShowIconButton(line, position);
    Redraw();
}

// The slot must have a button. CreateLineEditors calls this after creating one, Load tests for it,
// and ChangeIcon is reached only by clicking one.
void TEdgeLitBitmapEditorDialog::ShowIconButton(int line, int position)
{
    const QImage& icon = (FPicture.Lines(line).*EdgeLitSlots[position].Icon)();
    QToolButton* button = FIconButtons[std::size_t(line)][std::size_t(position)];
    // White on black in a square of the largest icon, as the display shows it.
    QImage shown = CreatePictureCanvas(LcdIconMaxSide, LcdIconMaxSide);
    {
        QPainter painter(&shown);
        // Equal margins centre the icon: one 4 pixels narrower than the square starts at column 2.
        painter.drawImage(QPoint((shown.width() - icon.width()) / 2, (shown.height() - icon.height()) / 2), icon);
    }
    button->setIcon(icon.isNull() ? QIcon() : PanelPictureIcon(shown, 1));
    button->setText(icon.isNull() ? QStringLiteral("…") : QString());
}

void TEdgeLitBitmapEditorDialog::ShowButtonLabels()
{
    for (int i = 0; i < 4; ++i) {
        const QString& text = FButtonTexts[std::size_t(i)];
        // Beside the display's left and right edges the labels read downwards.
        const bool downwards = !FGlass && i % 2 == 0;
        FButtonLabels[std::size_t(i)]->setText(downwards ? WrittenDownwards(text) : text);
    }
}

} // namespace Quorix
