// The pictures of the configuration windows, opened with the program's shared pictures: the module
// pictures of the panels, the channel pictures of the lists, the contact, sun, thermometer, mode,
// arrow and response-time pictures; each window is also saved as a PNG to look at.
#include "../ChannelWindowFixture.h"

#include "forms/config/dialogs/EdgeLitPictureDrawing.h"
#include "forms/config/dialogs/OledPictureDrawing.h"
#include "forms/config/dialogs/RFLearnModeDialog.h"
#include "forms/config/factory/WindowFactory.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/framework/PanelPicture.h"

#include "app/QxMod/ImageList.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/PanelPictures.h"
#include "app/QxMod/SharedPictures.h"
#include "app/QxMod/StatusIcons.h"
#include "app/QxMod/TreeIcons.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/InfraredReceiver.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Models/PushButtonChannels.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Programs/ProgramStep.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "support/NamedChild.h"

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWizard>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

namespace S = SharedPicture;

class ConfigPicturesTest : public ChannelWindowFixture
{
protected:
    static void SetUpTestSuite()
    {
        ChannelWindowFixture::SetUpTestSuite();
        Pictures = std::make_unique<const TModResource>();
    }
    static void TearDownTestSuite() { Pictures.reset(); }

    // The window of the module's type and build, with the shared pictures, created and shown.
    std::unique_ptr<TConfigForm> OpenWithPictures(TModule& module)
    {
        std::unique_ptr<TConfigForm> window =
            ConfigWindowClassOf(module.TypeId(), module.Build())->Make(nullptr, module, Settings);
        window->SetResources(Pictures.get());
        EXPECT_TRUE(window->FormCreate());
        window->show();
        return window;
    }
    TModule& AddModule(TModuleType type, int build) { return Add<TModule>(type, build); }

    template <typename T = QWidget>
    static T& Find(QWidget& parent, const QString& name)
    {
        T* widget = parent.findChild<T*>(name);
        if (!widget)
            throw std::runtime_error(name.toStdString());
        return *widget;
    }
    // Every tab on the way to the widget brought forward, then the window saved as a PNG.
    static void ShowAndSave(QWidget& window, QWidget& widget, const QString& name)
    {
        ShowTabsOf(widget);
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("Pictures_") + name));
        EXPECT_LE(window.width(), 1366);
        EXPECT_LE(window.height(), 768);
    }
    static QImage Drawn(const QIcon& icon, QSize size) { return icon.pixmap(size).toImage(); }
    static QImage Drawn(const QPixmap& pixmap) { return pixmap.toImage(); }
    // The rows of the list and their children, in order.
    static std::vector<QTreeWidgetItem*> Rows(QTreeWidget& list)
    {
        std::vector<QTreeWidgetItem*> rows;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            rows.push_back(item);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            walk(list.topLevelItem(i));
        return rows;
    }
    static TChannel& Button(TModule& module, int index)
    {
        for (TChannel* channel : module.Channels())
            if (channel->ChannelIdx() == index && dynamic_cast<IButtonMode*>(channel))
                return *channel;
        throw std::runtime_error("no such button");
    }
    static void SetMode(TChannel& channel, TPushButtonMode mode, int from, int to)
    {
        auto& modes = dynamic_cast<IButtonMode&>(channel);
        modes.SetMode(mode);
        modes.SetMultiModeFrom(from);
        modes.SetMultiModeTo(to);
    }

    static inline std::unique_ptr<const TModResource> Pictures;
};

// The panel pictures of the push-button pages, the OLED local-control pages and the edge-lit OLED
// window, and the thermometers of the preset page; a module without a picture leaves no empty place.
TEST_F(ConfigPicturesTest, PanelWindowsShowThePictureOfTheirModule)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
        const char* Widget;
        std::function<QPixmap(const TModResource&)> Picture; // none: the widget is not shown
    };
    const auto glass = [](int i) { return [i](const TModResource& r) { return r.ilGP.Pixmap(i); }; };
    const auto edgeLit = [](int i) { return [i](const TModResource& r) { return r.ilEL.Pixmap(i); }; };
    const auto oled = [](int i) { return [i](const TModResource& r) { return r.imgOledModules.Pixmap(i); }; };
    const auto gpo = [](const TModResource& r) { return r.imgGPO.Pixmap(S::GlassPanelOled); };
    const auto thermometer = [](int i) { return [i](const TModResource& r) { return r.imgThermometers.Pixmap(i); }; };
    const TCase cases[] = {
        {TModuleType::KMQ30, 0, "imgButton", glass(0)},
        {TModuleType::KMQ32_2, 0, "imgButton", glass(2)},
        {TModuleType::KMQ42, 0, "imgButton", glass(5)},
        {TModuleType::KMQ48_20, 0x2310, "imgButton", edgeLit(0)},
        {TModuleType::KMQ49, 0x2310, "imgButton", edgeLit(1)},
        {TModuleType::KMQ50_20, 0x2310, "imgButton", edgeLit(2)},
        {TModuleType::KMQ52, 0x2310, "imgButton", edgeLit(4)},
        {TModuleType::KMQ61_20, 0x2310, "imgButton", edgeLit(4)},
        {TModuleType::KMQ30_20, 0x2310, "imgButton", nullptr},
        {TModuleType::KMQ22, 0x1409, "imgButton", nullptr},
        {TModuleType::KMQ38, 0, "imgButtons", gpo},
        {TModuleType::KMQ33, 0x1351, "imgButtons", oled(S::GlassPanelOledModule)},
        {TModuleType::KMQ51, 0x2310, "imgButtons", oled(S::EdgeLitOledModule)},
        {TModuleType::KMQ51, 0x2310, "imgModule", oled(S::EdgeLitOledModule)},
        {TModuleType::KMQ33_20, 0x2311, "imgModule", oled(S::GlassPanelOledModule)},
        {TModuleType::KMQ32, 0, "imgHeater", thermometer(S::ThermometerHeat)},
        {TModuleType::KMQ32, 0, "imgCooler", thermometer(S::ThermometerCool)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Widget) + " of type " + std::to_string(int(c.Type)));
        auto window = OpenWithPictures(AddModule(c.Type, c.Build));
        auto& picture = Find<QLabel>(*window, QString::fromLatin1(c.Widget));
        ShowAndSave(*window, picture, QStringLiteral("%1_%2").arg(c.Widget).arg(int(c.Type)));
        EXPECT_EQ(picture.isVisibleTo(window.get()), bool(c.Picture));
        if (!c.Picture)
            continue;
        const QPixmap expected = c.Picture(*Pictures);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(Drawn(picture.pixmap()), Drawn(expected));
        EXPECT_EQ(picture.size(), expected.size());
    }
}

