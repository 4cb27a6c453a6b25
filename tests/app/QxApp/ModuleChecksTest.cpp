/*
 * Checks the rules that decide whether a module is supported, whether its addresses clash, which
 * buttons another button covers, and which response times a list offers. The tests build small
 * installations or single modules from test models, then change one property at a time and ask the
 * same question again. Many steps thus start from the state the step before left, and reordering
 * them changes what is tested. Modules and channels are handed over to their containers, and the
 * tests go on working through plain pointers to them.
 */
#include "app/QxApp/ModuleChecks.h"
#include "app/QxApp/Choices.h"

#include "support/TestModel.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Enums.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <gtest/gtest.h>

#include <QComboBox>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A button whose mode and range the test sets.
class TModeCheckButton : public TTestChannel, public IButtonMode
{
public:
    TModeCheckButton(TChannels& owner, uint8_t id) : TTestChannel(owner, id, TChannelType::chPushButton) {}

    // Plain public fields, so a test can set a state directly; From and To are channel numbers
    // that count from 1, as the ids do.
    TPushButtonMode Mode = TPushButtonMode::pbmSingle;
    int From = 0;
    int To = 0;

    TPushButtonMode GetMode() override { return Mode; }
    void SetMode(TPushButtonMode value) override { Mode = value; }
    int GetMultiModeFrom() override { return From; }
    void SetMultiModeFrom(int value) override { From = value; }
    int GetMultiModeTo() override { return To; }
    void SetMultiModeTo(int value) override { To = value; }
    TPushbuttonModes GetSupportedModes() override { return {}; }
};

TModule* AddCheckedModule(TQuorix& installation, TModuleType type, uint8_t address, int build = 0)
{
    // The address and build are set before the move, since the local pointer is empty after it.
    // The installation holds the module from then on, and the returned pointer is for use only.
    auto module = TModule::CreateNew<TTestModel>(type);
    module->SetMainAddress(address);
    module->SetBuild(build);
    return installation.Modules().Add(std::move(module));
}

TModuleType TypeWithSupport(bool supported)
{
    // Takes the support flag from the type table instead of naming a type, so the test holds when
    // the table changes. Index 0 is skipped, and UNUSED means that no type has the wanted flag.
    for (int type = 1; type < ModuleTypeCount; ++type)
        if (ModuleTypeTable()[std::size_t(type)].Supported == supported)
            return TModuleType(type);
    return TModuleType::UNUSED;
}

} // namespace

TEST(ModuleChecks, SupportByKnownBuildsAndTheTypeTable)
{
    TQuorix installation;
    const TModuleType supported = TypeWithSupport(true);
    const TModuleType unsupported = TypeWithSupport(false);
    TFirmwareHistoryTable histories;
    TModule* module = AddCheckedModule(installation, supported, 0x10);

    // No known builds at all: the table's flag decides, whatever the module reports.
    for (int build : {0, 0x1000, 0xFFFF}) {
        module->SetBuild(build);
        EXPECT_TRUE(IsModuleSupported(*module, histories)) << build;
    }
    // The history is found by the number of the module's type; from the first build added on, the
    // newest known build sets the limit.
    histories[std::size_t(supported)].Add(0x0900);
    histories[std::size_t(supported)].Add(0x1408);
    // A build need not be listed, only not newer than the newest one: 0x1407 is unknown but below
    // 0x1408 and passes, 0x1409 is above it and fails. Build 0 passes too.
    const std::pair<int, bool> builds[] = {{0, true}, {0x1407, true}, {0x1408, true}, {0x1409, false}};
    for (const auto& [build, expected] : builds) {
        module->SetBuild(build);
        EXPECT_EQ(IsModuleSupported(*module, histories), expected) << build;
    }
    // Relies on the loop's last pass, which left the module at 0x1409.
    EXPECT_TRUE(HasUnsupportedModules(installation, histories));
    module->SetBuild(0x1408);
    EXPECT_FALSE(HasUnsupportedModules(installation, histories));

    // Without an unsupported type in the table the last check would say nothing, so the test stops
    // here.
    ASSERT_NE(unsupported, TModuleType::UNUSED);
    AddCheckedModule(installation, unsupported, 0x11);
    EXPECT_TRUE(HasUnsupportedModules(installation, histories));
}

