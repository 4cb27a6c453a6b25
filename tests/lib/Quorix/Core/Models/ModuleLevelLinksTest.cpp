#include "RoundTripFixture.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"

#include <gtest/gtest.h>

using namespace Quorix;

namespace {

using ModuleLevelLinks = RoundTripFixture;

} // namespace

// A module that keeps its links in the module-level table stores each by its catalogue action: a
// link with a number the catalogue lacks for its channel (an edit, a copy or a table read can ask
// for one) is not made, and every other link of the module is still written.
TEST_F(ModuleLevelLinks, ANumberTheCatalogueLacksForTheChannelMakesNoLinkAndTheModuleStaysWritable)
{
    for (const TModuleType type : {TModuleType::KMQ56, TModuleType::KMQ51}) {
        SCOPED_TRACE(int(type));
        TModule* module = Create(type, 0x2400);
        TChannel* hub = module->Channels().GetChannelByType(TChannelType::chHub);
        ASSERT_NE(hub, nullptr);
        ASSERT_EQ(FindChannelAction(ActionsLoader, *hub, 1), nullptr);
        const std::unique_ptr<TQuorixActionsList> known = GetChannelActions(ActionsLoader, *hub);
        ASSERT_GT(known->Count(), 0);
        const qsizetype logged = Installation().Log().size();

        EXPECT_EQ(hub->Actions().Add(Initiator(0), 1), nullptr);
        ASSERT_NE(hub->Actions().Add(Initiator(1), known->Items(0)->Number()), nullptr);
        module->Serialize();
        const QStringList log = Installation().Log().mid(logged);
        ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
        EXPECT_TRUE(log[0].endsWith(QStringLiteral(" - Actions - The catalogue has no action 1 for channel %1: the link "
                                                   "was not made")
                                        .arg(hub->ChannelIdx())))
            << log[0].toStdString();

        TModule* copy = Create(type, 0x2400, 0x40);
        copy->Memory().WriteArray(0, module->Memory().ReadArray(0, module->Memory().Size()));
        ASSERT_TRUE(copy->Deserialize(copy->Build(), false));
        const TChannelActions& read = copy->Channels().GetChannelByType(TChannelType::chHub)->Actions();
        ASSERT_EQ(read.Count(), 1);
        EXPECT_EQ(read.GetAction(0)->Initiator(), Initiator(1));
        EXPECT_EQ(read.GetAction(0)->Id(), known->Items(0)->Number());
        Installation().Modules().RemoveAndFree(module);
        Installation().Modules().RemoveAndFree(copy);
    }
}
