// The colour timer of the edge-lit panels: stored seconds shown as hours, minutes and seconds and
// stored back, and a duration the boxes cannot show kept until edited.
#include "../ChannelWindowFixture.h"

#include "forms/config/pages/ColorTimerPage.h"

#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Exception.h"

#include <QSpinBox>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Checks the colour timer page against a panel model. Page() builds a page and calls SetModule
// before Load, Shown() reads the three boxes, and Save writes to the panel, whose ColorTime is
// then compared. Durations that fit the boxes make the round trip; one of more than a day must
// survive a Save until a box is edited.
class ColorTimerPageTest : public ChannelWindowFixture
{
protected:
    std::unique_ptr<TColorTimerPage> Page(TModule& module)
    {
        auto page = std::make_unique<TColorTimerPage>();
        page->SetModule(&module);
        page->Load();
        return page;
    }
    static std::vector<int> Shown(QWidget& page)
    {
        return {Find<QSpinBox>(page, "seHours").value(), Find<QSpinBox>(page, "seMinutes").value(),
                Find<QSpinBox>(page, "seSeconds").value()};
    }
};

TEST_F(ColorTimerPageTest, SecondsShowAsHoursMinutesAndSecondsAndAreStoredBack)
{
    auto& panel = Add<TKMQ75>(TModuleType::KMQ48_20);
    const struct
    {
        uint32_t Stored;
        std::vector<int> Shown;
    } cases[] = {{5400, {1, 30, 0}}, {86399, {23, 59, 59}}, {0, {0, 0, 0}}, {61, {0, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        panel.SetColorTime(c.Stored);
        auto page = Page(panel);
        EXPECT_EQ(Shown(*page), c.Shown);
        // Moving the box away and back counts as an edit, so Save has to work the seconds out from
        // the boxes; 59 steps down because 60 would not fit.
        Find<QSpinBox>(*page, "seSeconds").setValue(c.Shown[2] == 59 ? 58 : c.Shown[2] + 1);
        Find<QSpinBox>(*page, "seSeconds").setValue(c.Shown[2]);
        page->Save();
        EXPECT_EQ(panel.ColorTime(), c.Stored);
    }
}

TEST_F(ColorTimerPageTest, ADurationTheBoxesCannotShowIsKeptUntilEdited)
{
    auto& panel = Add<TKMQ75>(TModuleType::KMQ48_20);
    panel.SetColorTime(100000);
    auto page = Page(panel);
    // 100000 s is 27 h 46 min 40 s, and the hours box stops at 23.
    EXPECT_EQ(Shown(*page), (std::vector<int>{23, 46, 40}));
    page->Save();
    EXPECT_EQ(panel.ColorTime(), 100000u);
    Find<QSpinBox>(*page, "seHours").setValue(2);
    page->Save();
    // Once edited, the boxes count: 2 h 46 min 40 s is 10000 s.
    EXPECT_EQ(panel.ColorTime(), 2u * 3600 + 46 * 60 + 40);

    TColorTimerPage other;
    // A plain TModule is refused by SetModule itself, before Load.
    EXPECT_THROW(other.SetModule(&Add<TModule>(TModuleType::KMQ05)), Exception);
}

} // namespace
