// The DALI device sub-pages, the colour picker and the device and group pages through their
// widgets, on a gateway model whose bus keeps what the pages send; and the window's address rules.
#include "forms/config/dialogs/DaliColorPicker.h"
#include "forms/config/pages/DaliColorPages.h"
#include "forms/config/pages/DaliDevicePages.h"
#include "forms/config/pages/DaliLevelPages.h"
#include "forms/config/rules/DaliRules.h"

#include "app/QxApp/DaliLevels.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/Catalogues.h"
#include "support/MarkedTranslation.h"
#include "support/OnlineInstallation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Drives the DALI configuration pages through their named widgets and checks what reaches the
// model and the bus. The fixture puts one gateway into an installation; Device() gives a device
// the type a test needs, a page takes it through SetDevice, widgets are clicked or typed into, and
// Save carries the edits back. Test buttons send frames, which Sent() collects. Dialogs and
// message boxes are answered by callbacks that the tests install and the destructor removes. The
// address and conflict rules are called directly, without a page.
class DaliPages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    // The installation takes ownership of the module and Dali is a plain pointer into it. The cast
    // is unchecked, so it relies on the factory making a TDali for KMDALI_20, with the model
    // classes registered beforehand in SetUpTestSuite.
    DaliPages()
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMDALI_20);
        module->Addresses().SetMainAddress(0x40);
        module->FactoryDefaults();
        module->Deserialize();
        Dali = static_cast<TDali*>(Online.Installation.Modules().Add(std::move(module)));
    }
    // The answerers outlive a test body and capture its locals by reference, so they are cleared
    // before another test could call them.
    ~DaliPages() override
    {
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    TDaliChannel& Device(int i, TDaliDeviceType type)
    {
        Dali->Device(i).SetDeviceType(type);
        return Dali->Device(i);
    }
    // The frames sent since the last call, once there are count of them.
    QStringList Sent(int count)
    {
        // Clearing the bus makes the next call count from zero again.
        const QStringList frames = Online.Written(count);
        Online.Bus->Written.clear();
        return frames;
    }
    template <typename T>
    static T* Find(QWidget& page, const char* name)
    {
        T* found = page.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // QLineEdit emits editingFinished on Return or loss of focus, not on setText, so the signal is
    // sent by hand to make the page read the text.
    static void Type(QComboBox* combo, const QString& text)
    {
        combo->lineEdit()->setText(text);
        Q_EMIT combo->lineEdit()->editingFinished();
    }

    TOnlineInstallation Online;
    TDali* Dali = nullptr;
};

TEST_F(DaliPages, LevelRowsShowTypedAndStoredLevels)
{
    TDaliChannel& dimmer = Device(0, TDaliDeviceType::dtDimmer);
    dimmer.SetMinimumLevel(1);
    dimmer.SetMaximumLevel(0); // a level the list from 1 does not hold
    dimmer.PowerOnLevel().Level = 255;
    TDaliParametersLevelFrame page;
    page.Load();
    page.SetDevice(&dimmer);
    auto* minimum = Find<QComboBox>(page, "comboMinimumLevel");
    auto* maximum = Find<QComboBox>(page, "comboMaximumLevel");
    // The minimum and maximum lists start at level 1, so index is level minus 1: level 1 is index
    // 0, and level 0 has no entry and gives -1.
    EXPECT_EQ(minimum->currentIndex(), 0);
    EXPECT_EQ(minimum->currentText(), "0,100");
    EXPECT_EQ(maximum->currentIndex(), -1);
    EXPECT_EQ(maximum->currentText(), "0,000");
    auto* powerOn = Find<QComboBox>(page, "comboPowerOnLevel");
    EXPECT_EQ(powerOn->currentText(), "MASK");
    // A stored 255 means masked: the row shows MASK and its list and slider stay disabled until
    // its box is ticked.
    EXPECT_FALSE(powerOn->isEnabled());
    EXPECT_FALSE(Find<QSlider>(page, "sliderPowerOnLevel")->isEnabled());

    // Typed percentages select the nearest level; either decimal separator; no number gives 128.
    struct TTyped
    {
        const char* Text;
        int Level;
    };
    const auto slider = Find<QSlider>(page, "sliderMinimumLevel");
    // Taken from the conversion function itself, so the loop checks that list and slider follow
    // it, not the figures of the curve.
    const int half = TextToDaliLevel("50");
    // "0" ends at 1 because the minimum cannot go below the first entry of its list.
    for (const TTyped& typed : {TTyped{"50", half}, TTyped{"abc", 128}, TTyped{"12,5", TextToDaliLevel("12.5")},
                                TTyped{"0", 1}}) {
        Type(minimum, QString::fromLatin1(typed.Text));
        EXPECT_EQ(slider->value(), typed.Level) << typed.Text;
        EXPECT_EQ(minimum->currentIndex(), typed.Level - 1) << typed.Text;
    }
    // Ticking the masked row shows level 0.
    Find<QCheckBox>(page, "chkPowerOnLevel")->click();
    // The power-on list starts at level 0, so here index and level are equal, unlike in the
    // minimum list.
    EXPECT_EQ(powerOn->currentIndex(), 0);
    EXPECT_TRUE(powerOn->isEnabled());

    page.Save();
    EXPECT_EQ(dimmer.MinimumLevel(), 1);
    EXPECT_EQ(dimmer.MaximumLevel(), 0) << "an unedited level the list does not hold is kept";
    EXPECT_EQ(dimmer.PowerOnLevel().Level, 0);
}

// "MASK" is only shown, in the interface's language; a masked row still stores 255.
TEST_F(DaliPages, MaskIsShownInTheInterfacesLanguage)
{
    // Must exist before the pages are built and loaded, so that their texts pass through it; a
    // translated text then carries a leading "~", and a fixed "MASK" would fail the checks.
    const TMarkedTranslation translation;
    TDaliChannel& dimmer = Device(0, TDaliDeviceType::dtDimmer);
    TDaliChannel& relay = Device(1, TDaliDeviceType::dtRelay);
    dimmer.PowerOnLevel().Level = 255;
    relay.PowerOnLevel().Level = 255;
    relay.Scenes().Item(0).Level = 255;
    TDaliParametersLevelFrame levels;
    TDaliRelayParametersFrame switches;
    TDaliRelaySceneFrame scenes;
    for (auto* page : std::initializer_list<TDaliDevicePart*>{&levels, &switches, &scenes})
        page->Load();
    levels.SetDevice(&dimmer);
    switches.SetDevice(&relay);
    scenes.SetDevice(&relay);
    EXPECT_EQ(Find<QComboBox>(levels, "comboPowerOnLevel")->currentText(), "~MASK");
    EXPECT_EQ(Find<QComboBox>(switches, "comboPowerOnLevel")->currentText(), "~MASK");
    EXPECT_EQ(Find<QComboBox>(scenes, "comboLevel0")->currentText(), "~MASK");
    // Nothing was edited, so Save must keep 255 and not read the shown word as a level; a typed
    // text without a number would give 128.
    levels.Save();
    switches.Save();
    scenes.Save();
    EXPECT_EQ(dimmer.PowerOnLevel().Level, 255);
    EXPECT_EQ(relay.PowerOnLevel().Level, 255);
    EXPECT_EQ(relay.Scenes().Item(0).Level, 255);
}

TEST_F(DaliPages, ASceneLevelAndItsTestButton)
{
    TDaliChannel& dimmer = Device(2, TDaliDeviceType::dtLedModule);
    TDaliSceneLightLevelFrame page;
    page.Load();
    page.SetDevice(&dimmer);
    EXPECT_EQ(Find<QComboBox>(page, "comboLevel3")->currentText(), "MASK");
    // Scene 3 starts masked; ticking its box unmasks it before the slider gives it a level.
    Find<QCheckBox>(page, "chkScene3")->click();
    Find<QSlider>(page, "sliderScene3")->setValue(200);
    EXPECT_EQ(Find<QComboBox>(page, "comboLevel3")->currentIndex(), 200);
    // The button sends what the row shows although Save has not been called yet: C8 in the frame
    // is the slider's 200, and 40 is the gateway's main address.
    Find<QToolButton>(page, "btnTestScene3")->click();
    EXPECT_EQ(Sent(1), QStringList{"F8 40: 07 03 C8 FF FF"});
    page.Save();
    EXPECT_EQ(dimmer.Scenes().Item(3).Level, 200);
    // The neighbouring scene was not touched and stays masked.
    EXPECT_EQ(dimmer.Scenes().Item(4).Level, 255);
}

TEST_F(DaliPages, RelayRowsKnowOffOnAndMask)
{
    TDaliChannel& relay = Device(1, TDaliDeviceType::dtRelay);
    relay.PowerOnLevel().Level = 255;
    relay.Scenes().Item(0).Level = 255;
    relay.Scenes().Item(1).Level = 0;
    TDaliRelayParametersFrame parameters;
    TDaliRelaySceneFrame scenes;
    parameters.Load();
    scenes.Load();
    parameters.SetDevice(&relay);
    scenes.SetDevice(&relay);
    EXPECT_EQ(Find<QComboBox>(scenes, "comboLevel0")->currentText(), "MASK");
    EXPECT_EQ(Find<QComboBox>(scenes, "comboLevel1")->currentText(), "Off");
    // A masked scene ticked shows "On", a masked parameter ticked shows "Off".
    Find<QCheckBox>(scenes, "chkScene0")->click();
    EXPECT_EQ(Find<QComboBox>(scenes, "comboLevel0")->currentText(), "On");
    Find<QCheckBox>(parameters, "chkPowerOnLevel")->click();
    EXPECT_EQ(Find<QComboBox>(parameters, "comboPowerOnLevel")->currentText(), "Off");
    // A relay slider knows just 0 and 1; Save turns the 1 into level 254.
    Find<QSlider>(parameters, "sliderPowerOnLevel")->setValue(1);
    parameters.Save();
    scenes.Save();
    EXPECT_EQ(relay.PowerOnLevel().Level, 254) << "on is 254, never 1";
    // The scene was ticked and not moved, so the "On" it showed at that moment is what gets
    // stored.
    EXPECT_EQ(relay.Scenes().Item(0).Level, 254);
    EXPECT_EQ(relay.Scenes().Item(1).Level, 0);
}

TEST_F(DaliPages, ColourTextsParseOneWayEverywhere)
{
    TDaliChannel& color = Device(0, TDaliDeviceType::dtColorControl);
    // The first number is the level and the other four are the colour bytes, so the text field
    // shows "1,2,3,4" without the 100.
    color.PowerOnLevel() = {100, 1, 2, 3, 4};
    color.Scenes().Item(5) = {255, 9, 8, 7, 6};
    TDaliRGBWParametersFrame parameters;
    TDaliSceneRGBWFrame scenes;
    parameters.Load();
    scenes.Load();
    parameters.SetDevice(&color);
    scenes.SetDevice(&color);
    auto* powerOn = Find<QLineEdit>(parameters, "txtPowerOnLevelRGBW");
    EXPECT_EQ(powerOn->text(), "1,2,3,4");
    EXPECT_EQ(Find<QLineEdit>(scenes, "txtSceneRGB5")->text(), "9,8,7,6");

    // "T" and Save read a colour alike: above 255 is 255.
    powerOn->setText("300,20,0,1");
    Find<QToolButton>(parameters, "btnTestPowerOnLevel")->click();
    // A masked scene tests at level 0 with its colours.
    Find<QToolButton>(scenes, "btnTestScene5")->click();
    // The frames come in the order of the clicks. In the first, 64 is level 100, FF is the 300 cut
    // to 255, 14 is 20, then 0 and 1. In the second, the masked level 255 goes out as 00, followed
    // by 9, 8, 7, 6.
    EXPECT_EQ(Sent(2), (QStringList{"F8 40: 1E 01 64 FF 14 00 01", "F8 40: 1E 01 00 09 08 07 06"}));
    EXPECT_TRUE(parameters.IsValid());
    parameters.Save();
    EXPECT_EQ(color.PowerOnLevel(), (TDaliColorLevel{100, 255, 20, 0, 1}));

    // A text that is not four numbers makes the page invalid and is never stored.
    for (const char* text : {"1,2,3", "1,x,3,4", ""}) {
        SCOPED_TRACE(text);
        Find<QLineEdit>(scenes, "txtSceneRGB5")->setText(QString::fromLatin1(text));
        EXPECT_FALSE(scenes.IsValid());
        // Save is called in spite of the failed check, to show that the page itself leaves the
        // stored colour alone when the text cannot be read.
        scenes.Save();
        EXPECT_EQ(color.Scenes().Item(5), (TDaliColorLevel{255, 9, 8, 7, 6}));
    }
    QString told;
    // Stands in for the user: it keeps the text of the message and answers Ok, so the test does
    // not wait at an open box.
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        told = box.text();
        return QMessageBox::Ok;
    });
    scenes.show();
    scenes.ShowError();
    EXPECT_TRUE(told.contains("RGBW")) << told.toStdString();
    // focusWidget() gives the child that last asked for the focus within the page, so this does
    // not need the window to be the active one.
    EXPECT_EQ(scenes.focusWidget(), Find<QLineEdit>(scenes, "txtSceneRGB5")) << "the failing text takes the focus";
}

