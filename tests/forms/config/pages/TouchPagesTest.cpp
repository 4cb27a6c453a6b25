// The touch-controller pages in a small host window against a simulated panel on the loop bus:
// "Apply" writes the touch registers and restarts the panel, also after a failed write; how the
// pages open, refuse and look offline.
#include "forms/config/pages/TouchPages.h"
#include "forms/config/rules/TouchRegisters.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/CapParameters.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "support/Catalogues.h"
#include "support/ExceptionMessage.h"
#include "support/ModalWindows.h"
#include "support/ModelEndToEnd.h"
#include "support/Screenshots.h"
#include "support/SimulatedBootloader.h"
#include "support/SimulatedInstallation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint8_t TouchPanelAddress = 0x30;
constexpr int TouchPanelBuild = 0x1409;
// Ten bytes start here: the seven thresholds at 502 to 508 and the three parameter registers at
// 509 to 511.
constexpr int TouchRegisterAddress = 502; // where the second-generation glass panels keep them

// The panels that place the touch pages come later: a window of one touch page.
template <typename TPage>
class TTouchHost : public TConfigForm
{
public:
    // The tab widget becomes the page's parent with addTab and the layout places the tab widget in
    // the client area, so Page is a plain pointer that the widget tree deletes.
    TTouchHost(TModule& module, const TApplicationSettings& settings)
        : TConfigForm(nullptr, module, settings), Page(new TPage)
    {
        auto* pages = new QTabWidget;
        (new QVBoxLayout(ClientArea()))->addWidget(pages);
        pages->addTab(Page, QStringLiteral("Sensitivity"));
        DeclarePart(Page, Page);
    }
    TPage* Page;
};

// Lists the fields in the order they have in the panel's memory, so the result can be compared
// byte by byte with SimulatedCapBytes.
std::vector<uint8_t> CapBytes(const TCapParameters& p)
{
    return {p.Threshold1, p.Threshold2, p.Threshold3, p.Threshold4, p.Threshold5,
            p.Threshold6, p.Threshold7, p.Param1,     p.Param2,     p.Param3};
}

// Asks the provider for the values of this module's own type, so the tests compare with what a
// page should choose without repeating the numbers.
TCapParameters Preset(TModule& module, TTouchSensitivity sensitivity)
{
    TCapParameters preset;
    TCapParameterProvider::Provide(module, module.TypeId(), sensitivity, preset);
    return preset;
}

