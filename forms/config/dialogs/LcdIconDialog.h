#pragma once

#include <QDialog>
#include <QImage>

namespace Quorix {

class TPanelPictureView;

// "LCD Icon": picks the small bitmap that a picture editor draws in a corner of a display page,
// from the "LCD Icons" folder beside the program.
class TLcdIconDialog : public QDialog
{
public:
    explicit TLcdIconDialog(QWidget* owner);

    // A null image is no icon.
    const QImage& Icon() const { return FIcon; }
    void SetIcon(const QImage& icon);

    // The folder that "&Load..." opens and that holds the icon list. It is the maker's and does not
    // ship: while it is missing, "&Load..." opens in the program's folder.
    static QString IconFolder();

private:
    void LoadClick();
    void ViewListClick();

    QImage FIcon;
    TPanelPictureView* FIconImage;
};

} // namespace Quorix
