#pragma once

#include "Quorix/Oled/OledPicture.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Quorix {

class TPanelPictureView;

// "OLED image editor": composes the 128 x 32 picture of one display page of an OLED glass panel
// from nine texts, four corner icons, bold text and two divider lines.
class TBitmapEditorDialog : public QDialog
{
public:
    explicit TBitmapEditorDialog(QWidget* owner);

    // Loads the controls from the page picture. A picture read from the module that the editor
    // cannot redraw asks first; any answer but OK makes ShowModal return at once.
    void SetOledPicture(const TOledPicture& picture);
    // A new page picture built from the editor.
    TOledPicture OledPicture() const;

    // The label of touch button 1 to 4 ("Button 1" ... by default).
    void SetTextButton(int button, const QString& text);

    // QDialog::Rejected without showing when the user declined to reset the picture.
    int ShowModal();

private:
    void Redraw();
    void ChangeIcon(TImagePosition position);
    void ShowIconButton(TImagePosition position);

    TOledPicture FPicture; // the canvas (its bitmap), icons, texts and flags
    std::array<QLineEdit*, TextPositionCount> FTexts{};
    std::array<QToolButton*, ImagePositionCount> FIconButtons{};
    std::array<QLabel*, 4> FButtonLabels{};
    QCheckBox* FBold;
    QCheckBox* FHorizontalDivider;
    QCheckBox* FVerticalDivider;
    TPanelPictureView* FCanvas;
    bool FCloseFlag = false;
};

} // namespace Quorix
