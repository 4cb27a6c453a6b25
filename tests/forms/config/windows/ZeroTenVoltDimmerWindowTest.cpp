// The window of the generation-20 0-10 V dimmers through its widgets: channel tabs, the level and
// voltage lists, edits written into the shown channel at once, and "Copy" into another module's
// memory image.
#include "../ChannelWindowFixture.h"

#include "forms/config/windows/DimmerWindows.h"

#include "Quorix/Core/Models/DimmerChannels.h"
#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Core/Models/LedPwm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Checks a window that shows one channel at a time and writes edits into it straight away, so most
// results are read from the model while the window is still open. Sliders and lists for the same
// value have to follow each other. ChannelTabs and Choose cover the channel bar and a user's
// choice in a list.
class ZeroTenVoltDimmerWindowTest : public ChannelWindowFixture
{
protected:
    template <typename T>
    static T& Find(QWidget& window, const char* name)
    {
        return *window.findChild<T*>(QString::fromLatin1(name));
    }
    // The channels are tabs on a bare tab bar without pages of their own; one set of widgets
    // serves whichever channel is selected.
    static QStringList ChannelTabs(QWidget& window)
    {
        auto& bar = Find<QTabBar>(window, "tcChannels");
        QStringList texts;
        for (int i = 0; i < bar.count(); ++i)
            texts << bar.tabText(i);
        return texts;
    }
    // setCurrentIndex does not send activated, which Qt reserves for a choice by the user. It is
    // sent by hand after the index has changed, so a handler already sees the new item.
    static void Choose(QWidget& window, const char* combo, int index)
    {
        auto& list = Find<QComboBox>(window, combo);
        list.setCurrentIndex(index);
        Q_EMIT list.activated(index);
    }
};

TEST_F(ZeroTenVoltDimmerWindowTest, OneTabPerChannelCaptionedWithItsName)
{
    // The same window class serves modules of two and of eight channels, so the number of tabs has
    // to come from the module.
    auto& twoChannels = Add<TKMQ36_20>(TModuleType::KMQ36_20, 0x2614);
    twoChannels.DimChannels().GetChannelBySubIdx(1)->SetCaption("Hall");
    auto window = Open<TConfigFormQ58_20>(twoChannels);
    ASSERT_EQ(ChannelTabs(*window).size(), 2);
    EXPECT_EQ(ChannelTabs(*window).at(1), "Hall");
    SaveScreenshot(*window, QStringLiteral("TConfigFormQ58_20"));
    ASSERT_TRUE(Close(*window));

    auto& eightChannels = Add<TKMQ58_20>(TModuleType::KMQ58_20);
    auto other = Open<TConfigFormQ58_20>(eightChannels);
    EXPECT_EQ(ChannelTabs(*other).size(), 8);
}

TEST_F(ZeroTenVoltDimmerWindowTest, LevelsShowAsPercentagesWithACommaAndVoltagesInTheUsersFormat)
{
    auto window = Open<TConfigFormQ58_20>(Add<TKMQ58_20>(TModuleType::KMQ58_20));
    auto& maximum = Find<QComboBox>(*window, "cbMaximumLevel");
    auto& voltage = Find<QComboBox>(*window, "cbMinimumVoltage");
    // The item index is the level and 254 is full scale: 1 / 254 is 0,39%, 127 / 254 is 50,00% and
    // 254 is 100,00%. The comma is fixed here, whereas the voltage below follows the locale.
    const std::pair<int, const char*> levels[] = {{0, "0,00"}, {1, "0,39"}, {127, "50,00"}, {254, "100,00"}};
    for (const auto& [level, text] : levels)
        EXPECT_EQ(maximum.itemText(level), text) << level;
    // Levels run from 0 to 254, which makes 255 items. Voltages run from 0 to 255 in hundredths of
    // a volt, so the last of the 256 items is 2.55.
    EXPECT_EQ(maximum.count(), 255);
    EXPECT_EQ(voltage.count(), 256);
    EXPECT_EQ(voltage.itemText(255), QLocale().toString(2.55, 'f', 2));

    Find<QSlider>(*window, "tbMaximumLevel").setValue(254);
    EXPECT_EQ(maximum.currentText(), "100,00");
}

