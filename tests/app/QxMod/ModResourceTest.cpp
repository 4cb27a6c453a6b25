/*
 * Checks the shared picture lists, the pictures of single windows and the rules that choose a
 * picture for a panel or a channel, by drawing them and examining sizes and pixels. The helpers
 * ahead of the tests work out which positions must be filled, reduce a picture to a dark and light
 * outline, and lay lists out on a contact sheet. Each test that needs the shared lists makes its
 * own TModResource, so no state passes between tests and their order does not matter. The contact
 * sheets are written for a person to judge; the other tests decide by themselves.
 */
#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/OverlaidIcon.h"
#include "app/QxMod/PanelPictures.h"
#include "app/QxMod/SharedPictures.h"
#include "app/QxMod/WindowPictures.h"

#include "tests/support/Pictures.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <cstdlib>
#include <numeric>
#include <vector>

using namespace Quorix;
using QuorixTest::PictureVisible;

namespace {

// A list's pictures that windows and trees name: their positions and, for the lists whose pictures
// carry names, the names.
struct TNamedPictures
{
    // The label that a failure message shows for the list.
    const char* List;
    // Not owned: the list must outlive this entry. The test below points at its local resource and
    // its local moduleCategories.
    const TImageList* Images;
    // An empty name means that only the drawing at that position is checked, not the lookup by
    // name.
    std::vector<std::pair<int, QString>> Pictures;
};

// Pairs each position with an empty name, which makes the test below skip its name checks for
// lists that are addressed by number alone.
std::vector<std::pair<int, QString>> ModResourcePositions(const std::vector<int>& positions)
{
    std::vector<std::pair<int, QString>> pictures;
    for (int i : positions)
        pictures.emplace_back(i, QString());
    return pictures;
}

// Asks the rule itself for each module type, so a type that gains a picture is covered without a
// change here. A negative answer means that the type has no picture. Types may share one, and a
// repeated position is simply checked again.
std::vector<int> ModResourceUsedModulePictures()
{
    std::vector<int> used;
    for (int t = 0; t < ModuleTypeCount; ++t) {
        if (const int picture = GetModuleTypeImageIndex(TModuleType(t)); picture >= 0)
            used.push_back(picture);
    }
    return used;
}

// Collects the option positions that must hold a picture: one unbroken run from 0, a second run,
// and two positions given by name. Positions between them are left out because the list has gaps.
std::vector<int> ModResourceOptionPictures()
{
    // The size is one more than the last enumerator, because the run starts at 0 and
    // DaliConfiguration itself belongs to it.
    std::vector<int> used(OptionIcon::DaliConfiguration + 1);
    std::iota(used.begin(), used.end(), 0);
    // The tree's address and build marks, the wizards' information mark and the hidden counter.
    for (int i = OptionIcon::HiddenCounter; i <= OptionIcon::BuildNotSupported; ++i)
        used.push_back(i);
    // Order and repeats are of no importance here, since each position is checked on its own.
    used.insert(used.end(), {OptionIcon::DaliAddressConflict, OptionIcon::ResponseTime500ms});
    return used;
}

// One titled section per list: every picture at 100 % and, beside it, at 200 %.
struct TSheetSection
{
    // Drawn above the section's first row.
    QString Title;
    // The size at 100 %; the sheet doubles it for the second drawing. All pictures of a section
    // share it, which keeps the cells on one grid.
    QSize Size;
    // A caption and its picture, in the order in which they are laid out.
    std::vector<std::pair<QString, QIcon>> Pictures;
};

// Lays out the sections twice with the same code: first without a painter, to learn the height the
// image needs, then with one, to draw. Since both passes take the same steps, the measured height
// fits what is drawn. A change to the spacing therefore belongs inside the lambda, outside the
// painter checks.
QImage ModResourceContactSheet(const std::vector<TSheetSection>& sections)
{
    constexpr int width = 1200;
    constexpr int label = 12;
    // Returns the y just below the last section. With a null painter it only advances the
    // positions.
    const auto layout = [&](QPainter* painter) {
        int y = 4;
        for (const TSheetSection& section : sections) {
            if (painter)
                painter->drawText(4, y + 10, section.Title);
            y += label + 2;
            // Three widths hold the picture once at 100 % and once at 200 %; the rest is gaps. The
            // minimum leaves room for a caption under small sizes. For 16 pixels this gives 3 * 16
            // + 12 = 60, for 24 pixels 84.
            const int cellWidth = std::max(3 * section.Size.width() + 12, 60);
            // The 200 % drawing sets the height, with the caption above it: 2 * 16 + 12 + 8 = 52
            // for a 16 pixel list.
            const int cellHeight = 2 * section.Size.height() + label + 8;
            int x = 4;
            for (const auto& [name, icon] : section.Pictures) {
                // Starts a new row when the cell would pass the right margin. With cells of 60,
                // the nineteenth begins at 1084 and ends at 1144; the twentieth would end at 1204
                // and wraps.
                if (x + cellWidth > width) {
                    x = 4;
                    y += cellHeight;
                }
                if (painter) {
                    painter->drawText(QRect(x, y, cellWidth - 4, label), Qt::AlignLeft, name);
                    // Asking the icon for each size separately lets it draw the larger one afresh,
                    // so the sheet shows what a window would get and not an enlarged copy.
                    painter->drawPixmap(x, y + label, icon.pixmap(section.Size));
                    painter->drawPixmap(x + section.Size.width() + 4, y + label, icon.pixmap(section.Size * 2));
                }
                x += cellWidth;
            }
            // Until here y is still the top of the last row, so that row's height is added once
            // more, with a gap before the next title. A section without pictures takes up one row
            // as well.
            y += cellHeight + 6;
        }
        return y;
    };
    // The measuring pass runs inside the constructor call, before there is anything to paint on.
    QImage sheet(width, layout(nullptr), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn.
    sheet.fill(QColor(250, 250, 250));
    QPainter painter(&sheet);
    QFont font = painter.font();
    // A size in pixels, not points, keeps the captions within their 12 pixel line whatever the
    // screen's resolution.
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::darkGray);
    layout(&painter);
    return sheet;
}

// Turns a list into a section and leaves out its empty positions. The caption is the picture's
// name or, where it has none, its position, so a gap in the list shows as a jump in the numbers.
TSheetSection ModResourceSheetSection(const QString& title, const TImageList& list)
{
    TSheetSection section{title, QSize(list.Width(), list.Height()), {}};
    for (int i = 0; i < list.Count(); ++i) {
        if (!list.Icon(i).isNull())
            section.Pictures.emplace_back(list.Name(i).isEmpty() ? QString::number(i) : list.Name(i), list.Icon(i));
    }
    return section;
}

// The outline of a picture at 16 pixels as a person tells it apart: drawn on white, every pixel
// dark or light, whatever its colour.
std::vector<bool> ModResourceOutline(const QIcon& icon)
{
    // Transparent parts let the white through and so count as light. Without the fill they would
    // hold undefined pixels.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The temporary painter ends with this statement, so the image is finished before its pixels
    // are read.
    QPainter(&image).drawPixmap(0, 0, icon.pixmap(16, 16));
    std::vector<bool> dark;
    // Stores the pixels row by row, 256 in all, so the same index means the same place in any two
    // outlines. qGray weighs green most and blue least: pure red gives 87 and counts as dark, pure
    // yellow gives 215 and counts as light.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            dark.push_back(qGray(image.pixel(x, y)) < 160);
    return dark;
}

// Counts the places where one outline is dark and the other light, from 0 for equal outlines to
// 256.
int ModResourceOutlineDifference(const QIcon& a, const QIcon& b)
{
    const std::vector<bool> first = ModResourceOutline(a);
    const std::vector<bool> second = ModResourceOutline(b);
    int differ = 0;
    // Both outlines have 256 entries, so the first one's size serves for both. A comparison adds 1
    // when it is true and 0 otherwise.
    for (std::size_t i = 0; i < first.size(); ++i)
        differ += first[i] != second[i];
    return differ;
}

} // namespace

