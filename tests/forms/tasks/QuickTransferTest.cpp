/*
 * Checks which step QuickTransferStep picks from a set of facts, and when HasUniqueMainAddress
 * accepts a module. The first test starts from facts that allow a transfer and spoils one or two
 * of them per case. The second grows a single installation module by module, so its later
 * expectations depend on the modules added before them.
 */
#include "forms/tasks/QuickTransfer.h"

#include "support/TestModel.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

TEST(QuickTransfer, StepsFollowThePreconditionsInOrder)
{
    using S = TQuickTransferStep;
    TQuickTransferFacts ready;
    ready.Online = true;
    ready.SelectedModules = 1;
    ready.ImageEmpty = false;
    ready.UniqueAddress = true;
    // Captures ready by value and returns a changed copy, so no case affects another.
    auto with = [ready](auto change) {
        TQuickTransferFacts f = ready;
        change(f);
        return f;
    };
    // The row that breaks two facts at once pins the order of the checks: with Supported and
    // UniqueAddress both false the result must be qtOutOfDate, not qtAddressError.
    const struct
    {
        const char* Name;
        TQuickTransferFacts Facts;
        S Step;
    } cases[] = {
        {"ready", ready, S::qtTransfer},
        {"offline", with([](auto& f) { f.Online = false; }), S::qtNothing},
        {"two modules", with([](auto& f) { f.SelectedModules = 2; }), S::qtNothing},
        {"no module", with([](auto& f) { f.SelectedModules = 0; }), S::qtNothing},
        {"empty image", with([](auto& f) { f.ImageEmpty = true; }), S::qtNothing},
        {"write-protected, no message", with([](auto& f) { f.WriteProtected = true; }), S::qtNothing},
        {"newer than known", with([](auto& f) { f.Supported = false; }), S::qtOutOfDate},
        {"newer wins over the address", with([](auto& f) { f.Supported = false; f.UniqueAddress = false; }), S::qtOutOfDate},
        {"shared address", with([](auto& f) { f.UniqueAddress = false; }), S::qtAddressError},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuickTransferStep(c.Facts), c.Step) << c.Name;
}

TEST(QuickTransfer, OnlyTheMainAddressMustBeUnique)
{
    TQuorix installation;
    auto add = [&](uint8_t main, uint8_t second) {
        auto model = TModule::CreateNew<TTestModel>();
        model->Addresses().SetCount(2);
        model->Addresses().SetMainAddress(main);
        model->Addresses().SetAddress(1, second);
        return installation.Modules().Add(std::move(model));
    };
    TModule* a = add(0x10, 0x20);
    TModule* b = add(0x11, 0x10); // holds a's main address in another slot
    EXPECT_TRUE(HasUniqueMainAddress(installation, *a));
    EXPECT_TRUE(HasUniqueMainAddress(installation, *b));
    // Repeats b's main address 0x11, so the same b that passed above now fails along with c.
    TModule* c = add(0x11, 0xFF);
    EXPECT_FALSE(HasUniqueMainAddress(installation, *b)) << "shared even when both are detected";
    EXPECT_FALSE(HasUniqueMainAddress(installation, *c));
    // Fails although no other module has 0xFF as its main address; c holds it only in slot 1.
    TModule* unassigned = add(0xFF, 0xFF);
    EXPECT_FALSE(HasUniqueMainAddress(installation, *unassigned));
}