// The captions of the thermostat buttons and of the page's buttons lie in their areas of the
// picture, whole.
TEST_F(ConfigPicturesTest, CaptionsStandWholeInTheirAreasOfThePicture)
{
    auto oled = OpenWithPictures(AddModule(TModuleType::KMQ38, 0));
    auto edgeLit = OpenWithPictures(AddModule(TModuleType::KMQ51, 0x2310));
    for (QLabel* picture : {&Find<QLabel>(*oled, "imgButtons"), &Find<QLabel>(*edgeLit, "imgModule")}) {
        const QList<QLabel*> captions = picture->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(captions.size(), 4);
        for (QLabel* caption : captions) {
            EXPECT_FALSE(caption->text().isEmpty());
            EXPECT_TRUE(picture->rect().contains(caption->geometry())) << caption->text().toStdString();
            EXPECT_GE(caption->height(), caption->heightForWidth(caption->width())) << caption->text().toStdString();
        }
    }
    // The edge-lit panel's buttons lie along its left, top, right and bottom edge.
    QLabel& module = Find<QLabel>(*edgeLit, "imgModule");
    const QPoint centre = module.rect().center();
    EXPECT_LT(Find<QLabel>(module, "lblButton1").geometry().center().x(), centre.x() - 50);
    EXPECT_LT(Find<QLabel>(module, "lblButton2").geometry().center().y(), centre.y() - 50);
    EXPECT_GT(Find<QLabel>(module, "lblButton3").geometry().center().x(), centre.x() + 50);
    EXPECT_GT(Find<QLabel>(module, "lblButton4").geometry().center().y(), centre.y() + 50);
}

// Each list whose channels carry their picture shows the picture the trees show for that channel.
TEST_F(ConfigPicturesTest, ChannelListsShowEachChannelsPicture)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
        const char* Page; // empty: the window
        const char* List;
    };
    const TCase cases[] = {
        {TModuleType::KMQ34, 0x1324, "TPowerSettingsFrame", "VT"},
        {TModuleType::KMQ10, 0, "", "VTF"},
        {TModuleType::KMQ22, 0x1409, "TLedFeedbackFrame", "VT"},
        {TModuleType::KMQ32, 0, "TBacklightFrame", "VT"},
        {TModuleType::KMQ22, 0x1409, "TButtonModeFrame", "VT"},
        {TModuleType::KMQ22, 0x1409, "TInvertedFrame", "VT"},
        {TModuleType::KMQ04_20, 0, "TPSUAlarmFrame", "lvAlarms"},
        {TModuleType::KMQ19, 0x1409, "TLcdBacklightPage", "VTB"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Page) + "." + c.List);
        auto window = OpenWithPictures(AddModule(c.Type, c.Build));
        QWidget& page = *c.Page == 0 ? *window : Find(*window, QString::fromLatin1(c.Page));
        auto& list = Find<QTreeWidget>(page, QString::fromLatin1(c.List));
        const std::vector<QTreeWidgetItem*> rows = Rows(list);
        ASSERT_FALSE(rows.empty());
        for (QTreeWidgetItem* row : rows) {
            const TChannel* channel = ChannelOfRow(*row);
            ASSERT_NE(channel, nullptr);
            const QIcon expected = ChannelPicture(Pictures.get(), *channel);
            ASSERT_FALSE(expected.isNull()) << channel->GetFullCaption().toStdString();
            EXPECT_EQ(Drawn(row->icon(0), {16, 16}), Drawn(expected, {16, 16})) << channel->GetFullCaption().toStdString();
        }
        ShowAndSave(*window, list, QStringLiteral("%1_%2").arg(c.Page, c.List));
    }
}

// Where the pixels that pass the test lie, seen from the image's centre: -1 left (above), 1 right
// (below), 0 across the middle; {0, 0} when none passes.
std::pair<int, int> LitCorner(const QImage& image, const std::function<bool(const QColor&)>& lit)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const QPointF centre(pixels.width() / 2.0, pixels.height() / 2.0);
    QPointF sum;
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (lit(pixels.pixelColor(x, y))) {
                sum += QPointF(x + 0.5, y + 0.5) - centre;
                ++count;
            }
        }
    }
    if (count == 0)
        return {0, 0};
    const QPointF mean = sum / count;
    const auto side = [](double offset, double half) { return offset > half / 4 ? 1 : offset < -half / 4 ? -1 : 0; };
    return {side(mean.x(), centre.x()), side(mean.y(), centre.y())};
}

