/*
 * Holds the ordered script by which the action lists of the module types are filled. A Block step
 * stands for a type's own list, and a Copy step duplicates what another type holds at that point.
 * The table is constant data, handed out as a span for the catalogue to run from front to back.
 */
#include "Quorix/Actions/Content/Content.h"

namespace Quorix::ActionContent {

namespace {

using enum TModuleType;

// A source must be filled before it is copied, and sources may themselves be copies: KMQ16 goes to
// KMQ27, which later goes to KMQ39 and KMQ13. Moving a Copy ahead of its source's step would take
// a list not yet filled.
constexpr TBuildStep Steps[] = {
    Block(KMQ02),
    Block(KMQ08),
    Block(KMQ03),
    Block(KMQ09),
    Block(KMQ12),
    Block(KMQ06_20),
    Block(KMQ07), Copy(KMQ07, VOR20),
    Block(KMQ15),
    Block(KMQ16), Copy(KMQ16, KMQ17), Copy(KMQ16, KMQ27),
    Block(KMQ18), Copy(KMQ18, KMQ44), Copy(KMQ18, VIZ21),
    Block(KMQ19),
    Block(KMQ22), Copy(KMQ22, KMQ23), Copy(KMQ22, KMQ24), Copy(KMQ22, kmQ45),
    Block(KMQ26),
    Block(KMQ34),
    Block(KMQ28), Copy(KMQ28, KMQ43),
    Block(KMQ29),
    Block(KMQ30), Copy(KMQ30, KMQ31), Copy(KMQ30, KMQ32), Copy(KMQ30, KMQ33), Copy(KMQ30, KMQ37),
    Block(KMQ38), Copy(KMQ27, KMQ39),
    Block(KMQ35), Copy(KMQ35, KMQ35_10),
    Block(KMQ40), Copy(KMQ40, KMQ41),
    Block(KMQ42),
    Block(kmMETEO),
    Block(KMQ46),
    Block(KMQ47),
    Block(KMQ48), Copy(KMQ48, KMQ49), Copy(KMQ48, KMQ50),
    Block(KMQ51),
    Block(KMQ52), Copy(KMQ30, KMQ30_2), Copy(KMQ31, KMQ31_2), Copy(KMQ32, KMQ32_2),
    Copy(KMQ42, KMQ42_2), Copy(KMQ38, KMQ38_2), Copy(KMQ27, KMQ13),
    Block(KMKP),
    Block(KMQ56), Copy(KMKP, KMIN),
    Block(KMDALI), Copy(KMQ41, KMQ41_2), Copy(KMQ16, KMQ16_10), Copy(KMQ16, KMQ17_10),
    Copy(KMQ29, KMQ29_10),
    Block(KMQ58_20),
    Block(KMQ59_20),
    Block(KMPIR_20),
    Block(KMQ60_20), Copy(KMQ48, KMQ48_20), Copy(KMQ49, KMQ49_20), Copy(KMQ50, KMQ50_20),
    Copy(KMQ51, KMQ51_20), Copy(KMQ52, KMQ61_20),
    Block(KMQ30_20), Copy(KMQ30_20, KMQ31_20), Copy(KMQ30_20, KMQ32_20),
    Block(KMQ33_20),
    Block(KMQ42_20),
    Block(KMQ35_20), Copy(KMDALI, KMDALI_20),
    Block(KMQ16_20), Copy(KMQ16_20, KMQ17_20),
    Block(KMQ29_20), Copy(KMQ58_20, KMQ36_20),
};

} // namespace

std::span<const TBuildStep> BuildSteps()
{
    // The span refers to a static array, so it stays valid for the whole run.
    return Steps;
}

} // namespace Quorix::ActionContent
