// The edge-lit OLED panel window through its widgets: the tabs of the glass panel and the edge-lit
// ones, opened bitmaps by size and depth, the startup page of a page that is hidden, the edge
// lighting during the screensaver by firmware, stored values that no control shows, and a page
// picture composed in the editor that reaches a simulated panel.
#include "../ChannelWindowFixture.h"

#include "forms/common/FileDialogs.h"
#include "forms/config/dialogs/EdgeLitPictureDrawing.h"
#include "forms/config/factory/WindowFactory.h"
#include "forms/config/rules/PushButtonRules.h"
#include "forms/config/windows/EdgeLitOledWindow.h"

#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory/Block.h"
#include "Quorix/RLEncoder.h"
#include "support/ModalWindows.h"
#include "support/SimulatedEdgeLit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTest>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Checks the edge-lit OLED panel window by preparing a panel, opening the window on it, operating
// its widgets and reading the panel again after closing. Many cases ask for two things: that a
// stored value is shown properly, and that closing the window untouched does not alter it. The
// last test goes further and sends an edited picture over a simulated bus and back. Message boxes
// and dialogs are answered by callbacks, which must be installed before the click that opens them.
class EdgeLitOledWindowTest : public ChannelWindowFixture
{
protected:
    // The file dialog answerer lives outside the fixture, so the one set by the bitmap test is
    // removed here.
    ~EdgeLitOledWindowTest() override { SetFileDialogAnswerer({}); }

    // A click, then the window's refresh of its enabling rules.
    static void Click(QWidget& window, const char* name)
    {
        // click() has no effect on a disabled button. The events are processed afterwards because
        // the enabling rules are refreshed through the event loop, not within the click.
        Find<QAbstractButton>(window, name).click();
        QCoreApplication::processEvents();
    }
    // The texts of the message boxes shown from now on, each answered with OK.
    QStringList& Told()
    {
        // The reference returned is to the fixture's own list, which this call does not empty. A
        // test that loops over several windows has to clear it between cases.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            FTold << box.text();
            return QMessageBox::Ok;
        });
        return FTold;
    }
    // A picture of every tab, to look at.
    static void SaveTabs(QWidget& window, const QString& name)
    {
        // Both tab controls are walked and put back on their first tab, so the checks that follow
        // start from the same state as without the pictures.
        for (const char* pages : {"pctrlTouchPanel", "pctrlConfiguration"}) {
            auto& tabs = Find<QTabWidget>(window, pages);
            for (int i = 0; i < tabs.count(); ++i) {
                tabs.setCurrentIndex(i);
                QCoreApplication::processEvents();
                EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("%1_%2_%3").arg(name, pages).arg(i)));
            }
            tabs.setCurrentIndex(0);
        }
    }

private:
    QStringList FTold;
};

TEST_F(EdgeLitOledWindowTest, TheGlassPanelHasABacklightAndTheEdgeLitPanelsEdgeLighting)
{
    struct TCase
    {
        TModuleType Type;
        // True for the glass panel, which has a backlight tab; false for the panels with edge
        // lighting. The two features exclude each other, so one flag gives every expectation
        // below.
        bool Glass;
    };
    for (const TCase& c : {TCase{TModuleType::KMQ51, false}, TCase{TModuleType::KMQ51_20, false},
                           TCase{TModuleType::KMQ33_20, true}}) {
        SCOPED_TRACE(int(c.Type));
        auto& panel = Add<TEdgeLitOled>(c.Type);
        auto window = Open<TConfigFormQ51>(panel);
        SaveTabs(*window, QStringLiteral("EdgeLitOled_%1").arg(int(c.Type)));
        EXPECT_EQ(VisibleTabs(*window, "pctrlTouchPanel").contains("Backlight"), c.Glass);
        EXPECT_EQ(VisibleTabs(*window, "pctrlConfiguration").contains("Edge lighting"), !c.Glass);
        // isHidden tells whether the group itself was hidden. isVisible would also be false merely
        // because the group lies on a tab that is not in front.
        EXPECT_EQ(!Find<QWidget>(*window, "grpScreensaverLights").isHidden(), !c.Glass);
        EXPECT_EQ(Find<QLabel>(*window, "lblNavigation").text(),
                  c.Glass ? "Top and bottom buttons" : "Bottom left and bottom right buttons");
        ASSERT_TRUE(Close(*window));
    }
}