// Draws each listed position at its list's size and at twice that size, and checks that names and
// positions lead to one another. The second half checks that gaps, positions out of range and
// unknown names give an empty result.
TEST(ModResource, EveryPictureTheWindowsNameIsDrawnAtItsListSizeAndTwice)
{
    namespace S = SharedPicture;
    namespace Q = QuickbarPicture;
    const TModResource resource;
    // This list is not taken from the resource, so the test loads it itself, at the size it is
    // checked with.
    TImageList moduleCategories(24, 24);
    LoadImageList(moduleCategories, QStringLiteral("module-categories"));
    std::vector<std::pair<int, QString>> quickbar;
    // The position of a quickbar picture is its place in the file array, so the expected pairs
    // come from that array and follow its order.
    for (int i = 0; i < int(std::size(Q::Files)); ++i)
        quickbar.emplace_back(i, QLatin1String(Q::Files[i]));
    const TNamedPictures lists[] = {
        {"imlModuleType", &resource.imlModuleType, ModResourcePositions(ModResourceUsedModulePictures())},
        {"imlChannelType", &resource.imlChannelType, ModResourcePositions([] {
             // All positions from 0 to 58 must be filled: unlike the option list, this one may
             // have no gaps in that range.
             std::vector<int> all(59);
             std::iota(all.begin(), all.end(), 0);
             return all;
         }())},
        {"ilOptions", &resource.ilOptions, ModResourcePositions(ModResourceOptionPictures())},
        {"imlNavigationTree", &resource.imlNavigationTree,
         ModResourcePositions({NavigationProjectImage, NavigationOtherImage})},
        {"imgWarning", &resource.imgWarning, {{S::Warning, "warning"}}},
        {"imgGPO", &resource.imgGPO, {{S::GlassPanelOled, "glasspaneloled"}}},
        {"imgGPOArrows", &resource.imgGPOArrows,
         {{S::GpoDown, "gpo_down"}, {S::GpoLeft, "gpo_left"}, {S::GpoRight, "gpo_right"}}},
        {"imgThermometers", &resource.imgThermometers,
         {{S::ThermometerHeat, "therm_heat"}, {S::ThermometerCool, "therm_cool"}}},
        {"ilNormallyOpenClosed", &resource.ilNormallyOpenClosed, {{S::NormallyOpen, "no"}, {S::NormallyClosed, "nc"}}},
        {"ilSunriseSunsetClock", &resource.ilSunriseSunsetClock,
         {{S::SunriseSunset, "sunrise_sunset"}, {S::Sunrise, "sunrise"}, {S::Sunset, "sunset"}}},
        {"imgOledModules", &resource.imgOledModules, {{S::EdgeLitOledModule, "zad-20"}, {S::GlassPanelOledModule, "gpo-20"}}},
        {"ilSettingsImages", &resource.ilSettingsImages,
         {{S::ProjectGeneral, "general"},
          {S::ProjectInstaller, "installer"},
          {S::ProjectCustomer, "customer"},
          {S::ProjectConnection, "connection"}}},
        {"imlActionCategory", &resource.imlActionCategory,
         {{S::ActionCategory, "category"}, {S::MostUsedActions, "most-used"}}},
        {"imgQuickbar", &resource.imgQuickbar, quickbar},
        {"module-categories", &moduleCategories,
         {{S::ModuleCategory, "category"}, {S::SelectedModuleCategory, "category-selected"}}},
    };
    // Runs through the table with the list and position in the trace, because the checks
    // themselves would not tell which picture failed.
    for (const TNamedPictures& list : lists) {
        const QSize size(list.Images->Width(), list.Images->Height());
        for (const auto& [position, name] : list.Pictures) {
            SCOPED_TRACE(testing::Message() << list.List << " " << position);
            if (!name.isEmpty()) {
                // Looked up both ways: the position must give the name, and the name must lead
                // back to this same position.
                EXPECT_EQ(list.Images->Name(position), name);
                EXPECT_EQ(list.Images->IndexOf(name), position);
            }
            EXPECT_TRUE(PictureVisible(list.Images->Icon(position), size));
            EXPECT_TRUE(PictureVisible(list.Images->Icon(position), size * 2));
            // The pixmap must have exactly the list's size, even for a picture whose drawing
            // leaves a margin.
            EXPECT_EQ(list.Images->Pixmap(position).size(), size);
        }
    }
    // Positions the rules never name hold no picture.
    EXPECT_TRUE(resource.imlModuleType.Icon(4).isNull());
    // The first position after the run that ModResourceOptionPictures starts with.
    EXPECT_TRUE(resource.ilOptions.Icon(49).isNull());
    // The picture rules answer -1 when no mark applies, so asking for it is ordinary use and has
    // to give a null icon.
    EXPECT_TRUE(resource.ilOptions.Icon(-1).isNull());
    // A position far past the end gives a null pixmap as well.
    EXPECT_TRUE(resource.ilOptions.Pixmap(1000).isNull());
    EXPECT_EQ(resource.imgGPOArrows.IndexOf(QStringLiteral("gpo_up")), -1);
    // A missing picture must come back as a null icon, so that callers can test for it with
    // isNull.
    EXPECT_TRUE(IconResource(QStringLiteral("commands"), QStringLiteral("no-such-picture")).isNull());
}

