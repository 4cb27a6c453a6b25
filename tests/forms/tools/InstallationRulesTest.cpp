// The rules of the installation tools as tables: addresses typed and checked, the new-module
// checks, compatible replacements and the old dimmer's conversion.
#include "forms/tools/AddModuleRules.h"
#include "forms/tools/AddressRules.h"
#include "forms/tools/DimmerConversion.h"
#include "forms/tools/ReplacementRules.h"

#include "support/AddressNotation.h"
#include "support/Catalogues.h"
#include "support/PacketHelpers.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Runs the address, new-module, replacement and dimmer rules as plain functions against a small
// in-memory installation. GoogleTest builds a new fixture object for each test, so Installation
// starts anew and no module added by one test is seen by the next. The tests fill it through Add
// and then compare rule results row by row with a table; the dimmer and slot-placement tests need
// no modules.
class InstallationRulesTest : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite, because the modules that Add creates rely on
    // this shared setup; the per-test objects cannot carry it.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }

    // Creates a module with exactly as many address slots as the list has entries and fills them
    // in list order, so {0x10, 0x11, 0xFF} puts 0xFF in slot 2. Ownership moves to Installation;
    // the returned pointer is for looking only and lasts no longer than the fixture.
    TModule* Add(TModuleType type, std::initializer_list<uint8_t> addresses, int serial = 0)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        // The count is set before the loop so that each slot index written below is within range.
        module->Addresses().SetCount(int(addresses.size()));
        int slot = 0;
        for (uint8_t address : addresses)
            module->Addresses().SetInitialAddress(slot++, address);
        module->SetSerial(serial);
        return Installation.Modules().Add(std::move(module));
    }

    const THexadecimalAddresses Hexadecimal;
    TQuorix Installation;
};

} // namespace

TEST_F(InstallationRulesTest, AddressTextsAndTheWriteChecks)
{
    EXPECT_TRUE(IsAddressTextAcceptable(""));
    EXPECT_TRUE(IsAddressTextAcceptable("ff"));
    EXPECT_FALSE(IsAddressTextAcceptable("00"));
    // The same text is judged by the current notation: 255 is the largest value a byte holds and
    // 256 the first beyond it. The switch must go back to false before the tables below, whose
    // texts such as "FF" are hexadecimal.
    UseDecimalAddresses = true;
    EXPECT_FALSE(IsAddressTextAcceptable("256"));
    EXPECT_TRUE(IsAddressTextAcceptable("255"));
    UseDecimalAddresses = false;

    TModule* module = Add(TModuleType::KMQ16, {0x10, 0x11, 0xFF});
    // Holds 20 and 21, which makes "21" a taken address in the fourth row below.
    Add(TModuleType::KMQ16, {0x20, 0x21});
    struct TCase
    {
        std::vector<QString> Texts;
        const char* Error;
        int Slot;
    };
    // Slot is the index of the refused text, or -1 with an empty error when all are accepted. A
    // duplicate is reported at its second occurrence: "12" in slots 1 and 2 gives 2. The module's
    // own address "10" is not reported as taken, and FF may stand in a slot other than the first.
    const TCase cases[] = {
        {{"", "11", "FF"}, "Please enter an address", 0},
        {{"10", "00", "FF"}, "Only addresses 01-FF (hex) or 1-255 (dec) are allowed", 1},
        {{"10", "12", "12"}, "This module has duplicate addresses", 2},
        {{"10", "21", "FF"}, "This address has already been assigned to another module. Please choose another address", 1},
        {{"12", "13", "FF"}, "", -1},
    };
    for (const TCase& c : cases) {
        const TAddressWriteCheck check = CheckNewAddresses(c.Texts, *module, Installation.Modules());
        EXPECT_EQ(check.Error, QString(c.Error)) << c.Texts[0].toStdString() << "," << c.Texts[1].toStdString();
        EXPECT_EQ(check.Slot, c.Slot) << c.Error;
    }
    // On success the check also hands back the parsed addresses in slot order, so "12" becomes
    // 0x12.
    EXPECT_EQ(CheckNewAddresses({"12", "13", "FF"}, *module, Installation.Modules()).Addresses,
              std::vector<uint8_t>({0x12, 0x13, 0xFF}));

    // Suggestions skip the held addresses and what the other slots show.
    EXPECT_EQ(SuggestSlotAddress(Installation, {"01", "02"}), 3);
}