// Panel puts the same module into the project and onto the simulated bus, and Open shows a page on
// it. After "Apply" a test can compare three things: the model's registers, the bytes in the
// simulated panel, and the traffic and restarts on the way. Dialogs and message boxes are answered
// in code and recorded in Shown and Messages.
class TouchPages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    TouchPages()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            // Cancel means that the user gives up after a failed write, so a write that cannot
            // succeed is not tried for ever.
            return QMessageBox::Cancel;
        });
        // The transfer and the restart run to their end unless the test cancels the write.
        SetDialogAnswerer([this](QDialog& dialog) {
            // The name is noted before the dialog runs, so Shown gives the order in which dialogs
            // opened, including cancelled ones.
            Shown << dialog.objectName();
            // Only the transfer dialog is rejected. The restart dialog runs to its end in both
            // cases, which lets a test see that a cancelled write is still followed by a restart.
            if (CancelWrite && dialog.objectName() == QLatin1String("MemoryTransferDialog"))
                dialog.reject();
            else
                EXPECT_TRUE(RunUntilClosed(dialog)) << dialog.objectName().toStdString();
        });
    }
    // Both answerers capture this fixture, so they are taken out before its members are destroyed.
    ~TouchPages() override
    {
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    // The panel in the project and, with the same image, on the bus; online: connected and
    // detected, every byte of its image as written.
    TModule& Panel(TModuleType type, bool online = true, const std::function<void(TModule&)>& adjust = {})
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        // The build is set before the defaults, which are laid out for it.
        module->SetBuild(TouchPanelBuild);
        module->Addresses().SetMainAddress(TouchPanelAddress);
        module->SetSerial(0x1234);
        module->FactoryDefaults();
        // adjust changes the model, and Serialize carries the change into the memory. This has to
        // happen before the image is copied below, so that the project and the simulated panel
        // start out equal.
        if (adjust) {
            adjust(*module);
            module->Serialize();
        }
        TModuleMemory& memory = module->Memory();
        // With each snapshot byte equal to the data byte, the module starts with nothing left to
        // write. Otherwise "Apply" would also send bytes that the test never changed.
        for (int addr = 0; addr < memory.Size(); ++addr)
            memory.SetSnapshotData(addr, memory.Data(addr));
        memory.CalculateNumChanged();
        // The simulated panel gets a copy of the image with the same address, serial number and
        // build, so that detection finds the module of the project. From here on the two memories
        // change separately.
        Simulated = &Sim.Simulated.Add(TSimulatedModule(type, TouchPanelAddress, 0x1234, uint16_t(module->Build()), 0,
                                                        memory.ReadArray(0, memory.Size())));
        // Attaches a simulated bootloader, through which the tests count restarts.
        Bootloaders.Add(*Simulated);
        // Ownership goes to the installation, so the local pointer is empty afterwards and the
        // code goes on with the reference.
        TModule& panel = *Sim.Installation.Modules().Add(std::move(module));
        if (online) {
            EXPECT_TRUE(Sim.Connect(0));
            EXPECT_TRUE(Sim.Detect(TouchPanelAddress, TouchPanelAddress, 1, 10000));
            panel.SetWriteProtected(false);
            // What detection left in the event loop is run first and the recorded requests are
            // cleared after it. In the other order late requests would count as traffic of the
            // test.
            RunEventLoop(20);
            Sim.Simulated.ClearRequests();
        }
        return panel;
    }

    template <typename TPage>
    std::unique_ptr<TTouchHost<TPage>> Open(TModule& module)
    {
        auto window = std::make_unique<TTouchHost<TPage>>(module, Settings);
        // EXPECT and not ASSERT, because this function returns a value.
        EXPECT_TRUE(window->FormCreate());
        window->show();
        return window;
    }

    template <typename T>
    static T* Find(QWidget& page, const char* name)
    {
        T* found = page.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Reads the registers from the simulated panel's own memory, so it shows what arrived over the
    // bus, not what the model holds. Panel must have been called before, as it sets the pointer.
    std::vector<uint8_t> SimulatedCapBytes() const
    {
        return {Simulated->Memory.begin() + TouchRegisterAddress,
                Simulated->Memory.begin() + TouchRegisterAddress + sizeof(TCapParameters)};
    }

    // The addresses of the memory writes the panel received.
    std::vector<int> WrittenAddresses() const
    {
        std::vector<int> addresses;
        for (const TPacket& p : Sim.Simulated.Requests())
            if (p.Address() == TouchPanelAddress && p.HasCommand() &&
                (p.Command() == Cmd::WriteMemory || p.Command() == Cmd::WriteMemoryBlock))
                addresses.push_back(p.Data(1) << 8 | p.Data(2));
        // Bytes 1 and 2 carry the memory address, high byte first: 0x01 and 0xF6 give 0x01F6 =
        // 502. A block write adds just the address it starts at, not one for each byte.
        return addresses;
    }

    // Declared before Settings, which takes its file paths from this folder.
    QTemporaryDir Folder;
    TApplicationSettings Settings{
        {Folder.filePath("settings.ini"), Folder.filePath("language.ini"), Folder.filePath("credentials")}};
    TSimulatedInstallation Sim{TSimulatedTransport::stLoop};
    // Built on Sim.Simulated, so it has to stay below Sim.
    TSimulatedBootloaders Bootloaders{Sim.Simulated};
    // Points to the panel of the latest Panel call and is null before the first one.
    TSimulatedModule* Simulated = nullptr;
    QStringList Messages;
    QStringList Shown;
    // Read when the transfer dialog opens, so a test may set it at any time before it clicks
    // "Apply".
    bool CancelWrite = false;
};

} // namespace

