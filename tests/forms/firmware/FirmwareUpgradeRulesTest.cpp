/*
 * Checks the decisions and texts of the firmware update without a window or a bus. Plain fact
 * structures go into the rules, which say whether a module is offered and in which group, why it
 * cannot be updated, how the queue is ordered and split, and what the progress and log lines read.
 * The longer tables start from a common set of facts and change only what a case is about, so a
 * failing name points at one rule. The estimate test also fixes the default locale for its
 * duration.
 */
#include "forms/firmware/FirmwareUpgradeRules.h"

#include "Quorix/Core/Module/ModuleTypes.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTime>

using namespace Quorix;

namespace {

using G = TUpgradeGroup;

// Expected holds Listed, Group and Checked in that order. Group and Checked are compared only for
// a listed module, so their values in the rows that start with false have no effect.
struct TClassifyCase
{
    const char* Name;
    TUpgradeFacts Facts;
    TUpgradeOffer Expected;
};

// Gives a detected module with the other facts at their defaults. The cases that clear Supported
// or CanUpgrade rely on both being true by default.
TUpgradeFacts OfferFacts(TModuleType type, uint16_t build, uint16_t offered)
{
    TUpgradeFacts facts;
    facts.Type = type;
    facts.Build = build;
    facts.OfferedBuild = offered;
    facts.Detected = true;
    return facts;
}

// Takes the facts by value, changes that copy and returns it, so that a case can be written as one
// expression inside the table.
template <typename F>
TUpgradeFacts FactsWith(TUpgradeFacts facts, F change)
{
    change(facts);
    return facts;
}

// Keeps the decimal separator of the texts under test a point.
class CLocale
{
public:
    CLocale() { QLocale::setDefault(QLocale::c()); }
    ~CLocale() { QLocale::setDefault(FSaved); }

private:
    // Constructed before the constructor's body runs, so it still captures the earlier default
    // locale; the destructor puts that back for the tests that follow.
    QLocale FSaved;
};

} // namespace

TEST(FirmwareUpgradeRules, ClassifyUpgradeOffersAndGroupsModules)
{
    const TModuleType relay = TModuleType::KMQ16;
    const std::vector<TClassifyCase> cases{
        {"newer image, detected: optional", OfferFacts(relay, 0x1409, 0x2317), {true, G::ugOptional, false}},
        {"same build: not offered", OfferFacts(relay, 0x2317, 0x2317), {false, G::ugOptional, false}},
        {"newer build than the image: not offered", OfferFacts(relay, 0x2400, 0x2317), {false, G::ugOptional, false}},
        {"bootloader, detected: required and checked",
         FactsWith(OfferFacts(relay, 0x2317, 0x2317), [](auto& f) { f.InBootloader = true; }), {true, G::ugRequired, true}},
        {"bootloader, undetected: undetected", FactsWith(OfferFacts(relay, 0x2317, 0x2317), [](auto& f) {
             // The bootloader gets the module listed although both builds are 0x2317. Being
             // undetected then moves it from ugRequired to ugUndetected and takes away the check
             // mark.
             f.InBootloader = true;
             f.Detected = false;
         }),
         {true, G::ugUndetected, false}},
        {"critical: recommended and checked", FactsWith(OfferFacts(relay, 0x2317, 0x2317), [](auto& f) { f.Critical = true; }),
         {true, G::ugRecommended, true}},
        {"changes not written: unsynced", FactsWith(OfferFacts(relay, 0x1409, 0x2317), [](auto& f) { f.HasChanges = true; }),
         {true, G::ugUnsynced, false}},
        {"same build allowed: optional", FactsWith(OfferFacts(relay, 0x2317, 0x2317), [](auto& f) {
             // Allowing the same build also outranks the missing detection: the group is
             // ugOptional, not ugUndetected.
             f.AllowSameFirmwareUpdate = true;
             f.Detected = false;
         }),
         {true, G::ugOptional, false}},
        {"inapplicable wins over everything", FactsWith(OfferFacts(relay, 0x1409, 0x2317), [](auto& f) {
             // The bootloader alone would make this module required and checked; here it is listed
             // without a check mark.
             f.Inapplicable = true;
             f.InBootloader = true;
             f.AllowSameFirmwareUpdate = true;
         }),
         {true, G::ugInapplicable, false}},
        {"unknown build: not listed", FactsWith(OfferFacts(relay, 0x1409, 0x2317), [](auto& f) { f.Supported = false; }),
         {false, G::ugOptional, false}},
        {"no image: not listed", FactsWith(OfferFacts(relay, 0x1409, 0x2317), [](auto& f) { f.CanUpgrade = false; }),
         {false, G::ugOptional, false}},
        // Edge-lit panels (types 52 to 56) at build 2320 are offered the same build again.
        {"edge-lit 52 at 2320", OfferFacts(TModuleType(52), 0x2320, 0x2320), {true, G::ugOptional, false}},
        {"edge-lit 56 at 2320", OfferFacts(TModuleType(56), 0x2320, 0x2320), {true, G::ugOptional, false}},
        {"type 51 at 2320", OfferFacts(TModuleType(51), 0x2320, 0x2320), {false, G::ugOptional, false}},
        {"type 57 at 2320", OfferFacts(TModuleType(57), 0x2320, 0x2320), {false, G::ugOptional, false}},
        {"edge-lit 54 at 2319", OfferFacts(TModuleType(54), 0x2319, 0x2319), {false, G::ugOptional, false}},
    };
    for (const TClassifyCase& c : cases) {
        const TUpgradeOffer offer = ClassifyUpgrade(c.Facts);
        EXPECT_EQ(offer.Listed, c.Expected.Listed) << c.Name;
        // A module that is not listed has no group to show, so only Listed counts for it.
        if (c.Expected.Listed) {
            EXPECT_EQ(offer.Group, c.Expected.Group) << c.Name;
            EXPECT_EQ(offer.Checked, c.Expected.Checked) << c.Name;
        }
    }
}

