/*
 * Tests a four-output LED dimmer whose outputs act as four dimmers, as one RGB channel plus a
 * dimmer, or as one RGBW channel. The combination is stored in one device type byte per output,
 * and both visibility and link lookup follow from those bytes. The first fixture patches the bytes
 * or sends frames and looks at the channels; the second fills a whole module for each combination
 * and hands it to the round-trip check. Channels outside the current combination still exist as
 * objects but are hidden, and much of what is tested is how they behave then.
 */
#include "RoundTripFixture.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Exceptions.h"
#include "support/PacketHelpers.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

using TBytes = std::vector<uint8_t>;

// Start of the first output's record. The records are 100 bytes apart and begin with the device
// type, so the fourth output's type is at 1644 + 300 = 1944.
constexpr int32_t Records = 1644;

class LedPwm : public ModelFixture
{
protected:
    // Sends the bytes as a frame from the module's own main address, so they are handled as if the
    // module had reported them.
    static void Receive(TModule& module, std::vector<uint8_t> data)
    {
        module.TranslatePacket(Frame(TPriority::yqLow, module.MainAddress(), std::move(data)));
    }
    // Writes the four device type bytes straight into memory, without telling the model. The
    // caller has to pass at least four bytes, as the index is not checked.
    static void SetDeviceBytes(TKMQ06_20& module, const TBytes& bytes)
    {
        for (int k = 0; k < 4; ++k)
            module.Memory().SetData(Records + 100 * k, bytes[std::size_t(k)]);
    }
    // The visible channels: "RGB", "RGBW", or the dimmer's number.
    static QStringList Visible(const TKMQ06_20& module)
    {
        QStringList visible;
        if (module.RGBChannel().Visible())
            visible << "RGB";
        if (module.RGBWChannel().Visible())
            visible << "RGBW";
        for (int k = 0; k < 4; ++k)
            if (module.DimChannels().GetChannelBySubIdx(k)->Visible())
                visible << QString::number(k + 1);
        return visible;
    }
};

} // namespace

TEST_F(LedPwm, TheCombinationFromTheDeviceTypeBytes)
{
    TKMQ06_20* module = Add<TKMQ06_20>(0x20, 0x2614);
    ASSERT_TRUE(TModuleFactory::CreateModule(TModuleType::KMQ06_20));
    // A module that has read nothing yet shows the four dimmers.
    EXPECT_EQ(Visible(*module), (QStringList{"1", "2", "3", "4"}));
    // Two patterns select a colour channel: 8 followed by three 255, and 240, 255, 255 with a 6
    // for the last dimmer. The last two rows mix these patterns and fall back to four dimmers.
    const struct
    {
        TBytes Bytes;
        QStringList Visible;
    } cases[] = {
        {{8, 255, 255, 255}, {"RGBW"}},
        {{240, 255, 255, 6}, {"RGB", "4"}},
        {{6, 6, 6, 6}, {"1", "2", "3", "4"}},
        {{240, 255, 255, 255}, {"1", "2", "3", "4"}},
        {{8, 255, 255, 6}, {"1", "2", "3", "4"}},
    };
    for (const auto& c : cases) {
        SetDeviceBytes(*module, c.Bytes);
        // One module serves all the rows, so each update also has to undo the visibility left by
        // the row before.
        module->UpdateVisibilityFromMemory();
        EXPECT_EQ(Visible(*module), c.Visible);
    }

    // Links bind to the visible channel of a number only: the RGB channel, not dimmer 1.
    SetDeviceBytes(*module, {240, 255, 255, 6});
    EXPECT_EQ(module->GetChannelById(0x20, 1, TActionType::atSubject), &module->RGBChannel());
    // Channel numbers are bits, so 8 is the fourth dimmer. Number 1 is shared by dimmer 1 and the
    // colour channel, and number 2 belongs to a hidden dimmer, which gives null.
    EXPECT_EQ(module->GetChannelById(0x20, 8, TActionType::atSubject), module->DimChannels().GetChannelBySubIdx(3));
    EXPECT_EQ(module->GetChannelById(0x20, 2, TActionType::atSubject), nullptr);
}

