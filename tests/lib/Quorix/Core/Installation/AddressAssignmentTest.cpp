/*
 * Checks how an installation answers questions about bus addresses and how it hands out new ones.
 * Each test adds modules with given addresses, fixed or dynamic, and then asks or calls
 * AutoAssignAddresses. Assignment works on a plan: every module has new addresses beside its
 * present ones, and dynamic modules that need a change are told by a message on the bus. The tests
 * therefore look at the plan and, in some cases, at the recorded messages. Free addresses are
 * taken from the lowest up, in the order in which the modules were added.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "support/OnlineInstallation.h"
#include "support/TestModel.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class AddressAssignment : public ::testing::Test
{
protected:
    // The number of addresses sets the number of slots, and 0xFF marks an empty one. The
    // installation takes the module over, so the returned pointer is valid while the fixture
    // lives.
    TTestModel* Add(const std::vector<uint8_t>& addresses, bool dynamic = false, int serial = 0)
    {
        auto module = TModule::CreateNew<TTestModel>();
        module->Addresses().SetCount(int(addresses.size()));
        for (int slot = 0; slot < int(addresses.size()); ++slot)
            module->Addresses().SetInitialAddress(slot, addresses[slot]);
        module->SetDynamicAddress(dynamic);
        module->SetSerial(serial);
        return static_cast<TTestModel*>(Quorix.Modules().Add(std::move(module)));
    }

    // A fixed module that holds the addresses 1 to last.
    void AddHoldingUpTo(int last)
    {
        std::vector<uint8_t> addresses;
        for (int a = 1; a <= last; ++a)
            addresses.push_back(uint8_t(a));
        Add(addresses);
    }

    // Returns the planned addresses in slot order, not the ones the module has now.
    static std::vector<uint8_t> NewAddresses(const TModule* module)
    {
        std::vector<uint8_t> addresses;
        for (int i = 0; i < module->NewAddresses().Count(); ++i)
            addresses.push_back(module->NewAddresses().Address(i));
        return addresses;
    }

    TOnlineInstallation Online;
    // Refers into Online, so Online has to stay declared before it.
    TQuorix& Quorix = Online.Installation;
};

} // namespace

TEST_F(AddressAssignment, AnswersTheAddressQuestions)
{
    Add({0x01});
    Add({0x02, 0x10, 0x10});
    Add({0x05, 0xFF});
    Add({0xFF});

    EXPECT_EQ(Quorix.SuggestAddress(0), 3);
    // The suggestion is the lowest free address above the argument. After 4 comes 6, as 5 is
    // taken, and a negative start counts as 0.
    EXPECT_EQ(Quorix.SuggestAddress(3), 4);
    EXPECT_EQ(Quorix.SuggestAddress(4), 6);
    EXPECT_EQ(Quorix.SuggestAddress(-5), 3);
    EXPECT_TRUE(Quorix.IsAddressTaken(0x10));
    EXPECT_FALSE(Quorix.IsAddressTaken(0x03));
    EXPECT_FALSE(Quorix.IsAddressTaken(0xFF));
    EXPECT_EQ(Quorix.CountTimesAddressInModules(0x10), 2);
    // Empty slots can be counted like an address, although 0xFF is never reported as taken.
    EXPECT_EQ(Quorix.CountTimesAddressInModules(0xFF), 2);
    EXPECT_EQ(Quorix.CountTimesAddressInModules(0x03), 0);
    // 254 addresses, 1 to 254, can be given out. Four differ here (1, 2, 5 and 0x10): the double
    // 0x10 counts once and 0xFF not at all.
    EXPECT_EQ(Quorix.CountFreeAddresses(), 254 - 4);

    Quorix.Modules().Item(0)->NewAddresses().SetMainAddress(0x33);
    EXPECT_TRUE(Quorix.IsNewAddressTaken(0x33));
    EXPECT_FALSE(Quorix.IsNewAddressTaken(0x34));
}

TEST_F(AddressAssignment, AFullBusHasNoAddressToSuggest)
{
    AddHoldingUpTo(254);
    // 255 is the answer for "none left", the same value as an empty slot.
    EXPECT_EQ(Quorix.SuggestAddress(0), 255);
    EXPECT_EQ(Quorix.CountFreeAddresses(), 0);
}

TEST_F(AddressAssignment, GivesDynamicModulesFreeUniqueAddresses)
{
    TTestModel* fixed = Add({0x01});
    TTestModel* first = Add({0xFF}, true, 0x0102);
    TTestModel* second = Add({0xFF}, true, 0x0304);
    TTestModel* fixedAtFF = Add({0xFF});
    first->NewAddresses().SetMainAddress(0x40); // an earlier plan is overwritten

    EXPECT_TRUE(Quorix.AutoAssignAddresses());
    // Fixed modules get a plan as well, equal to their present addresses, and a fixed one at 0xFF
    // is left there.
    EXPECT_EQ(NewAddresses(fixed), std::vector<uint8_t>{0x01});
    EXPECT_EQ(NewAddresses(first), std::vector<uint8_t>{0x02});
    EXPECT_EQ(NewAddresses(second), std::vector<uint8_t>{0x03});
    EXPECT_EQ(NewAddresses(fixedAtFF), std::vector<uint8_t>{0xFF});
    // The modules take their addresses when they confirm them.
    EXPECT_EQ(first->MainAddress(), 0xFF);
    // The new address stands between two copies of the serial number: 01 02, then 02, then 01 02.
    // Both modules still listen at FF, so the serial tells them apart.
    EXPECT_EQ(Online.Written(2), (QStringList{"F9 FF: 6A 08 01 02 02 01 02", "F9 FF: 6A 08 03 04 03 03 04"}));
}

TEST_F(AddressAssignment, ModulesSharingAnAddressBothMove)
{
    TTestModel* first = Add({0x10}, true);
    TTestModel* second = Add({0x10}, true);
    TTestModel* unique = Add({0x30, 0x31}, true);
    EXPECT_TRUE(Quorix.AutoAssignAddresses());
    // Neither module keeps 0x10, though one of them could. The third has unique addresses and
    // stays where it is, dynamic or not.
    EXPECT_EQ(NewAddresses(first), std::vector<uint8_t>{0x01});
    EXPECT_EQ(NewAddresses(second), std::vector<uint8_t>{0x02});
    EXPECT_EQ(NewAddresses(unique), (std::vector<uint8_t>{0x30, 0x31}));
}

TEST_F(AddressAssignment, SharedSubAddressesMoveAndEmptySlotsStay)
{
    Add({0x20});
    TTestModel* module = Add({0x10, 0x20, 0xFF, 0x21}, true);
    EXPECT_TRUE(Quorix.AutoAssignAddresses());
    // Slots are judged one by one: 0x20 clashes with the fixed module and moves to 1, while the
    // unique ones and the empty slot stay.
    EXPECT_EQ(NewAddresses(module), (std::vector<uint8_t>{0x10, 0x01, 0xFF, 0x21}));
}

TEST_F(AddressAssignment, StopsWhenTheFreeAddressesRunOut)
{
    AddHoldingUpTo(253);
    TTestModel* first = Add({0xFF}, true);
    TTestModel* second = Add({0xFF}, true);

    // One address, 0xFE, is left for two modules. The result is false, but the first module keeps
    // its new address in the plan and its message is still sent.
    EXPECT_FALSE(Quorix.AutoAssignAddresses());
    EXPECT_EQ(NewAddresses(first), std::vector<uint8_t>{0xFE});
    EXPECT_EQ(NewAddresses(second), std::vector<uint8_t>{0xFF});
    EXPECT_EQ(Online.Written(1), QStringList{"F9 FF: 6A 08 00 00 FE 00 00"});
}