// The page picture keeps only the label that reads text (spaces around it aside), drawn again as the
// editor draws it; false when no label reads text.
bool KeepOnlyLabel(TOledPicture& picture, const QString& text)
{
    bool found = false;
    for (int i = 0; i < TextPositionCount; ++i) {
        const auto place = TTextPosition(i);
        if (picture.GetText(place).trimmed() == text)
            found = true;
        else
            picture.SetText(place, QString());
    }
    picture.Bitmap() = DrawOledPicture(picture);
    return found;
}

bool KeepOnlyLabel(TEdgeLitOledPicture& picture, const QString& text)
{
    bool found = false;
    for (int i = 0; i < TEdgeLitOledPicture::LineCount; ++i) {
        TEdgeLitOledLine& line = picture.Lines(i);
        for (const auto& [get, set] : {std::pair{&TEdgeLitOledLine::TextLeft, &TEdgeLitOledLine::SetTextLeft},
                                       {&TEdgeLitOledLine::TextMiddle, &TEdgeLitOledLine::SetTextMiddle},
                                       {&TEdgeLitOledLine::TextRight, &TEdgeLitOledLine::SetTextRight}}) {
            if ((line.*get)().trimmed() == text)
                found = true;
            else
                (line.*set)(QString());
        }
    }
    picture.Bitmap() = DrawEdgeLitPicture(picture);
    return found;
}

// The OLED panels show four buttons a page, one in each corner of the glass, and label them on the
// page picture. A button channel's picture lights the corner where the page preview shows the
// button's factory label, so that a row of the window's channel list and the panel name one place.
TEST_F(ConfigPicturesTest, OledPanelChannelPicturesLightTheCornerOfTheirLabelOnThePreview)
{
    constexpr int pagesLooked = 4;
    for (const auto& [type, build] : {std::pair{TModuleType::KMQ38, 0x1650}, std::pair{TModuleType::KMQ38_2, 0x2612},
                                      std::pair{TModuleType::KMQ33_20, 0x2311}}) {
        SCOPED_TRACE(int(type));
        TModule& panel = AddModule(type, build);
        // Page p keeps only the label of its button p + 1, so each corner is looked at once.
        const auto button = [](int page) { return 4 * page + page + 1; };
        for (int page = 0; page < pagesLooked; ++page) {
            const bool kept = type == TModuleType::KMQ33_20
                                  ? KeepOnlyLabel(dynamic_cast<TEdgeLitOled&>(panel).Page(page).Picture(),
                                                  QStringLiteral("Ch.%1").arg(button(page)))
                                  : KeepOnlyLabel(dynamic_cast<TOledGlassPanel&>(panel).PagePicture(page),
                                                  QStringLiteral("Chan. %1").arg(button(page)));
            ASSERT_TRUE(kept) << "page " << page;
        }
        auto window = OpenWithPictures(panel);
        auto& list = Find<QTreeWidget>(Find(*window, "TLedFeedbackFrame"), "VT");
        auto& preview = Find<TPanelPictureView>(*window, "imgPreview");
        const QColor litButton(0x1f, 0x6f, 0xe0);
        for (int page = 0; page < pagesLooked; ++page) {
            SCOPED_TRACE(testing::Message() << "button " << button(page));
            const std::pair<int, int> shown = LitCorner(preview.Picture(), [](const QColor& p) {
                return p.lightness() > 128;
            });
            EXPECT_NE(shown.first, 0);
            EXPECT_NE(shown.second, 0);
            const std::vector<QTreeWidgetItem*> rows = Rows(list);
            const auto row = std::find_if(rows.begin(), rows.end(), [&](QTreeWidgetItem* item) {
                return ChannelOfRow(*item)->ChannelIdx() == button(page);
            });
            ASSERT_NE(row, rows.end());
            const std::pair<int, int> lit = LitCorner(Drawn((*row)->icon(0), {32, 32}), [&](const QColor& p) {
                return p.alpha() > 128 && std::abs(p.red() - litButton.red()) + std::abs(p.green() - litButton.green()) +
                                                  std::abs(p.blue() - litButton.blue()) < 60;
            });
            EXPECT_EQ(lit, shown);
            Find<QAbstractButton>(*window, "btnNextPage").click();
        }
        ASSERT_TRUE(Close(*window));

        // The channel list beside the first page's preview with its factory labels and, under it, the
        // pictures of the page's buttons 1 to 4 enlarged, to look at.
        auto factory = OpenWithPictures(AddModule(type, build));
        auto& rows = Find<QTreeWidget>(Find(*factory, "TLedFeedbackFrame"), "VT");
        ShowAndSave(*factory, rows, QStringLiteral("Oled_%1_Channels").arg(int(type)));
        const QImage listShown = rows.grab().toImage();
        QWidget& page = Find(*factory, "imgPreview");
        ShowAndSave(*factory, page, QStringLiteral("Oled_%1_Preview").arg(int(type)));
        const QImage pageShown = page.grab().toImage();
        constexpr int enlarged = 48;
        QImage sheet(listShown.width() + 16 + std::max(pageShown.width(), 4 * (enlarged + 8)),
                     std::max(listShown.height(), pageShown.height() + 16 + enlarged), QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.drawImage(0, 0, listShown);
        const int right = listShown.width() + 16;
        painter.drawImage(right, 0, pageShown);
        for (int i = 0; i < 4; ++i)
            painter.drawPixmap(right + i * (enlarged + 8), pageShown.height() + 16,
                               rows.topLevelItem(i)->icon(0).pixmap(enlarged, enlarged));
        painter.end();
        EXPECT_TRUE(SaveScreenshot(sheet, QStringLiteral("Pictures_OledChannelsBesidePreview_%1").arg(int(type))));
        ASSERT_TRUE(Close(*factory));
    }
}

// The counters page's quick bar shows a picture on every command button, each its own; its two
// captions ("Counters", "Alarms") are labels without one.
TEST_F(ConfigPicturesTest, TheCountersQuickBarShowsAPictureOnEveryCommand)
{
    auto window = OpenWithPictures(AddModule(TModuleType::KMQ34, 0x1324));
    QWidget& page = Find(*window, "TPowerSettingsFrame");
    auto& bar = Find<QToolBar>(page, "QuickBar");
    const QStringList commands{"actCounterEdit", "actEditName", "actSetConsumption",
                               "actAlarmAdd",    "actAlarmEdit", "actAlarmDelete"};
    QStringList withPicture;
    for (QAction* action : bar.actions()) {
        if (action->isSeparator())
            continue;
        if (!action->icon().isNull())
            withPicture << action->objectName();
    }
    EXPECT_EQ(withPicture, commands);
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_NE(Drawn(Find<QAction>(page, "actEditName").icon(), {16, 16}),
              Drawn(Find<QAction>(page, "actCounterEdit").icon(), {16, 16}));
    ShowAndSave(*window, bar, "CountersQuickBar");
}

// The remote sensors of a display panel show each sensor's module picture beside its name (every
// sensor channel looks alike), and the rows the panel does not show carry the hidden picture.
TEST_F(ConfigPicturesTest, RemoteSensorsShowTheirModulesPictureAndMarkHiddenRows)
{
    TModule& panel = AddModule(TModuleType::KMQ38, 0);
    auto& shown = dynamic_cast<TKMQ12&>(AddModule(TModuleType::KMQ12, 0));
    AddModule(TModuleType::KMQ12, 0);
    auto& sensors = dynamic_cast<IRemoteSensors&>(panel);
    sensors.GetRemoteSensors().Add(std::make_unique<TRemoteSensor>(TRemoteSensor{&shown.Sensor(), false}));
    auto window = OpenWithPictures(panel);
    auto& list = Find<QTreeWidget>(Find(*window, "TRemoteSensorFrame"), "VST");
    ASSERT_EQ(list.topLevelItemCount(), 3);
    int hidden = 0;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        QTreeWidgetItem& item = *list.topLevelItem(row);
        const auto* sensor = reinterpret_cast<const TChannel*>(item.data(0, Qt::UserRole).value<quintptr>());
        ASSERT_NE(sensor, nullptr);
        EXPECT_EQ(Drawn(item.icon(2), {16, 16}), Drawn(ModulePicture(Pictures.get(), sensor->Parent()), {16, 16})) << row;
        EXPECT_NE(Drawn(item.icon(2), {16, 16}), Drawn(ChannelPicture(Pictures.get(), *sensor), {16, 16})) << row;
        const bool isShown = sensor == sensors.GetLocalSensor() ? sensors.GetLocalSensorIsVisible()
                                                                : sensors.GetRemoteSensors().ContainsSensor(sensor);
        hidden += isShown ? 0 : 1;
        if (isShown)
            EXPECT_TRUE(item.icon(0).isNull()) << row;
        else
            EXPECT_EQ(Drawn(item.icon(0), {16, 16}), Drawn(Pictures->ilOptions.Icon(OptionIcon::HiddenSensor), {16, 16})) << row;
    }
    EXPECT_GE(hidden, 1);
    ShowAndSave(*window, list, "RemoteSensors");
}

