// The in-place editors of action parameters: their lists, bit fields and texts.
#include "forms/models/ParameterTreeModel.h"
#include "forms/models/PropertyEditors.h"

#include "app/QxApp/Numbers.h"
#include "app/QxProj/ProjectFixture.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/FadeTimeRate.h"
#include "support/ExceptionMessage.h"
#include "support/Screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using P = TQuorixActionParameterType;

// The parameter keeps the pointer, not a copy of the value, so an editor writes into the caller's
// own variable. That variable must outlive the link, and two parameters may point to the same
// byte.
TParameter Param(P type, uint8_t* byte, const QString& name = QStringLiteral("Parameter"))
{
    TParameter parameter;
    parameter.ParamType = type;
    parameter.Name = name;
    parameter.Value = byte;
    return parameter;
}

class PropertyEditors : public ProjectFixture
{
protected:
    // This static function hides the one of the base class and googletest calls just this one, so
    // the base's set-up has to be called by hand.
    static void SetUpTestSuite()
    {
        ProjectFixture::SetUpTestSuite();
        RegisterModelClasses();
    }

    // The list of an editor, its combo made as the tree makes it.
    struct TListEditor
    {
        // Members are destroyed in reverse order, so the combo goes first and its link is still
        // there while it does.
        std::unique_ptr<TPropertyEditLink> Link;
        std::unique_ptr<QComboBox> Combo;
    };
    // The editor is made without a parent, so the unique_ptr is its owner. A kind whose editor is
    // not a combo box fails here. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value, so the caller runs on with a null combo.
    TListEditor List(P type, uint8_t& byte, TChannel* channel = nullptr)
    {
        TListEditor editor;
        editor.Link = CreateEditorLink(Param(type, &byte), channel);
        editor.Combo.reset(qobject_cast<QComboBox*>(editor.Link->CreateEditor(nullptr)));
        EXPECT_NE(editor.Combo, nullptr) << int(type);
        return editor;
    }
    // The editor's choice written into the byte.
    static void Choose(TListEditor& editor, int index)
    {
        editor.Combo->setCurrentIndex(index);
        // Selecting an item is one step and storing it another: GetValue reads the widget and
        // writes the byte behind the parameter.
        editor.Link->GetValue(*editor.Combo);
    }

    // Returns the first channel of the new module that has a fade time and rate, after giving it
    // the raw byte. If there is none the test is marked as failed and null comes back, which the
    // text functions would show as "N/A".
    TChannel* FadingDimmer(uint8_t fade)
    {
        TModule* module = AddModule(Project, TModuleType::KMQ58_20, 0x2000, 0x40);
        for (TChannel* channel : module->Channels())
            if (auto* levels = dynamic_cast<IFadeTimeRate*>(channel)) {
                levels->GetFadeTimeRate().SetValue(fade);
                return channel;
            }
        ADD_FAILURE() << "no dimmer channel";
        return nullptr;
    }
};

TEST_F(PropertyEditors, FieldsStayInTheirBits)
{
    // A field is cleared before it is set, and a value too wide for it stays inside it.
    EXPECT_EQ(SetMaskedValue(0xFF, 24, 1), 0xEF);
    // The arguments are the byte, the mask and the value, which is shifted up to the lowest bit of
    // the mask. Mask 24 is bits 3 and 4: 7 becomes 56, and 56 & 24 leaves 24. Reading goes the
    // other way: 48 & 24 is 16, shifted down by 3 gives 2.
    EXPECT_EQ(SetMaskedValue(0x00, 24, 7), 24);
    EXPECT_EQ(SetMaskedValue(0x80, 96, 3), 0xE0);
    EXPECT_EQ(GetMaskedValue(48, 24), 2);
    EXPECT_EQ(GetMaskedValue(48, 96), 1);
    // A page is not an edge, so EdgeMask throws, and MessageOf hands back the text of the
    // exception.
    EXPECT_EQ(MessageOf([] { EdgeMask(P::vtPage); }), "Invalid edge");
}