TEST_F(InstallationRulesTest, AnEmptiedAddressTakesTheLinksOfItsChannels)
{
    TModule* panel = Add(TModuleType::KMQ19, {0x30, 0x31, 0x32, 0x33});
    TModule* relays = Add(TModuleType::KMQ16, {0x40});
    // One link from a button on the main address, two from buttons on the second address; the
    // relay's channel holds them.
    const auto onSlot = [panel](int slot, int nth) {
        // The decrement comes last in the condition, so short-circuiting makes nth count only
        // initiator channels on the wanted slot. With onSlot(1, 1) the first match lowers nth from
        // 1 to 0 and the second is returned.
        for (TChannel* channel : panel->Channels())
            if (channel->AddressIdx() == slot && channel->IsType(TActionType::atInitiator) && nth-- == 0)
                return channel;
        // The cast gives both return statements the type TChannel*, which the deduced return type
        // of the lambda requires.
        return static_cast<TChannel*>(nullptr);
    };
    TChannelActions& links = relays->Channels().Item(0)->Actions();
    for (TChannel* button : {onSlot(0, 0), onSlot(1, 0), onSlot(1, 1)}) {
        // ASSERT leaves the test at once, so a missing button never reaches links.Add.
        ASSERT_NE(button, nullptr);
        ASSERT_NE(links.Add(button, 0), nullptr);
    }
    struct
    {
        std::vector<uint8_t> Addresses;
        // The expected count follows from the links made above: one on slot 0 and two on slot 1.
        // Emptying slot 1 with 0xFF loses 2, and emptying all slots loses 1 + 2 = 3.
        int Lost;
    } const cases[] = {
        {{0x30, 0x31, 0x32, 0x33}, 0},
        {{0x35, 0x36, 0x32, 0x33}, 0}, // moved, not emptied
        {{0x30, 0xFF, 0x32, 0x33}, 2},
        {{0x30, 0x31, 0xFF, 0xFF}, 0}, // no links there
        {{0xFF, 0xFF, 0xFF, 0xFF}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinksLostByAddresses(*panel, c.Addresses), c.Lost) << c.Addresses[0] << " " << c.Addresses[1];
    // The relay module has no linked buttons of its own; the three links are counted because its
    // channel holds them.
    EXPECT_EQ(LinksLostByAddresses(*relays, {0xFF}), 3) << "the subject's own links count too";
}

TEST_F(InstallationRulesTest, TrafficSelectsOnlyWhatItNamesAndShortFramesNameNothing)
{
    // The first two modules share type and address and differ only in serial number, so only a
    // frame that carries the serial can tell them apart. The third has an address to itself.
    TModule* first = Add(TModuleType::KMQ16, {0x30}, 0x1234);
    TModule* second = Add(TModuleType::KMQ16, {0x30}, 0x5678);
    TModule* alone = Add(TModuleType::KMQ16, {0x31}, 0x4321);
    const auto all = [](const TModule&) { return true; };
    const uint8_t type = uint8_t(TModuleType::KMQ16);
    // A button press on an address two modules share selects nothing; the type answer still does.
    EXPECT_EQ(ModuleNamedByFrame(Frame(TPriority::yqHigh, 0x30, {Cmd::RelayStatus, 1, 0}), Installation.Modules(), all),
              nullptr);
    // The serial follows the type byte with its high byte first: 0x56, 0x78 matches 0x5678.
    EXPECT_EQ(ModuleNamedByFrame(Frame(TPriority::yqLow, 0x30, {Cmd::ModuleType, type, 0x56, 0x78}),
                                 Installation.Modules(), all),
              second);
    EXPECT_EQ(ModuleNamedByFrame(Frame(TPriority::yqLow, 0x30, {Cmd::ModuleType, type, 0x12, 0x34}),
                                 Installation.Modules(), all),
              first);
    EXPECT_EQ(ModuleNamedByFrame(Frame(TPriority::yqHigh, 0x31, {Cmd::ButtonStatus, 1}), Installation.Modules(), all),
              alone);
    // The frame is the one that found a module just above; the filter now refuses every module, so
    // the result is null.
    EXPECT_EQ(ModuleNamedByFrame(Frame(TPriority::yqHigh, 0x31, {Cmd::ButtonStatus, 1}), Installation.Modules(),
                                 [](const TModule&) { return false; }),
              nullptr);
    // Frames too short for the serial number: nothing is read past their data.
    for (const std::vector<uint8_t>& data : std::vector<std::vector<uint8_t>>{
             {Cmd::ModuleType}, {Cmd::ModuleType, type}, {Cmd::ModuleType, type, 0x56}, {Cmd::ModuleType, 12, 0, 0, 0}})
        EXPECT_EQ(ModuleNamedByFrame(Frame(TPriority::yqLow, 0x30, data), Installation.Modules(), all), nullptr)
            << data.size();
}

TEST_F(InstallationRulesTest, NewModuleChecksOnlyTheEditsTheTypeShows)
{
    // Takes 01 to 03, which leaves 04 as the first free address and as the valid main address of
    // the table entries.
    Add(TModuleType::KMQ16, {0x01, 0x02, 0x03});
    EXPECT_EQ(Installation.SuggestAddress(0), 4);
    // Indexed by the numeric module type. Only KMQ16 gets builds, and the highest, 0x1018, is the
    // limit the table tests from both sides.
    TFirmwareHistoryTable histories;
    histories[std::size_t(TModuleType::KMQ16)].Add(0x1017);
    histories[std::size_t(TModuleType::KMQ16)].Add(0x1018);

    using F = TNewModuleEntry;
    struct TCase
    {
        const char* Name;
        std::function<void(TNewModuleEntry&)> Change;
        const char* Error;
        F::TField Field;
    };
    const char* only = "Only addresses 01-FF (hex) or 1-255 (dec) are allowed";
    const char* taken = "This address has already been assigned to another module. Please choose another address";
    const char* noBuild = "Please enter the build as a hexadecimal number, for example 1408";
    // Each row spoils one thing in an otherwise valid entry. Repeated pages are reported at the
    // later edit: "05", "05" names nfPage56, and a first page equal to the main address names
    // nfPage34. "01018" is refused for its length, although its value would equal the newest
    // build.
    const TCase cases[] = {
        {"no type", [](F& e) { e.TypeSelected = false; }, "Please select the type of module you want to create", F::nfType},
        {"empty main", [](F& e) { e.Main.clear(); }, "Please enter a value", F::nfMain},
        {"main FF", [](F& e) { e.Main = "FF"; }, "Please enter an address", F::nfMain},
        {"main 00", [](F& e) { e.Main = "00"; }, only, F::nfMain},
        {"main taken", [](F& e) { e.Main = "02"; }, taken, F::nfMain},
        {"page as main", [](F& e) { e.HasPages = true; e.Pages = {"04", "FF", "FF"}; },
         "This module has duplicate addresses", F::nfPage34},
        {"pages repeat", [](F& e) { e.HasPages = true; e.Pages = {"05", "05", "FF"}; },
         "This module has duplicate addresses", F::nfPage56},
        {"alarm 00", [](F& e) { e.HasAlarm = true; e.Alarm = "00"; }, only, F::nfAlarm},
        {"sensor taken", [](F& e) { e.HasSensor = true; e.Sensor = "03"; }, taken, F::nfSensor},
        {"build too new", [](F& e) { e.Build = "1019"; }, "Invalid build number, maximum build is 1018", F::nfBuild},
        // A build that is no number would make a module of build 0.
        {"no build", [](F& e) { e.Build.clear(); }, noBuild, F::nfBuild},
        {"build not hexadecimal", [](F& e) { e.Build = "10G8"; }, noBuild, F::nfBuild},
        {"build too long", [](F& e) { e.Build = "01018"; }, noBuild, F::nfBuild},
        // Hidden edits keep what was typed for another type: they are not checked.
        {"hidden edits", [](F& e) { e.Pages = {"04", "00", "02"}; e.Alarm = "00"; e.Sensor = "04"; }, "", F::nfType},
        {"newest build", [](F& e) { e.Build = "1018"; }, "", F::nfType},
    };
    for (const TCase& c : cases) {
        // A new entry for each row keeps one row's change from reaching the next.
        TNewModuleEntry entry;
        entry.TypeSelected = true;
        entry.Type = TModuleType::KMQ16;
        entry.Main = "04";
        entry.Pages = {"FF", "FF", "FF"};
        entry.Sensor = entry.Alarm = "FF";
        entry.Build = "1017";
        c.Change(entry);
        const TNewModuleCheck check = CheckNewModule(entry, Installation, &histories, false);
        EXPECT_EQ(check.Error, QString(c.Error)) << c.Name;
        // Accepted rows carry nfType only to fill the column, so the field is compared only when
        // there is an error.
        if (!check.Error.isEmpty()) {
            EXPECT_EQ(check.Field, c.Field) << c.Name;
        }
    }

    TNewModuleEntry entry;
    entry.TypeSelected = true;
    entry.Type = TModuleType::KMQ17; // no known builds: no newest-build check
    entry.Main = "04";
    entry.Build = "9999";
    EXPECT_TRUE(CheckNewModule(entry, Installation, &histories, false).Error.isEmpty());
    // The same entry now fails, because 9999 is above the newest known build 1018 of this type.
    entry.Type = TModuleType::KMQ16;
    EXPECT_FALSE(CheckNewModule(entry, Installation, &histories, false).Error.isEmpty());
    // Passing true as the last argument lifts the newest-build limit, but not the demand for a
    // hexadecimal number, as the next check shows.
    EXPECT_TRUE(CheckNewModule(entry, Installation, &histories, true).Error.isEmpty());
    entry.Build = "x";
    EXPECT_EQ(CheckNewModule(entry, Installation, &histories, true).Error, QString(noBuild)) << "any build, but a number";
}

TEST_F(InstallationRulesTest, NewModuleAddressesGoIntoTheSlotsOfTheirKind)
{
    // Slot 0 keeps its initial type and receives the main address. The others are typed in an
    // order unlike that of the entry, so the result shows placement by kind: sensor 14 lands in
    // slot 1, and pages 11 and 12 in slots 2 and 3. The third page, 13, finds no page slot and is
    // dropped.
    TBusAddresses addresses;
    addresses.SetCount(5);
    addresses.SetAddressType(1, TAddressType::atSensor);
    addresses.SetAddressType(2, TAddressType::atPage);
    addresses.SetAddressType(3, TAddressType::atPage);
    addresses.SetAddressType(4, TAddressType::atAlarm);
    TNewModuleEntry entry;
    entry.Main = "10";
    entry.Pages = {"11", "12", "13"};
    entry.Sensor = "14";
    entry.Alarm = "15";
    entry.HasPages = entry.HasSensor = entry.HasAlarm = true;
    PlaceNewModuleAddresses(addresses, entry);
    EXPECT_EQ(addresses.Serialize(), "10,14,11,12,15");
    // Read as hexadecimal, with leading zeros and lower case allowed: 10 * 16 + 11 = 171.
    EXPECT_EQ(NewModuleBuild("00ab"), 171);
    // Text that is no number gives 0 and no error, so CheckNewModule has to refuse it beforehand.
    EXPECT_EQ(NewModuleBuild("xyz"), 0);
}

TEST_F(InstallationRulesTest, CompatibleReplacementsAndCandidates)
{
    using M = TModuleType;
    struct TCase
    {
        M Defective;
        M Candidate;
        bool Compatible;
    };
    // The relation has a direction: KMQ16_20 may replace KMQ16, but not the other way round, while
    // KMQ16 and KMQ16_10 replace each other.
    const TCase cases[] = {
        {M::KMQ16, M::KMQ16, true},     {M::KMQ16, M::KMQ16_10, true},  {M::KMQ16_10, M::KMQ16, true},
        {M::KMQ16, M::KMQ16_20, true},  {M::KMQ16_20, M::KMQ16, false}, {M::KMQ33, M::KMQ38_2, true},
        {M::KMQ52, M::KMQ61_20, true},  {M::KMQ61_20, M::KMQ52, false}, {M::VIZ21, M::KMQ44, true},
        {M::KMQ44, M::VIZ21, true},     {M::KMQ16, M::KMQ17, false},    {M::KMQ02, M::KMQ16, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsCompatibleReplacement(c.Defective, c.Candidate), c.Compatible)
            << int(c.Defective) << "->" << int(c.Candidate);
    EXPECT_TRUE(IsConvertingPair(M::KMQ29, M::KMQ29_20));
    EXPECT_FALSE(IsConvertingPair(M::KMQ29, M::KMQ29_10));

    TModule* defective = Add(M::KMQ16, {0x10}, 0x1111);
    TModule* blank = Add(M::KMQ16_10, {0xFF}, 0x2222);
    TModule* addressed = Add(M::KMQ16, {0x20}, 0x3333);
    // Fits by type and has address FF, but shares the serial number of the defective module, which
    // keeps it out of the lists below.
    TModule* sameSerial = Add(M::KMQ16, {0xFF}, 0x1111);
    TModule* fixed = Add(M::KMQ03, {0x30}, 0x4444);
    Add(M::KMQ03, {0xFF}, 0x5555);
    // Collects candidates in the order of the installation's modules, so the expected vectors
    // depend on the order of the Add calls above.
    const auto candidates = [&](TReplacementType type, const TModule& source, bool onlyFF) {
        std::vector<TModule*> found;
        for (TModule* module : Installation.Modules())
            if (IsReplacementCandidate(type, source, *module, onlyFF))
                found.push_back(module);
        return found;
    };
    // With onlyFF set, the module at 0x20 is left out; without it, both remain.
    EXPECT_EQ(candidates(TReplacementType::rtReplace, *defective, true), std::vector<TModule*>{blank});
    EXPECT_EQ(candidates(TReplacementType::rtReplace, *defective, false), (std::vector<TModule*>{blank, addressed}));
    // Copying is stricter than replacing: blank, which has another type and address FF, is no
    // longer offered.
    EXPECT_EQ(candidates(TReplacementType::rtCopy, *defective, false), std::vector<TModule*>{addressed});
    EXPECT_NE(sameSerial, nullptr);
    // Set by switches: nothing can take its address.
    EXPECT_TRUE(candidates(TReplacementType::rtReplace, *fixed, false).empty());
}

TEST_F(InstallationRulesTest, OldDimmerNumbersAndDelaysConvert)
{
    EXPECT_EQ(RotaryDelayCode(0xA), 182);
    EXPECT_EQ(RotaryDelayCode(0), 0);
    EXPECT_EQ(RotaryDelayCode(0xF), 255);
    // New is the converted action number, or -1 when the old action has no counterpart. An empty
    // Parameters initializer means four zero bytes.
    struct TCase
    {
        int Old;
        TRotarySwitches Switches;
        int New;
        std::array<uint8_t, 4> Parameters;
    };
    // Four different values make a carried-over parameter recognizable: the 9 in the row for old
    // action 7 is old[0], moved to the third place.
    const std::array<uint8_t, 4> old{9, 8, 7, 6};
    // The first switch value supplies the delay through RotaryDelayCode, so 0xA appears as 182 in
    // the parameters. For old action 3 the second value chooses the new action: 4 and 12 both give
    // 33, while 15 gives 15 and stores the delay twice.
    const TCase cases[] = {
        {0, {}, 1, {}},
        {1, {}, 6, {}},
        {2, {}, 11, {}},
        {3, {0, 5}, 0, {}},
        {3, {0xA, 4}, 33, {182, 0, 0, 0}},
        {3, {0xA, 12}, 33, {182, 0, 0, 0}},
        {3, {0xA, 15}, 15, {182, 182, 0, 0}},
        {3, {1, 0}, 16, {5, 0, 0, 0}},
        {3, {1, 9}, 18, {5, 0, 0, 0}},
        {3, {1, 13}, 10, {5, 0, 0, 0}},
        {4, {}, 32, {}},
        {5, {0xA, 0}, 23, {182, 0, 0, 0}},
        {6, {0xA, 0}, 26, {182, 0, 0, 0}},
        {7, {0xA, 0}, 31, {182, 0, 9, 0}},
        {8, {}, -1, {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ConvertedDimmerAction(c.Old, c.Switches), c.New) << c.Old << " " << c.Switches.Mode;
        // New action 0 is a valid result and has its parameters compared; only -1 skips them.
        if (c.New >= 0) {
            EXPECT_EQ(ConvertedDimmerParameters(c.Old, c.Switches, old), c.Parameters) << c.Old << " " << c.Switches.Mode;
        }
    }
}
