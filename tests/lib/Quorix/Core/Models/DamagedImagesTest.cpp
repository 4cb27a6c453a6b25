#include "RoundTripFixture.h"

#include "Quorix/Core/Module/ModuleFactory.h"

#include <QTemporaryDir>

#include <random>

using namespace Quorix;

namespace {

// Random bytes over the whole image: what a damaged module or dump can give.
TRawMemory RandomImage(std::mt19937& random, int size)
{
    TRawMemory image(std::size_t(size), 0);
    for (uint8_t& byte : image)
        byte = uint8_t(random());
    return image;
}

} // namespace

class DamagedImages : public RoundTripFixture
{
protected:
    static TRawMemory Whole(const TModule& module) { return module.Memory().ReadArray(0, module.Memory().Size()); }
};

// A read and write of any image gives an image that the next read and write leaves as it is: a
// value the model clamps or cannot hold is canonicalised by the first cycle, never by a later one.
TEST_F(DamagedImages, OneReadAndWriteReachesTheFixedPoint)
{
    constexpr int ImagesPerForm = 1;
    for (int code = 0; code < ModuleTypeCount; ++code) {
        const auto type = TModuleType(code);
        if (!TModuleFactory::CreateModule(type))
            continue;
        std::mt19937 random{uint32_t(code)};
        for (const int build : {0x0948, 0x3000}) {
            int read = 0;
            for (int attempt = 0; attempt < 4 * ImagesPerForm && read < ImagesPerForm; ++attempt) {
                TModule* module = Create(type, build);
                module->Memory().WriteArray(0, RandomImage(random, module->Memory().Size()));
                if (module->Deserialize(build, false)) {
                    ++read;
                    const TRawMemory first = Whole(*module);
                    EXPECT_TRUE(module->Deserialize(build, false)) << code << " " << build << " " << attempt;
                    EXPECT_EQ(Whole(*module), first) << code << " " << build << " " << attempt;
                }
                Installation().Modules().RemoveAndFree(module);
            }
        }
    }
}

// A refused image stays as the module gave it through a new caption, a terminator toggle, a layer
// change and an export of its memory.
TEST_F(DamagedImages, ARefusedImageStaysThroughChangesAndExport)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString dump = folder.filePath(QStringLiteral("module.bin"));
    const struct
    {
        TModuleType Type;
        int Build;
    } forms[] = {{TModuleType::KMQ33, 0x2000},   {TModuleType::KMQ37, 0x2000},    {TModuleType::KMQ38, 0x2000},
                 {TModuleType::KMQ51, 0x0300},   {TModuleType::KMQ38_2, 0x2000},  {TModuleType::KMQ51_20, 0x0300},
                 {TModuleType::KMQ33_20, 0x0948}};
    std::mt19937 random(37);
    for (const auto& form : forms) {
        const int code = int(form.Type);
        TModule* module = nullptr;
        TRawMemory image;
        for (int attempt = 0; attempt < 32 && !module; ++attempt) {
            TModule* candidate = Create(form.Type, form.Build);
            image = RandomImage(random, candidate->Memory().Size());
            candidate->Memory().WriteArray(0, image);
            if (!candidate->Deserialize(form.Build, false))
                module = candidate;
            else
                Installation().Modules().RemoveAndFree(candidate);
        }
        ASSERT_NE(module, nullptr) << code;
        EXPECT_EQ(Whole(*module), image) << code;

        module->SetCaption(QStringLiteral("Hall"));
        module->Serialize();
        EXPECT_EQ(Whole(*module), image) << code << " caption";
        module->SetTerminatorStatus(!module->Terminator());
        module->Serialize();
        EXPECT_EQ(Whole(*module), image) << code << " terminator";
        module->SetLayer(module->Layer() + 1);
        module->Serialize();
        EXPECT_EQ(Whole(*module), image) << code << " layer";

        module->Serialize();
        module->Memory().SaveToFile(dump);
        QFile file(dump);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        EXPECT_EQ(TRawMemory(saved.begin(), saved.end()), image) << code << " export";
        Installation().Modules().RemoveAndFree(module);
    }
}