TEST_F(DaliPages, ThePickerReturnsMasksAndUnmaskedBytes)
{
    struct TCase
    {
        std::array<uint8_t, 4> Set;
        std::function<void(TDaliColorPickerDialog&)> Edit;
        std::array<uint8_t, 4> Result;
        const char* What;
    };
    const auto find = [](TDaliColorPickerDialog& picker, const char* name) {
        return picker.findChild<QWidget*>(QString::fromLatin1(name));
    };
    // Builds an edit step for the white field. The inner lambda copies its captures because it is
    // kept in a case and runs after this call has returned, when a reference to text would dangle.
    const auto typeWhite = [&](const char* text) {
        return [=](TDaliColorPickerDialog& picker) {
            auto* white = static_cast<QLineEdit*>(find(picker, "txtWhite"));
            white->setText(QString::fromLatin1(text));
            // textEdited comes from typing and not from setText, so it is emitted by hand.
            Q_EMIT white->textEdited(white->text());
        };
    };
    // In the picker 255 stands for masked, so a real colour byte ends at 254: unmasking a red of
    // 255 gives 254, and a typed white of 300 gives 254, where the text field on the page would
    // make it 255. Masking red, green and blue leaves the white of 40 alone. An empty Edit sets
    // the bytes and reads them straight back.
    const TCase cases[] = {
        {{255, 10, 20, 30}, {}, {255, 10, 20, 30}, "a masked red keeps the others"},
        {{10, 20, 30, 40},
         [&](TDaliColorPickerDialog& picker) {
             for (const char* mask : {"chkRMasked", "chkGMasked", "chkBMasked"})
                 static_cast<QCheckBox*>(find(picker, mask))->click();
             EXPECT_FALSE(find(picker, "HSVColorPicker")->isEnabled());
             EXPECT_FALSE(find(picker, "txtRGB")->isEnabled());
         },
         {255, 255, 255, 40}, "masking red, green and blue"},
        {{255, 0, 0, 0}, [&](TDaliColorPickerDialog& picker) { static_cast<QCheckBox*>(find(picker, "chkRMasked"))->click(); },
         {254, 0, 0, 0}, "255 from the wheel is 254"},
        {{0, 0, 0, 0}, typeWhite("300"), {0, 0, 0, 254}, "white above 254 is 254"},
        {{0, 0, 0, 0}, typeWhite("-5"), {0, 0, 0, 0}, "white below 0 is 0"},
        {{0, 0, 0, 255}, {}, {0, 0, 0, 255}, "a masked white"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TDaliColorPickerDialog picker(nullptr);
        picker.SetR(c.Set[0]);
        picker.SetG(c.Set[1]);
        picker.SetB(c.Set[2]);
        picker.SetW(c.Set[3]);
        // The mask box has to follow from the byte alone, as the setters are all that has run so
        // far.
        EXPECT_EQ(static_cast<QCheckBox*>(find(picker, "chkRMasked"))->isChecked(), c.Set[0] == 255);
        if (c.Edit)
            c.Edit(picker);
        EXPECT_EQ((std::array<uint8_t, 4>{picker.R(), picker.G(), picker.B(), picker.W()}), c.Result);
    }
}

TEST_F(DaliPages, ThePickerAnswersTheSwatchAndCancelChangesNothing)
{
    TDaliChannel& color = Device(0, TDaliDeviceType::dtColorControl);
    color.SystemFailureLevel() = {254, 1, 2, 3, 4};
    TDaliRGBWParametersFrame page;
    page.Load();
    page.SetDevice(&color);
    // Cancel comes first on the same page. The second pass expects the picker to open with 1, 2,
    // 3, 4 again, which fails if the cancelled mask had reached the swatch.
    for (const bool ok : {false, true}) {
        SetDialogAnswerer([&](QDialog& dialog) {
            auto& picker = dynamic_cast<TDaliColorPickerDialog&>(dialog);
            EXPECT_EQ((std::array<uint8_t, 4>{picker.R(), picker.G(), picker.B(), picker.W()}),
                      (std::array<uint8_t, 4>{1, 2, 3, 4}));
            // Masks white in both passes, so the sole difference between them is how the dialog
            // closes.
            static_cast<QCheckBox*>(picker.findChild<QWidget*>("chkWhiteMasked"))->click();
            dialog.done(ok ? QDialog::Accepted : QDialog::Rejected);
        });
        Find<QToolButton>(page, "colorSystemFailure")->click();
    }
    EXPECT_EQ(Find<QLineEdit>(page, "txtSystemFailureLevelRGBW")->text(), "1,2,3,255");
    // The picked colour is an edit: it is saved, the untouched power-on colour is not.
    color.PowerOnLevel() = {10, 9, 9, 9, 9};
    page.Save();
    EXPECT_EQ(color.SystemFailureLevel(), (TDaliColorLevel{254, 1, 2, 3, 255}));
    EXPECT_EQ(color.PowerOnLevel(), (TDaliColorLevel{10, 9, 9, 9, 9}));
}

TEST_F(DaliPages, TheDevicePageShowsTheSubPagesOfItsTypeAndKeepsEachDevicesEdits)
{
    TDaliChannel& first = Device(0, TDaliDeviceType::dtDimmer);
    TDaliChannel& second = Device(1, TDaliDeviceType::dtDimmer);
    TDaliChannelFrame page;
    page.SetModule(Dali);
    // The page has to be shown, since isVisible() further down is true just for widgets whose
    // parents are visible too.
    page.show();
    auto* parameters = Find<QWidget>(page, "TDaliParametersLevelFrame");
    page.SetDevice(&first);
    Find<QSlider>(*parameters, "sliderMaximumLevel")->setValue(100);
    auto* name = Find<QLineEdit>(page, "txtChannelName");
    name->setText("Hall");
    Q_EMIT name->textEdited(name->text());
    // Switching to another device is what stores the edits of the first one; no Save is called in
    // this test.
    page.SetDevice(&second);
    // The same slider now shows the second device's own maximum, not the 100 set for the first.
    EXPECT_EQ(Find<QSlider>(*parameters, "sliderMaximumLevel")->value(), 254);
    EXPECT_EQ(first.MaximumLevel(), 100);
    EXPECT_EQ(first.GetCaption(), "Hall");

    struct TShown
    {
        TDaliDeviceType Type;
        const char* Page;
    };
    for (const TShown& shown : {TShown{TDaliDeviceType::dtPresent, "TDaliSceneRGBWFrame"},
                                TShown{TDaliDeviceType::dtSequencer, "TDaliRGBWParametersFrame"},
                                TShown{TDaliDeviceType::dtRelay, "TDaliRelaySceneFrame"},
                                TShown{TDaliDeviceType::dtConversionToDC, "TDaliSceneLightLevelFrame"}}) {
        // From the second round on, the page already holds device 5, so SetDevice must choose the
        // sub-pages by type again even when it is given the same channel.
        Device(5, shown.Type);
        page.SetDevice(&Dali->Device(5));
        auto* sub = page.findChild<QWidget*>(QString::fromLatin1(shown.Page));
        // Ends the test here if the name is unknown, because the next check dereferences the
        // pointer.
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isVisible()) << shown.Page;
        EXPECT_TRUE(Find<QWidget>(page, "TDaliMemberOfGroupFrame")->isVisible());
        EXPECT_EQ(Find<QLabel>(page, "lblDeviceType")->text(), DaliDeviceTypeText(shown.Type));
    }
}