// The pictures that single windows draw from their own folders.
TEST(ModResource, EveryPictureOfASingleWindowIsDrawnAtItsSizeAndTwice)
{
    // Walks the whole table of window pictures, so an entry added there is tested here with its
    // own folder, name and size.
    for (const TWindowPicture& picture : WindowPicture::All) {
        SCOPED_TRACE(testing::Message() << picture.Folder << "/" << picture.Name);
        const QSize size(picture.Width, picture.Height);
        EXPECT_TRUE(PictureVisible(WindowIcon(picture), size));
        EXPECT_TRUE(PictureVisible(WindowIcon(picture), size * 2));
        EXPECT_EQ(WindowPixmap(picture).size(), size);
    }
    // The folder is a real one and only the name is unknown, so this covers a wrong name within a
    // folder.
    EXPECT_TRUE(WindowIcon({"rf-remotes", "no-such-remote", 16, 16}).isNull());
}

// An overlay is drawn over the picture at every size; without either there is only the picture.
TEST(ModResource, AnOverlayIsDrawnOverThePicture)
{
    const TModResource resource;
    // Position 51 with the conflict mark is a pair the program does show: a DALI device with an
    // address conflict.
    const QIcon device = resource.imlChannelType.Icon(51);
    const QIcon conflict = resource.ilOptions.Icon(OptionIcon::DaliAddressConflict);
    for (const QSize size : {QSize(16, 16), QSize(32, 32)}) {
        // The expected image is composed by hand from the two pictures at the same size. An image
        // that was built once and then scaled would differ from it at 32 pixels.
        QImage expected = device.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter(&expected).drawPixmap(0, 0, conflict.pixmap(size));
        // Both sides are brought to one pixel format, so that the comparison is about pixels and
        // not about how they are stored.
        EXPECT_EQ(OverlaidIcon(device, conflict).pixmap(size).toImage().convertToFormat(expected.format()), expected)
            << size.width();
    }
    // A null overlay leaves the picture as it was, pixel for pixel.
    EXPECT_EQ(OverlaidIcon(device, QIcon()).pixmap(16, 16).toImage(), device.pixmap(16, 16).toImage());
    // A mark without a picture below it gives nothing, not the mark alone.
    EXPECT_TRUE(OverlaidIcon(QIcon(), conflict).isNull());
}

