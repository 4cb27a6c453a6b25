// The dim-channel page of the generation-20 dimmers as its tab factory makes it: edits go into the
// model at once, the multi-step presets on the logarithmic curve, and "Copy" to other channels.
#include "../ChannelWindowFixture.h"

#include "forms/config/tabs/TabFactories.h"
#include "forms/config/rules/ChannelPageRules.h"

#include "Quorix/Core/Models/DimmerChannels.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Core/Texts/DaliLevelTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Exercises the dimmer tab on a KMQ06_20 model, with no Save step: an edit in a widget is checked
// in the channel straight away. The fixture builds the tab for the channel with sub-index 2, loads
// it and shows it; the tests then work the widgets by name. Presets live in the channel's scenes
// as a run of levels closed by a 0, with 255 in the unused places. Dialogs are answered by
// callbacks, and the copy test reads the other module's model and its raw memory.
class DimmerPageTest : public ChannelWindowFixture
{
protected:
    DimmerPageTest() : Module(Add<TKMQ06_20>(TModuleType::KMQ06_20, 0x2614)), Dimmer(*Module.DimChannels().GetChannelBySubIdx(2))
    {
        Pages.resize(640, 480);
        Tab = AddDimmerTab(Pages, Module, Dimmer);
        Tab.ConfigPart->Load();
        Pages.show();
    }
    template <typename T>
    T& Find(const char* name)
    {
        return *Pages.findChild<T*>(QString::fromLatin1(name));
    }
    QStringList Presets()
    {
        QStringList items;
        auto& list = Find<QTreeWidget>("lstPresets");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            items << list.topLevelItem(i)->text(0);
        return items;
    }
    // Writes two decimals for every level, as the preset list does, whereas the level lists use
    // three for levels 2 to 110.
    static QString Shown(uint8_t level) { return QLocale().toString(DaliLevelValues()[level], 'f', 2) + QLatin1Char('%'); }
    void Click(const char* button) { Find<QPushButton>(button).click(); }
    // The answer stays installed until it is replaced, so it has to be set before the click that
    // opens the dialog.
    static void AnswerPercentage(int percentage)
    {
        SetDialogAnswerer([percentage](QDialog& dialog) {
            dialog.findChild<QSpinBox*>(QStringLiteral("txtPercentage"))->setValue(percentage);
            dialog.accept();
        });
    }

    // Members are initialised in this order: Dimmer is looked up in Module, so Module must come
    // first.
    TKMQ06_20& Module;
    TDimChannel& Dimmer;
    QTabWidget Pages;
    TConfigTab Tab{};
};

TEST_F(DimmerPageTest, EveryEditGoesIntoTheChannelAtOnce)
{
    EXPECT_EQ(TabTexts(Pages), QStringList{"Dimmer"});
    auto& minimum = Find<QComboBox>("cbMinimumLevel");
    // The list runs from level 0 to 254, 255 entries in all, so index and level are the same
    // number.
    EXPECT_EQ(minimum.currentIndex(), Dimmer.MinimumLevel());
    EXPECT_EQ(minimum.count(), 255);
    // Three decimals for levels 2 to 110, two for the others, in both level lists.
    const std::pair<int, const char*> texts[] = {{0, "0,00"},   {1, "0,10"},    {2, "0,103"}, {110, "1,961"},
                                                 {111, "2,02"}, {253, "97,31"}, {254, "100,00"}};
    for (const char* list : {"cbMinimumLevel", "cbMaximumLevel"})
        for (const auto& [level, text] : texts)
            EXPECT_EQ(Find<QComboBox>(list).itemText(level), text) << list << " " << level;

    // Clears the old name, then types key by key, which raises the edit signals a plain setText
    // leaves out.
    Find<QLineEdit>("txtChannelName").setText(QString());
    QTest::keyClicks(&Find<QLineEdit>("txtChannelName"), "Garden path");
    EXPECT_EQ(Dimmer.GetCaption(), "Garden path");
    minimum.setCurrentIndex(40);
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so it is
    // sent by hand; the sliders need no such help, as setValue emits valueChanged itself.
    Q_EMIT minimum.activated(40);
    EXPECT_EQ(Dimmer.MinimumLevel(), 40);
    EXPECT_EQ(Find<QSlider>("tbMinimumLevel").value(), 40);
    Find<QSlider>("tbMaximumLevel").setValue(200);
    EXPECT_EQ(Dimmer.MaximumLevel(), 200);
    EXPECT_EQ(Find<QComboBox>("cbMaximumLevel").currentIndex(), 200);
    Find<QSlider>("tbFadeRate").setValue(7);
    auto& fadeTime = Find<QComboBox>("cbFadeTime");
    fadeTime.setCurrentIndex(3);
    Q_EMIT fadeTime.activated(3);
    EXPECT_EQ(Dimmer.FadeTimeRate().FadeRate(), 7);
    EXPECT_EQ(Dimmer.FadeTimeRate().FadeTime(), 3);
    EXPECT_EQ(Find<QComboBox>("cbFadeRate").currentIndex(), 7);
    EXPECT_EQ(Find<QSlider>("tbFadeTime").value(), 3);
    SaveScreenshot(Pages, QStringLiteral("TConfigFormDimmerV2"));
}

