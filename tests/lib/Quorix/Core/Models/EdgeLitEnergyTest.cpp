/*
 * Runs the energy set-up over one panel from each of four edge-lit classes and checks what it
 * leaves on them. The panels and a consumption counter are registered first; Builder.Apply() then
 * has to recolour the ambient edges and give each panel's hub its action link.
 */
#include "lib/Quorix/EnergyMonitoring/EnergyFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/EdgeLitPir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorix;
using enum TEnergyFunction;

using EdgeLitEnergy = EnergyFixture;

// Every edge-lit family offers its ambient edge colours, so that the energy set-up can light it up.
TEST_F(EdgeLitEnergy, TheBuilderLightsUpTheAmbientEdgesOfEveryFamily)
{
    const std::vector<TEdgeLit*> panels{Add<TKMQ48>(0x71, 0x2310), Add<TKMQ50_20>(0x72, 0x230F),
                                        Add<TKMQ51>(0x73, 0x2310), Add<TKMQ52>(0x74, 0x2310)};
    AddCounter(0, TEnergyCounterType::ectConsumption);
    for (TEdgeLit* panel : panels) {
        // All edges start at 31, not the 2 expected below, so an edge that Apply() skips fails the
        // test.
        panel->GetAmbientLightingParams() = {31, 31, 31, 31};
        AddFunctions(panel, {efLightUpConsumption});
    }
    ASSERT_NO_THROW(Builder.Apply());

    for (TEdgeLit* panel : panels) {
        SCOPED_TRACE(panel->FullCaption().toStdString());
        const TColorEdgeOption& ambient = dynamic_cast<IAmbientLighting&>(*panel).GetAmbientLightingParams();
        EXPECT_EQ(ambient.TopEdgePaletteIndex, 2);
        EXPECT_EQ(ambient.RightEdgePaletteIndex, 2);
        EXPECT_EQ(ambient.BottomEdgePaletteIndex, 2);
        EXPECT_EQ(ambient.LeftEdgePaletteIndex, 2);
        std::vector<std::vector<int>> links;
        // Only links acting on the hub itself are collected. The initiator check is stored as 1 or
        // 0, so {1, 15, 60} means exactly one link, started by the counter.
        for (TChannelAction* link : panel->Hub().Actions())
            if (&link->Subject() == &panel->Hub())
                links.push_back({link->Initiator() == Counter(0), link->P1(), link->P2()});
        EXPECT_EQ(links, (std::vector<std::vector<int>>{{1, 15, 60}}));
    }
}