TEST(FirmwareUpgradeRules, InapplicableHintKeepsTheLastReason)
{
    const QString address = "Assign a module address to do this firmware upgrade.";
    const QString port = "To update this module (KMQ53-21/KMQ53-20/KMQ53/KMQ55/KMQ54), connect QuorixLink with it "
                         "through the USB connection on the module or through its LAN connection.";
    const QString dali = "To update the (KMDALI/KMDALI-20) module, ensure that a DALI power supply is connected and "
                         "functioning.\r\nIf an external DALI power supply is not available, you can enable the module's "
                         "internal DALI power supply to proceed with the update.";
    using M = TConnectionMethod;
    struct TCase
    {
        const char* Name;
        TInapplicableFacts Facts;
        QString Expected;
    };
    auto facts = [](auto change) {
        TInapplicableFacts f;
        // An assigned address, so that the address hint appears only in the cases that set 0xFF.
        f.MainAddress = 0x21;
        change(f);
        return f;
    };
    const std::vector<TCase> cases{
        {"plain module", facts([](auto&) {}), QString()},
        {"address 255", facts([](auto& f) { f.MainAddress = 0xFF; }), address},
        {"address 255 over a DALI without power", facts([](auto& f) {
             // Two reasons apply here and one text is returned: the missing address wins over the
             // missing DALI power.
             f.MainAddress = 0xFF;
             f.DaliGateway = true;
             f.DaliPowerOk = false;
         }),
         address},
        {"DALI without power", facts([](auto& f) {
             f.DaliGateway = true;
             f.DaliPowerOk = false;
         }),
         dali},
        {"DALI with power", facts([](auto& f) { f.DaliGateway = true; }), QString()},
        {"old clock module over the network", facts([](auto& f) {
             // Up to build 0x1907 the kind of connection decides: cnNetwork gives the port hint,
             // while cnNetworkQuorix in the next case gives none.
             f.ClockModule = true;
             f.Build = 0x1907;
             f.Connection = M::cnNetwork;
         }),
         port},
        {"old clock module over a Sarnik gateway", facts([](auto& f) {
             f.ClockModule = true;
             f.Build = 0x1907;
             f.Connection = M::cnNetworkQuorix;
         }),
         QString()},
        {"new clock module not through its port", facts([](auto& f) {
             // From build 0x1908 on, a direct cable is not enough by itself: the hint goes away
             // only when ConnectedThroughModulePort is set, as the next case shows.
             f.ClockModule = true;
             f.Build = 0x1908;
             f.Connection = M::cnDirectCableQ54;
         }),
         port},
        {"new clock module through its port", facts([](auto& f) {
             f.ClockModule = true;
             f.Build = 0x1908;
             f.ConnectedThroughModulePort = true;
         }),
         QString()},
        {"interface module not through its port", facts([](auto& f) { f.InterfaceModule = true; }), port},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(InapplicableHint(c.Facts), c.Expected) << c.Name;
}

TEST(FirmwareUpgradeRules, GroupsJoinOnlyBroadcastTypesWhenAsked)
{
    const TModuleType a = TModuleType::KMQ04_20;
    const TModuleType b = TModuleType::KMQ06_20;
    // The groups expected below rest on these type properties. If the type table changes, the test
    // stops here instead of failing on the grouping.
    ASSERT_TRUE(ModuleTypeInfo(a).BroadcastUpdate && ModuleTypeInfo(b).BroadcastUpdate);
    ASSERT_FALSE(ModuleTypeInfo(TModuleType::KMQ16).BroadcastUpdate);
    const std::vector<TModuleType> queue{a, a, a, b, b};
    // The numbers are positions in the queue: 0 to 2 are of type a, 3 and 4 of type b. Without
    // broadcast the same five entries give five groups of one.
    EXPECT_EQ(GroupUpgradeQueue(queue, true), (std::vector<std::vector<int>>{{0, 1, 2}, {3, 4}}));
    EXPECT_EQ(GroupUpgradeQueue(queue, false).size(), 5u);
    const std::vector<TModuleType> single{TModuleType::KMQ16, TModuleType::KMQ16};
    // Equal types stay apart when their type has no broadcast update, even though broadcast was
    // asked for.
    EXPECT_EQ(GroupUpgradeQueue(single, true).size(), 2u);
    EXPECT_TRUE(GroupUpgradeQueue({}, true).empty());

    // The queue sorts by type code; rows of one type keep their order.
    const std::vector<TModuleType> rows{b, TModuleType::KMQ16, a, b, a};
    // The result lists row indexes, not types: a stands in rows 2 and 4, b in rows 0 and 3, and
    // KMQ16 in row 1.
    EXPECT_EQ(UpgradeQueueOrder(rows), (std::vector<int>{2, 4, 0, 3, 1}));
}

TEST(FirmwareUpgradeRules, EstimateNeverDividesByZero)
{
    // Must live to the end of the test, as the expected texts contain "10.00%" with a point.
    const CLocale locale;
    TUpgradeProgress p;
    p.TotalBytes = 1000;
    p.QueuedBytes = 400;
    p.QueuedRows = 1;
    // The running module has 600 - 100 = 500 bytes left and the queue 400, so 100 of the 1000
    // bytes are done, which is 10 percent.
    p.Position = 100;
    p.Max = 600;
    p.Rate = 10;
    // 900 bytes remain: 90 s, 28 s for the queued module and 14 s to finish.
    EXPECT_DOUBLE_EQ(CompletedPercentage(p), 10.0);
    // 90 + 28 + 14 = 132 seconds, shown as 2m 12s.
    EXPECT_EQ(UpgradeEstimateText(p), "10.00% completed / 2m 12s remaining / 10 bytes/s");
    // Without a rate no time can be computed, so a dash takes its place; the percentage does not
    // depend on the rate.
    p.Rate = 0;
    EXPECT_EQ(UpgradeEstimateText(p), "10.00% completed / - remaining / 0 bytes/s");

    // The total is zero here as well, so the percentage has nothing to divide by and must come out
    // as exactly 0.
    TUpgradeProgress empty;
    EXPECT_EQ(CompletedPercentage(empty), 0.0);
    EXPECT_EQ(UpgradeEstimateText(empty), "0.00% completed / - remaining / 0 bytes/s");
    // A total that shrank below what remains (rows removed) stays within 0 to 100.
    TUpgradeProgress shrunk = p;
    // 900 bytes still remain against a total of 100, which would be -800 percent without the lower
    // limit.
    shrunk.TotalBytes = 100;
    EXPECT_EQ(CompletedPercentage(shrunk), 0.0);

    // 50 of 200 is 25 percent, and the 150 bytes left take 15 seconds at 10 bytes per second. At
    // rate 0 the time is left out, and a maximum of 0 gives 0%.
    EXPECT_EQ(UpgradeRowProgressText(50, 200, 10), "25% / 15s");
    EXPECT_EQ(UpgradeRowProgressText(50, 200, 0), "25%");
    EXPECT_EQ(UpgradeRowProgressText(0, 0, 0), "0%");
}

TEST(FirmwareUpgradeRules, TextsOfGroupsRowsAndLog)
{
    // The first number is the size of the group, the second how many of it are selected. The
    // inapplicable group shows neither, as its modules cannot be selected.
    EXPECT_EQ(UpgradeGroupText(G::ugRequired, 2, 1), "Required (2) (Selected: 1)");
    EXPECT_EQ(UpgradeGroupText(G::ugInapplicable, 3, 0), "Inapplicable");
    // The result counts only once a row is done: a queued row reads "Queued" even with urTimedOut
    // passed in.
    EXPECT_EQ(UpgradeRowStateText(TUpgradeRowState::rsQueued, TUpgradeResult::urTimedOut), "Queued");
    EXPECT_EQ(UpgradeRowStateText(TUpgradeRowState::rsDone, TUpgradeResult::urSuccess), "Successfully completed");
    EXPECT_EQ(UpgradeRowStateText(TUpgradeRowState::rsDone, TUpgradeResult::urVerificationFailed),
              "Verification failed");
    EXPECT_EQ(UpgradeRowLogLine(QTime(9, 5, 7), "Kitchen", 2, "Starting update"),
              "[09:05:07] [Kitchen] [#2] Starting update");
    EXPECT_EQ(UpgradeLogLine(QTime(13, 0, 0), "Finished all updates"), "[13:00:00] Finished all updates");
}