TEST(ModuleChecks, AddressProblems)
{
    TQuorix installation;
    TModule* module = AddCheckedModule(installation, TModuleType::KMQ02, 0x10);
    EXPECT_FALSE(HasAddressProblem(installation, *module));

    // Each fault is undone before the next one is made, so that every true result has a single
    // cause.
    module->SetMainAddress(0xFF);
    EXPECT_TRUE(HasAddressProblem(installation, *module));
    module->SetMainAddress(0x10);
    module->Addresses().SetCount(2);
    // The main address is still a valid 0x10; a zero in a further address is enough for a problem.
    module->Addresses().SetAddress(1, 0);
    EXPECT_TRUE(HasAddressProblem(installation, *module));
    module->Addresses().SetCount(1);

    // Two modules at 0x10 clash, and moving the other one to 0x20 clears the problem of the first,
    // which was not touched.
    TModule* other = AddCheckedModule(installation, TModuleType::KMQ02, 0x10);
    EXPECT_TRUE(HasAddressProblem(installation, *module));
    other->SetMainAddress(0x20);
    EXPECT_FALSE(HasAddressProblem(installation, *module));

    // An address the type must not use, unless the module takes its address dynamically.
    TModule* inputs = AddCheckedModule(installation, TModuleType::KMQ01, 0xF0);
    EXPECT_TRUE(HasAddressProblem(installation, *inputs));
    inputs->SetDynamicAddress(true);
    EXPECT_FALSE(HasAddressProblem(installation, *inputs));
}

TEST(ModuleChecks, ButtonModesAndCoveredButtons)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ02);
    std::vector<TModeCheckButton*> buttons;
    for (int i = 0; i < 6; ++i) {
        auto button = std::make_unique<TModeCheckButton>(module->Channels(), uint8_t(i + 1));
        // The plain pointer is taken before the button moves into the module's channels; it stays
        // valid only as long as the module lives.
        buttons.push_back(button.get());
        module->Channels().AddNew(std::move(button));
    }
    module->AddChannels(1);
    // Items count from 0 and the six buttons come first, so the added channel is item 6.
    TChannel& relay = *module->Channels().Item(6);

    // Button 1 in multi mode over channels 2 to 5.
    TModeCheckButton& multi = *buttons[0];
    multi.Mode = TPushButtonMode::pbmMulti;
    multi.From = 2;
    multi.To = 5;
    EXPECT_TRUE(IsMultiButton(multi));
    EXPECT_FALSE(IsDualButton(multi));
    EXPECT_TRUE(IsDualOrMultiButton(multi));
    EXPECT_FALSE(IsDualOrMultiButton(relay));
    // Its own number, 1, lies outside the range 2 to 5, so a multi button does not cover itself.
    EXPECT_FALSE(IsCoveredByOtherButton(*module, multi));
    // Index i holds button i + 1: indexes 1 to 4 are buttons 2 to 5 and covered, index 5 is button
    // 6 and free.
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(IsCoveredByOtherButton(*module, *buttons[std::size_t(i)]), i + 1 <= 5) << i;

    // In dual mode only the partner is covered.
    multi.Mode = TPushButtonMode::pbmDual;
    EXPECT_TRUE(IsDualButton(multi));
    // The range 2 to 5 is still set, yet button 2 is free again and button 5 stays covered: the
    // mode decides how much of it counts.
    EXPECT_FALSE(IsCoveredByOtherButton(*module, *buttons[1]));
    EXPECT_TRUE(IsCoveredByOtherButton(*module, *buttons[4]));
}

TEST(ModuleChecks, ResponseTimeLists)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ02);
    module->AddChannels(1, TChannelType::chPushButton);
    TChannel& button = *module->Channels().Item(0);
    QComboBox list;
    // Joins the texts in their order, so one comparison covers the number of items, their wording
    // and their order.
    const auto items = [&list] {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts << list.itemText(i);
        return texts.join(QLatin1Char('|'));
    };
    FillResponseTimeList(button, list, false);
    EXPECT_EQ(items(), QStringLiteral("Immediately|0.5s|1s|2s|3s"));
    // The list already holds items from the call before; the exact text shows that filling
    // replaces them and does not append.
    FillResponseTimeList(button, list, true);
    EXPECT_EQ(items(), QStringLiteral("Immediately|0.5s|1s|2s|3s|Disabled"));
    // A virtual channel keeps no delays, so "Disabled" moves from index 5 to index 1, where "0.5s"
    // stood. That is why the selection below has to go by code and not by position.
    button.SetOptions({TChannelOption::coVirtual});
    FillResponseTimeList(button, list, true);
    EXPECT_EQ(items(), QStringLiteral("Immediately|Disabled"));
    // The items carry their codes: "Disabled" is not 0.5s, and a stored time the list lacks shows no item.
    SelectChoice(list, int(TResponseTime::rtDisabled));
    EXPECT_EQ(list.currentText(), QStringLiteral("Disabled"));
    EXPECT_EQ(list.currentData().toInt(), int(TResponseTime::rtDisabled));
    SelectChoice(list, int(TResponseTime::rt1s));
    EXPECT_EQ(list.currentIndex(), -1);
    FillResponseTimeList(button, list, false);
    EXPECT_EQ(items(), QStringLiteral("Immediately"));
}