TEST_F(EdgeLitOledWindowTest, AnOpenedBitmapIsTakenOnlyAt128By128)
{
    // The text of a failed load; %1 is replaced by the full path of the file.
    const QString black = QStringLiteral("Could not load bitmap %1!");
    // A 24-bit picture, to be reduced to one bit per pixel. The single white pixel lies off the
    // diagonal, so swapped axes or inverted colours would show up in the comparison.
    QImage colour(128, 128, QImage::Format_RGB888);
    colour.fill(Qt::black);
    colour.setPixel(5, 7, qRgb(255, 255, 255));
    // Noise packs worse than the plain map: it is stored whole, as its 2048 bytes.
    QImage noise(128, 128, QImage::Format_Mono);
    noise.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The fixed seed gives the same noise in each run, so the encoded size checked at the end does
    // not vary.
    QRandomGenerator random(51);
    // In a one-bit image setPixel takes an index into the colour table, so 0 is black and 1 is
    // white. The whole picture has 128 * 128 / 8 = 2048 bytes.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            noise.setPixel(x, y, random.bounded(2));
    // Right width and right depth but half the height, so the size alone is the reason for
    // refusing it.
    QImage half(128, 64, QImage::Format_Mono);
    half.fill(1);
    struct TCase
    {
        const char* File;
        QImage Image; // null: a file that is no bitmap
        QString Told;
        bool Taken;
    };
    // The first two files are taken, the first with a notice about its depth and the second
    // silently. The last two are refused, each with its own message.
    const TCase cases[] = {
        {"colour.bmp", colour,
         "The chosen bitmap is not in 1bit per pixel format, please check if the image is still displayed correctly.",
         true},
        {"noise.bmp", noise, "", true},
        {"half.bmp", half, "Bitmap size should be 128x128!", false},
        {"broken.bmp", QImage(), black.arg(Folder.filePath("broken.bmp")), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = Folder.filePath(c.File);
        // A null image stands for the broken file: it starts with the "BM" signature of a bitmap,
        // but no valid header follows.
        if (c.Image.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("BM not a bitmap");
        } else {
            ASSERT_TRUE(c.Image.save(path, "BMP"));
        }
        // The path is captured by value, since the answerer stays installed after this pass of the
        // loop has ended.
        SetFileDialogAnswerer([path](const TFileDialogRequest& request) {
            EXPECT_EQ(request.Title, "Open bitmap");
            return path;
        });
        auto& panel = Add<TEdgeLitOled>(TModuleType::KMQ51);
        TEdgeLitOledPicture& picture = panel.Page(0).Picture();
        // A text line is stored beforehand to show that opening a bitmap leaves the texts of the
        // picture alone, whether the file is taken or refused.
        picture.Lines(3).SetTextLeft("Kept");
        // QImage shares its pixels until one side writes, so this copy keeps the old picture even
        // if the original is changed later.
        const QImage before = picture.Bitmap();
        const int32_t length = picture.EncodedLength();
        auto window = Open<TConfigFormQ51>(panel);
        QStringList& told = Told();
        Click(*window, "btnOpenImage");
        EXPECT_EQ(told, c.Told.isEmpty() ? QStringList() : QStringList{c.Told});
        EXPECT_EQ(picture.Lines(3).TextLeft(), "Kept");
        if (c.Taken) {
            // The packed picture data is compared instead of the images, because the file may be
            // 24-bit while the picture has one bit per pixel; QImage would call the two different.
            EXPECT_EQ(TRLEncoder(picture.Bitmap()).PictureData(), TRLEncoder(c.Image).PictureData());
            const TEncodedData encoded = TRLEncoder(c.Image).Encode();
            // The length is asserted first, as the comparison of the bytes relies on it. The
            // buffer may be longer than the picture, so only the first EncodedLength bytes count.
            ASSERT_EQ(picture.EncodedLength(), int32_t(encoded.size()));
            EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), picture.EncodedBytes().begin()));
            // Decoding the stored bytes must lead back to the same pixels, which checks the
            // encoding independently of the encoder's own output.
            const QImage decoded = DecodeOledPicture(std::span(picture.EncodedBytes()).first(std::size_t(picture.EncodedLength())));
            EXPECT_EQ(TRLEncoder(decoded).PictureData(), TRLEncoder(c.Image).PictureData());
        } else {
            EXPECT_EQ(picture.Bitmap(), before);
            EXPECT_EQ(picture.EncodedLength(), length);
        }
        // The list belongs to the fixture and is shared by the passes; without this the next case
        // would see the message of this one.
        told.clear();
        ASSERT_TRUE(Close(*window));
    }
    // For noise the encoder gains nothing, so the result has exactly the raw size.
    EXPECT_EQ(TRLEncoder(noise).Encode().size(), std::size_t(OledRawSize));
}

