#pragma once

#include "Quorix/Core/ActionLinks/ChannelActions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Writing an action table back with the records that made no link when it was read: each goes
// back to the place it was read from, so that a read followed by a write leaves the module's table
// as it was.
namespace Quorix {

// The unresolved records of the table at address whose records are recordSize bytes long, in the
// order of their places.
inline std::vector<const TUnresolvedAction*> UnresolvedRecords(const TChannelActions& actions, int32_t table,
                                                               int recordSize)
{
    std::vector<const TUnresolvedAction*> records;
    for (const TUnresolvedAction& record : actions.Unresolved())
        if (record.Table == table && int(record.Bytes.size()) == recordSize)
            records.push_back(&record);
    std::stable_sort(records.begin(), records.end(),
                     [](const TUnresolvedAction* a, const TUnresolvedAction* b) { return a->Position < b->Position; });
    return records;
}

// Fills up to capacity slots from slot 0: a record at its place, the links in order around them;
// returns the number of slots filled.
template <typename Link, typename WriteLink, typename WriteRecord>
int WriteWithUnresolved(const std::vector<Link>& links, const std::vector<const TUnresolvedAction*>& records,
                        int capacity, WriteLink writeLink, WriteRecord writeRecord)
{
    std::size_t l = 0;
    std::size_t r = 0;
    int slot = 0;
    for (; slot < capacity && (l < links.size() || r < records.size()); ++slot) {
        if (r < records.size() && (records[r]->Position <= slot || l == links.size()))
            writeRecord(slot, *records[r++]);
        else
            writeLink(slot, links[l++]);
    }
    return slot;
}

} // namespace Quorix
