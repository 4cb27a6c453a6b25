#pragma once

#include <QFrame>

#include <functional>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

class TColorPalettes;
class TModule;

// The colour palette of a module with coloured LEDs: one row per entry with its colour, white or
// brightness, name and remark; the colour edited in the LED colour dialog, name and remark in
// place; the whole palette saved to and loaded from a palette file. Sends nothing itself (the
// colour dialog previews).
// Laid out by hand: a list with colour swatches, edited in place and through a dialog, is no row.
class TColorPaletteFrame : public QFrame
{
public:
    explicit TColorPaletteFrame(QWidget* parent = nullptr);

    // Binds the page to the module and fills the list.
    void SetModule(TModule& module);
    // Shows the palette and the columns of the module's mode anew.
    void Refresh();

    // Fired after every change made on the page (not after loading a file).
    std::function<void()> OnColorChanged;

private:
    TColorPalettes* Palettes() const;
    bool IsLedDimmer() const;
    bool WhiteShown() const;
    void FillRow(int row);
    void UpdateActions();
    void DoubleClicked(QTreeWidgetItem* item, int column);
    void EditText(int column);
    void TextEdited(int row, int column, const QString& text);
    void actEditColorExecute();
    void actSavePaletteExecute();
    void actLoadPaletteExecute();

    TModule* FModule = nullptr;
    QTreeWidget* FList;
    QAction* FEditColor;
    QAction* FEditName;
    QAction* FEditRemark;
    QAction* FSavePalette;
    QAction* FLoadPalette;
};

} // namespace Quorix