TEST_F(EdgeLitOledWindowTest, HidingTheStartupPageResetsItToTheCurrentPageWithAWord)
{
    auto& panel = Add<TEdgeLitOled>(TModuleType::KMQ51);
    // The startup page has to be a visible one at first; otherwise the list would not offer it and
    // there would be nothing to reset.
    panel.Page(0).SetVisible(true);
    panel.SetStartupPage(TScreenPage::spButtonPage1);
    auto window = Open<TConfigFormQ51>(panel);
    auto& startup = Find<QComboBox>(*window, "cbStartupPage");
    EXPECT_EQ(startup.currentData().toInt(), int(TScreenPage::spButtonPage1));
    QStringList& told = Told();
    // The window opens on the first page, so this click unchecks the visibility of page 0, the
    // page chosen for startup.
    Click(*window, "chkPageVisible");
    EXPECT_FALSE(panel.Page(0).Visible()) << "stored at once";
    // Exactly one message: the reset is announced once, not again by the refresh that follows the
    // click.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("Your startup page \"")) << told[0].toStdString();
    EXPECT_TRUE(told[0].endsWith("has been reset to default (Current page) since it is no longer available"));
    EXPECT_EQ(startup.currentData().toInt(), int(TScreenPage::spCurrentPage));
    // findData returns -1 for a value that is not in the list, so the hidden page is no longer
    // offered.
    EXPECT_LT(startup.findData(int(TScreenPage::spButtonPage1)), 0);
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(panel.StartupPage(), TScreenPage::spCurrentPage);
}