TEST_F(DaliPages, GroupListsActOnTheGroupOfTheItem)
{
    TDaliChannel& device = Device(3, TDaliDeviceType::dtDimmer);
    Device(4, TDaliDeviceType::dtRelay);
    // This group and another get the same caption, so a list that looked its groups up by text
    // could pick the wrong one.
    TDaliChannel& second = *Dali->GroupChannels().GetChannelBySubIdx(2);
    Dali->GroupChannels().GetChannelBySubIdx(1)->SetCaption("Same");
    second.SetCaption("Same");
    TDaliMemberOfGroupFrame member;
    member.SetDevice(&device);
    auto* available = Find<QListWidget>(member, "listBoxAvailable");
    // No group has left the list yet, so row 2 is the group with sub-index 2.
    available->item(2)->setSelected(true);
    Find<QPushButton>(member, "btnAdd")->click();
    // The two sides count differently: the device holds the sub-index of the group, 2, while the
    // group holds the device index plus one, so device 3 appears as 4.
    EXPECT_EQ(device.Links(), std::vector<int>{2});
    EXPECT_EQ(second.Links(), std::vector<int>{4});
    ASSERT_EQ(Find<QListWidget>(member, "listBoxMemberOf")->count(), 1);

    // The group page lists present devices only; moving a device in and out changes both sides.
    TDaliGroupFrame group;
    group.SetDevice(&second);
    group.show();
    // Sends a real mouse click to the viewport, which is where an item view takes its mouse events
    // and what visualItemRect() is measured against. The item is looked up at the click, so a
    // refilled list is no problem.
    const auto click = [](QListWidget* list) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    };
    auto* members = Find<QListWidget>(group, "listBoxMemberOf");
    auto* devices = Find<QListWidget>(group, "listBoxAvailable");
    ASSERT_EQ(members->count(), 1);
    // Device 3 is a member already, which leaves device 4 as the one present device still to
    // offer.
    ASSERT_EQ(devices->count(), 1);
    EXPECT_EQ(devices->item(0)->text(), Dali->Device(4).GetCaption());
    click(devices);
    // A selection among the available devices must not enable removing.
    EXPECT_FALSE(Find<QPushButton>(group, "btnRemove")->isEnabled());
    Find<QPushButton>(group, "btnAdd")->click();
    EXPECT_EQ(Dali->Device(4).Links(), std::vector<int>{2});
    // Both devices are members now and row 0 is device 3, so removing it leaves device 4, held as
    // 5.
    click(members);
    Find<QPushButton>(group, "btnRemove")->click();
    EXPECT_TRUE(device.Links().empty());
    EXPECT_EQ(second.Links(), std::vector<int>{5});
}

