/*
 * Shows a module's colour palette as a list and writes edits straight into the module's
 * TColorPalettes. SetModule comes first: it builds the rows, and Refresh then fills them; a row's
 * index is also the index of its palette entry, whatever number the row displays. Text edits
 * travel from the cell delegate through a callback to TextEdited, colour edits through a dialog
 * that hands back a separate entry. Both paths refill the row from the entry and fire
 * OnColorChanged. Saving and loading go through the palette file functions, whose errors end in a
 * message box.
 */
#include "forms/config/pages/ColorPalettePage.h"

#include "forms/common/FileDialogs.h"
#include "forms/config/dialogs/LedColorDialog.h"
#include "forms/config/rules/ColorPaletteFile.h"
#include "forms/config/framework/ColorSwatch.h"

#include "app/QxApp/EditRules.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Rounding.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const PaletteContext = "ColorPaletteFrame";

enum TPaletteColumn { pcNumber, pcColor, pcWhite, pcBrightness, pcName, pcRemark };

TFileDialogRequest PaletteFileRequest(bool save)
{
    // The page asks before overwriting with its own words.
    return {save, save ? Tr(PaletteContext, "Save palette") : Tr(PaletteContext, "Load palette"),
            Tr(PaletteContext, "Quorix color configuration file (*.qzc)"), QStringLiteral("qzc"), QDir::currentPath(),
            false};
}

// Turns a fraction between 0 and 1 into a whole percentage: a white of 128 gives 128 / 255.0 * 100
// = 50.2, shown as 50.
QString PalettePercent(double fraction)
{
    return PercentText(QString::number(Round(fraction * 100)));
}

// Draws the "Color" cells as swatches and edits "Name" and "Remark" in place, refusing what would
// split a line of the palette file; a name as the names of modules are (AttachNameRules).
class TPaletteCellDelegate : public QStyledItemDelegate
{
public:
    using TEdited = std::function<void(int row, int column, const QString& text)>;

    TPaletteCellDelegate(QObject* parent, TEdited edited) : QStyledItemDelegate(parent), FEdited(std::move(edited)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != pcColor) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The base class paints the cell first, so its background and selection stay visible in
        // the two-pixel margin around the swatch.
        QStyledItemDelegate::paint(painter, option, index);
        const QColor color = index.data(Qt::UserRole).value<QColor>();
        PaintColorSwatch(*painter, option.rect.adjusted(2, 2, -2, -2), color);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        // A name gets the name rules on top of the palette text rules; a remark gets only the
        // latter.
        if (index.column() == pcName)
            AttachNameRules(*editor, TColorPalette::NameSize);
        AttachPaletteTextRules(*editor);
        return editor;
    }

    // Leaves the model alone: the text goes to FEdited, and the frame's TextEdited stores it in
    // the palette entry and refills the row from there.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        FEdited(index.row(), index.column(), static_cast<QLineEdit*>(editor)->text());
    }

private:
    TEdited FEdited;
};

} // namespace