// The backlight lists show each button's backlight as a LED on or off, and the LED feedback page's
// speed headers show their blinking LED.
TEST_F(ConfigPicturesTest, BacklightListsShowTheLedOnOrOff)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
        const char* Page;
        const char* List;
    };
    const QImage on = Drawn(WindowIcon(WindowPicture::LedOn), {16, 16});
    const QImage off = Drawn(WindowIcon(WindowPicture::LedOff), {16, 16});
    for (const TCase& c : {TCase{TModuleType::KMQ32, 0, "TBacklightFrame", "VT"},
                           TCase{TModuleType::KMQ19, 0x1409, "TLcdBacklightPage", "VTB"}}) {
        SCOPED_TRACE(c.Page);
        TModule& module = AddModule(c.Type, c.Build);
        for (TChannel* channel : module.Channels())
            if (auto* backlight = dynamic_cast<IButtonBacklight*>(channel))
                backlight->SetBacklight(channel->ChannelIdx() % 2);
        auto window = OpenWithPictures(module);
        auto& list = Find<QTreeWidget>(Find(*window, QString::fromLatin1(c.Page)), QString::fromLatin1(c.List));
        std::set<bool> seen;
        for (QTreeWidgetItem* row : Rows(list)) {
            const bool lit = dynamic_cast<IButtonBacklight&>(*ChannelOfRow(*row)).GetBacklight() != 0;
            seen.insert(lit);
            EXPECT_EQ(Drawn(row->icon(1), {16, 16}), lit ? on : off) << row->text(0).toStdString();
        }
        EXPECT_EQ(seen.size(), 2u);
    }
    auto window = OpenWithPictures(AddModule(TModuleType::KMQ22, 0x1409));
    QTreeWidgetItem& header = *Find<QTreeWidget>(Find(*window, "TLedFeedbackFrame"), "VT").headerItem();
    for (int column = 2; column <= 4; ++column) {
        const QImage led = Drawn(header.icon(column), {16, 16});
        EXPECT_TRUE(led == on || led == off) << column;
    }
}