TEST_F(PropertyEditors, FadeModesShareOneByte)
{
    uint8_t byte = 0;
    TListEditor shortPress = List(P::vtFadeModeOnShortPress, byte);
    // Both links are made while the byte is 0, and then write one after the other. Short press
    // puts 2 in bits 3 and 4 (16), time-out puts 1 in bits 5 and 6 (32), together 48. A link that
    // wrote from a value remembered at its creation would lose the other's part.
    TListEditor timeout = List(P::vtFadeModeOnTimeout, byte);
    Choose(shortPress, 2); // "Fade time"
    Choose(timeout, 1);    // "Fade rate"
    EXPECT_EQ(byte, 48);

    // 48 reads back the same; changing one leaves the other.
    TListEditor again = List(P::vtFadeModeOnShortPress, byte);
    TListEditor againTimeout = List(P::vtFadeModeOnTimeout, byte);
    EXPECT_EQ(again.Combo->currentIndex(), 2);
    EXPECT_EQ(againTimeout.Combo->currentIndex(), 1);
    // From 48, clearing bits 3 and 4 leaves 32, and 1 in that field adds 8. Choosing item 0
    // afterwards takes the 8 away again.
    Choose(again, 1);
    EXPECT_EQ(byte, 8 + 32);
    Choose(again, 0);
    EXPECT_EQ(byte, 32);
}

TEST_F(PropertyEditors, FadeTextsShowTheDimmersFadeOrNotAvailable)
{
    uint8_t byte = 0;
    TChannel* dimmer = FadingDimmer(0x31); // fade time code 3, fade rate code 1
    EXPECT_EQ(List(P::vtFadeModeOnShortPress, byte, dimmer).Link->Parameter().ParamType, P::vtFadeModeOnShortPress);
    EXPECT_EQ(FadeModeTexts(dimmer),
              (QStringList{"Direct", "Fade rate (358.00 steps/s)", "Fade time (1.40 s)"}));
    EXPECT_EQ(CreateEditorLink(Param(P::vtFadeModeOnLongPress, &byte), dimmer)->Text(),
              "Fade rate (358.00 steps/s)");

    // A relay, or no channel: "N/A" in place of the numbers (the label as well).
    TModule* relays = AddModule(Project, TModuleType::KMQ16, 0x1409, 0x10);
    const QStringList na{"Direct", "Fade rate (N/A steps/s)", "Fade time (N/A s)"};
    EXPECT_EQ(FadeModeTexts(relays->Channels().Item(0)), na);
    EXPECT_EQ(FadeModeTexts(nullptr), na);
    // On a long press there is nothing to choose: the link gives a fixed text and CanGetValue is
    // false, so nothing is to be read back from its widget. The byte is 0 here, yet the text is
    // the fade rate and not "Direct".
    auto label = CreateEditorLink(Param(P::vtFadeModeOnLongPress, &byte), nullptr);
    EXPECT_FALSE(label->CanGetValue());
    EXPECT_EQ(label->Text(), "Fade rate (N/A steps/s)");
}

TEST_F(PropertyEditors, ListsUseTheLibrarysValueTexts)
{
    struct Case
    {
        P Type;
        int Count;
        int Item;
        QString Text;
    };
    // An empty text means that just the number of items is checked. The millisecond delays have
    // 255 items, one fewer than a byte has values, because byte 0 is not offered and item 0 stands
    // for byte 1.
    const std::vector<Case> cases{
        {P::vtDelayTime, 256, 0, "0s (none)"},
        {P::vtPercentage, 101, 100, "100%"},
        {P::vtShutterPercentage, 101, 0, "0% (compl. up)"},
        {P::vtAtmosphericDimTime, 256, 0, "Fastest dimtime"},
        {P::vtSleepTime, 98, 97, "Ignore all program steps"},
        {P::vtSleepTime, 98, 18, "4 hours"},
        {P::vtAlarmSunriseSunset, 4, 3, "Sunset"},
        {P::vtBPCPriority, 3, 2, "Highest priority"},
        {P::vtPage, 9, 8, "All"},
        {P::vtDelayTimeMS, 255, 0, "10 ms"},
        {P::vtDelayTimeBlind, 121, 120, ""},
        {P::vtTargetLevel, 2, 1, "Max level"},
        {P::vtDaliLevel, 255, 1, "0,100%"},
        {P::vtPulseTimeBlind, 256, 0, "No pulse"},
        {P::vtPulseTimeBlindv2, 256, 1, "10.00 ms"},
        {P::vtMinDimLevel, 2, 1, "Dim to minimum level"},
        {P::vtDimTargetLin, 255, 254, "Max level"},
        {P::vtDimTargetExp, 255, 3, "0,106%"},
        {P::vtDimTargetExp, 255, 0, "Last active level"},
        {P::vtBPCColorNumber, 31, 0, "Color 1"},
        {P::vtBPCColorNumberFeedback, 31, 0, "No feedback"},
    };
    uint8_t byte = 0;
    for (const Case& c : cases) {
        TListEditor editor = List(c.Type, byte);
        EXPECT_EQ(editor.Combo->count(), c.Count) << int(c.Type);
        if (!c.Text.isEmpty()) {
            EXPECT_EQ(editor.Combo->itemText(c.Item), c.Text) << int(c.Type);
        }
    }
}

