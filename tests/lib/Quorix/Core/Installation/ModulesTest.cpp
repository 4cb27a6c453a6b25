/*
 * Exercises the look-ups a module list offers by bus address, by serial number and by channel, and
 * its checks for addresses held more than once. The tests fill the fixture's list through Add,
 * change addresses through a module or its address object, and ask the list again without any
 * refresh in between. The list owns its modules, so a pointer returned by Add is good only until
 * that module is freed or its owner goes. The table-driven test near the end checks the answers
 * against a plain count over the current slots.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class Modules : public ::testing::Test
{
protected:
    // A module with these address slots and serial number.
    static std::unique_ptr<TTestModel> Make(std::initializer_list<uint8_t> addresses, int serial = 0)
    {
        // SetCount comes before the loop because the slots are then written by index; {0x30, 0x31}
        // gives slot 0 the value 0x30 and slot 1 the value 0x31.
        auto module = TModule::CreateNew<TTestModel>();
        module->Addresses().SetCount(int(addresses.size()));
        int i = 0;
        for (uint8_t a : addresses)
            module->Addresses().SetInitialAddress(i++, a);
        module->SetSerial(serial);
        return module;
    }
    // The same, appended to the list.
    TTestModel* Add(std::initializer_list<uint8_t> addresses, int serial = 0)
    {
        // The downcast holds because Make builds nothing but TTestModel. Ownership moves into the
        // list, and the caller keeps a plain pointer.
        return static_cast<TTestModel*>(List.Add(Make(addresses, serial)));
    }

    TModules List;
};

} // namespace

TEST_F(Modules, LookUpsByAddressFindTheFirstModuleInListOrderByAnySlot)
{
    TTestModel* a = Add({0x30, 0x31}, 1);
    TTestModel* b = Add({0x40}, 2);
    TTestModel* c = Add({0x40}, 3);
    EXPECT_EQ(List.GetByAddress(0x30), a);
    EXPECT_EQ(List.GetByAddress(0x31), a);
    EXPECT_EQ(List.GetByAddress(0x40), b);
    EXPECT_EQ(List.GetByAddress(0x41), nullptr);
    // With a serial given, address and serial must match in the same module: b also holds 0x40 but
    // has serial 2, so c is found. Serial 1 belongs to a, which does not hold 0x40, so that query
    // gives null.
    EXPECT_EQ(List.GetByAddress(0x40, 3), c);
    EXPECT_EQ(List.GetByAddress(0x40, 1), nullptr);

    // The order is the list's, not the order in which the modules took the address.
    c->SetMainAddress(0x31);
    EXPECT_EQ(List.GetByAddress(0x31), a);
    a->Addresses().SetAddress(1, 0x32);
    // Once slot 1 of a has become 0x32, c is the one module left with 0x31.
    EXPECT_EQ(List.GetByAddress(0x31), c);
    // This frees b, so its pointer must not be used afterwards. c gave up 0x40 above, so nobody
    // holds that address now, and c moves from index 2 to index 1.
    List.RemoveAndFree(b);
    EXPECT_EQ(List.GetByAddress(0x40), nullptr);
    EXPECT_EQ(List.Item(1), c);
    EXPECT_THROW(List.Item(2), ERangeError);
}

TEST_F(Modules, DuplicatesAndCollisionsFollowEveryAddressChange)
{
    TTestModel* a = Add({0x21, 0xFF});
    TTestModel* b = Add({0x21, 0xFF});
    EXPECT_TRUE(List.HasDuplicates(0x21));
    // 0xFF marks an empty slot: both modules have one, yet it counts neither as a duplicate nor as
    // a collision.
    EXPECT_FALSE(List.HasDuplicates(0xFF));
    EXPECT_TRUE(List.HasCollisions(a->Addresses()));
    EXPECT_EQ(List.GetCollisions(b->Addresses()), std::vector<uint8_t>{0x21});

    b->SetMainAddress(0x22);
    EXPECT_FALSE(List.HasDuplicates(0x21));
    EXPECT_FALSE(List.HasCollisions(a->Addresses()));
    EXPECT_TRUE(List.GetCollisions(a->Addresses()).empty());

    // One module that holds an address in two slots counts twice.
    b->Addresses().SetAddress(1, 0x22);
    EXPECT_TRUE(List.HasDuplicates(0x22));
    // The result has one entry per colliding slot, not per distinct address, so 0x22 in both slots
    // of b is listed twice.
    EXPECT_EQ(List.GetCollisions(b->Addresses()), (std::vector<uint8_t>{0x22, 0x22}));
}

TEST_F(Modules, RemovingAModuleUncountsItsAddresses)
{
    Add({0x21});
    TTestModel* b = Add({0x21, 0x22});
    List.RemoveAndFree(b);
    EXPECT_FALSE(List.HasDuplicates(0x21));
    EXPECT_EQ(List.GetByAddress(0x22), nullptr);

    TTestModel* c = Add({0x21});
    // Extract hands the ownership to the caller, so c stays valid through the extracted pointer. A
    // second Extract of the same module finds nothing and returns null.
    std::unique_ptr<TModule> extracted = List.Extract(c);
    EXPECT_EQ(extracted.get(), c);
    EXPECT_EQ(extracted->ModuleLinks().Count(), 0);
    EXPECT_FALSE(List.HasDuplicates(0x21));
    EXPECT_EQ(List.Extract(c), nullptr);
    // Addresses changed outside the list no longer count.
    extracted->SetMainAddress(0x50);
    EXPECT_EQ(List.GetByAddress(0x50), nullptr);
}

TEST_F(Modules, AShorterAddressListCountsOnlyTheSlotsLeft)
{
    TTestModel* a = Add({0x21, 0x22, 0x23});
    Add({0x22});
    TBusAddresses single;
    single.SetMainAddress(0x30);
    // The list shrinks from three slots to one. The old 0x22 in slot 1 and 0x23 in slot 2 must be
    // uncounted although no new value replaces them; otherwise 0x22 would still look shared with
    // the second module.
    a->ChangeAddress(single);
    EXPECT_FALSE(List.HasDuplicates(0x22));
    EXPECT_EQ(List.GetByAddress(0x23), nullptr);
    EXPECT_EQ(List.GetByAddress(0x30), a);
}

TEST_F(Modules, ClearAndFreeTakesTheModulesFromTheLastToTheFirst)
{
    std::vector<TModule*> order;
    // Set before the modules are added, so the filter on lnExtracted is what keeps other actions
    // out of the order. The recorded pointers are only compared later, as the modules are freed by
    // then.
    List.OnNotify = [&](TModule* module, TListNotification action) {
        if (action == TListNotification::lnExtracted)
            order.push_back(module);
    };
    TTestModel* a = Add({0x21});
    TTestModel* b = Add({0x22});
    List.ClearAndFree();
    EXPECT_EQ(order, (std::vector<TModule*>{b, a}));
    EXPECT_TRUE(List.IsEmpty());
    EXPECT_EQ(List.GetByAddress(0x21), nullptr);
}

TEST_F(Modules, ChannelLookUpsGoThroughTheModuleOfTheAddress)
{
    TTestModel* a = Add({0x21, 0x22});
    a->AddChannels(2);
    // Binds the second channel to address slot 1, which holds 0x22. A look-up by id therefore
    // finds it under 0x22 and not under 0x21.
    a->Channels().Item(1)->SetAddressIdx(1);
    a->Channels().Item(1)->SetChannelIdx(5);
    EXPECT_EQ(List.GetChannelById(0x22, 2, TActionType::atSubject), a->Channels().Item(1));
    EXPECT_EQ(List.GetChannelById(0x21, 2, TActionType::atSubject), nullptr);
    // By channel index the address only selects the module: 0x21 is slot 0, yet the channel bound
    // to slot 1 is found.
    EXPECT_EQ(List.GetChannelByChannelIdx(0x21, 5), a->Channels().Item(1));
    EXPECT_EQ(List.GetChannelByChannelIdx(0x23, 5), nullptr);
    EXPECT_TRUE(List.ContainsChannel(a->Channels().Item(0)));
    EXPECT_FALSE(List.ContainsChannel(nullptr));
    TTestModel outside;
    outside.AddChannels(1);
    EXPECT_FALSE(List.ContainsChannel(outside.Channels().Item(0)));
}

TEST_F(Modules, PlannedAddresses)
{
    TTestModel* a = Add({0x21});
    TTestModel* b = Add({0x22});
    a->NewAddresses().SetMainAddress(0x30);
    // One module planning an address makes it taken; it takes a second one, as b does below, to
    // make it a duplicate.
    EXPECT_TRUE(List.IsNewAddressTaken(0x30));
    EXPECT_FALSE(List.HasNewAddressesDuplicates(0x30));
    b->NewAddresses().SetMainAddress(0x30);
    EXPECT_TRUE(List.HasNewAddressesDuplicates(0x30));
    EXPECT_FALSE(List.IsNewAddressTaken(0x31));
}

// Whatever way a module's address list changes, the look-ups answer from the lists as they are
// now: compared with a count over the modules' current slots for every address.
TEST_F(Modules, LookUpsFollowEveryWayAnAddressListChanges)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TModule&)> Change;
    };
    // Modules made inside a case are temporaries that die at the end of their statement, so the
    // changed module must hold its own copy of the addresses.
    const std::vector<TCase> cases = {
        {"shorter list", [](TModule& m) { m.Addresses().SetCount(1); }},
        {"longer list", [](TModule& m) { m.Addresses().SetCount(5); }},
        {"initial address", [](TModule& m) { m.Addresses().SetInitialAddress(1, 0x40); }},
        {"deserialised", [](TModule& m) { m.Addresses().Deserialize("40,23"); }},
        {"empty text", [](TModule& m) { m.Addresses().Deserialize(""); }},
        {"copied list", [](TModule& m) { m.Addresses().CopyFrom(Make({0x50})->Addresses()); }},
        {"module assigned", [](TModule& m) { m.Assign(*Make({0x60, 0x23})); }},
        {"module copied into", [](TModule& m) { Make({0x70})->AssignTo(m); }},
        {"address changed", [](TModule& m) { m.Addresses().SetAddress(2, 0x24); }},
        {"change of address", [](TModule& m) { m.ChangeAddress(Make({0x21})->Addresses()); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts again from the same two modules, so no change carries over into the
        // next case.
        List.ClearAndFree();
        TTestModel* a = Add({0x21, 0x22, 0x23});
        Add({0x23, 0xFF});
        c.Change(*a);
        std::vector<int> wrong;
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not
        // end.
        for (int address = 0; address < 256; ++address) {
            TModule* first = nullptr;
            int slots = 0;
            for (TModule* m : List) {
                const int uses = m->Addresses().CountTimesAddressUsed(uint8_t(address));
                if (uses > 0 && !first)
                    first = m;
                slots += uses;
            }
            // After the "deserialised" case, for example, 0x23 sits in slot 1 of a and in slot 0
            // of the second module: slots is 2 and first is a. For 0xFF only the duplicate answer
            // is exempt from the count.
            if (List.GetByAddress(uint8_t(address)) != first
                || List.HasDuplicates(uint8_t(address)) != (address != 0xFF && slots >= 2))
                wrong.push_back(address);
        }
        // Collecting the addresses first makes a failure show all wrong ones of a case together.
        EXPECT_EQ(wrong, std::vector<int>{});
    }
}

// A malformed stored text leaves the list, and what the look-ups answer, as they were.
TEST_F(Modules, AMalformedAddressTextChangesNoLookUp)
{
    TTestModel* a = Add({0x21, 0x22});
    // The first part, 0x30, is well formed, but must not be taken over before the whole text has
    // been parsed.
    EXPECT_THROW(a->Addresses().Deserialize("30,zz"), Exception);
    EXPECT_EQ(List.GetByAddress(0x22), a);
    EXPECT_EQ(List.GetByAddress(0x30), nullptr);
}