TColorPaletteFrame::TColorPaletteFrame(QWidget* parent)
    : QFrame(parent), FList(new QTreeWidget), FEditColor(new QAction(Tr(PaletteContext, "Edit &color"), this)),
      FEditName(new QAction(Tr(PaletteContext, "Edit &name"), this)),
      FEditRemark(new QAction(Tr(PaletteContext, "Edit &remark"), this)),
      FSavePalette(new QAction(Tr(PaletteContext, "Save palette"), this)),
      FLoadPalette(new QAction(Tr(PaletteContext, "Load palette"), this))
{
    setObjectName(QStringLiteral("TColorPaletteFrame"));
    FEditColor->setObjectName(QStringLiteral("actEditColor"));
    FEditName->setObjectName(QStringLiteral("actEditName"));
    FEditRemark->setObjectName(QStringLiteral("actEditRemark"));
    FSavePalette->setObjectName(QStringLiteral("actSavePalette"));
    FLoadPalette->setObjectName(QStringLiteral("actLoadPalette"));
    FList->setObjectName(QStringLiteral("lvPalette"));
    FList->setRootIsDecorated(false);
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Without edit triggers a cell opens only when EditText calls editItem, so a double click goes
    // through DoubleClicked and can open the colour dialog instead.
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setHeaderLabels({QStringLiteral("#"), Tr(PaletteContext, "Color"), Tr(PaletteContext, "White"),
                            Tr(PaletteContext, "Brightness"), Tr(PaletteContext, "Name"), Tr(PaletteContext, "Remark")});
    FList->setItemDelegate(new TPaletteCellDelegate(
        FList, [this](int row, int column, const QString& text) { TextEdited(row, column, text); }));
    FList->header()->setStretchLastSection(true);
    FList->setColumnWidth(pcNumber, 40);
    FList->setColumnWidth(pcColor, 60);
    FList->setColumnWidth(pcName, 160);
    FList->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* toolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("tbPalette"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {FEditColor, FEditName, FEditRemark}) {
        toolBar->addAction(action);
        FList->addAction(action);
    }
    toolBar->addSeparator();
    toolBar->addAction(FSavePalette);
    toolBar->addAction(FLoadPalette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(FList);

    connect(FEditColor, &QAction::triggered, this, [this] { actEditColorExecute(); });
    connect(FEditName, &QAction::triggered, this, [this] { EditText(pcName); });
    connect(FEditRemark, &QAction::triggered, this, [this] { EditText(pcRemark); });
    connect(FSavePalette, &QAction::triggered, this, [this] { actSavePaletteExecute(); });
    connect(FLoadPalette, &QAction::triggered, this, [this] { actLoadPaletteExecute(); });
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(FList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int column) { DoubleClicked(item, column); });
    UpdateActions();
}

