// Every kind of text that a model writes into its module's image (captions, names, units, page
// texts) holds one byte per character: a character the module cannot store goes in as "?", so the
// text read back from the image is the text written, never the low bytes of other characters.
#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Blocks/PushButtonSettings.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/PushButtons.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/Catalogues.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Quorix;

namespace {

// A text writer of a model: where the model keeps the text.
struct TTextWriter
{
    const char* Name;
    TModuleType Type;
    int Build;
    std::function<void(TModule&, const QString&)> Set;
    std::function<QString(TModule&)> Get;
};

TAnalogInChannel& AnalogInput(TModule& module)
{
    return *dynamic_cast<TKMQ46&>(module).AnalogInputs().GetChannelBySubIdx(1);
}

TRFTransmitter& Transmitter(TModule& module)
{
    TRFTransmitters& transmitters = dynamic_cast<TKMQ26&>(module).Transmitters();
    if (transmitters.Count() == 0)
        transmitters.Add(std::make_unique<TRFTransmitter>());
    return *transmitters.Item(0);
}

TColorPalette& Palette(TModule& module)
{
    // The first entry is fixed.
    return dynamic_cast<TEdgeLit&>(module).GetColorPalettes().Item(1);
}

TZoneProgram& Zone(TModule& module)
{
    return dynamic_cast<TKMQ14&>(module).ZonePrograms().GetProgram(1);
}

const TTextWriter Writers[] = {
    {"ModuleCaption", TModuleType::KMQ46, 0x2120, [](TModule& m, const QString& t) { m.SetCaption(t); },
     [](TModule& m) { return m.Caption(); }},
    {"ModuleCaptionInParts", TModuleType::KMQ18, 0x1915, [](TModule& m, const QString& t) { m.SetCaption(t); },
     [](TModule& m) { return m.Caption(); }},
    {"ChannelCaption", TModuleType::KMQ46, 0x2120,
     [](TModule& m, const QString& t) { AnalogInput(m).SetCaption(t); },
     [](TModule& m) { return AnalogInput(m).GetCaption(); }},
    {"SensorModeName", TModuleType::KMQ46, 0x2120,
     [](TModule& m, const QString& t) { AnalogInput(m).SetNameMode(2, t); },
     [](TModule& m) { return AnalogInput(m).NameMode(2); }},
    {"SensorUnit", TModuleType::KMQ46, 0x2120,
     [](TModule& m, const QString& t) { AnalogInput(m).SetUnitCharacter(t); },
     [](TModule& m) { return AnalogInput(m).UnitCharacter(); }},
    {"TransmitterName", TModuleType::KMQ26, 0x1409, [](TModule& m, const QString& t) { Transmitter(m).SetName(t); },
     [](TModule& m) { return Transmitter(m).Name(); }},
    {"ZoneName", TModuleType::KMQ14, 0x1002, [](TModule& m, const QString& t) { Zone(m).SetCaption(t); },
     [](TModule& m) { return Zone(m).Caption(); }},
    {"PaletteName", TModuleType::KMQ49, 0x2310, [](TModule& m, const QString& t) { Palette(m).SetName(t); },
     [](TModule& m) { return Palette(m).Name(); }},
    {"LcdPageText", TModuleType::KMQ19, 0x1300,
     [](TModule& m, const QString& t) { dynamic_cast<TKMQ19&>(m).LcdPages()[2].Line2 = t; },
     [](TModule& m) { return dynamic_cast<TKMQ19&>(m).LcdPages()[2].Line2; }},
    {"LcdLine", TModuleType::KMQ11, 0x0100,
     [](TModule& m, const QString& t) { dynamic_cast<TKMQ11&>(m).LcdLine(1) = t; },
     [](TModule& m) { return dynamic_cast<TKMQ11&>(m).LcdLine(1); }},
};

void PrintTo(const TTextWriter& writer, std::ostream* os)
{
    *os << writer.Name;
}

class ModuleTexts : public ::testing::TestWithParam<TTextWriter>
{
protected:
    static void SetUpTestSuite() { QuorixTest::CreateCatalogues(); }
};

} // namespace

TEST_P(ModuleTexts, ACharacterTheModuleCannotStoreComesBackAsAQuestionMark)
{
    std::unique_ptr<TModule> module = TModuleFactory::CreateModule(GetParam().Type);
    ASSERT_TRUE(module);
    module->SetBuild(GetParam().Build);
    module->FactoryDefaults();
    // The euro sign, y with diaeresis (0xFF ends a text in memory) and a character of two UTF-16
    // units; the degree sign is Latin-1.
    GetParam().Set(*module, QString::fromUtf8("°\u20AC\u00FF\U0001F321b"));
    module->Serialize();
    module->Deserialize();
    EXPECT_EQ(GetParam().Get(*module), QStringLiteral("°???b"));
}

INSTANTIATE_TEST_SUITE_P(Writers, ModuleTexts, ::testing::ValuesIn(Writers),
                         [](const ::testing::TestParamInfo<TTextWriter>& info) { return std::string(info.param.Name); });