// Checks the rule that maps a module type to its panel, then that the panels it names are drawn
// and can be told apart.
TEST(ModResource, PanelPicturesShowEachPanelTypeWithItsButtons)
{
    using M = TModuleType;
    using L = TImageListId;
    const TModResource resource;
    // Two types may share a panel, as KMQ61_20 and KMQ52 do with edge-lit picture 4. An empty
    // expectation stands for a type without a panel picture.
    const std::pair<M, TImageIndex> cases[] = {
        {M::KMQ30, {L::GlassPanels, 0}},   {M::KMQ31_2, {L::GlassPanels, 1}},  {M::KMQ32, {L::GlassPanels, 2}},
        {M::KMQ42_2, {L::GlassPanels, 5}}, {M::KMQ48_20, {L::EdgeLitPanels, 0}}, {M::KMQ49, {L::EdgeLitPanels, 1}},
        {M::KMQ50_20, {L::EdgeLitPanels, 2}}, {M::KMQ51_20, {L::EdgeLitPanels, 3}}, {M::KMQ61_20, {L::EdgeLitPanels, 4}},
        {M::KMQ52, {L::EdgeLitPanels, 4}}, {M::KMQ33, {}},                    {M::KMQ42_20, {}},
        {M::KMQ02, {}},
    };
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(int(type));
        EXPECT_EQ(GetPanelImageIndex(type), expected);
    }
    // Every type's picture is drawn, at the list's size and twice it; the glass panels' pictures
    // differ from one another, as do the edge-lit panels'.
    for (int t = 0; t < ModuleTypeCount; ++t) {
        const TImageIndex image = GetPanelImageIndex(TModuleType(t));
        // Types without a panel have nothing to draw.
        if (image.List == L::None)
            continue;
        SCOPED_TRACE(t);
        EXPECT_TRUE(PictureVisible(resource.Icon(image), QSize(191, 191)));
        EXPECT_TRUE(PictureVisible(resource.Icon(image), QSize(382, 382)));
    }
    // On a screen scaled to 200 % the drawing is made at twice the size, not enlarged.
    EXPECT_EQ(resource.ilEL.Icon(3).pixmap(QSize(191, 191), 2.0).size(), QSize(382, 382));
    // Compares each pair once, by starting j after i. Empty positions are passed over, since two
    // null pictures would count as equal; glass panel position 3 is such a gap.
    for (const TImageList* list : {&resource.ilGP, &resource.ilEL}) {
        for (int i = 0; i < list->Count(); ++i) {
            for (int j = i + 1; j < list->Count(); ++j) {
                if (!list->Icon(i).isNull() && !list->Icon(j).isNull()) {
                    EXPECT_NE(list->Pixmap(i).toImage(), list->Pixmap(j).toImage()) << i << " " << j;
                }
            }
        }
    }
}