void TColorPaletteFrame::SetModule(TModule& module)
{
    // Set before the calls below, since Palettes and IsLedDimmer both read FModule.
    FModule = &module;
    FList->clear();
    const TColorPalettes* palettes = Palettes();
    // The LED dimmer lists every entry, numbered from 0; another module lists one fewer, numbered
    // from 1. With a Count of 32 that is 32 rows numbered 0 to 31, or 31 rows numbered 1 to 31.
    // Without a palette the list stays empty.
    const int rows = !palettes ? 0 : IsLedDimmer() ? palettes->Count() : palettes->Count() - 1;
    for (int row = 0; row < rows; ++row) {
        auto* item = new QTreeWidgetItem(FList);
        item->setText(pcNumber, QString::number(IsLedDimmer() ? row : row + 1));
        // "Off" keeps its place but cannot be chosen.
        if (!IsLedDimmer() && row == 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        else
            item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    Refresh();
}

// Renews only column visibility, cell contents and actions; the rows themselves come from
// SetModule, so a palette of another size needs that call.
void TColorPaletteFrame::Refresh()
{
    FList->setColumnHidden(pcWhite, !WhiteShown());
    FList->setColumnHidden(pcBrightness, IsLedDimmer());
    for (int row = 0; row < FList->topLevelItemCount(); ++row)
        FillRow(row);
    UpdateActions();
}

// Null before SetModule and for a module that does not implement IColorPalettes. FillRow and
// TextEdited dereference the result unchecked: they work on existing rows, and SetModule creates
// rows only when there is a palette.
TColorPalettes* TColorPaletteFrame::Palettes() const
{
    auto* palettes = dynamic_cast<IColorPalettes*>(FModule);
    return palettes ? &palettes->GetColorPalettes() : nullptr;
}

// Decides the row count and numbering, whether row 0 can be chosen, whether the brightness column
// shows, and the last argument of the colour dialog.
bool TColorPaletteFrame::IsLedDimmer() const
{
    return FModule && FModule->TypeId() == TModuleType::KMQ06_20;
}

bool TColorPaletteFrame::WhiteShown() const
{
    const auto* dimmer = dynamic_cast<const TKMQ06_20*>(FModule);
    return dimmer && dimmer->RGBWEnabled();
}

// White is scaled against 255, but brightness, taken from Saturation, against 127: a saturation of
// 64 is shown as 50 percent. The colour goes into UserRole, where the delegate's paint picks it
// up.
void TColorPaletteFrame::FillRow(int row)
{
    const TColorPalette& entry = Palettes()->Item(row);
    QTreeWidgetItem* item = FList->topLevelItem(row);
    item->setData(pcColor, Qt::UserRole, QColor(entry.Red(), entry.Green(), entry.Blue()));
    item->setText(pcWhite, PalettePercent(entry.White() / 255.0));
    item->setText(pcBrightness, PalettePercent(entry.Saturation() / 127.0));
    item->setText(pcName, entry.Name());
    item->setText(pcRemark, entry.Remark());
}

// The list allows extended selection, but an edit applies to one entry, so the edit actions need
// exactly one selected row. Loading needs only a palette.
void TColorPaletteFrame::UpdateActions()
{
    const bool one = FList->selectedItems().size() == 1;
    for (QAction* action : {FEditColor, FEditName, FEditRemark})
        action->setEnabled(one);
    FLoadPalette->setEnabled(Palettes() != nullptr);
}

// Makes the row current first because both edit paths work on the selection, not on the item
// passed in. A double click on the number column starts no edit.
void TColorPaletteFrame::DoubleClicked(QTreeWidgetItem* item, int column)
{
    FList->setCurrentItem(item);
    if (column == pcName || column == pcRemark)
        EditText(column);
    else if (column == pcColor || column == pcWhite || column == pcBrightness)
        actEditColorExecute();
}

void TColorPaletteFrame::EditText(int column)
{
    const QList<QTreeWidgetItem*> selected = FList->selectedItems();
    if (selected.size() == 1)
        FList->editItem(selected.front(), column);
}

void TColorPaletteFrame::TextEdited(int row, int column, const QString& text)
{
    TColorPalette& entry = Palettes()->Item(row);
    if (column == pcName)
        entry.SetName(text);
    else
        entry.SetRemark(text);
    // Reads the entry back, so the cell shows what the entry now holds rather than the text as
    // typed.
    FillRow(row);
    if (OnColorChanged)
        OnColorChanged();
}

void TColorPaletteFrame::actEditColorExecute()
{
    const QList<QTreeWidgetItem*> selected = FList->selectedItems();
    if (selected.size() != 1 || !Palettes())
        return;
    const int row = FList->indexOfTopLevelItem(selected.front());
    TLedColorDialog dialog(this, *FModule, row, WhiteShown(), !IsLedDimmer());
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The dialog returns a TColorPalette of its own, so its fields are copied one by one into the
    // module's entry, which keeps its place in the palette.
    const std::unique_ptr<TColorPalette> edited = dialog.ColorPalette();
    TColorPalette& entry = Palettes()->Item(row);
    entry.SetRed(edited->Red());
    entry.SetGreen(edited->Green());
    entry.SetBlue(edited->Blue());
    entry.SetWhite(edited->White());
    entry.SetSaturation(edited->Saturation());
    entry.SetName(edited->Name());
    entry.SetRemark(edited->Remark());
    if (OnColorChanged)
        OnColorChanged();
    FillRow(row);
}

void TColorPaletteFrame::actSavePaletteExecute()
{
    const QString fileName = AskFileName(this, PaletteFileRequest(true));
    if (fileName.isEmpty())
        return;
    if (!MayOverwrite(fileName))
        return;
    try {
        SaveWholeFile(fileName, WritePaletteFile(Palettes()));
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void TColorPaletteFrame::actLoadPaletteExecute()
{
    TColorPalettes* palettes = Palettes();
    if (!palettes)
        return;
    const QString fileName = AskFileName(this, PaletteFileRequest(false));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(Format(Tr(PaletteContext, "Cannot open \"%s\": %s"), {fileName, file.errorString()}));
        return;
    }
    QString notice;
    try {
        // ReadPaletteFile has to finish before ApplyPaletteFile starts, so a file that it rejects
        // with an Exception never reaches the palette.
        notice = ApplyPaletteFile(*palettes, ReadPaletteFile(file.readAll(), palettes->Count()));
    } catch (const Exception& e) {
        ShowError(Format(Tr(PaletteContext, "\"%s\" was not loaded.\n%s"), {fileName, e.Message()}));
        return;
    }
    // Comes before the notice, so the list already holds the loaded values while the message is
    // open.
    Refresh();
    if (!notice.isEmpty())
        ShowInformation(notice);
}

} // namespace Quorix
