#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Oled/EdgeLitOledPicture.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace Quorix {

class TPanelPictureView;

// "OLED Image editor": composes the 128 x 128 picture of one display page of an edge-lit OLED panel
// from nine lines, each with a left, middle and right text or small icon, a font size and bold text.
class TEdgeLitBitmapEditorDialog : public QDialog
{
public:
    explicit TEdgeLitBitmapEditorDialog(QWidget* owner);

    // Loads the editor from the page picture. A picture read from the module that the editor
    // cannot redraw asks first; any answer but OK makes ShowModal return at once.
    void Load(const TEdgeLitOledPicture& picture);
    // Writes the editor's lines, picture and its stored bytes into the page picture. A picture whose
    // stored bytes would not fit the module's place is refused with a message: the page picture
    // stays as it was and the result is false.
    bool Save(TEdgeLitOledPicture& target) const;

    // The label of touch button 1 to 4 ("Button 1" ... by default).
    void SetTextButton(int button, const QString& text);
    // The glass panel (KMQ33_20) shows its four buttons as the quarters of the panel, with the
    // display in their middle and each caption in its quarter's outer corner; the others beside the
    // display's edges.
    void SetModuleType(TModuleType type);

    // QDialog::Rejected without showing when the user declined to reset the picture.
    int ShowModal();

private:
    static constexpr int LineCount = TEdgeLitOledPicture::LineCount;

    void CreateLineEditors(QGridLayout& grid);
    void Redraw();
    void ChangeIcon(int line, int position);
    void ShowIconButton(int line, int position);
    void ShowButtonLabels();

    TEdgeLitOledPicture FPicture; // the working picture; its bitmap is the preview
    std::array<std::array<QLineEdit*, 3>, LineCount> FTexts{};
    std::array<std::array<QToolButton*, 3>, LineCount> FIconButtons{}; // null where a line has none
    std::array<QString, 4> FButtonTexts;
    std::array<QLabel*, 4> FButtonLabels{};
    QSpinBox* FFontSize;
    QCheckBox* FBold;
    TPanelPictureView* FCanvas;
    QWidget* FModule;
    QGridLayout* FEdgeLayout;    // the buttons beside the display's edges
    QWidget* FGlassButtons;      // the glass panel's quarters, the display in their middle
    QGridLayout* FGlassLayout;
    bool FGlass = false;
    bool FCloseFlag = false;
};

} // namespace Quorix