// Pictures that stand side by side (a legend group, the ribbon's replace commands) are told apart
// at 16 pixels by their outline, not by colour or a detail of two or three pixels.
TEST(ModResource, SiblingPicturesDifferInOutlineAt16Pixels)
{
    namespace O = OptionIcon;
    const TModResource resource;
    // Only pictures within one group are compared, because those can appear next to each other. A
    // new option picture belongs in the group it is shown with; otherwise its likeness to its
    // neighbours goes unchecked.
    const std::vector<std::vector<int>> siblings = {
        {O::Alarm1On, O::Alarm1Off, O::Alarm2On, O::Alarm2Off, O::BothAlarmsOn, O::BothAlarmsOff},
        {O::SunriseOn, O::SunriseOff, O::SunsetOn, O::SunsetOff, O::SunriseAndSunsetOn, O::SunriseAndSunsetOff},
        {O::NotDetected, O::VirtualModule, O::InBootloader, O::WriteProtected},
        {O::NoActiveProgram, O::SummerProgram, O::WinterProgram, O::HolidayProgram},
        {O::ActionsAsInitiator, O::ActionsAsSubject, O::ActionsBothWays},
        {O::Locked, O::Inverted, O::DualButton, O::MultiButton, O::CoveredButton, O::Counter, O::FeedbackMonitoring,
         O::OneButtonMode},
        {O::Mode1, O::Mode2, O::Mode3, O::AnalogComfortMode},
        {O::ChannelProgramStepsOff, O::ProgramSteps, O::TemperatureProgramSteps},
        {O::HeaterComfort, O::HeaterDay, O::HeaterNight, O::HeaterSafe, O::CoolerNight, O::CoolerDay, O::CoolerComfort,
         O::CoolerSafe},
        {O::ResponseTime500ms, O::ResponseTime1s, O::ResponseTime2s, O::ResponseTime3s, O::ResponseTimeDisabled,
         O::DaliAddressConflict},
        {O::Terminator, O::FixedTerminator, O::NewerProgramRequired, O::ImportantUpdate, O::BuildNotSupported,
         O::TestMode, O::ColorsInhibited, O::DaliConfiguration, O::ModuleLevelActions, O::Remark, O::AddressProblem},
    };
    for (const std::vector<int>& group : siblings) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                // At least 5 of the 256 pixels must change between dark and light. A group of six
                // gives 15 such comparisons.
                EXPECT_GE(ModResourceOutlineDifference(resource.ilOptions.Icon(group[i]), resource.ilOptions.Icon(group[j])), 5)
                    << "options " << group[i] << " and " << group[j];
            }
        }
    }
    // The ribbon's pictures come from the commands folder and have no option number, so this pair
    // is compared outside the groups, with the same limit.
    EXPECT_GE(ModResourceOutlineDifference(IconResource(QStringLiteral("commands"), QStringLiteral("replace-module")),
                                           IconResource(QStringLiteral("commands"), QStringLiteral("replace-dimmer"))),
              5);
}