TEST_F(EdgeLitOledWindowTest, TheLightingActionsDuringTheScreensaverNeedTheirFirmware)
{
    struct TCase
    {
        int Build;
        bool Shown; // "only the following lights:" checked and enabled
    };
    // Two neighbouring builds mark the limit: 0x1949 is the last without the choice of lights,
    // 0x1950 the first with it. The trace prints them in decimal, as 6473 and 6480.
    for (const TCase& c : {TCase{0x1949, false}, TCase{0x1950, true}}) {
        SCOPED_TRACE(c.Build);
        auto& panel = Add<TEdgeLitOled>(TModuleType::KMQ51, c.Build);
        // All lights is stored together with two of the three priorities, a mix that the radio
        // buttons cannot show. The build decides which side wins.
        panel.SetEdgeLitDuringScreensaver(true);
        panel.SetEdgeLitDuringActionLowPrio(true);
        panel.SetEdgeLitDuringActionHighPrio(true);
        auto window = Open<TConfigFormQ51>(panel);
        QCoreApplication::processEvents();
        auto& some = Find<QRadioButton>(*window, "rbSomeLights");
        EXPECT_EQ(some.isChecked(), c.Shown);
        EXPECT_EQ(some.isEnabled(), c.Shown);
        EXPECT_EQ(Find<QRadioButton>(*window, "rbAllLights").isChecked(), !c.Shown);
        EXPECT_EQ(Find<QCheckBox>(*window, "chkLowPriority").isChecked(), c.Shown);
        // The medium priority was not stored, so it stays unchecked with both builds and shows
        // that the three boxes are filled separately.
        EXPECT_FALSE(Find<QCheckBox>(*window, "chkMediumPriority").isChecked());
        EXPECT_EQ(Find<QCheckBox>(*window, "chkHighPriority").isEnabled(), c.Shown);
        ASSERT_TRUE(Close(*window));
        // Closing stores the choice shown. With 0x1949 the low and high flags go from true to
        // false and the screensaver flag stays; with 0x1950 the two flags stay and the screensaver
        // flag is cleared.
        EXPECT_EQ(panel.EdgeLitDuringActionLowPrio(), c.Shown);
        EXPECT_FALSE(panel.EdgeLitDuringActionMidPrio());
        EXPECT_EQ(panel.EdgeLitDuringActionHighPrio(), c.Shown);
        EXPECT_EQ(panel.EdgeLitDuringScreensaver(), !c.Shown) << "\"all lights\" is one of the three choices";
    }
    // Unchecking "only the following lights:" clears the three.
    auto& panel = Add<TEdgeLitOled>(TModuleType::KMQ51, 0x1950);
    // One stored priority is enough to select the choice of lights, so the click on rbNoLights
    // below really leaves it.
    panel.SetEdgeLitDuringActionMidPrio(true);
    auto window = Open<TConfigFormQ51>(panel);
    Click(*window, "rbNoLights");
    EXPECT_FALSE(Find<QCheckBox>(*window, "chkMediumPriority").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*window, "chkMediumPriority").isEnabled());
    ASSERT_TRUE(Close(*window));
    EXPECT_FALSE(panel.EdgeLitDuringActionMidPrio());
    EXPECT_FALSE(panel.EdgeLitDuringScreensaver());
}

TEST_F(EdgeLitOledWindowTest, TheOledIntensityShowsItsFiveLevelsAndTheMiddleForAnyOther)
{
    struct TCase
    {
        int Stored;
        int Position;
    };
    // Levels 0 to 4 map to the same slider position. The 7 is outside them and shows as 2, the
    // middle of the range.
    for (const TCase& c : {TCase{0, 0}, TCase{1, 1}, TCase{2, 2}, TCase{3, 3}, TCase{4, 4}, TCase{7, 2}}) {
        SCOPED_TRACE(c.Stored);
        auto& panel = Add<TEdgeLitOled>(TModuleType::KMQ51);
        panel.SetOledIntensity(TOledIntensity(c.Stored));
        auto window = Open<TConfigFormQ51>(panel);
        EXPECT_EQ(Find<QSlider>(*window, "trackbarOledIntensity").value(), c.Position);
        ASSERT_TRUE(Close(*window));
        // The slider stands at 2 for a stored 7, yet closing must not write that 2: the position
        // is a mere display until the user moves it.
        EXPECT_EQ(int(panel.OledIntensity()), c.Stored) << "kept unless moved";
    }
}