TEST(DaliRules, AddressesGoToTheLastSlotFirstAndRunOutAt0xFF)
{
    struct TCase
    {
        std::vector<int> Slots;
        std::vector<int> Taken;
        bool Assigned;
        std::vector<uint8_t> Addresses; // slots 0 to 9 afterwards
    };
    constexpr uint8_t E = EmptyAddress;
    std::vector<int> allButTwo;
    // Takes 1 to 254 except 7 and 9, so exactly two addresses are left to give.
    for (int a = 1; a < 255; ++a)
        if (a != 7 && a != 9)
            allButTwo.push_back(a);
    // In the first case 1, 2 and 5 are taken and the slots are served from the back: 8 gets 3, 3
    // gets 4, 2 gets 6 and 1 gets 7. In the second, slot 9 gets 7 and slot 2 gets 9. In the third,
    // three slots want the two free addresses, so the call returns false and no slot is filled,
    // not even the two that could have been.
    const TCase cases[] = {
        // Slot 8 (a group, last in the list) gets the lowest free address.
        {{1, 2, 3, 8}, {1, 2, 5}, true, {1, 7, 6, 4, E, E, E, E, 3, E}},
        {{2, 9}, allButTwo, true, {1, E, 9, E, E, E, E, E, E, 7}},
        {{1, 2, 3}, allButTwo, false, {1, E, E, E, E, E, E, E, E, E}},
    };
    for (const TCase& c : cases) {
        TBusAddresses addresses;
        addresses.SetCount(10);
        addresses.SetMainAddress(1);
        // Gives the lowest free address above start, or 255 when none is left. Taken does not grow
        // as addresses are given out, so the assignment gets different ones only by moving start
        // on.
        const auto suggest = [&](int start) {
            for (int a = start + 1; a < 255; ++a)
                if (std::find(c.Taken.begin(), c.Taken.end(), a) == c.Taken.end())
                    return a;
            return 255;
        };
        EXPECT_EQ(AssignDaliAddresses(addresses, c.Slots, suggest), c.Assigned);
        for (int slot = 0; slot < 10; ++slot)
            EXPECT_EQ(addresses.Address(slot), c.Addresses[std::size_t(slot)]) << slot;
    }
}