TEST_F(TouchPages, ApplyWritesTheChosenPresetAndRestartsThePanel)
{
    TModule& panel = Panel(TModuleType::KMQ30_2);
    auto window = Open<TCap1188SensFrame>(panel);
    auto* presets = Find<QSlider>(*window->Page, "trackbarPresets");
    // A panel with factory defaults opens in the middle. The positions are 0 for low, 1 for normal
    // and 2 for extra.
    EXPECT_EQ(presets->value(), 1);
    SaveScreenshot(*window, "TouchSensitivityPage");

    presets->setValue(2);
    Find<QPushButton>(*window->Page, "btnApply")->click();

    const TCapParameters extra = Preset(panel, TTouchSensitivity::tsExtra);
    // The restart dialog comes after the transfer, since the panel has to hold the new registers
    // before it starts again.
    EXPECT_EQ(Shown, QStringList({"MemoryTransferDialog", "RestartingModuleDialog"}));
    EXPECT_EQ(dynamic_cast<ICapParameters&>(panel).GetCapParameters(), extra);
    EXPECT_EQ(SimulatedCapBytes(), CapBytes(extra));
    // Only the changed thresholds went out, and the image's change marker (its last byte).
    EXPECT_FALSE(WrittenAddresses().empty());
    const int marker = panel.Memory().Size() - 1;
    // The thresholds lie at 502 to 508. A write to the parameter registers from 509 on would fail
    // here, because this preset leaves them as they were.
    for (int address : WrittenAddresses())
        EXPECT_TRUE((address >= TouchRegisterAddress && address < TouchRegisterAddress + 7) || address == marker)
            << address;
    // One entry into the bootloader is one restart, and the next line makes sure that the panel
    // also came out of it.
    EXPECT_EQ(Bootloaders.Item(0).Entries(), 1);
    EXPECT_FALSE(Bootloaders.Item(0).InBootloader());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
}

// true: the user cancels the write; false: the panel never confirms a write and the user gives up.
class TouchPagesWriteFault : public TouchPages, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TouchPagesWriteFault, StillRestartsThePanel)
{
    TModule& panel = Panel(TModuleType::KMQ30_2);
    CancelWrite = GetParam();
    if (!GetParam()) {
        // Shortens the wait for a confirmation to 20 ms, as the panel will never send one in this
        // case.
        panel.TimeoutTimer().setInterval(20);
        // Drops the two write commands and nothing else, so the restart that follows still gets
        // through to the panel.
        Sim.Simulated.Faults().DropIf = [](const TPacket& p) {
            return p.HasCommand() && (p.Command() == Cmd::WriteMemory || p.Command() == Cmd::WriteMemoryBlock);
        };
    }
    auto window = Open<TCap1188SensFrame>(panel);
    Find<QSlider>(*window->Page, "trackbarPresets")->setValue(0);
    Find<QPushButton>(*window->Page, "btnApply")->click();

    EXPECT_EQ(Shown, QStringList({"MemoryTransferDialog", "RestartingModuleDialog"}));
    // A cancelled write needs no message. A failed one shows a single message, which the fixture
    // answers with Cancel.
    EXPECT_EQ(Messages.size(), GetParam() ? 0 : 1) << Messages.join("|").toStdString();
    EXPECT_EQ(Bootloaders.Item(0).Entries(), 1);
    EXPECT_FALSE(Bootloaders.Item(0).InBootloader());
    // The model keeps the chosen preset although the write did not go through, so the project and
    // the panel may differ afterwards.
    EXPECT_EQ(dynamic_cast<ICapParameters&>(panel).GetCapParameters(), Preset(panel, TTouchSensitivity::tsLow));
}

// Bool() runs the test with false and with true, which are the failed and the cancelled write.
INSTANTIATE_TEST_SUITE_P(CancelledOrFailed, TouchPagesWriteFault, ::testing::Bool());