TEST_F(ZeroTenVoltDimmerWindowTest, EditsGoIntoTheShownChannelAtOnceAndATabChangeShowsTheNextOnConfig)
{
    auto& module = Add<TKMQ58_20>(TModuleType::KMQ58_20);
    TDimChannel& second = *module.DimChannels().GetChannelBySubIdx(1);
    TDimChannel& third = *module.DimChannels().GetChannelBySubIdx(2);
    // Gives the third channel a voltage different from the 120 set on the second, so that the
    // later tab change can be seen in the slider.
    third.SetMinimumControlVoltage(80);
    auto window = Open<TConfigFormQ58_20>(module);
    auto& channels = Find<QTabBar>(*window, "tcChannels");
    channels.setCurrentIndex(1);

    // The edits alternate between sliders and lists, so that both directions are tested: the
    // slider at 120 must move the voltage list, and item 30 of the level list must move its
    // slider.
    Find<QSlider>(*window, "tbMinimumVoltage").setValue(120);
    Choose(*window, "cbMinimumLevel", 30);
    Choose(*window, "cbFadeTime", 4);
    Find<QSlider>(*window, "tbFadeRate").setValue(9);
    auto& name = Find<QLineEdit>(*window, "txtChannelName");
    name.clear();
    // Typed as key events, so the edit sends the signals that real typing causes. The tab's
    // caption has to follow the new name.
    QTest::keyClicks(&name, "Kitchen");
    EXPECT_EQ(second.MinimumControlVoltage(), 120);
    EXPECT_EQ(Find<QComboBox>(*window, "cbMinimumVoltage").currentIndex(), 120);
    EXPECT_EQ(second.MinimumLevel(), 30);
    EXPECT_EQ(Find<QSlider>(*window, "tbMinimumLevel").value(), 30);
    EXPECT_EQ(second.FadeTimeRate().FadeTime(), 4);
    EXPECT_EQ(second.FadeTimeRate().FadeRate(), 9);
    EXPECT_EQ(Find<QComboBox>(*window, "cbFadeRate").currentIndex(), 9);
    EXPECT_EQ(second.GetCaption(), "Kitchen");
    EXPECT_EQ(channels.tabText(1), "Kitchen");

    auto& pages = Find<QTabWidget>(*window, "pcChannel");
    // Leaves the first page, so that the return to page 0 after the channel change can be
    // observed.
    pages.setCurrentIndex(1);
    channels.setCurrentIndex(2);
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_EQ(Find<QSlider>(*window, "tbMinimumVoltage").value(), 80);
    EXPECT_EQ(name.text(), third.GetCaption());
    EXPECT_EQ(second.MinimumControlVoltage(), 120) << "showing a channel changes nothing";
}

TEST_F(ZeroTenVoltDimmerWindowTest, CopyReachesAnotherDimmersMemoryImageAtOnce)
{
    auto& module = Add<TKMQ36_20>(TModuleType::KMQ36_20, 0x2614);
    // A module whose channels must not be offered; they would raise the count of nine checked
    // below.
    Add<TKMQ06_20>(TModuleType::KMQ06_20);
    auto& other = Add<TKMQ58_20>(TModuleType::KMQ58_20, 0x2614);
    TDimChannel& source = *module.DimChannels().GetChannelBySubIdx(0);
    TDimChannel& target = *other.DimChannels().GetChannelBySubIdx(0);
    // Each setting gets a value of its own, so a field that was not copied, or was mixed up with
    // another, shows in the checks.
    source.SetMinimumLevel(12);
    source.SetMaximumLevel(230);
    source.SetMinimumControlVoltage(70);
    source.FadeTimeRate().SetValue(0x35);
    source.Scenes().Item(0).Level = 99;
    // A snapshot of the target's image from before the copy. The final check needs only a
    // difference, not particular bytes.
    const TRawMemory before = other.Memory().ReadArray(0, other.Memory().Size());
    auto window = Open<TConfigFormQ58_20>(module);

    int offered = 0;
    SetDialogAnswerer([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select a channel");
        // The tree has modules at the top and their channels below, so adding up the children
        // gives the number of channels offered.
        auto* model = dialog.findChild<QTreeView*>(QStringLiteral("VT"))->model();
        for (int m = 0; m < model->rowCount(); ++m)
            offered += model->rowCount(model->index(m, 0));
        // The first channel of the eight-channel module, listed after this one.
        const QModelIndex eight = model->index(model->rowCount() - 1, 0);
        // Ticks the channel through the model, as a click on its check box would do.
        model->setData(model->index(0, 0, eight), Qt::Checked, Qt::CheckStateRole);
        dialog.accept();
    });
    Find<QPushButton>(*window, "btnCopy").click();
    // The two-channel module offers one, since the channel being shown is left out, and the
    // eight-channel module offers all eight.
    EXPECT_EQ(offered, 1 + 8) << "the 0-10 V channels but the one shown";
    EXPECT_EQ(target.MinimumLevel(), 12);
    EXPECT_EQ(target.MaximumLevel(), 230);
    EXPECT_EQ(target.MinimumControlVoltage(), 70);
    EXPECT_EQ(target.FadeTimeRate().Value(), 0x35);
    EXPECT_EQ(target.Scenes().Item(0).Level, 99);
    EXPECT_NE(other.Memory().ReadArray(0, other.Memory().Size()), before) << "serialised at once";
}

} // namespace