TEST_F(EdgeLitOledWindowTest, TheButtonRowsFollowThePageShownAndEditsReachItsButtonsAtOnce)
{
    auto& panel = Add<TEdgeLitOled>(TModuleType::KMQ33_20);
    // Indexes start at 0 and a page shows four buttons, so row r of the second page is index 4 + r
    // - 1: its first row is index 4, labelled "Button 5:".
    const auto button = [&panel](int i) -> TChannel& { return *panel.PushButtons().GetChannelBySubIdx(i); };
    const auto backlight = [&button](int i) { return dynamic_cast<IButtonBacklight&>(button(i)).GetBacklight(); };
    auto& dual = dynamic_cast<IButtonMode&>(button(4));
    // Button 5 becomes dual with button 6 as its partner. The link is stored as a channel index,
    // not as the sub-index used by the helper.
    dual.SetMode(TPushButtonMode::pbmDual);
    dual.SetMultiModeTo(button(5).ChannelIdx());
    // The partner of a dual button offers no "Disabled": the stored code is shown and kept.
    SetResponseTimeCode(button(5), int(TResponseTime::rtDisabled));
    button(4).SetCaption("Blind");
    // Remembered before the window opens, to prove later that enabling the backlights touched the
    // second page alone.
    const int firstPageLight = backlight(0);
    auto window = Open<TConfigFormQ51>(panel);
    Click(*window, "btnNextPage");
    EXPECT_EQ(Find<QLabel>(*window, "lblName1").text(), "Button 5:");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtButton1").text(), "Blind");
    // Row 1 now shows the dual button, whose response time cannot be chosen. Row 2 shows its
    // partner.
    EXPECT_FALSE(Find<QComboBox>(*window, "cbResponseTime1").isEnabled());
    EXPECT_EQ(Find<QComboBox>(*window, "cbResponseTime2").currentText(), "Disabled");
    auto& name = Find<QLineEdit>(*window, "txtButton3");
    name.setText("Hall");
    Q_EMIT name.textEdited(name.text());
    // Read while the window is still open: the edit goes to the module at once, and to index 6,
    // the third row of the second page, not to index 2.
    EXPECT_EQ(button(6).GetCaption(), "Hall");
    // Affects the page shown, so indexes 4 to 7 get a backlight of 1 while button 0 keeps its own.
    Click(*window, "btnEnableAll");
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(backlight(i), 1) << i;
    EXPECT_EQ(backlight(0), firstPageLight);
    Click(*window, "btnPreviousPage");
    EXPECT_EQ(Find<QLabel>(*window, "lblName1").text(), "Button 1:");
    // Button 1 is not dual, so the box must be enabled again; the state left by the dual button in
    // the same row must not linger.
    EXPECT_TRUE(Find<QComboBox>(*window, "cbResponseTime1").isEnabled());
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(ResponseTimeCode(button(5)), int(TResponseTime::rtDisabled));
    EXPECT_EQ(button(6).GetCaption(), "Hall");
}

TEST_F(EdgeLitOledWindowTest, StoredValuesThatNoListHoldsAreShownAndKept)
{
    auto& panel = Add<TEdgeLitOled>(TModuleType::KMQ51);
    // Neither number has an entry in its list. The window shows the bare number as text, so that
    // closing can store it again instead of falling back to a known entry.
    panel.SetLanguage(9);
    panel.SetScrollEffect(TScreensaverScrollEffect(6));
    auto window = Open<TConfigFormQ51>(panel);
    EXPECT_EQ(Find<QComboBox>(*window, "cbLanguage").currentText(), "9");
    EXPECT_TRUE(Find<QRadioButton>(*window, "rbDimScreen").isChecked());
    EXPECT_EQ(Find<QComboBox>(*window, "cbScrollEffect").currentText(), "6");
    ASSERT_TRUE(Close(*window));
    EXPECT_EQ(panel.Language(), 9);
    EXPECT_EQ(int(panel.ScrollEffect()), 6);
}