// The warning bar of a thermostat's program steps, shown while the thermostat has no address,
// carries the shared warning picture.
TEST_F(ConfigPicturesTest, TheThermostatStepsWarningBarShowsTheWarningPicture)
{
    auto window = OpenWithPictures(AddModule(TModuleType::KMQ32, 0));
    const QList<QWidget*> bars = window->findChildren<QWidget*>("pnlTemp");
    const auto shown = std::find_if(bars.begin(), bars.end(), [](QWidget* bar) { return !bar->isHidden(); });
    ASSERT_NE(shown, bars.end());
    ShowAndSave(*window, **shown, "ThermostatStepsWarning");
    EXPECT_EQ(Drawn(Find<QLabel>(**shown, "imgTempWarning").pixmap()),
              Drawn(Pictures->imgWarning.Pixmap(S::Warning)));
}

// The infrared receiver's entries show the picture of the channel they press, none while free.
TEST_F(ConfigPicturesTest, InfraredEntriesShowTheAssignedChannelsPicture)
{
    auto& receiver = Add<TKMQ10>(TModuleType::KMQ10);
    TChannel& button = Button(AddModule(TModuleType::KMQ22, 0x1409), 2);
    receiver.IrButtons().Button(9).SetChannel(dynamic_cast<TPushButton*>(&button));
    auto window = OpenWithPictures(receiver);
    auto& entries = Find<QTreeWidget>(*window, "VTI");
    EXPECT_EQ(Drawn(entries.topLevelItem(9)->icon(1), {16, 16}),
              Drawn(ChannelPicture(Pictures.get(), button), {16, 16}));
    EXPECT_TRUE(entries.topLevelItem(10)->icon(1).isNull());
    // The fixed entries press the module's own sensors, and carry the fixed mark.
    ASSERT_NE(receiver.IrButtons().Button(0).Channel(), nullptr);
    EXPECT_FALSE(entries.topLevelItem(0)->icon(1).isNull());
    const QImage fixed = Drawn(WindowIcon(WindowPicture::IrFixedEntry), {16, 16});
    for (int row : {0, 7})
        EXPECT_EQ(Drawn(entries.topLevelItem(row)->icon(0), {16, 16}), fixed) << row;
    for (int row : {8, 9})
        EXPECT_TRUE(entries.topLevelItem(row)->icon(0).isNull()) << row;
    ShowAndSave(*window, entries, "VTI");
}

// The NO/NC column shows the normally-open or normally-closed contact at the size of its pictures,
// and both columns stay whole.
TEST_F(ConfigPicturesTest, TheNoNcColumnShowsTheContactOfEachChannel)
{
    TModule& relays = AddModule(TModuleType::KMQ16, 0x1409);
    dynamic_cast<IInverted&>(*relays.Channels().Item(1)).SetInverted(true);
    auto window = OpenWithPictures(relays);
    QCoreApplication::processEvents();
    auto& list = Find<QTreeWidget>(Find(*window, "TInvertedFrame"), "VT");
    const TImageList& contacts = Pictures->ilNormallyOpenClosed;
    const QSize size(contacts.Width(), contacts.Height());
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        QTreeWidgetItem& item = *list.topLevelItem(row);
        const bool inverted = dynamic_cast<IInverted&>(*ChannelOfRow(item)).GetInverted();
        EXPECT_EQ(Drawn(item.icon(1), size), Drawn(contacts.Icon(inverted ? S::NormallyClosed : S::NormallyOpen), size))
            << row;
        EXPECT_GE(list.visualItemRect(&item).height(), size.height()) << row;
    }
    const int widths[] = {list.columnWidth(0), list.columnWidth(1)};
    EXPECT_LE(widths[0] + widths[1], list.viewport()->width());
    list.header()->setStretchLastSection(false);
    list.resizeColumnToContents(1);
    EXPECT_GE(widths[1], list.columnWidth(1));
    ShowAndSave(*window, list, "TInvertedFrame");
}

// A response time held by a button mode shows why with the picture of the options list, on the
// push-button page and on the pages of the OLED panels.
TEST_F(ConfigPicturesTest, AResponseTimeHeldByAButtonModeShowsTheModesPicture)
{
    for (const auto& [type, build] : {std::pair{TModuleType::KMQ22, 0x1409}, std::pair{TModuleType::KMQ38, 0x1650}}) {
        SCOPED_TRACE(int(type));
        TModule& module = AddModule(type, build);
        const int first = Button(module, 1).ChannelIdx();
        SetMode(Button(module, 1), TPushButtonMode::pbmDual, first, first + 1);
        SetMode(Button(module, 3), TPushButtonMode::pbmMulti, first + 2, first + 3);
        auto window = OpenWithPictures(module);
        const int expected[] = {OptionIcon::DualButton, OptionIcon::CoveredButton, OptionIcon::MultiButton,
                                OptionIcon::CoveredButton};
        for (int i = 0; i < 4; ++i) {
            auto& lock = Find<QLabel>(*window, QStringLiteral("imgResponseTime%1").arg(i + 1));
            EXPECT_EQ(Drawn(lock.pixmap()), Drawn(Pictures->ilOptions.Pixmap(expected[i]))) << i;
            EXPECT_FALSE(lock.toolTip().isEmpty()) << i;
        }
        ShowAndSave(*window, Find(*window, "imgResponseTime1"), QStringLiteral("ResponseTimes_%1").arg(int(type)));
    }
}

