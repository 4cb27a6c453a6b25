#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <numeric>

using namespace Quorix;

namespace {

// The picture drawn at the size holds something to see: opaque pixels of more than one colour.
bool ModResourceVisible(const QIcon& icon, int size)
{
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.width() != size || image.height() != size)
        return false;
    int opaque = 0;
    QRgb first = 0;
    bool varied = false;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 128)
                continue;
            if (opaque++ == 0)
                first = p;
            varied = varied || p != first;
        }
    }
    return opaque >= size && varied;
}

// Every position the rules can name.
std::vector<int> ModResourceUsedModulePictures()
{
    std::vector<int> used;
    for (int t = 0; t < ModuleTypeCount; ++t) {
        if (const int picture = GetModuleTypeImageIndex(TModuleType(t)); picture >= 0)
            used.push_back(picture);
    }
    return used;
}

std::vector<int> ModResourceOptionPictures()
{
    std::vector<int> used;
    for (int i = 0; i <= OptionIcon::DaliConfiguration; ++i)
        used.push_back(i);
    // The tree's address and build marks, the wizards' information mark and the hidden counter.
    for (int i = OptionIcon::HiddenCounter; i <= OptionIcon::BuildNotSupported; ++i)
        used.push_back(i);
    used.insert(used.end(), {OptionIcon::DaliAddressConflict, OptionIcon::ResponseTime500ms});
    return used;
}

// Each list in rows of 20 pictures, at 16 and below at 24 pixels, for a person to look at.
QImage ModResourceContactSheet(const std::vector<const TImageList*>& lists)
{
    constexpr int cell = 30;
    constexpr int columns = 20;
    int rows = 0;
    for (const TImageList* list : lists)
        rows += (list->Count() + columns - 1) / columns;
    QImage sheet(columns * cell + 8, rows * 2 * cell + 8, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(7);
    painter.setFont(font);
    int row = 0;
    for (const TImageList* list : lists) {
        for (int i = 0; i < list->Count(); ++i) {
            const int x = 4 + i % columns * cell;
            const int y = 4 + (row + i / columns) * 2 * cell;
            painter.setPen(Qt::gray);
            painter.drawText(QRect(x, y, cell, 8), Qt::AlignCenter, QString::number(i));
            const QIcon icon = list->Icon(i);
            if (icon.isNull())
                continue;
            painter.drawPixmap(x + 7, y + 9, icon.pixmap(16, 16));
            painter.drawPixmap(x + 3, y + 28, icon.pixmap(24, 24));
        }
        row += (list->Count() + columns - 1) / columns;
    }
    return sheet;
}

} // namespace

TEST(ModResource, EveryPictureTheRulesNameIsDrawnAt16And24Pixels)
{
    const TModResource resource;
    const std::pair<const TImageList*, std::vector<int>> lists[] = {
        {&resource.imlModuleType, ModResourceUsedModulePictures()},
        {&resource.imlChannelType, [] {
             std::vector<int> all(59);
             std::iota(all.begin(), all.end(), 0);
             return all;
         }()},
        {&resource.ilOptions, ModResourceOptionPictures()},
        {&resource.imlNavigationTree, {NavigationProjectImage, NavigationOtherImage}},
    };
    for (const auto& [list, used] : lists) {
        for (int i : used) {
            const QIcon icon = list->Icon(i);
            EXPECT_TRUE(ModResourceVisible(icon, 16)) << "picture " << i;
            EXPECT_TRUE(ModResourceVisible(icon, 24)) << "picture " << i;
        }
    }
    EXPECT_TRUE(ModResourceVisible(resource.imgWarning.Icon(0), 24));
    EXPECT_EQ(resource.imgWarning.Pixmap(0).size(), QSize(24, 24));
    // Positions the rules never name hold no picture.
    EXPECT_TRUE(resource.imlModuleType.Icon(4).isNull());
    EXPECT_TRUE(resource.ilOptions.Icon(49).isNull());
    EXPECT_TRUE(resource.ilOptions.Icon(-1).isNull());
    EXPECT_TRUE(resource.ilOptions.Pixmap(1000).isNull());

    // QUORIX_ICON_SHEET names a PNG file for the pictures side by side.
    const QString sheet = qEnvironmentVariable("QUORIX_ICON_SHEET");
    if (!sheet.isEmpty()) {
        EXPECT_TRUE(ModResourceContactSheet({&resource.imlModuleType, &resource.imlChannelType, &resource.ilOptions,
                                             &resource.imlNavigationTree, &resource.imgWarning})
                        .save(sheet));
    }
}

TEST(ModResource, PictureOfAnIndex)
{
    const TModResource resource;
    EXPECT_EQ(resource.ImageList(TImageListId::ChannelType), &resource.imlChannelType);
    EXPECT_EQ(resource.ImageList(TImageListId::None), nullptr);
    EXPECT_TRUE(resource.Icon({TImageListId::None, 3}).isNull());
    EXPECT_TRUE(resource.Icon({TImageListId::Options, -1}).isNull());
    EXPECT_EQ(resource.Icon({TImageListId::ModuleType, 17}).pixmap(16, 16).toImage(),
              resource.imlModuleType.Icon(17).pixmap(16, 16).toImage());
}