TEST_F(EdgeLitOledWindowTest, APictureComposedInTheEditorReachesThePanelAndOpensAgainWithoutTheQuestion)
{
    constexpr uint8_t address = 0x26;
    const TModuleType type = TModuleType::KMQ51;
    constexpr int build = 0x2310;
    TSimulatedInstallation bus{TSimulatedTransport::stLoop};
    // The bus keeps the simulated panel, and twin refers to it so that the test can look into its
    // memory directly, without going through the transfer code under test.
    auto& twin = bus.Simulated.Add(std::make_unique<TSimulatedEdgeLitPanel>(
        type, address, 0x0126, uint16_t(build), FactoryImage(type, build), 0x66, std::vector<uint8_t>{0x27, 0x28, 0x29}));
    ASSERT_TRUE(bus.Connect(0));
    ASSERT_TRUE(bus.Detect(address, address, 1, 10000));
    TModule& module = *bus.Installation.Modules().GetByAddress(address);
    // The second argument gives the direction: false reads the panel into the module, true writes
    // the module to the panel.
    ASSERT_TRUE(RunTransfer(module, false));
    auto& panel = dynamic_cast<TEdgeLitOled&>(module);

    QStringList questions;
    SetMessageBoxAnswerer([&questions](QMessageBox& box) {
        questions << box.text();
        return QMessageBox::Ok;
    });
    QStringList editorButtons;
    // One answerer serves both windows. The click on btnEditImage opens the editor while the call
    // for the configuration window is still running, so the function is entered again and tells
    // the two apart by object name.
    SetDialogAnswerer([&editorButtons](QDialog& dialog) {
        if (dialog.objectName() == "TEdgeLitBitmapEditorDialog") {
            editorButtons << dialog.findChild<QLabel*>("lblButton1")->text();
            dialog.findChild<QLineEdit*>("l0_l")->setText("Living");
            dialog.findChild<QLineEdit*>("l4_m")->setText("Lights");
            dialog.accept();
            return;
        }
        // The name is entered before the editor is opened, since the editor is expected to show
        // the new name beside the picture.
        auto* name = dialog.findChild<QLineEdit*>("txtButton1");
        name->setText("Ceiling");
        Q_EMIT name->textEdited(name->text());
        // Only the pictures of visible pages are written.
        auto* visible = dialog.findChild<QCheckBox*>("chkPageVisible");
        if (!visible->isChecked())
            visible->click();
        dialog.findChild<QAbstractButton*>("btnEditImage")->click();
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
    // The label may break the name over lines, so the breaks are removed. The joined text also
    // shows that the editor opened exactly once; a second time would add a comma and another name.
    EXPECT_EQ(editorButtons.join(',').remove('\n'), "Ceiling");
    // The factory artwork that the panel held is no picture the editor draws: it asked once.
    EXPECT_EQ(questions.size(), 1);
    // Emptied here so that the check at the end covers the second session alone.
    questions.clear();
    ASSERT_TRUE(RunTransfer(module, true));

    // The page holds what the editor drew, and the panel holds its stored bytes.
    const TEdgeLitOledPicture& made = panel.Page(0).Picture();
    EXPECT_EQ(made.Lines(4).TextMiddle(), "Lights");
    EXPECT_TRUE(CanRedrawEdgeLitPicture(made));
    // With a length of 0 the loop over the bytes below would pass without comparing anything.
    ASSERT_GT(made.EncodedLength(), 0);
    const TMemoryBlock& block = *panel.BitmapBlocks().at(0);
    // The panel stores the length in two bytes, low byte first: 0x34 followed by 0x12 would be
    // 0x1234.
    EXPECT_EQ(twin.Byte(block.SizeRegion().AddrFrom()) | twin.Byte(block.SizeRegion().AddrFrom() + 1) << 8,
              made.EncodedLength());
    // ASSERT stops at the first byte that differs, which avoids a long list of failures when the
    // data is shifted.
    for (int i = 0; i < made.EncodedLength(); ++i)
        ASSERT_EQ(twin.Byte(block.DataRegion().AddrFrom() + i), made.EncodedBytes()[std::size_t(i)]) << "byte " << i;

    // Read back from the panel, the picture opens in the editor as the editor drew it.
    ASSERT_TRUE(RunTransfer(module, false));
    // Confirms that the picture now comes from the panel; otherwise the second session could be
    // showing what was left from the first.
    ASSERT_TRUE(panel.Page(0).Picture().ModuleRead());
    // Stays false if the editor is not opened at all, so the check below also covers that case.
    bool reopened = false;
    // This time the editor is looked at and left without accepting, so the text found in it must
    // come from the picture read back.
    SetDialogAnswerer([&reopened](QDialog& dialog) {
        if (dialog.objectName() == "TEdgeLitBitmapEditorDialog") {
            reopened = dialog.findChild<QLineEdit*>("l4_m")->text() == "Lights";
            return;
        }
        dialog.findChild<QAbstractButton*>("btnEditImage")->click();
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, module, Settings), int(TModalResult::mrOk));
    EXPECT_TRUE(reopened);
    // The first session asked once about the factory artwork. Now the panel holds a picture the
    // editor can redraw, so nothing may be asked.
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
}

} // namespace