// The page commands of the display panels carry the arrows of the glass panel with a display, their
// picture commands the pictures of the main window's open, save and edit commands.
TEST_F(ConfigPicturesTest, ThePageAndPictureCommandsOfTheDisplayPanelsCarryTheirPictures)
{
    const char* const commands[] = {"open-project", "save-project", "edit"};
    const std::pair<TModuleType, std::array<const char*, 3>> pictureCommands[] = {
        {TModuleType::KMQ38, {"btnBrowseBitmap", "btnSaveBitmap", "btnEditBitmap"}},
        {TModuleType::KMQ51, {"btnOpenImage", "btnSaveImage", "btnEditImage"}}};
    for (const auto& [type, build] : {std::pair{TModuleType::KMQ38, 0}, std::pair{TModuleType::KMQ51, 0x2310}}) {
        SCOPED_TRACE(int(type));
        auto window = OpenWithPictures(AddModule(type, build));
        for (const auto& [panel, names] : pictureCommands)
            for (int i = 0; panel == type && i < 3; ++i) {
                auto& button = Find<QAbstractButton>(*window, QString::fromLatin1(names[std::size_t(i)]));
                EXPECT_EQ(Drawn(button.icon(), {16, 16}),
                          Drawn(IconResource(QStringLiteral("commands"), QLatin1String(commands[i])), {16, 16}))
                    << names[std::size_t(i)];
            }
        for (const auto& [name, arrow] : {std::pair{"btnPreviousPage", S::GpoLeft}, std::pair{"btnNextPage", S::GpoRight},
                                          std::pair{"btnSwapPage", S::GpoDown}}) {
            auto& button = Find<QAbstractButton>(*window, QString::fromLatin1(name));
            EXPECT_EQ(Drawn(button.icon(), button.iconSize()), Drawn(Pictures->imgGPOArrows.Icon(arrow), {7, 7})) << name;
        }
    }
}

// The sun calendars: the calendar picture in the date column (in the first two columns of the blind
// module's), the sunrise and sunset pictures above today's times.
TEST_F(ConfigPicturesTest, SunCalendarsShowTheirPictures)
{
    const QIcon calendar = Pictures->ilSunriseSunsetClock.Icon(S::SunriseSunset);
    struct TCase
    {
        TModuleType Type;
        int Build;
        int PictureColumns;
    };
    for (const TCase& c : {TCase{TModuleType::KMQ32, 0, 1}, TCase{TModuleType::KMQ29, 0x1934, 2}}) {
        SCOPED_TRACE(int(c.Type));
        auto window = OpenWithPictures(AddModule(c.Type, c.Build));
        auto& list = Find<QTreeView>(*window, "VTS");
        for (int column = 0; column < 3; ++column) {
            const QIcon icon = list.model()->index(5, column).data(Qt::DecorationRole).value<QIcon>();
            if (column < c.PictureColumns)
                EXPECT_EQ(Drawn(icon, {16, 16}), Drawn(calendar, {16, 16})) << column;
            else
                EXPECT_TRUE(icon.isNull()) << column;
        }
        if (c.PictureColumns == 1) {
            EXPECT_EQ(Drawn(Find<QLabel>(*window, "imgSunrise").pixmap()),
                      Drawn(Pictures->ilSunriseSunsetClock.Pixmap(S::Sunrise)));
            EXPECT_EQ(Drawn(Find<QLabel>(*window, "imgSunset").pixmap()),
                      Drawn(Pictures->ilSunriseSunsetClock.Pixmap(S::Sunset)));
        }
        ShowAndSave(*window, list, QStringLiteral("SunCalendar_%1").arg(int(c.Type)));
    }
}