TEST_F(PropertyEditors, ValuesWithTheirOwnRules)
{
    struct Case
    {
        P Type;
        uint8_t Byte;     // before
        int ShownIndex;   // what the list shows for it
        int ChosenIndex;  // then chosen
        uint8_t Written;  // the byte afterwards
    };
    // The item number is often not what is stored. The alarm kinds 1, 2 and 3 are bytes 4, 16 and
    // 32. Priority is kept in bits 5 and 6 as the item plus one: item 2 is stored as 3, and 0x9F |
    // 0x60 gives 0xFF. The page uses the upper four bits, so 0x35 with item 8 becomes 0x85 and the
    // lower 5 stays. An index of -1 means that no item is selected.
    const std::vector<Case> cases{
        {P::vtAlarmSunriseSunset, 16, 2, 3, 32},
        {P::vtAlarmSunriseSunset, 7, 0, 1, 4}, // an unknown byte shows "Alarm 1"
        {P::vtDelayTimeMS, 1, 0, 254, 255},     // byte 1 is the first item; 0 is never offered
        {P::vtDelayTimeMS, 0, -1, 0, 1},
        {P::vtBPCPriority, 0x9F, 0, 2, 0xFF},   // priority 0 shows "Lowest"; blink and colour kept
        {P::vtBPCColorNumberFeedback, 0x80 | 31, 0, 5, 0x85}, // "No feedback" with the blink bit
        {P::vtBPCColorNumber, 0xE3, 3, 30, 0xFE},
        {P::vtPage, 0x35, 3, 8, 0x85},
        {P::vtTargetLevel, 0x7F, 0, 1, 0xFF},
    };
    for (const Case& c : cases) {
        // The editor writes into this copy, since the table is const. The index shown must be
        // compared before the choice, which changes it.
        uint8_t byte = c.Byte;
        TListEditor editor = List(c.Type, byte);
        EXPECT_EQ(editor.Combo->currentIndex(), c.ShownIndex) << int(c.Type) << " " << int(c.Byte);
        Choose(editor, c.ChosenIndex);
        EXPECT_EQ(byte, c.Written) << int(c.Type) << " " << int(c.Byte);
    }
}

TEST_F(PropertyEditors, BlindDelaysEndBySubjectBuild)
{
    uint8_t byte = 0;
    // Builds 0x1933 and 0x1934 lie on either side of the change: the older has 121 delays, the
    // newer 151. Without a channel the list has 121 too, as the table of value texts expects.
    TModule* older = AddModule(Project, TModuleType::KMQ29, 0x1933, 0x50);
    TModule* newer = AddModule(Project, TModuleType::KMQ29, 0x1934, 0x51);
    EXPECT_EQ(List(P::vtDelayTimeBlind, byte, older->Channels().Item(0)).Combo->count(), 121);
    EXPECT_EQ(List(P::vtDelayTimeBlind, byte, newer->Channels().Item(0)).Combo->count(), 151);
}

