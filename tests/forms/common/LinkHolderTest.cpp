/*
 * Checks that a link holder keeps its record registered while it holds it, and that moving,
 * replacing or clearing the holder leaves neither a doubled nor a stale entry. The records count
 * the calls they receive, so registration is judged by who still answers as well as by the list's
 * own count. The last test repeats the idea for a bus wrapper.
 */
#include "forms/common/LinkHolder.h"

#include "support/LoopBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace Quorix;

namespace {

// The handler keeps a reference to the counter, so the counter has to outlive the registration;
// the test declares its counters outside the holder's block.
TProjectLink CountingOpens(int& opens)
{
    TProjectLink link;
    link.OnOpen = [&opens](TProjectLinks*) { ++opens; };
    return link;
}

} // namespace

TEST(LinkHolder, RegistersWhileItHoldsAndKeepsTheRecordThroughMoves)
{
    TProjectLinks links;
    int first = 0;
    int second = 0;
    {
        TProjectLinkHolder holder(links, CountingOpens(first));
        links.CallOpen();
        EXPECT_EQ(first, 1);

        // The list holds the record's address: a moved holder must keep it registered once.
        TProjectLinkHolder moved(std::move(holder));
        EXPECT_FALSE(holder);
        EXPECT_TRUE(moved);
        EXPECT_EQ(links.Count(), 1);
        links.CallOpen();
        EXPECT_EQ(first, 2);

        // Assigning a new record lets the old one go at once.
        moved = TProjectLinkHolder(links, CountingOpens(second));
        EXPECT_EQ(links.Count(), 1);
        links.CallOpen();
        // Still 2: the replaced record no longer hears the call.
        EXPECT_EQ(first, 2);
        EXPECT_EQ(second, 1);

        moved = {};
        EXPECT_FALSE(moved);
        EXPECT_EQ(links.Count(), 0);

        moved = TProjectLinkHolder(links, CountingOpens(second));
        holder = std::move(moved); // into a moved-from holder
        EXPECT_EQ(links.Count(), 1);
    }
    // The destructor removed the last record.
    EXPECT_EQ(links.Count(), 0);
    links.CallOpen();
    EXPECT_EQ(second, 1);
}

TEST(LinkHolder, AHandlerMayLetGoOfItsOwnRecord)
{
    TProjectLinks links;
    // Declared empty first, because the handler captures the holder by reference and clears it.
    TProjectLinkHolder holder;
    int opens = 0;
    holder = TProjectLinkHolder(links);
    holder.Link().OnOpen = [&](TProjectLinks*) {
        // The count goes up before the holder is cleared, so nothing in the handler runs after its
        // record has been let go.
        ++opens;
        holder = {};
    };
    links.CallOpen();
    links.CallOpen();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(links.Count(), 0);
}

TEST(LinkHolder, BusLinksGoThroughTheWrappersRegistration)
{
    TBusWrapper wrapper;
    int connects = 0;
    {
        TBusLinkHolder holder(wrapper);
        holder.Link().OnConnect = [&](TCustomBus*) { ++connects; };
        wrapper.Open(std::make_unique<QuorixTest::TLoopBus>());
        wrapper.Close();
        EXPECT_EQ(connects, 1);
    }
    wrapper.Open(std::make_unique<QuorixTest::TLoopBus>());
    wrapper.Close();
    EXPECT_EQ(connects, 1);
}