// The steps of a thermostat zone show the picture of the mode they set; "&Overview" of a window
// shows the pictures of the program-step overview.
TEST_F(ConfigPicturesTest, ThermostatStepsShowTheirModeAndTheOverviewItsPictures)
{
    auto& controller = Add<TKMQ14>(TModuleType::KMQ14);
    // A sensor step, which the overview lists; zone steps it does not.
    auto& sensor = Add<TKMQ12>(TModuleType::KMQ12);
    TProgramSteps& sensorSteps = controller.SensorPrograms().GetBySensor(sensor).ProgramSteps();
    sensorSteps.Add(std::make_unique<TProgramStep>(&sensorSteps));
    TProgramSteps& steps = controller.ZonePrograms().GetProgram(1).ProgramSteps();
    for (const TSensorMode mode : {TSensorMode::smNight, TSensorMode::smComfort}) {
        auto step = std::make_unique<TProgramStep>(&steps);
        step->SetTargetMode(mode);
        steps.Add(std::move(step));
    }
    auto window = OpenWithPictures(controller);
    // The sensors show their module's picture, the zones the controller's.
    const auto picture = [](const TModule& module) { return Drawn(ModulePicture(Pictures.get(), module), {16, 16}); };
    auto& sensors = Find<QTreeWidget>(*window, "VTS");
    ASSERT_EQ(sensors.topLevelItemCount(), 1);
    EXPECT_EQ(Drawn(sensors.topLevelItem(0)->icon(0), {16, 16}), picture(sensor));
    auto& zones = Find<QTreeWidget>(*window, "VTZ");
    for (int row = 0; row < zones.topLevelItemCount(); ++row)
        EXPECT_EQ(Drawn(zones.topLevelItem(row)->icon(0), {16, 16}), picture(controller)) << row;
    zones.setCurrentItem(zones.topLevelItem(1));
    zones.topLevelItem(1)->setSelected(true);
    auto& list = Find<QTreeWidget>(Find(*window, "TZoneProgramsPage"), "VTP");
    ASSERT_EQ(list.topLevelItemCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(Drawn(list.topLevelItem(row)->icon(0), {16, 16}),
                  Drawn(Pictures->ilOptions.Icon(ThermostatModeIcon(steps[std::size_t(row)]->TargetMode(), false)),
                        {16, 16}))
            << row;
    ShowAndSave(*window, list, "ZoneSteps");

    // A panel's window shows the overview of the whole installation.
    window = OpenWithPictures(AddModule(TModuleType::KMQ32, 0));
    bool pictured = false;
    SetDialogAnswerer([&](QDialog& overview) {
        auto& rows = Find<QTreeView>(overview, "VT");
        pictured = rows.model()->rowCount() > 0 &&
                   !rows.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull();
        overview.reject();
    });
    Find<QAbstractButton>(*window, "btnOverview").click();
    EXPECT_TRUE(pictured);
}

// The DALI devices and groups show the tree pictures of their device type; a device in address
// conflict carries the conflict mark over its picture; the categories have none.
TEST_F(ConfigPicturesTest, DaliTreeShowsEachDevicesPictureAndTheConflictMark)
{
    auto& dali = Add<TDali>(TModuleType::KMDALI);
    using D = TDaliDeviceType;
    const struct
    {
        D Type;
        int Picture;
        bool Conflict;
    } cases[] = {
        {D::dtFluorescentLamp, 11, false}, {D::dtLowVoltageLamp, 11, false}, {D::dtLedModule, 4, false},
        {D::dtDimmer, 4, false},           {D::dtRelay, 2, false},           {D::dtPresent, 51, false},
        {D::dtAddressConflict, 51, true},  {D::dtAbsent, 50, false},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
        dali.Device(i).SetDeviceType(cases[i].Type);
    auto window = OpenWithPictures(dali);
    auto& tree = Find<QTreeView>(*window, "VST");
    const QAbstractItemModel& nodes = *tree.model();
    const QModelIndex devices = nodes.index(0, 0);
    const QModelIndex groups = nodes.index(1, 0);
    const auto picture = [&](const QModelIndex& index, QSize size) {
        return Drawn(index.data(Qt::DecorationRole).value<QIcon>(), size);
    };
    for (const QSize size : {QSize(16, 16), QSize(32, 32)}) {
        for (int i = 0; i < int(std::size(cases)); ++i) {
            QImage expected = Drawn(Pictures->imlChannelType.Icon(cases[i].Picture), size)
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (cases[i].Conflict)
                QPainter(&expected).drawPixmap(0, 0, Pictures->ilOptions.Icon(OptionIcon::DaliAddressConflict).pixmap(size));
            EXPECT_EQ(picture(nodes.index(i, 0, devices), size).convertToFormat(expected.format()), expected)
                << i << " at " << size.width();
        }
        EXPECT_EQ(picture(nodes.index(0, 0, groups), size), Drawn(Pictures->imlChannelType.Icon(51), size));
    }
    EXPECT_TRUE(devices.data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(groups.data(Qt::DecorationRole).isNull());
    Find<QTabWidget>(*window, "pcMain").setCurrentIndex(1);
    ShowAndSave(*window, tree, "DaliDevices");
}

// Pictures placed on the windows' pages: the mode-cycle button of the glass panel with motion
// sensor, the LED dimmer's modes, the weather station's readings, the keypad beside each panel of
// its code generator, the shared warning beside the LED dimmer's firmware text and the RF
// receiver's offline text, and the shared information mark of the hints.
TEST_F(ConfigPicturesTest, WindowPagesShowTheirPictures)
{
    const auto own = [](const TWindowPicture& picture) { return [&picture] { return WindowPixmap(picture); }; };
    const auto warning = [] { return Pictures->imgWarning.Pixmap(S::Warning); };
    const auto information = [] { return Pictures->ilOptions.Pixmap(OptionIcon::Information); };
    struct TCase
    {
        TModuleType Type;
        int Build;
        const char* Widget;
        std::function<QPixmap()> Picture;
    };
    const TCase cases[] = {
        {TModuleType::KMQ42, 0, "imgModeCycle", own(WindowPicture::ModeCycleButton)},
        {TModuleType::KMQ42_2, 0, "imgModeCycle", own(WindowPicture::ModeCycleButton)},
        {TModuleType::KMQ06_20, 0x2527, "imgNormalMode", own(WindowPicture::LedFourDimmers)},
        {TModuleType::KMQ06_20, 0x2527, "imgRGBMode", own(WindowPicture::LedRgbAndDimmer)},
        {TModuleType::KMQ06_20, 0x2527, "imgRGBWMode", own(WindowPicture::LedRgbw)},
        {TModuleType::KMQ06_20, 0x2526, "imgFirmwareWarning", warning},
        {TModuleType::kmQ45, 0, "imgOffline", warning},
        {TModuleType::kmMETEO, 0, "imgTemperature", own(WindowPicture::WeatherTemperature)},
        {TModuleType::kmMETEO, 0, "imgIlluminance", own(WindowPicture::WeatherSun)},
        {TModuleType::kmMETEO, 0, "imgWind", own(WindowPicture::WeatherWind)},
        {TModuleType::kmMETEO, 0, "imgRain", own(WindowPicture::WeatherRain)},
        {TModuleType::KMQ32, 0, "hintActiveProgram", information},
        {TModuleType::KMQ22, 0x1409, "imgIntensityHint", information},
        {TModuleType::KMQ38, 0, "imgStartupPage", information},
        {TModuleType::KMQ38, 0x1650, "imgShowMemo", information},
        {TModuleType::KMQ51, 0x2310, "imgShowMemo", information},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Widget) + " of type " + std::to_string(int(c.Type)));
        auto window = OpenWithPictures(AddModule(c.Type, c.Build));
        auto& picture = Find<QLabel>(*window, QString::fromLatin1(c.Widget));
        const QPixmap expected = c.Picture();
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(Drawn(picture.pixmap()), Drawn(expected));
        ShowAndSave(*window, picture, QStringLiteral("%1_%2").arg(c.Widget).arg(int(c.Type)));
    }
    auto keypad = OpenWithPictures(AddModule(TModuleType::KMKP, 0));
    auto& panels = Find<QStackedWidget>(*keypad, "pnlCodes");
    ASSERT_EQ(panels.count(), 4);
    for (int i = 0; i < panels.count(); ++i)
        EXPECT_EQ(Drawn(Find<QLabel>(*panels.widget(i), "imgKeypad").pixmap()),
                  Drawn(WindowPixmap(WindowPicture::Keypad)))
            << i;
    ShowAndSave(*keypad, panels, "Keypad");
}

// The timer steps of the push-button module with display: a pressed button shows whether its
// timers are enabled, a step that never runs or presses nothing is marked inactive.
TEST_F(ConfigPicturesTest, TimerStepsShowTheirButtonsTimersAndInactiveSteps)
{
    auto& module = Add<TKMQ11>(TModuleType::KMQ11);
    module.SetTimer(0, true);
    module.SetTimer(1, false);
    module.TimerStep(0).SetRecurrence(TTimerStepRecurrence::tsMonday);
    module.TimerStep(0).SetButtons(0b11);
    module.TimerStep(1).SetRecurrence(TTimerStepRecurrence::tsNever);
    module.TimerStep(1).SetButtons(0b1);
    module.TimerStep(2).SetRecurrence(TTimerStepRecurrence::tsEveryday);
    module.TimerStep(2).SetButtons(0);
    auto window = OpenWithPictures(module);
    auto& list = Find<QTreeWidget>(*window, "VTT");
    const auto row = [&](int step) -> QTreeWidgetItem& {
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->data(0, Qt::UserRole).toInt() == step)
                return *list.topLevelItem(i);
        throw std::runtime_error("no such step");
    };
    const auto picture = [](const TWindowPicture& p) { return Drawn(WindowIcon(p), {16, 16}); };
    const auto shows = [](QTreeWidgetItem& item, int column) { return Drawn(item.icon(column), {16, 16}); };
    EXPECT_TRUE(row(0).icon(0).isNull());
    EXPECT_EQ(shows(row(0), 2), picture(WindowPicture::TimersEnabled));
    EXPECT_EQ(shows(row(0), 3), picture(WindowPicture::TimersDisabled));
    EXPECT_TRUE(row(0).icon(4).isNull());
    for (int step : {1, 2})
        EXPECT_EQ(shows(row(step), 0), picture(WindowPicture::InactiveTimerStep)) << step;
    EXPECT_EQ(shows(row(1), 2), picture(WindowPicture::TimersEnabled));
    list.scrollToItem(&row(0));
    ShowAndSave(*window, list, "TimerSteps");
}

