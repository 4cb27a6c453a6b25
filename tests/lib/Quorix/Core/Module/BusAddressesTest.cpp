/*
 * Checks a module's address list: its stored text form, its display form, change events,
 * collisions, slot roles and index limits. The fixture switches the global decimal notation off
 * before a test and puts the earlier value back afterwards, so a test may flip it freely. Record
 * hooks a list's change handler and appends old/new pairs to Changes; where it is called decides
 * which changes are counted.
 */
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Exception.h"
#include "Quorix/Utils.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Quorix;

namespace {

class BusAddresses : public ::testing::Test
{
protected:
    void SetUp() override { UseDecimalAddresses = false; }
    void TearDown() override { UseDecimalAddresses = FSaved; }

    std::vector<std::pair<int, int>> Changes;
    void Record(TBusAddresses& list)
    {
        // The handler captures the fixture, which outlives the lists, as they are locals of the
        // test bodies.
        list.OnChange = [this](uint8_t from, uint8_t to) { Changes.emplace_back(from, to); };
    }

private:
    // Initialised when the fixture is constructed, before SetUp clears the flag, so it holds the
    // value from before the test.
    bool FSaved = UseDecimalAddresses;
};

} // namespace

TEST_F(BusAddresses, NewListHasOneEmptySlot)
{
    TBusAddresses list;
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.MainAddress(), 0xFF);
    EXPECT_EQ(list.Caption(0), "Address");
    EXPECT_EQ(list.AddressType(0), TAddressType::atDefault);
    EXPECT_EQ(list.Serialize(), "FF");
    EXPECT_EQ(list.ToString(false), "FF");
    UseDecimalAddresses = true;
    EXPECT_EQ(list.ToString(false), "255");
    EXPECT_TRUE(list.Contains(0xFF));
}

TEST_F(BusAddresses, StoredFormRoundTripsWithoutChangeEvents)
{
    TBusAddresses list;
    Record(list);
    list.SetCaption(0, "Main");
    // Read after Record, so that an event raised by parsing would show up in Changes.
    list.Deserialize("21,FF,FF");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Address(0), 0x21);
    // Reading addresses leaves the caption of an existing slot alone; slots added by the text get
    // the default caption.
    EXPECT_EQ(list.Caption(0), "Main");
    EXPECT_EQ(list.Caption(2), "Address");
    EXPECT_EQ(list.Serialize(), "21,FF,FF");
    EXPECT_TRUE(Changes.empty());
}

TEST_F(BusAddresses, StoredFormParsing)
{
    struct Case { const char* text; const char* stored; };
    const Case cases[] = {
        {"", "FF"}, // the main-address slot stays
        {"21", "21"},
        {"0a,F", "0A,0F"},
        {" 21 , 22\t23 ", "21,22,23"},
        {"\"21\",\"2\"", "21,02"},
        {"021,0FF", "21,FF"},
    };
    // Blanks, tabs and quotes around items are accepted, and a tab separates as a comma does.
    // Items are written back as two uppercase digits, so "021" has the value 0x21 and returns as
    // "21".
    for (const Case& c : cases) {
        TBusAddresses list;
        list.Deserialize(c.text);
        EXPECT_EQ(list.Serialize(), c.stored) << c.text;
    }
}

TEST_F(BusAddresses, MalformedStoredFormIsRefusedAndChangesNothing)
{
    // A trailing comma or two commas in a row give an empty item, which is no number either.
    // An item beyond FF is no bus address: its first two digits would be another module's.
    for (const char* bad : {"21,G1", "21,,22", "21,", "21,-1", "\"\"", "\"2 2\"", "300", "21FE,33", "FFFFFFFF"}) {
        TBusAddresses list;
        // A valid list is in place first. An item refused late, such as G1 after a good 21, must
        // not leave a half-replaced list.
        list.Deserialize("30,31");
        try {
            list.Deserialize(bad);
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().endsWith("\" is not a hexadecimal address.")) << bad;
        }
        EXPECT_EQ(list.Serialize(), "30,31") << bad;
    }
}