TEST_F(LedPwm, ColourTexts)
{
    TKMQ06_20* module = Add<TKMQ06_20>(0x20, 0x2614);
    TRGBWChannel& rgb = module->RGBChannel();
    TRGBWChannel& rgbw = module->RGBWChannel();
    // Hidden colour channels take no colours.
    Receive(*module, {0xA5, 1, 0x10, 0x20, 0x30, 0x40});
    EXPECT_EQ(rgbw.GetColor(), "");

    // Both colour channels are shown together, which no stored combination does, so that one frame
    // can check both text forms.
    rgb.SetVisible(true);
    rgbw.SetVisible(true);
    Receive(*module, {0xA5, 1, 0x10, 0x20, 0x30, 0x40});
    // The white part is printed as hex digits too: 0x40 becomes 40 in front of the percent sign.
    // The RGB channel ignores that fourth byte.
    EXPECT_EQ(rgbw.GetColor(), "#102030_40%");
    EXPECT_EQ(rgb.GetColor(), "#102030");
    // A colour frame leaves the level untouched.
    EXPECT_EQ(rgbw.ActualLevel().Level, 0);
    // A settings answer of another setting is not theirs; the level's carries the colour too.
    Receive(*module, {0xE8, 1, 0x19, 0x63, 0x0A, 0x0B, 0x0C, 0x0D});
    EXPECT_EQ(rgbw.ActualLevel().Level, 0);
    Receive(*module, {0xE8, 1, 0x1A, 0x63, 0x0A, 0x0B, 0x0C, 0x0D});
    EXPECT_EQ(rgbw.ActualLevel().Level, 0x63);
    EXPECT_EQ(rgbw.GetColor(), "#0A0B0C_0D%");
    EXPECT_EQ(rgb.GetColor(), "#0A0B0C");
    // The dimmer status frame as for a dim channel.
    Receive(*module, {0xEE, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(rgbw.GetDimmerStatus(), TDimmerStatus::dsInhibited);
    EXPECT_TRUE(rgbw.GetInhibitStatus());
    // A colour frame too short for its channel is reported.
    EXPECT_THROW(Receive(*module, {0xA5, 1, 0x10, 0x20, 0x30}), EBusError);
}

TEST_F(LedPwm, TheCombinationIsWrittenAfterTheDimmers)
{
    TKMQ06_20* module = Add<TKMQ06_20>(0x20, 0x2614);
    module->FactoryDefaults();
    // Neither 3 nor -1 is what ends up in memory: all four outputs are expected to be written as
    // 6, the byte of a visible dimmer.
    for (int k = 0; k < 4; ++k)
        module->DimChannels().GetChannelBySubIdx(k)->SetDeviceType(int8_t(k == 3 ? -1 : 3));
    module->Serialize();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(module->Memory().Data(Records + 100 * k), 6) << k;

    // RGB and dimmer 4: the RGB channel's caption for outputs 1 to 3, dimmer 4's at 48.
    module->SetRGBEnabled(true);
    // SetRGBEnabled records the choice and ToggleVisibility then applies it to the channels, so
    // they are called in this order before captions are set and written.
    module->ToggleVisibility();
    module->RGBChannel().SetCaption("Kitchen strip");
    module->DimChannels().GetChannelBySubIdx(3)->SetCaption("Spot");
    module->Serialize();
    // Captions are 16 bytes each, so 0, 16 and 32 are those of the three outputs the colour
    // channel uses, and 48 = 3 * 16 is the fourth's.
    for (const int32_t caption : {0, 16, 32})
        EXPECT_EQ(module->Memory().ReadString(caption, 16, QString()), "Kitchen strip") << caption;
    EXPECT_EQ(module->Memory().ReadString(48, 16, QString()), "Spot");
    EXPECT_EQ(Image(*module, Records, 1), TBytes{240});
    EXPECT_EQ(Image(*module, Records + 100, 1), TBytes{255});
    EXPECT_EQ(Image(*module, Records + 300, 1), TBytes{6});
    // A palette entry in place of each scene of the outputs the colour channel uses.
    module->GetColorPalettes().Item(1).SetRed(0x11);
    module->Serialize();
    // The palette lies in the third output's record, at 1644 + 200 + 9 = 1853: a 255, then red,
    // green, blue and white. The last three are compared with the model because just red was
    // changed.
    EXPECT_EQ(Image(*module, Records + 200 + 9, 5), (TBytes{255, 0x11, module->GetColorPalettes().Item(1).Green(),
                                                            module->GetColorPalettes().Item(1).Blue(),
                                                            module->GetColorPalettes().Item(1).White()}));
}

TEST_F(LedPwm, ReadingDropsTheLinksOfHiddenChannels)
{
    TKMQ06_20* module = Add<TKMQ06_20>(0x20, 0x2614);
    module->FactoryDefaults();
    TDimChannel& first = *module->DimChannels().GetChannelBySubIdx(0);
    first.Actions().Add(Initiator(0), 20)->SetParameters({0xFF, 0xFF, 0xFF, 0});
    module->Serialize();
    // Changes the stored combination behind the model's back, so that the read has to hide dimmer
    // 1 although its link is still in the image.
    SetDeviceBytes(*module, {8, 255, 255, 255});
    module->Deserialize();
    EXPECT_EQ(Visible(*module), QStringList{"RGBW"});
    EXPECT_EQ(first.Actions().Count(), 0);
    EXPECT_TRUE(module->RGBWEnabled());

    // Going back to the defaults also has to undo the RGBW combination and show the dimmers again.
    module->FactoryDefaults();
    EXPECT_EQ(Visible(*module), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(first.MinimumLevel(), 1);
    module->RequestSensorStatus();
    EXPECT_EQ(Online.Written(1), QStringList{"FB 20: E7 FF FF 1A"});
}

namespace {

class LedPwmRoundTrip : public RoundTripFixture
{
protected:
    // Shifts the values by k to keep the outputs apart: output index 3 gets levels 3 and 203 and a
    // fade value of 0x43.
    static void Levels(TLevelChannel& channel, int k)
    {
        channel.SetMinimumLevel(uint8_t(k));
        channel.SetMaximumLevel(uint8_t(200 + k));
        channel.FadeTimeRate().SetValue(uint8_t(0x40 + k));
    }
    // What a hidden colour channel reads: the first output's caption and levels.
    static void Mirror(TRGBWChannel& channel, const TLevelChannel& from)
    {
        channel.SetCaption(from.GetCaption());
        channel.SetMinimumLevel(from.MinimumLevel());
        channel.SetMaximumLevel(from.MaximumLevel());
        channel.FadeTimeRate().SetValue(from.FadeTimeRate().Value());
    }

    // Sets a module up the way it will look after being read, hidden channels included, because
    // those are compared as well. At most one of the two flags may be true.
    TModule* Fill(bool rgb, bool rgbw)
    {
        auto* module = static_cast<TKMQ06_20*>(Create(TModuleType::KMQ06_20, 0x2614));
        module->SetCaption("Garden lights");
        module->SetRGBEnabled(rgb);
        module->SetRGBWEnabled(rgbw);
        module->ToggleVisibility();
        // Starts at the first output still run as a dimmer: 0 without a colour channel, 3 with
        // RGB, and 4 with RGBW, where the loop does not run.
        for (int k = (rgbw ? 4 : rgb ? 3 : 0); k < 4; ++k) {
            TDimChannel& dimmer = *module->DimChannels().GetChannelBySubIdx(k);
            dimmer.SetCaption(QStringLiteral("Output %1").arg(k + 1));
            // The byte a visible dimmer is written as, so the value survives the round trip
            // unchanged.
            dimmer.SetDeviceType(6);
            Levels(dimmer, k);
            for (int s = 0; s < dimmer.Scenes().Count(); ++s)
                dimmer.Scenes().Item(s) = {uint8_t(s + k), 255, 255, 255, 255};
            dimmer.Actions().Add(Initiator(k), 20)->SetParameters({0xFF, 0xFF, 0xFF, 0});
        }
        TColorPalettes& palettes = module->GetColorPalettes();
        for (int s = 0; s < palettes.Count(); ++s) {
            TColorPalette& palette = palettes.Item(s);
            palette.SetSaturation(0);
            const bool lost = !rgb && !rgbw; // the dimmers' scenes take the palettes' place
            // With four dimmers the palettes have no room in the image and read back as 255, so
            // they are set to that beforehand.
            palette.SetRed(lost ? 255 : uint8_t(s));
            palette.SetGreen(lost ? 255 : uint8_t(2 * s));
            palette.SetBlue(lost ? 255 : uint8_t(3 * s));
            palette.SetWhite(lost ? 255 : uint8_t(4 * s));
        }
        // Without a colour channel these references are bound but not used; the else branch names
        // both channels itself.
        TRGBWChannel& used = rgbw ? module->RGBWChannel() : module->RGBChannel();
        TRGBWChannel& other = rgbw ? module->RGBChannel() : module->RGBWChannel();
        if (rgb || rgbw) {
            used.SetCaption("Colour");
            Levels(used, 9);
            used.Actions().Add(Initiator(1), 20)->SetParameters({0xFF, 0xFF, 0xFF, 0});
            // Has to come after the caption and levels of the used channel are set, as it copies
            // them. The link is not copied, because reading drops the links of hidden channels.
            Mirror(other, used);
        } else {
            Mirror(module->RGBChannel(), *module->DimChannels().GetChannelBySubIdx(0));
            Mirror(module->RGBWChannel(), *module->DimChannels().GetChannelBySubIdx(0));
        }
        return module;
    }
};

} // namespace

TEST_F(LedPwmRoundTrip, EveryCombinationComesBackWhole)
{
    // Four dimmers, RGB with a dimmer, and RGBW; the pair with both flags true is not a
    // combination the bytes can express.
    for (const auto& [rgb, rgbw] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(QStringLiteral("rgb %1 rgbw %2").arg(rgb).arg(rgbw).toStdString());
        ExpectComesBackWhole(Fill(rgb, rgbw));
    }
}
