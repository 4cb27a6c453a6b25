#pragma once

#include <QFrame>
#include <QIcon>
#include <QImage>

// How the windows show a panel's picture (a display page, an icon for its display): enlarged by a
// whole zoom and pixel for pixel at any display scaling. Each screen pixel takes the colour of one
// picture pixel, never a blend of neighbours, so that a picture the panel shows white on black is
// pure white on black on screen too; and each picture pixel takes the same whole number of screen
// pixels, so that a chequer shows no stripes: the number nearest to the zoom times the display
// scaling that the room holds. At 150 % a picture at zoom 1 takes 2 screen pixels a pixel, 4/3 of
// its size, where its room allows.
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

// The picture as a button's icon: enlarged by the zoom, centred in the button's icon size (its
// room), the same in every mode.
QIcon PanelPictureIcon(const QImage& picture, int zoom);

} // namespace Quorix