// The edge-lit panel with a display has its buttons on its edges, numbered as its panel picture and
// the module's own labels number them: left, top, right, bottom. A button channel's picture lights
// the edge of its button, so that a row of the list and the panel name one place.
TEST(ModResource, EdgeLitDisplayPanelChannelsLightTheirButtonsEdge)
{
    const TModResource resource;
    // The colour of a lit button in the drawing. If the pictures get another one, no pixels are
    // found and the test stops at the count below.
    const QColor lit(0x31, 0xc4, 0xea);
    // Unit vectors from the centre of the picture. Image coordinates grow downwards, so the top is
    // {0, -1}.
    const QPointF edges[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}}; // buttons 1 to 4
    for (const TModuleType type : {TModuleType::KMQ51, TModuleType::KMQ51_20}) {
        for (int button = 1; button <= 8; ++button) {
            SCOPED_TRACE(testing::Message() << int(type) << " button " << button);
            // The plain state is filled by hand, so no module or channel has to be built.
            TChannelImageState channel;
            channel.Module.TypeId = type;
            channel.ChannelIdx = button;
            const QImage image = resource.Icon(GetChannelImageIndex(TImageKind::ikNormal, channel))
                                     .pixmap(32, 32)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
            // The lit pixels inside the panel's lit rim.
            QPointF sum;
            int count = 0;
            // Columns and rows 5 to 26 leave out five pixels on each side, where the rim would
            // pull the mean towards the centre.
            for (int y = 5; y < 27; ++y) {
                for (int x = 5; x < 27; ++x) {
                    const QColor p = image.pixelColor(x, y);
                    // The differences of the three colour parts are added up. The allowance of 40
                    // also takes in pixels softened slightly at the edges of a shape.
                    if (std::abs(p.red() - lit.red()) + std::abs(p.green() - lit.green()) + std::abs(p.blue() - lit.blue()) < 40) {
                        // Measured from pixel centres to the middle of the picture, so the range
                        // is even: column 5 gives -10.5 and column 26 gives 10.5.
                        sum += QPointF(x + 0.5 - 16, y + 0.5 - 16);
                        ++count;
                    }
                }
            }
            // Has to stop the test, not just report, because the next line divides by the count.
            ASSERT_GT(count, 0);
            const QPointF centre = sum / count;
            // Buttons 5 to 8 go round the same four edges again: button 6 gives (6 - 1) % 4 = 1,
            // the top.
            const QPointF edge = edges[(button - 1) % 4];
            // Well off the centre towards that edge, and not towards a corner.
            EXPECT_GT(QPointF::dotProduct(centre, edge), 6) << centre.x() << ", " << centre.y();
            // Swapping x and y of an edge gives the direction along it; its sign is lost in the
            // absolute value. For the left edge a mean of (-9, 0.5) gives 9 and 0.5 and passes,
            // while (-7, -7) gives 7 and 7 and fails here as a corner.
            EXPECT_LT(std::abs(QPointF::dotProduct(centre, QPointF(edge.y(), edge.x()))), 2) << centre.x() << ", " << centre.y();
        }
    }
}