TEST_F(PropertyEditors, CheckBoxesOwnTheirBits)
{
    uint8_t byte = 0x05;
    struct Case
    {
        P Type;
        bool Shown;
        uint8_t Ticked; // the byte after ticking
        uint8_t Clear;  // after clearing
    };
    // The start value 0x05 has bits 0 and 2 set, and bit 2 belongs to none of the boxes, so it
    // shows whether foreign bits survive. The top edge is bit 1: ticking gives 0x07, clearing
    // leaves 0x05. Execute on release owns the whole byte instead: anything but 0 shows as ticked
    // here, and it writes 0xFF or 0.
    const std::vector<Case> cases{
        {P::vtLeftEdge, true, 0x05, 0x04},
        {P::vtTopEdge, false, 0x07, 0x05},
        {P::vtBottomEdge, false, 0x0D, 0x05},
        {P::vtBPCBlink, false, 0x85, 0x05},
        {P::vtExecuteOnRelease, true, 0xFF, 0x00},
    };
    for (const Case& c : cases) {
        byte = 0x05;
        auto link = CreateEditorLink(Param(c.Type, &byte), nullptr);
        std::unique_ptr<QCheckBox> box(qobject_cast<QCheckBox*>(link->CreateEditor(nullptr)));
        ASSERT_NE(box, nullptr) << int(c.Type);
        EXPECT_EQ(box->isChecked(), c.Shown) << int(c.Type);
        box->setChecked(true);
        link->GetValue(*box);
        EXPECT_EQ(byte, c.Ticked) << int(c.Type);
        // Starts again from the same byte, so that clearing is not judged on the result of
        // ticking.
        byte = 0x05;
        box->setChecked(false);
        link->GetValue(*box);
        EXPECT_EQ(byte, c.Clear) << int(c.Type);
    }
}

TEST_F(PropertyEditors, KindsWithoutAnEditorRaise)
{
    uint8_t byte = 0;
    // The exception comes from CreateEditorLink itself, before a widget is asked for, and its
    // message carries the number of the type.
    for (P type : {P::vtNone, P::vtEdge, P::vtChannelId, P::vt_Channel_FadeModeOnPress_FadeModeOnTimeout})
        EXPECT_EQ(MessageOf([&] { CreateEditorLink(Param(type, &byte), nullptr); }),
                  QStringLiteral("No editor for ParamType %1").arg(int(type)));
}

TEST_F(PropertyEditors, TheTreeWritesEveryEditorsPartIntoClearedBytes)
{
    // The two fade modes share the first byte, and the long press has no byte at all, so
    // finalizing must get by without writing it.
    std::array<uint8_t, 3> bytes{0xFF, 0x07, 0xFF};
    TParameterTreeModel model;
    model.SetParameters({Param(P::vtFadeModeOnShortPress, &bytes[0], "Short press"),
                         Param(P::vtFadeModeOnTimeout, &bytes[0], "Time-out"),
                         Param(P::vtDelayTime, &bytes[1], "Delay"),
                         Param(P::vtExecuteOnRelease, &bytes[2], "Execute on release"),
                         Param(P::vtFadeModeOnLongPress, nullptr, "Long press")},
                        nullptr);
    QTreeView view;
    view.resize(420, 200);
    OpenParameterEditors(view, model);
    view.header()->resizeSection(0, 160);
    auto* shortPress = qobject_cast<QComboBox*>(view.indexWidget(model.index(0, 1)));
    auto* timeout = qobject_cast<QComboBox*>(view.indexWidget(model.index(1, 1)));
    auto* release = qobject_cast<QCheckBox*>(view.indexWidget(model.index(3, 1)));
    ASSERT_TRUE(shortPress && timeout && release);
    EXPECT_TRUE(qobject_cast<QLabel*>(view.indexWidget(model.index(4, 1))));
    // 0xFF holds 3 in both fields: no item; the delay byte 7 shows "7s" until the box writes.
    shortPress->setCurrentIndex(2);
    timeout->setCurrentIndex(1);
    release->setChecked(false);
    FinalizeParameters(view, model);
    // The byte starts at 0xFF, so bits outside both fields must be gone for 48 to come out.
    // Setting the fields without clearing first would give 0xB7, and clearing again before the
    // second field would lose the first one's 16.
    EXPECT_EQ(bytes[0], 48);
    // The delay was never touched, so its box must write back the 7 it was opened with, although
    // the byte is cleared in between.
    EXPECT_EQ(bytes[1], 7);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(model.index(0, 1).data().toString(), "Fade time (N/A s)");
    view.show();
    SaveScreenshot(view, "ParameterEditors");
}

} // namespace