TEST_F(TouchPages, TheSensitivityPageOpensAtThePresetThePanelHoldsAndChangesNothingUntilApply)
{
    // A record that matches no preset, here because one threshold is 0x33, puts the slider at 1,
    // the same place as the normal preset. The other two cases replace the whole record, so
    // nothing is left over from the case before.
    const struct
    {
        const char* Name;
        std::function<void(TCapParameters&, TModule&)> Record;
        int Position;
    } cases[] = {
        {"no preset", [](TCapParameters& p, TModule&) { p.Threshold3 = 0x33; }, 1},
        {"low", [](TCapParameters& p, TModule& m) { p = Preset(m, TTouchSensitivity::tsLow); }, 0},
        {"extra", [](TCapParameters& p, TModule& m) { p = Preset(m, TTouchSensitivity::tsExtra); }, 2},
    };
    TModule& panel = Panel(TModuleType::KMQ30_2);
    auto& touch = dynamic_cast<ICapParameters&>(panel);
    for (const auto& c : cases) {
        TCapParameters record = touch.GetCapParameters();
        c.Record(record, panel);
        touch.SetCapParameters(record);
        // The image to compare with is taken after this call, so a difference found later must
        // come from opening or closing the page.
        panel.Serialize();
        const std::vector<uint8_t> image = panel.Memory().ReadArray(0, panel.Memory().Size());
        auto window = Open<TCap1188SensFrame>(panel);
        EXPECT_EQ(Find<QSlider>(*window->Page, "trackbarPresets")->value(), c.Position) << c.Name;
        window->CloseButton()->click();
        EXPECT_EQ(touch.GetCapParameters(), record) << c.Name;
        EXPECT_EQ(panel.Memory().ReadArray(0, panel.Memory().Size()), image) << c.Name;
    }
    // The panel is online, so a write could have gone out. None did, and no transfer or restart
    // dialog opened.
    EXPECT_TRUE(WrittenAddresses().empty());
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(TouchPages, TheRegisterPageShowsTheFieldsAndWritesEachRegisterRebuiltFromItsFields)
{
    // Bit 0 of the second register belongs to no field.
    TModule& panel = Panel(TModuleType::KMQ30_2, true, [](TModule& m) {
        auto& touch = dynamic_cast<ICapParameters&>(m);
        TCapParameters record = touch.GetCapParameters();
        record.Param2 = 0x7B;
        touch.SetCapParameters(record);
    });
    auto window = Open<TCap1188CalibFrame>(panel);
    QWidget& page = *window->Page;
    SaveScreenshot(*window, "TouchRegisterPage");

    // The medium preset of the panel: 0x69, 0x7A (+1), 0x39.
    const struct
    {
        const char* Name;
        const char* Shown;
    } fields[] = {
        {"cbGain", "2"},          {"cbDeltaSens", "4x"},     {"chkDisDigNoise", "0"}, {"chkDisAnaNoise", "0"},
        {"chkMaxDurEn", "1"},     {"chkDisRFNoise", "0"},    {"cbMaxDur", "11200ms"}, {"cbCsBnTh", "37.5%"},
        {"chkMultBlkEn", "0"},    {"cbAverage", "8"},        {"cbSampleTime", "1.28ms"}, {"cbCycleTime", "70ms"},
    };
    for (const auto& f : fields) {
        QWidget* control = Find<QWidget>(page, f.Name);
        ASSERT_NE(control, nullptr);
        // The same table serves both kinds of control: a combo box is compared by its translated
        // text, and a check box counts as checked for "1".
        if (auto* combo = qobject_cast<QComboBox*>(control))
            EXPECT_EQ(combo->currentText(), Tr("TouchPages", f.Shown)) << f.Name;
        else
            EXPECT_EQ(qobject_cast<QCheckBox*>(control)->isChecked(), std::string_view(f.Shown) == "1") << f.Name;
    }
    EXPECT_EQ(Find<QSpinBox>(page, "edtThreshold1")->value(), 0x46);
    EXPECT_EQ(Find<QLabel>(page, "lblParam1Hex")->text(), "0x69");
    EXPECT_EQ(Find<QLabel>(page, "lblParam1Binary")->text(), "01101001");
    // The label shows the register as it was read, with bit 0 still set. Just the rebuilt value
    // sent by "Apply" loses it.
    EXPECT_EQ(Find<QLabel>(page, "lblParam2Hex")->text(), "0x7B");

    Find<QSpinBox>(page, "edtThreshold3")->setValue(50);
    auto* gain = Find<QComboBox>(page, "cbGain");
    gain->setCurrentIndex(3);
    // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
    // test sends the signal itself.
    Q_EMIT gain->activated(3);
    // The gain is in the top two bits. Index 3 turns them from 01 to 11, and 0x69 (01101001)
    // becomes 0xE9 (11101001) with the other six bits unchanged.
    EXPECT_EQ(Find<QLabel>(page, "lblParam1Hex")->text(), "0xE9");
    EXPECT_EQ(Find<QLabel>(page, "lblParam1Binary")->text(), "11101001");
    Find<QPushButton>(page, "btnApply")->click();

    // The third threshold is the 50 typed in and the first parameter has the new gain. The second
    // is 0x7A and not 0x7B, as a register is put together from its fields and bit 0 belongs to
    // none.
    const std::vector<uint8_t> expected{0x46, 0x46, 50, 0x46, 0x46, 0x46, 0x46, 0xE9, 0x7A, 0x39};
    EXPECT_EQ(CapBytes(dynamic_cast<ICapParameters&>(panel).GetCapParameters()), expected);
    EXPECT_EQ(SimulatedCapBytes(), expected);
    EXPECT_EQ(Shown, QStringList({"MemoryTransferDialog", "RestartingModuleDialog"}));
    EXPECT_EQ(Bootloaders.Item(0).Entries(), 1);
}

TEST_F(TouchPages, AThresholdBeyond127IsRefusedAndTheEditKeepsItsRange)
{
    TModule& panel = Panel(TModuleType::KMQ30_2);
    auto window = Open<TCap1188CalibFrame>(panel);
    auto* threshold = Find<QSpinBox>(*window->Page, "edtThreshold1");
    threshold->setFocus();
    // With the old value selected, the first key replaces it instead of adding to it.
    threshold->selectAll();
    // The keys arrive one at a time: "1" and "12" are accepted, and the 8 would make 128. It is
    // refused with one message, which leaves 12.
    QTest::keyClicks(threshold, "128");
    EXPECT_EQ(Messages, QStringList{"Enter a threshold from 0 to 127."});
    EXPECT_EQ(threshold->maximum(), 127);
    EXPECT_EQ(threshold->minimum(), 0);
    EXPECT_EQ(threshold->value(), 12); // the last value it could keep
}

TEST_F(TouchPages, OfflineThePagesOnlyAskToConnect)
{
    // The panel is set up in the project and on the simulated bus as usual, but never connected or
    // detected.
    TModule& glass = Panel(TModuleType::KMQ30_2, false);
    // This module is made without Panel, because it needs no counterpart on the bus when nothing
    // is sent.
    std::unique_ptr<TModule> motion = TModuleFactory::CreateModule(TModuleType::KMQ42_20);
    motion->FactoryDefaults();
    TModule& advanced = *Sim.Installation.Modules().Add(std::move(motion));
    const auto expectOnlyConnect = [](QWidget& page, const char* name) {
        // isHidden tells whether the widget itself was hidden, whatever its parents do. isVisible
        // would also depend on the window around it.
        EXPECT_TRUE(page.findChild<QWidget*>("pnlAdjust")->isHidden()) << name;
        EXPECT_FALSE(page.findChild<QLabel*>("lblConnect")->isHidden()) << name;
        EXPECT_EQ(page.findChild<QLabel*>("lblConnect")->text(), "Connect to the bus to adjust the sensitivity");
    };
    auto sensitivity = Open<TCap1188SensFrame>(glass);
    expectOnlyConnect(*sensitivity->Page, "sensitivity");
    SaveScreenshot(*sensitivity, "TouchSensitivityPageOffline");
    auto registers = Open<TCap1188CalibFrame>(glass);
    expectOnlyConnect(*registers->Page, "registers");
    auto advancedPage = Open<TCap1188AdvSensFrame>(advanced);
    expectOnlyConnect(*advancedPage->Page, "advanced");
}

TEST_F(TouchPages, TheAdvancedPageAppliesThe28RegisterPresetAndRestarts)
{
    TModule& panel = Panel(TModuleType::KMQ42_20);
    auto& touch = dynamic_cast<IAdvancedCapParameters&>(panel);
    // The factory defaults equal the normal preset, so choosing low below is a real change and
    // there is something to write.
    EXPECT_EQ(touch.GetCapParameters(), TAdvancedCapParameterProvider::Provide(panel.TypeId(), TTouchSensitivity::tsNormal));
    auto window = Open<TCap1188AdvSensFrame>(panel);
    auto* presets = Find<QSlider>(*window->Page, "trackbarPresets");
    EXPECT_EQ(presets->value(), 1);
    presets->setValue(0);
    Find<QPushButton>(*window->Page, "btnApply")->click();

    EXPECT_EQ(touch.GetCapParameters(), TAdvancedCapParameterProvider::Provide(panel.TypeId(), TTouchSensitivity::tsLow));
    // Compares the simulated panel's memory with the model's image after the write, both passed
    // through WritableBytes, so other bytes cannot cause a difference.
    EXPECT_EQ(WritableBytes(panel, Simulated->Memory),
              WritableBytes(panel, panel.Memory().ReadArray(0, panel.Memory().Size())));
    EXPECT_FALSE(WrittenAddresses().empty());
    EXPECT_EQ(Shown, QStringList({"MemoryTransferDialog", "RestartingModuleDialog"}));
    EXPECT_EQ(Bootloaders.Item(0).Entries(), 1);

    // Opened again, the page finds the preset it wrote.
    auto again = Open<TCap1188AdvSensFrame>(panel);
    // The second page is opened on the same module and reads its position from the registers, so 0
    // shows that the low preset is recognised again.
    EXPECT_EQ(Find<QSlider>(*again->Page, "trackbarPresets")->value(), 0);
}

TEST_F(TouchPages, APanelWithoutTouchRegistersIsRefusedByEachPage)
{
    // No connection is needed, as the pages are expected to refuse the module as soon as they are
    // given it.
    TModule& older = Panel(TModuleType::KMQ30, false);
    const struct
    {
        // A function instead of a finished page, so that each page is made in its own round and
        // deleted at the end of it.
        std::function<TConfigPart*()> Make;
        const char* Message;
    } pages[] = {
        {[] { return new TCap1188SensFrame; }, "Module does not support CapParameters"},
        {[] { return new TCap1188CalibFrame; }, "Module does not support ICapParameters"},
        {[] { return new TCap1188AdvSensFrame; }, "IAdvancedCapParameters"},
    };
    for (const auto& p : pages) {
        std::unique_ptr<TConfigPart> page(p.Make());
        const QString message = MessageOf([&] { page->SetModule(&older); });
        // The text has to contain the fragment but need not equal it. For the advanced page the
        // name of the interface is enough.
        EXPECT_TRUE(message.contains(QLatin1String(p.Message))) << message.toStdString();
    }
}

TEST(TouchRegisters, EveryFieldReadsAndWritesItsOwnBitsOnly)
{
    for (const TCapRegisterField& field : CapRegisterFields()) {
        // The largest value the field can hold: a width of 2 bits gives 3.
        const int top = (1 << field.Width) - 1;
        // A field with a list of texts needs one for each value, so 4 for 2 bits. Fields without
        // texts skip this check.
        if (!field.Items.empty()) {
            EXPECT_EQ(int(field.Items.size()), top + 1) << field.Name;
        }
        EXPECT_EQ(CapFieldValue(field, WithCapFieldValue(field, 0x00, top)), top) << field.Name;
        // Clearing the field in 0xFF and setting it in 0x00 must complete each other. For the gain
        // that is 0x3F | 0xC0 = 0xFF. A bit cleared outside the field would be missing from the
        // result.
        EXPECT_EQ(WithCapFieldValue(field, 0xFF, 0) | WithCapFieldValue(field, 0x00, top), 0xFF) << field.Name;
    }
    // Together the fields cover every bit but bit 0 of the second register.
    std::array<int, 3> covered{};
    // 0xFF is wider than a narrow field, so this also checks that the surplus bits are cut off. If
    // they spilled over, bit 0 of the second register would appear as covered.
    for (const TCapRegisterField& field : CapRegisterFields())
        covered[std::size_t(field.Param)] |= WithCapFieldValue(field, 0x00, 0xFF);
    EXPECT_EQ(covered, (std::array<int, 3>{0xFF, 0xFE, 0xFF}));
}
