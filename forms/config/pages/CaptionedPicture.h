#pragma once

#include <QLabel>
#include <QRect>

#include <vector>

namespace Quorix {

// A picture of a module with a caption over each of its areas (its buttons): each caption stands on
// a dark plate in the middle of its area, so that it can be read on any picture. Without a picture
// the areas lie on a dark ground.
class TCaptionedPicture : public QLabel
{
public:
    explicit TCaptionedPicture(QWidget* parent = nullptr);

    // One caption per area, areas relative to the picture's top left; the widget is as large as
    // their bounds.
    void SetAreas(const std::vector<QRect>& areas);
    void SetPicture(const QPixmap& picture);
    void SetCaption(int index, const QString& text);
    QLabel* Caption(int index) const { return FCaptions.at(std::size_t(index)); }

private:
    void PlaceCaption(int index);

    std::vector<QRect> FAreas;
    std::vector<QLabel*> FCaptions;
};

} // namespace Quorix
