/*
 * Builds the fixed table that describes the module types and looks types up in it by text. The
 * position of a row is the numeric value of its TModuleType, and both the address reservation and
 * the name search rely on that. ModuleTypeTable builds the table on first use and then hands out
 * the same constant object. Row turns one line of literals into an entry, and LearningAddresses
 * makes address sets that MakeTable adds to some entries once the rows are in place.
 */
#include "Quorix/Core/Module/ModuleTypes.h"

#include <initializer_list>

namespace Quorix {

namespace {

using C = TModuleCategory;

// The last three arguments are plain bools side by side, in the order multiProcessor,
// broadcastUpdate, supported, so two of them swapped in a row still compile. multiProcessor is
// stored as given and not derived from the number of processors listed.
TModuleTypeInfo Row(const char* name, const char* displayName, double currentDraw, TModuleCategories categories,
                    std::initializer_list<TMicroControllerModel> processors, bool multiProcessor,
                    bool broadcastUpdate, bool supported)
{
    // ReservedAddresses is not set here and keeps its default; MakeTable fills it afterwards for
    // the types that reserve addresses.
    TModuleTypeInfo info;
    info.Name = QLatin1String(name);
    info.DisplayName = QLatin1String(displayName);
    info.CurrentDraw = currentDraw;
    info.Categories = categories;
    // Processors are stored in the order listed, and places after the last one keep their default.
    // Nothing limits i, so a row must not list more models than Processors has places; the rows
    // below list at most two.
    std::size_t i = 0;
    for (TMicroControllerModel p : processors)
        info.Processors[i++] = p;
    info.MultiProcessor = multiProcessor;
    info.BroadcastUpdate = broadcastUpdate;
    // An unsupported type still has a full entry: KMQ13_20 and KMQ41_2 pass false here, yet
    // FindModuleTypeByName finds them, so a caller that needs a supported type has to test this
    // field itself.
    info.Supported = supported;
    return info;
}

// The main addresses 0x81, 0x91, ... 0xF1 and, for each, the following count - 1 addresses,
// from the group of highGroupFrom (0x8 to 0xF) on.
TByteSet LearningAddresses(int highGroupFrom, int count)
{
    // For example, highGroupFrom 0xB with count 2 gives ten addresses: 0xB1, 0xB2, 0xC1, 0xC2 and
    // so on up to 0xF1, 0xF2. A highGroupFrom above 0xF gives an empty set.
    TByteSet set;
    // count must stay at 15 or below to remain within a group: with 16, group 0x8 would also take
    // 0x90, and in group 0xF the sum 256 would wrap to address 0 in the cast to uint8_t.
    for (int high = highGroupFrom; high <= 0xF; ++high)
        for (int low = 1; low <= count; ++low)
            set.Include(uint8_t(high * 16 + low));
    return set;
}

// Works in two steps: first the rows by position, then the reserved addresses by type. A new type
// needs its row at the index equal to its enum value; a row put in or taken out in the middle
// shifts every later type onto the wrong entry.
std::array<TModuleTypeInfo, ModuleTypeCount> MakeTable()
{
    // The number after each row is its index. Entries written as {} hold the place of a value
    // without data, such as 25 or 92 to 94, and must stay so that the later rows keep their index.
    // Too many rows fail to compile, but too few only leave default entries at the end. The
    // doubled braces are needed because the first row is {}, which would otherwise be taken as the
    // initializer of the whole inner array.
    std::array<TModuleTypeInfo, ModuleTypeCount> table{{
    {}, // 0 UNUSED
    Row("KMQ01", "KMQ01", 0.03, {C::mcInputs}, {0x6047}, false, false, true), // 1 KMQ01
    Row("KMQ02", "KMQ02", 0.1, {C::mcRelays}, {0x6047}, false, false, true), // 2 KMQ02
    Row("KMQ03", "KMQ03", 0.1, {C::mcBlinds}, {0x6047}, false, false, true), // 3 KMQ03
    Row("KMQ04-20", "KMQ04-20", 0, {C::mcConfiguration}, {0x6704}, false, true, true), // 4 KMQ04_20
    Row("KMQ05", "KMQ05", 0.13, {C::mcInputs}, {0x6047}, false, false, true), // 5 KMQ05
    Row("KMQ06-20", "KMQ06-20", 0.045, {C::mcDimmers}, {0x6704}, false, true, true), // 6 KMQ06_20
    Row("KMQ07", "KMQ07", 0.05, {C::mcDimmers}, {0x6047}, false, false, true), // 7 KMQ07
    Row("KMQ08", "KMQ08", 0.33, {C::mcRelays}, {0x6047}, false, false, true), // 8 KMQ08
    Row("KMQ09", "KMQ09", 0.2, {C::mcBlinds}, {0x6047}, false, false, true), // 9 KMQ09
    Row("KMQ10", "KMQ10", 0.035, {C::mcInputs}, {0x6047}, false, false, true), // 10 KMQ10
    Row("KMQ11", "KMQ11", 0.03, {C::mcInputs}, {0x6047}, false, false, true), // 11 KMQ11
    Row("KMQ12", "KMQ12", 0.015, {C::mcHeating}, {0x6047}, false, false, true), // 12 KMQ12
    Row("KMQ13_20", "KMQ13_20", 0, {C::mcHeating}, {0x6047}, false, false, false), // 13 KMQ13_20
    Row("KMQ14", "KMQ14", 0.05, {C::mcHeating}, {0x6047}, false, false, true), // 14 KMQ14
    Row("KMQ15", "KMQ15", 0.02, {C::mcDimmers}, {0x6047}, false, false, true), // 15 KMQ15
    Row("KMQ16", "KMQ16", 0.25, {C::mcRelays}, {0x6047}, false, false, true), // 16 KMQ16
    Row("KMQ17", "KMQ17", 0.25, {C::mcRelays}, {0x6047}, false, false, true), // 17 KMQ17
    Row("KMQ18", "KMQ18", 0.1, {C::mcDimmers}, {0x6047}, false, false, true), // 18 KMQ18
    Row("KMQ19", "KMQ19", 0.03, {C::mcInputs}, {0x6047}, false, false, true), // 19 KMQ19
    Row("VOR20", "VOR20", 0.04, {C::mcDimmers}, {0x6047}, false, false, true), // 20 VOR20
    Row("VIZ21", "VIZ21", 0.03, {C::mcDimmers}, {0x6047}, false, false, true), // 21 VIZ21
    Row("KMQ22", "KMQ22", 0.035, {C::mcInputs}, {0x6047}, false, false, true), // 22 KMQ22
    Row("KMQ23", "KMQ23", 0.025, {C::mcInputs}, {0x6047}, false, false, true), // 23 KMQ23
    Row("KMQ24", "KMQ24", 0.02, {C::mcInputs}, {0x6047}, false, false, true), // 24 KMQ24
    {}, // 25 KMQ25
    Row("KMQ26", "KMQ26", 0.035, {C::mcInputs}, {0x6047}, false, false, true), // 26 KMQ26
    Row("KMQ27", "KMQ27", 0.1, {C::mcRelays}, {0x6047}, false, false, true), // 27 KMQ27
    Row("KMQ28", "KMQ28", 0.1, {C::mcBlinds}, {0x6047}, false, false, true), // 28 KMQ28
    Row("KMQ29", "KMQ29", 0.2, {C::mcBlinds}, {0x6047}, false, false, true), // 29 KMQ29
    Row("KMQ30", "KMQ30", 0.018, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 30 KMQ30
    Row("KMQ31", "KMQ31", 0.018, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 31 KMQ31
    Row("KMQ32", "KMQ32", 0.018, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 32 KMQ32
    Row("KMQ33", "KMQ33", 0.022, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 33 KMQ33
    Row("KMQ34", "KMQ34", 0.15, {C::mcInputs}, {0x6047}, false, false, true), // 34 KMQ34
    Row("KMQ35-10", "KMQ35-10", 0.025, {C::mcSensors}, {0x6047}, false, false, true), // 35 KMQ35_10
    Row("KMQ36-20", "KMQ36-20", 0.15, {C::mcDimmers}, {0x6704}, false, true, true), // 36 KMQ36_20
    Row("KMQ37", "KMQ37", 0.022, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 37 KMQ37
    Row("KMQ16-20", "KMQ16-20", 0.025, {C::mcRelays}, {0x6704}, false, false, true), // 38 KMQ16_20
    Row("KMQ17-20", "KMQ17-20", 0.025, {C::mcRelays}, {0x6704}, false, false, true), // 39 KMQ17_20
    Row("KMQ38", "KMQ38", 0.022, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 40 KMQ38
    Row("KMQ39", "KMQ39", 0.035, {C::mcRelays}, {0x6047}, false, false, true), // 41 KMQ39
    Row("KMQ40", "KMQ40", 0.01, {C::mcSensors}, {0x2B30}, false, false, true), // 42 KMQ40
    Row("KMQ41", "KMQ41", 0.025, {C::mcSensors}, {0x6047}, false, false, true), // 43 KMQ41
    Row("KMQ35", "KMQ35", 0.025, {C::mcSensors}, {0x6047}, false, false, true), // 44 KMQ35
    Row("KMQ42", "KMQ42", 0.025, {C::mcInputs, C::mcHeating, C::mcSensors}, {0xE059}, false, false, true), // 45 KMQ42
    Row("KMQ43", "KMQ43", 0.1, {C::mcBlinds}, {0x6047}, false, false, true), // 46 KMQ43
    Row("VIZ21-R", "KMQ44", 0.03, {C::mcDimmers}, {0x6047}, false, false, true), // 47 KMQ44
    Row("KMQ45", "KMQ45", 0.03, {C::mcInputs}, {0x6047}, false, false, true), // 48 kmQ45
    Row("KMMETEO", "KMMETEO", 0.03, {C::mcSensors}, {0x6047}, false, false, true), // 49 kmMETEO
    Row("KMQ46", "KMQ46", 0.55, {C::mcInputs, C::mcSensors}, {0xE059, 0x6061}, true, false, true), // 50 KMQ46
    Row("KMQ47", "KMQ47", 0.3, {C::mcInputs, C::mcSensors}, {0x2B30}, false, false, true), // 51 KMQ47
    Row("KMQ48", "KMQ48", 0.11, {C::mcInputs, C::mcHeating}, {0x4204}, false, false, true), // 52 KMQ48
    Row("KMQ49", "KMQ49", 0.11, {C::mcInputs, C::mcHeating}, {0x4204}, false, false, true), // 53 KMQ49
    Row("KMQ50", "KMQ50", 0.11, {C::mcInputs, C::mcHeating}, {0x4204}, false, false, true), // 54 KMQ50
    Row("KMQ51", "KMQ51", 0.12, {C::mcInputs, C::mcHeating}, {0x4204}, false, false, true), // 55 KMQ51
    Row("KMQ52", "KMQ52", 0.11, {C::mcInputs, C::mcHeating, C::mcSensors}, {0x4204}, false, false, true), // 56 KMQ52
    Row("KMQ53", "KMQ53", 0.5, {C::mcConfiguration}, {0x4504}, false, false, true), // 57 KMQ53
    Row("KMQ30-2", "KMQ30-2", 0.018, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 58 KMQ30_2
    Row("KMQ31-2", "KMQ31-2", 0.018, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 59 KMQ31_2
    Row("KMQ32-2", "KMQ32-2", 0.018, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 60 KMQ32_2
    Row("KMQ38-2", "KMQ38-2", 0.022, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 61 KMQ38_2
    Row("KMQ42-2", "KMQ42-2", 0.018, {C::mcInputs, C::mcHeating}, {0xE059}, false, false, true), // 62 KMQ42_2
    Row("KMQ54", "KMQ54", 0.5, {C::mcConfiguration}, {0x4504}, false, false, true), // 63 KMQ54
    Row("KMQ55", "KMQ55", 0.5, {C::mcConfiguration}, {0x4504}, false, false, true), // 64 KMQ55
    Row("KMQ13", "KMQ13", 0.05, {C::mcRelays}, {0x6047}, false, false, true), // 65 KMQ13
    Row("KMKP", "KMKP", 0.13, {C::mcInputs}, {0x4004}, false, false, true), // 66 KMKP
    Row("KMIN", "KMIN", 0.02, {C::mcInputs}, {0x4004}, false, false, true), // 67 KMIN
    Row("KMQ56", "KMQ56", 0.05, {C::mcInputs}, {0x4004}, false, false, true), // 68 KMQ56
    Row("KMDALI", "KMDALI", 0.3, {C::mcRelays, C::mcDimmers}, {0x4204, 0x4204}, false, true, true), // 69 KMDALI
    Row("KMQ41-2", "KMQ41-2", 0.02, {C::mcSensors}, {0x2B30}, false, false, false), // 70 KMQ41_2
    {}, // 71 KMQ57
    Row("KMQ16-10", "KMQ16-10", 0.25, {C::mcRelays}, {0x6047}, false, false, true), // 72 KMQ16_10
    Row("KMQ17-10", "KMQ17-10", 0.25, {C::mcRelays}, {0x6047}, false, false, true), // 73 KMQ17_10
    Row("KMQ29-10", "KMQ29-10", 0.2, {C::mcBlinds}, {0x6047}, false, false, true), // 74 KMQ29_10
    Row("KMQ58-20", "KMQ58-20", 0.15, {C::mcDimmers}, {0x6704}, false, true, true), // 75 KMQ58_20
    Row("KMQ59-20", "KMQ59-20", 0.1, {C::mcInputs}, {0x6704}, false, true, true), // 76 KMQ59_20
    Row("KMPIR-20", "KMPIR-20", 0.015, {C::mcSensors}, {0x6704}, false, true, true), // 77 KMPIR_20
    Row("KMQ60-20", "KMQ60-20", 0.15, {C::mcInputs}, {0x6704}, false, true, true), // 78 KMQ60_20
    Row("KMQ48-20", "KMQ48-20", 0.12, {C::mcInputs, C::mcHeating}, {0x6704}, false, true, true), // 79 KMQ48_20
    Row("KMQ49-20", "KMQ49-20", 0.12, {C::mcInputs, C::mcHeating}, {0x6704}, false, true, true), // 80 KMQ49_20
    Row("KMQ50-20", "KMQ50-20", 0.12, {C::mcInputs, C::mcHeating}, {0x6704}, false, true, true), // 81 KMQ50_20
    Row("KMQ51-20", "KMQ51-20", 0.12, {C::mcInputs, C::mcHeating}, {0x6704}, false, true, true), // 82 KMQ51_20
    Row("KMQ61-20", "KMQ61-20", 0.12, {C::mcInputs, C::mcHeating}, {0x6704}, false, true, true), // 83 KMQ61_20
    Row("KMQ30-20", "KMQ30-20", 0.03, {C::mcInputs, C::mcHeating}, {0x6704}, false, true, true), // 84 KMQ30_20
    Row("KMQ31-20", "KMQ31-20", 0.03, {C::mcInputs, C::mcHeating}, {0x6704}, false, true, true), // 85 KMQ31_20
    Row("KMQ32-20", "KMQ32-20", 0.03, {C::mcInputs, C::mcHeating}, {0x6704}, false, true, true), // 86 KMQ32_20
    Row("KMQ33-20", "KMQ33-20", 0.03, {C::mcInputs, C::mcHeating}, {0x6704}, false, true, true), // 87 KMQ33_20
    {}, // 88 KMQ62_20
    Row("KMQ35-20", "KMQ35-20", 0.02, {C::mcSensors}, {0x6704}, false, true, true), // 89 KMQ35_20
    Row("KMDALI-20", "KMDALI-20", 0.3, {C::mcRelays, C::mcDimmers}, {0x6704}, false, true, true), // 90 KMDALI_20
    Row("KMQ53-20", "KMQ53-20", 0.55, {C::mcConfiguration}, {0x6704}, false, true, true), // 91 KMQ53_20
    {}, // 92 KMQ63_20
    {}, // 93 KMQ64_20
    {}, // 94 KMQ65_20
    Row("KMQ42-20", "KQ42-20", 0.3, {C::mcInputs, C::mcHeating}, {0x6704}, false, true, true), // 95 KMQ42_20
    Row("KMQ53-21", "KMQ53-21", 0.55, {C::mcConfiguration}, {0x6704}, false, true, true), // 96 KMQ53_21
    Row("KMQ29-20", "KMQ29-20", 0, {C::mcBlinds}, {0x6704}, false, true, true), // 97 KMQ29_20
    }};
    // Changes the table in place through the reference capture. The set is replaced and not
    // merged, so a second call for the same type would discard the first set.
    const auto reserve = [&](TModuleType type, const TByteSet& addresses) {
        table[std::size_t(type)].ReservedAddresses = addresses;
    };
    const TByteSet inputs{0xF0, 0xF1, 0xF2, 0xF3};
    reserve(TModuleType::KMQ01, inputs);
    reserve(TModuleType::KMQ05, inputs);
    // One address in each of eight groups: 0x81, 0x91 and so on up to 0xF1.
    for (TModuleType t : {TModuleType::KMQ02, TModuleType::KMQ07, TModuleType::KMQ12, TModuleType::KMQ15,
                          TModuleType::VOR20})
        reserve(t, LearningAddresses(0x8, 1));
    // Starts at group 0xB, which leaves five addresses: 0xB1, 0xC1, 0xD1, 0xE1 and 0xF1.
    reserve(TModuleType::KMQ03, LearningAddresses(0xB, 1));
    // Four addresses in each of eight groups make 32: 0x81 to 0x84, 0x91 to 0x94 and so on up to
    // 0xF1 to 0xF4.
    reserve(TModuleType::KMQ08, LearningAddresses(0x8, 4));
    reserve(TModuleType::KMQ09, LearningAddresses(0xB, 2));
    // Types not named in the calls above keep the default set from their row.
    return table;
}

} // namespace

// Neither the table nor the name search depends on this flag: a type is found by name whichever
// value it has.
bool ShowUnreleasedModules = false;

const std::array<TModuleTypeInfo, ModuleTypeCount>& ModuleTypeTable()
{
    // A local static is built once, on the first call, even when several threads make that call
    // together. It also lets initializers of globals in other source files use the table, whatever
    // order they run in. The returned reference stays valid until static objects are destroyed at
    // program exit.
    static const std::array<TModuleTypeInfo, ModuleTypeCount> table = MakeTable();
    return table;
}

// The text must match a whole name apart from upper and lower case; spaces are not trimmed and
// parts do not count, so "kmq01" finds KMQ01 but "KMQ1" finds nothing. typeId is written only on a
// match, so the caller has to test the result before using it.
bool FindModuleTypeByName(const QString& text, TModuleType& typeId)
{
    const auto& table = ModuleTypeTable();
    // Goes through the rows in index order, so if a text fitted two types, the one with the lower
    // value would be returned.
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Both names count because they can differ: row 47 has the name VIZ21-R and the display
        // name KMQ44, and either text gives TModuleType::KMQ44.
        if (QString::compare(text, table[i].DisplayName, Qt::CaseInsensitive) == 0
            || QString::compare(text, table[i].Name, Qt::CaseInsensitive) == 0) {
            // The cast is right only while the rows stand in the order of the enum values.
            typeId = TModuleType(i);
            return true;
        }
    }
    return false;
}

} // namespace Quorix