// Every list side by side, at 100 % and 200 %, for a person to look at (screenshots/SharedPictures.png).
TEST(ModResource, WritesAContactSheetOfEveryPicture)
{
    const TModResource resource;
    TImageList moduleCategories(24, 24);
    LoadImageList(moduleCategories, QStringLiteral("module-categories"));
    // The commands have no image list, so their section is filled from the folder and shows
    // whatever files it holds.
    TSheetSection commands{QStringLiteral("commands"), QSize(16, 16), {}};
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons/commands")).entryInfoList(QDir::Files))
        commands.Pictures.emplace_back(file.baseName(), QIcon(file.filePath()));
    const std::vector<TSheetSection> sections = {
        ModResourceSheetSection(QStringLiteral("imlModuleType"), resource.imlModuleType),
        ModResourceSheetSection(QStringLiteral("imlChannelType"), resource.imlChannelType),
        ModResourceSheetSection(QStringLiteral("ilOptions"), resource.ilOptions),
        ModResourceSheetSection(QStringLiteral("imlNavigationTree, imlActionCategory, imgQuickbar"), [&] {
            // Three lists of 16 pixels are joined to save space on the sheet. Names are kept, but
            // an unnamed picture is then captioned with its place in the joined list, not in its
            // own.
            TImageList small(16, 16);
            for (const TImageList* list : {&resource.imlNavigationTree, &resource.imlActionCategory, &resource.imgQuickbar})
                for (int i = 0; i < list->Count(); ++i)
                    small.Add(list->Icon(i), list->Name(i));
            return small;
        }()),
        commands,
        ModResourceSheetSection(QStringLiteral("imgWarning"), resource.imgWarning),
        ModResourceSheetSection(QStringLiteral("module-categories"), moduleCategories),
        ModResourceSheetSection(QStringLiteral("ilSunriseSunsetClock"), resource.ilSunriseSunsetClock),
        ModResourceSheetSection(QStringLiteral("ilSettingsImages"), resource.ilSettingsImages),
        ModResourceSheetSection(QStringLiteral("ilNormallyOpenClosed"), resource.ilNormallyOpenClosed),
        ModResourceSheetSection(QStringLiteral("imgGPOArrows"), resource.imgGPOArrows),
        ModResourceSheetSection(QStringLiteral("imgThermometers"), resource.imgThermometers),
        ModResourceSheetSection(QStringLiteral("ilGP"), resource.ilGP),
        ModResourceSheetSection(QStringLiteral("ilEL"), resource.ilEL),
        ModResourceSheetSection(QStringLiteral("imgGPO"), resource.imgGPO),
        ModResourceSheetSection(QStringLiteral("imgOledModules"), resource.imgOledModules),
    };
    // Saving is the only thing checked here; whether the pictures look right is left to the reader
    // of the sheet.
    EXPECT_TRUE(QuorixTest::SaveScreenshot(ModResourceContactSheet(sections), QStringLiteral("SharedPictures")));
    std::vector<TSheetSection> windows;
    // Window pictures have sizes of their own, so each becomes a section with one picture. Its
    // title already says what it is, so the caption stays empty.
    for (const TWindowPicture& picture : WindowPicture::All)
        windows.push_back({QStringLiteral("%1/%2").arg(QLatin1String(picture.Folder), QLatin1String(picture.Name)),
                           QSize(picture.Width, picture.Height),
                           {{QString(), WindowIcon(picture)}}});
    EXPECT_TRUE(QuorixTest::SaveScreenshot(ModResourceContactSheet(windows), QStringLiteral("WindowPictures")));
}

// An index names a list and a position in it. The lists are compared by address, which shows that
// the resource hands out its own member and not a copy.
TEST(ModResource, PictureOfAnIndex)
{
    const TModResource resource;
    EXPECT_EQ(resource.ImageList(TImageListId::ChannelType), &resource.imlChannelType);
    EXPECT_EQ(resource.ImageList(TImageListId::GlassPanels), &resource.ilGP);
    EXPECT_EQ(resource.ImageList(TImageListId::EdgeLitPanels), &resource.ilEL);
    EXPECT_EQ(resource.ImageList(TImageListId::None), nullptr);
    // Without a list the position is of no account, even one that would be valid elsewhere.
    EXPECT_TRUE(resource.Icon({TImageListId::None, 3}).isNull());
    EXPECT_TRUE(resource.Icon({TImageListId::Options, -1}).isNull());
    // A gap inside a list, as opposed to a position outside it.
    EXPECT_TRUE(resource.Icon({TImageListId::GlassPanels, 3}).isNull());
    // Icons are compared by what they draw, since QIcon has no comparison of its own.
    EXPECT_EQ(resource.Icon({TImageListId::ModuleType, 17}).pixmap(16, 16).toImage(),
              resource.imlModuleType.Icon(17).pixmap(16, 16).toImage());
}
