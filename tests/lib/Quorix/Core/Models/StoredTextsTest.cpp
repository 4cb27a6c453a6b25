#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Memory.h"
#include "support/MarkedTranslation.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

using namespace Quorix;
using QuorixTest::TMarkedTranslation;

namespace {

TRawMemory FactoryImage(TModuleType type, int build)
{
    const auto module = TModuleFactory::CreateModule(type);
    module->SetBuild(build);
    module->FactoryDefaults();
    module->Serialize();
    return module->Memory().ReadArray(0, module->Memory().Size());
}

// Where the images part, with the bytes that follow there in each.
std::string FirstDifference(const TRawMemory& a, const TRawMemory& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const auto from = [at](const TRawMemory& image) {
        const std::size_t count = at < image.size() ? std::min<std::size_t>(24, image.size() - at) : 0;
        return QByteArray(reinterpret_cast<const char*>(image.data() + at), int(count)).toHex().toStdString();
    };
    return "at byte " + std::to_string(at) + ": " + from(a) + " / " + from(b);
}

} // namespace

// Default names (channel captions, zone and mode names, LCD lines, the texts drawn into factory
// pictures) are written into the module: they stay English whatever the interface language, so
// that a module set up in Dutch reads the same in French.
TEST(StoredTexts, FactoryImagesDoNotDependOnTheInterfaceLanguage)
{
    for (std::size_t code = 0; code < ModuleTypeTable().size(); ++code) {
        const auto type = TModuleType(code);
        if (!TModuleFactory::CreateModule(type))
            continue;
        for (const int build : {0, 0xFFFF}) {
            const TRawMemory english = FactoryImage(type, build);
            std::optional<TMarkedTranslation> translation(std::in_place);
            const TRawMemory translated = FactoryImage(type, build);
            translation.reset();
            EXPECT_TRUE(translated == english) << ModuleTypeInfo(type).Name.data() << " build " << build << " "
                                               << FirstDifference(translated, english);
        }
    }
}

TEST(StoredTexts, ANewTransmitterIsNamedInEnglish)
{
    const TMarkedTranslation translation;
    EXPECT_EQ(TRFTransmitter().Name(), "Noname");
}

// The labels of an OLED panel's factory pictures are kept with the project and drawn again from it.
TEST(StoredTexts, TheLabelsOfAnOledPanelsFactoryPicturesAreEnglish)
{
    const TMarkedTranslation translation;
    TKMQ33 panel;
    panel.FactoryDefaults();
    EXPECT_EQ(panel.Pages(0).Picture().GetText(TTextPosition::tpTopLeft), "Chan. 1");
    EXPECT_EQ(panel.Pages(TOledGlassPanel::PageCount - 1).Picture().GetText(TTextPosition::tpBottomLeft), "Chan. 32");
}