TEST_F(DimmerPageTest, ResetClearAndAddKeepTheClosingZeroAndRefuseAZeroPreset)
{
    Click("btnReset");
    EXPECT_EQ(Presets(), (QStringList{Shown(63), Shown(127), Shown(191), Shown(254), Shown(191), Shown(127),
                                      Shown(63), Shown(0)}));
    // Reset fills places 0 to 7, the last with the closing 0, so place 8 is the first unused one.
    EXPECT_EQ(Dimmer.Scenes().Item(8).Level, 255);
    Find<QTabWidget>("pcDimmer").setCurrentIndex(1);
    SaveScreenshot(Pages, QStringLiteral("TConfigFormDimmerV2_Presets"));

    Click("btnClear");
    EXPECT_EQ(Presets(), QStringList{Shown(0)});
    // The closing 0 % alone does not count as something to clear.
    EXPECT_FALSE(Find<QPushButton>("btnClear").isEnabled());
    AnswerPercentage(50);
    Click("btnAdd");
    const uint8_t half = PresetPercentToLevel(50, true);
    // The new preset goes in front of the closing 0, which moves from place 0 to place 1.
    EXPECT_EQ(Presets(), (QStringList{Shown(half), Shown(0)}));
    EXPECT_EQ(Dimmer.Scenes().Item(0).Level, half);
    EXPECT_EQ(Dimmer.Scenes().Item(1).Level, 0);

    QString told;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        told = box.text();
        return QMessageBox::Ok;
    });
    AnswerPercentage(0);
    Click("btnAdd");
    EXPECT_EQ(told, "Using 0% as a multi-step preset is not allowed.");
    // The refused 0 % leaves the list as it was, with one closing 0 and not two.
    EXPECT_EQ(Presets(), (QStringList{Shown(half), Shown(0)}));

    // The closing 0 % can be neither replaced nor removed; a preset can.
    auto& list = Find<QTreeWidget>("lstPresets");
    list.setCurrentItem(list.topLevelItem(1));
    EXPECT_FALSE(Find<QPushButton>("btnRemove").isEnabled());
    list.setCurrentItem(list.topLevelItem(0));
    ASSERT_TRUE(Find<QPushButton>("btnRemove").isEnabled());
    Click("btnRemove");
    EXPECT_EQ(Presets(), QStringList{Shown(0)});
    // Removing the preset moves the closing 0 back to place 0, so place 1 must return to 255 and
    // not keep the old 0.
    EXPECT_EQ(Dimmer.Scenes().Item(1).Level, 255);
}

TEST_F(DimmerPageTest, CopyGivesLevelsFadeAndPresetsToTheCheckedChannelsAndSerialisesTheirModules)
{
    auto& other = Add<TKMQ06_20>(TModuleType::KMQ06_20, 0x2614);
    TDimChannel& target = *other.DimChannels().GetChannelBySubIdx(0);
    Dimmer.SetMinimumLevel(12);
    Dimmer.SetMaximumLevel(230);
    Dimmer.FadeTimeRate().SetValue(0x35);
    // The levels and fades were set directly in the model, so the page is loaded again to show
    // them before the copy.
    Tab.ConfigPart->Load();
    Click("btnReset");
    // Taken before the copy, to be compared with the memory afterwards.
    const TRawMemory before = other.Memory().ReadArray(0, other.Memory().Size());
    int offered = 0;
    SetDialogAnswerer([&](QDialog& dialog) {
        auto* model = dialog.findChild<QTreeView*>(QStringLiteral("VT"))->model();
        // Top rows are modules and their children are channels. Both modules are of the same type
        // with four dim channels each, so leaving out the source channel gives 8 - 1 = 7.
        for (int m = 0; m < model->rowCount(); ++m)
            offered += model->rowCount(model->index(m, 0));
        // The other module's first channel.
        const QModelIndex module = model->index(1, 0);
        model->setData(model->index(0, 0, module), Qt::Checked, Qt::CheckStateRole);
        dialog.accept();
    });
    Click("btnCopy");
    EXPECT_EQ(offered, 7) << "the dim channels of both modules but this one";
    EXPECT_EQ(target.MinimumLevel(), 12);
    EXPECT_EQ(target.MaximumLevel(), 230);
    EXPECT_EQ(target.FadeTimeRate().Value(), 0x35);
    // Compares all places, including the unused ones, so a leftover preset in the target would
    // show.
    for (int i = 0; i < target.Scenes().Count(); ++i)
        EXPECT_EQ(target.Scenes().Item(i).Level, Dimmer.Scenes().Item(i).Level) << i;
    // The test does not serialise the target module itself, so a change in its raw memory must
    // come from the copy.
    EXPECT_NE(other.Memory().ReadArray(0, other.Memory().Size()), before) << "serialised at once";
}

} // namespace