// The learn wizard of the RF receiver: the two remotes on their buttons, the chosen remote and the
// arrow beside the channels, which carry their tree pictures.
TEST_F(ConfigPicturesTest, RfLearnWizardShowsTheRemotesAndTheChannelsPictures)
{
    auto& module = Add<TKMQ45>(TModuleType::kmQ45);
    auto window = OpenWithPictures(module);
    TRFLearnModeDialog wizard(window.get(), module);
    wizard.show();
    for (const auto& [name, remote] : {std::pair{"btnTwoButtons", WindowPicture::TwoButtonRemote},
                                       std::pair{"btnFourButtons", WindowPicture::FourButtonRemote}}) {
        auto& button = Find<QToolButton>(wizard, QString::fromLatin1(name));
        EXPECT_EQ(Drawn(button.icon(), button.iconSize()), Drawn(WindowPixmap(remote))) << name;
    }
    Find<QToolButton>(wizard, "btnFourButtons").click();
    wizard.next();
    EXPECT_EQ(Drawn(Find<QLabel>(wizard, "imgChannelRemote").pixmap()),
              Drawn(WindowPixmap(WindowPicture::FourButtonRemote)));
    EXPECT_EQ(Drawn(Find<QLabel>(wizard, "imgArrow").pixmap()), Drawn(WindowPixmap(WindowPicture::RemoteArrow)));
    QTreeWidgetItem* root = Find<QTreeWidget>(wizard, "VTC").topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Drawn(root->icon(0), {16, 16}),
              Drawn(Pictures->Icon(GetModuleImageIndex(TImageKind::ikNormal, module)), {16, 16}));
    ASSERT_EQ(root->childCount(), 8);
    for (int i = 0; i < root->childCount(); ++i) {
        const QIcon expected = ChannelPicture(Pictures.get(), *module.PushButtons().GetChannelBySubIdx(i));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(Drawn(root->child(i)->icon(0), {16, 16}), Drawn(expected, {16, 16})) << i;
    }
    EXPECT_TRUE(SaveScreenshot(wizard, "Pictures_RFLearnModeDialog"));
    wizard.reject();
}

} // namespace