TEST_F(DaliPages, ConflictCandidatesAreTheNewDevicesWithTheConflictingOneFirst)
{
    for (int i = 0; i < 5; ++i)
        Device(i, TDaliDeviceType::dtDimmer);
    Device(2, TDaliDeviceType::dtAddressConflict);
    // Devices 0 to 4 are in use and the conflicting device 2 still counts as present, so 5 is the
    // first free index.
    EXPECT_EQ(DaliFirstAbsentDevice(*Dali), 5);
    // Device 2 is now absent itself, so the 5 passed below is the index found before the change;
    // devices from there on are the new ones.
    Device(2, TDaliDeviceType::dtAbsent);
    Device(5, TDaliDeviceType::dtDimmer);
    Device(6, TDaliDeviceType::dtRelay);
    // Devices 0, 1, 3 and 4 are present but old, so they are left out; device 2 is old too and is
    // listed because it is the conflicting one.
    EXPECT_EQ(DaliConflictCandidates(*Dali, Dali->Device(2), 5),
              (std::vector<TDaliChannel*>{&Dali->Device(2), &Dali->Device(5), &Dali->Device(6)}));
    // When the conflicting device is itself a new one, it is listed once and not again in its own
    // place.
    EXPECT_EQ(DaliConflictCandidates(*Dali, Dali->Device(5), 5),
              (std::vector<TDaliChannel*>{&Dali->Device(5), &Dali->Device(6)}));
}

} // namespace