TEST_F(BusAddresses, SetAddressAlwaysFiresAndSetInitialAddressNever)
{
    TBusAddresses list;
    list.SetInitialAddress(0, 0x21);
    Record(list);
    list.SetMainAddress(0x21);
    list.SetInitialAddress(0, 0x30);
    list.SetAddress(0, 0x31);
    // Setting 0x21 over 0x21 still gives a pair. The silent step to 0x30 is missing from the
    // record but shows as the old value of the second pair.
    EXPECT_EQ(Changes, (std::vector<std::pair<int, int>>{{0x21, 0x21}, {0x30, 0x31}}));
}

TEST_F(BusAddresses, DisplayForm)
{
    struct Case { const char* stored; bool limited; const char* hex; const char* dec; };
    // An empty main address shows alone, whatever the other slots hold. Otherwise the limited form
    // drops empty slots, and the full form shows them as FF or 255.
    const Case cases[] = {
        {"FF,21", false, "FF", "255"},
        {"21,FF", true, "21", "33"},
        {"21,FF,25", true, "21,25", "33,37"},
        {"21,FF,25", false, "21,FF,25", "33,255,37"},
    };
    for (const Case& c : cases) {
        TBusAddresses list;
        list.Deserialize(c.stored);
        UseDecimalAddresses = false;
        EXPECT_EQ(list.ToString(c.limited), c.hex) << c.stored;
        UseDecimalAddresses = true;
        EXPECT_EQ(list.ToString(c.limited), c.dec) << c.stored;
    }
}

TEST_F(BusAddresses, Collisions)
{
    TBusAddresses a;
    a.Deserialize("21,FF,FF");
    // Compared with itself, a list collides only through two slots with the same address; the two
    // empty slots here do not count.
    EXPECT_FALSE(a.CollidesWith(a));
    TBusAddresses b;
    b.Deserialize("21,22,21");
    EXPECT_TRUE(b.CollidesWith(b));
    EXPECT_TRUE(a.CollidesWith(b));
    TBusAddresses c;
    c.Deserialize("30,FF");
    EXPECT_FALSE(a.CollidesWith(c)); // a shared empty slot is no collision
    EXPECT_EQ(b.CountTimesAddressUsed(0x21), 2);
}

TEST_F(BusAddresses, RolesAndTypes)
{
    TBusAddresses list;
    list.Deserialize("21,22,23");
    // Without a slot of that role the result is 0xFF, the same value an empty slot has.
    EXPECT_EQ(list.FindAddressByType(TAddressType::atSensor), 0xFF);
    EXPECT_EQ(list.Types(), TAddressTypes{TAddressType::atDefault});
    list.SetAddressType(1, TAddressType::atSensor);
    list.SetAddressType(2, TAddressType::atSensor);
    // Slots 1 and 2 are both sensors; the first one wins, giving 0x22 and not 0x23.
    EXPECT_EQ(list.FindAddressByType(TAddressType::atSensor), 0x22);
    EXPECT_EQ(list.Types(), (TAddressTypes{TAddressType::atDefault, TAddressType::atSensor}));
}

TEST_F(BusAddresses, CopyFromFiresPerSlotAndCopiesCaptionsNotRoles)
{
    TBusAddresses source;
    source.Deserialize("40,41");
    source.SetCaption(1, "Sensor");
    source.SetAddressType(1, TAddressType::atSensor);
    TBusAddresses target;
    target.Deserialize("21,22,23");
    Record(target);
    target.CopyFrom(source);
    EXPECT_EQ(target.Serialize(), "40,41");
    EXPECT_EQ(target.Caption(1), "Sensor");
    EXPECT_EQ(target.AddressType(1), TAddressType::atDefault);
    // Two pairs for three old slots: dropping the slot with 0x23 raises no event.
    EXPECT_EQ(Changes, (std::vector<std::pair<int, int>>{{0x21, 0x40}, {0x22, 0x41}}));
}

TEST_F(BusAddresses, IndexOutsideTheListIsAnError)
{
    TBusAddresses list;
    EXPECT_THROW(list.Address(1), ERangeError);
    EXPECT_THROW(list.SetAddress(-1, 0), ERangeError);
    list.SetCount(3);
    // A slot added by growing the list starts empty; after shrinking to one slot, index 2 is
    // refused again.
    EXPECT_EQ(list.Address(2), 0xFF);
    list.SetCount(1);
    EXPECT_THROW(list.Caption(2), ERangeError);
}
