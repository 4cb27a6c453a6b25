#pragma once

#include <QFrame>
#include <QIcon>
#include <QImage>

// How the windows show a panel's picture (a display page, an icon for its display): enlarged by a
// whole zoom and pixel for pixel at any display scaling. Each screen pixel takes the colour of one
// picture pixel, never a blend of neighbours, so that a picture the panel shows white on black is
// pure white on black on screen too.
namespace Quorix {

// The picture, enlarged by the zoom, centred in the frame; a null picture leaves the frame empty.
class TPanelPictureView : public QFrame
{
public:
    explicit TPanelPictureView(int zoom, QWidget* parent = nullptr);

    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
    int FZoom;
};

// The picture as a button's icon: enlarged by the zoom, centred, the same in every mode.
QIcon PanelPictureIcon(const QImage& picture, int zoom);

} // namespace Quorix
