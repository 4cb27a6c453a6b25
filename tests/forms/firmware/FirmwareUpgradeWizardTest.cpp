// The firmware update wizard: its module list, and updates run from the main window's command
// against modules of the simulated bus in their simulated bootloaders, with an image library made
// by the build's own tool.
#include "forms/common/BandedHeader.h"
#include "forms/firmware/FirmwareUpgradeForm.h"
#include "forms/main/MainFormFixture.h"

#include "support/FirmwareImages.h"
#include "support/FirmwareLibrary.h"
#include "support/Pictures.h"
#include "support/Screenshots.h"
#include "support/SimulatedBootloader.h"
#include "support/SimulatedDali.h"
#include "support/SimulatedTcpBus.h"
#include "support/UiThread.h"

#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/Memory.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Quorix;
using namespace QuorixTest;

namespace {

constexpr uint16_t WizardOldBuild = 0x1000;
constexpr uint16_t WizardNewBuild = 0x2317;

struct TWizardModule
{
    TModuleType Type;
    uint8_t Address;
};

class FirmwareUpgradeWizardTest : public TMainFormFixture
{
protected:
    static void SetUpTestSuite()
    {
        TMainFormFixture::SetUpTestSuite();
        Folder = new QTemporaryDir;
        std::vector<std::pair<QString, QByteArray>> images;
        for (const auto& [name, type] : {std::pair{"KMQ04_20", TModuleType::KMQ04_20}, {"KMQ10", TModuleType::KMQ10},
                                         {"KMDALI_20_MAIN", TModuleType::KMDALI_20}})
            images.emplace_back(QLatin1String(name),
                                HexText(SyntheticFirmware(ModuleTypeInfo(type).Processors[0], type, WizardNewBuild)));
        QString errors;
        Catalogue = new TFirmwareLoader(MakeFirmwareLibrary(Folder->path(), images, &errors));
        ASSERT_TRUE(Catalogue->LoadErrors().isEmpty()) << errors.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete Catalogue;
        delete Folder;
        TMainFormFixture::TearDownTestSuite();
    }

    FirmwareUpgradeWizardTest()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Yes;
        });
    }
    ~FirmwareUpgradeWizardTest() override
    {
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    // A project module at the old build whose image holds no unwritten changes.
    static TModule* AddSynced(TQuorix& installation, TModuleType type, uint8_t address)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        module->Addresses().SetMainAddress(address);
        module->SetBuild(WizardOldBuild);
        module->FactoryDefaults();
        module->SetSerial(0x1000 + address);
        module->SetCaption(QStringLiteral("Upgrade ") + QString::number(address, 16).toUpper());
        TModule* added = installation.Modules().Add(std::move(module));
        added->Serialize();
        TModuleMemory& memory = added->Memory();
        for (int addr = 0; addr < memory.Size(); ++addr)
            memory.SetSnapshotData(addr, memory.Data(addr));
        return added;
    }

    // The main window over a project of the modules, connected to the simulated bus, where each
    // module waits with its bootloader; every module is detected.
    std::unique_ptr<TMainForm> Connected(const std::vector<TWizardModule>& modules)
    {
        const QString file = Path("Firmware.qzp");
        {
            TProject project;
            project.Connection().NetworkHost = QStringLiteral("127.0.0.1");
            project.Connection().NetworkPort = Bus.Port();
            project.SetFileName(file);
            for (const TWizardModule& m : modules) {
                AddSynced(project, m.Type, m.Address);
                TSimulatedModule& simulated = Simulated(m);
                Bootloaders.Add(simulated);
            }
            EXPECT_TRUE(project.Save(false));
        }
        Settings.SetAdvancedMode(true);
        auto form = std::make_unique<TMainForm>(TMainFormContext{Settings, Version, Catalogue, nullptr, {"QuorixLink", file}});
        form->AdjustFirmwareWizard = [this](TFirmwareWizardOptions& options) {
            options.Timings = SimulatedWindowTimings();
            options.Resources = &Resources;
            options.WriteModuleMemory = [this](TModule& module) {
                MemoryWrites.push_back(module.MainAddress());
                return true;
            };
        };
        EXPECT_TRUE(form->Project().Active());
        form->Action(TCommandId::actQuickConnect)->trigger();
        EXPECT_TRUE(WaitUntil([&] { return form->Project().Online(); }, 10000));
        form->Project().BusWrapper().Bus()->SetSendDelay(0);
        for (TModule* module : form->Project().Modules())
            form->Project().Scan(module->MainAddress());
        EXPECT_TRUE(WaitUntil(
            [&] {
                for (const TModule* module : form->Project().Modules())
                    if (!module->Detected())
                        return false;
                return true;
            },
            10000));
        return form;
    }

    // The module on the bus; a DALI gateway with its power supply on and working.
    TSimulatedModule& Simulated(const TWizardModule& m)
    {
        const uint16_t serial = uint16_t(0x1000 + m.Address);
        if (m.Type != TModuleType::KMDALI_20)
            return Bus.Add({m.Type, m.Address, serial, WizardOldBuild, 0, {}});
        auto gateway = std::make_unique<TSimulatedDaliModule>(m.Type, m.Address, serial, WizardOldBuild, std::vector<uint8_t>{});
        gateway->StatusBits = 0x03;
        return Bus.Add(std::move(gateway));
    }

    // The queue row of the module with that caption (rows show the full caption).
    static QTreeWidgetItem* QueueRow(QDialog& wizard, const QString& caption)
    {
        auto* tree = wizard.findChild<QTreeWidget*>("VTP");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).endsWith(". " + caption))
                return tree->topLevelItem(i);
        return nullptr;
    }
    // The queue row of the module once its image is written past the position; none when that
    // does not come in time.
    static QTreeWidgetItem* UpdatingRow(QDialog& wizard, const QString& caption, int past)
    {
        QTreeWidgetItem* row = nullptr;
        const bool updating = WaitUntil(
            [&] {
                row = QueueRow(wizard, caption);
                auto* bar = row ? qobject_cast<QProgressBar*>(row->treeWidget()->itemWidget(row, 2)) : nullptr;
                return bar && bar->value() > past;
            },
            120000);
        return updating ? row : nullptr;
    }
    QString Result(const QString& caption) const
    {
        for (const auto& [row, result] : Results)
            if (row.endsWith(". " + caption))
                return result;
        return {};
    }

    // Runs the wizard from the main window's command: selects every offered module, broadcast as
    // asked, starts, and runs during to the updates until "&Finish" shows; the texts of the queue's
    // progress column and the log stay behind.
    void RunWizard(TMainForm& form, bool broadcast, const std::function<void(QDialog&)>& during = {})
    {
        SetDialogAnswerer([&, broadcast](QDialog& dialog) {
            if (OtherDialog && dialog.objectName() != "FirmwareUpgradeSelectionForm") {
                OtherDialog(dialog);
                return;
            }
            ASSERT_EQ(dialog.objectName(), "FirmwareUpgradeSelectionForm");
            auto* modules = dialog.findChild<QTreeWidget*>("VTM");
            for (QTreeWidgetItemIterator it(modules); *it; ++it)
                if ((*it)->flags() & Qt::ItemIsUserCheckable)
                    (*it)->setCheckState(0, Qt::Checked);
            dialog.findChild<QCheckBox*>("chkBroadcast")->setChecked(broadcast);
            SaveScreenshot(dialog, broadcast ? "FirmwareWizardSelection" : "FirmwareWizardSelectionSingle");
            auto* next = dialog.findChild<QPushButton*>("btnNext");
            ASSERT_TRUE(next->isEnabled());
            next->click();
            if (during)
                during(dialog);
            auto* finish = dialog.findChild<QPushButton*>("btnFinish");
            ASSERT_TRUE(WaitUntil([&] { return finish->isVisible(); }, 180000));
            auto* tree = dialog.findChild<QTreeWidget*>("VTP");
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                Results[tree->topLevelItem(i)->text(0)] = tree->topLevelItem(i)->text(2);
                // Every queued module shows its type's picture.
                EXPECT_TRUE(PictureVisible(tree->topLevelItem(i)->icon(0), QSize(16, 16)));
            }
            Log = dialog.findChild<QPlainTextEdit*>("memLog")->toPlainText();
            BannerShown = dialog.findChild<QWidget*>("pnlFailure")->isVisible();
            BannerText = dialog.findChild<QLabel*>("lblFailure")->text();
            // The bars and buttons the rows let go of are gone before the window is looked at.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            SaveScreenshot(dialog, broadcast ? "FirmwareWizardFinished" : "FirmwareWizardFailed");
            finish->click();
        });
        form.UpdateActionStates();
        ASSERT_TRUE(form.Action(TCommandId::actFirmwareUpdates)->isEnabled());
        form.Action(TCommandId::actFirmwareUpdates)->trigger();
    }

    static QTemporaryDir* Folder;
    static TFirmwareLoader* Catalogue;
    const TModResource Resources;
    TSimulatedTcpBus Bus;
    TSimulatedBootloaders Bootloaders{Bus};
    QStringList Messages;
    std::vector<uint8_t> MemoryWrites;
    // Answers the windows that the updates open.
    std::function<void(QDialog&)> OtherDialog;
    std::map<QString, QString> Results;
    QString Log;
    bool BannerShown = false;
    QString BannerText;
};

QTemporaryDir* FirmwareUpgradeWizardTest::Folder = nullptr;
TFirmwareLoader* FirmwareUpgradeWizardTest::Catalogue = nullptr;

} // namespace

TEST_F(FirmwareUpgradeWizardTest, TwoModulesByBroadcastAndOneSinglyEndSuccessfully)
{
    auto form = Connected({{TModuleType::KMQ10, 0x25}, {TModuleType::KMQ04_20, 0x21}, {TModuleType::KMQ04_20, 0x23}});
    Bus.ClearRequests();
    RunWizard(*form, true);
    ASSERT_EQ(Results.size(), 3u);
    for (const auto& [caption, result] : Results)
        EXPECT_EQ(result, "Successfully completed") << caption.toStdString();
    EXPECT_FALSE(BannerShown);
    for (const TModule* module : form->Project().Modules())
        EXPECT_EQ(module->Build(), WizardNewBuild) << module->FullCaption().toStdString();
    // The two of one type went in one group: their images by broadcast.
    EXPECT_EQ(Bootloaders.Item(1).Entries(), 1);
    EXPECT_EQ(Bootloaders.Item(2).Entries(), 1);
    EXPECT_GT(Bootloaders.Item(1).Writes(), 0);
    // After each update: the date and time to every module, and the memory written back.
    EXPECT_TRUE(WaitUntil([&] { return Bus.RequestCount(Cmd::DaylightSavingsStatus) == 3; }, 10000));
    EXPECT_EQ(Bus.RequestCount(Cmd::RealtimeClockStatus), 3);
    EXPECT_EQ(Bus.RequestCount(Cmd::Date), 3);
    std::sort(MemoryWrites.begin(), MemoryWrites.end());
    EXPECT_EQ(MemoryWrites, (std::vector<uint8_t>{0x21, 0x23, 0x25}));
    for (const char* line : {"Upgrade 21] [#1] Starting update", "Upgrade 23] [#1] Firmware update complete",
                             "Upgrade 25] [#1] Finalizing firmware update", "] Finished all updates"})
        EXPECT_TRUE(Log.contains(line)) << line << "\n" << Log.toStdString();
    EXPECT_TRUE(Messages.filter("Because of differences between firmware builds").size() == 1);
}

TEST_F(FirmwareUpgradeWizardTest, AModuleThatStopsAnsweringFailsAloneAndTheOthersFinish)
{
    auto form = Connected({{TModuleType::KMQ04_20, 0x21}, {TModuleType::KMQ04_20, 0x23}, {TModuleType::KMQ10, 0x25}});
    RunWizard(*form, false, [&](QDialog& wizard) {
        // The second module goes silent in the middle of its image.
        QTreeWidgetItem* row = UpdatingRow(wizard, "Upgrade 23", 400);
        ASSERT_NE(row, nullptr);
        Bootloaders.Item(1).Silent = true;
        // Its row fails with the banner shown, and the next module starts.
        ASSERT_TRUE(WaitUntil([&] { return row->text(2) == "Timed out"; }, 60000));
        EXPECT_TRUE(wizard.findChild<QWidget*>("pnlFailure")->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SaveScreenshot(wizard, "FirmwareWizardFailedRow");
    });
    EXPECT_EQ(Result("Upgrade 21"), "Successfully completed");
    EXPECT_EQ(Result("Upgrade 23"), "Timed out");
    EXPECT_EQ(Result("Upgrade 25"), "Successfully completed");
    // A later success leaves the band, which names the failed module and what to do; nothing
    // promises a retry that never comes, and the log does not claim that all went well.
    EXPECT_TRUE(BannerShown);
    EXPECT_EQ(BannerText, "The firmware update failed for: 23. Upgrade 23.\nA module left in its bootloader does not "
                          "work until it is updated: run its update again in Firmware updates.");
    EXPECT_FALSE(Log.contains("Finished all updates")) << Log.toStdString();
    EXPECT_TRUE(Log.endsWith("] Finished; updates failed: 1")) << Log.toStdString();
    EXPECT_EQ(form->Project().Modules().GetByAddress(0x25)->Build(), WizardNewBuild);
    EXPECT_EQ(std::count(MemoryWrites.begin(), MemoryWrites.end(), 0x23), 0);
}

// The window closed while a module is updated, and the question answered Yes: what is queued goes,
// the running update goes on, and however it ends the window stays to show it as it would without
// the close.
TEST_F(FirmwareUpgradeWizardTest, ClosedDuringAnUpdateTheWindowStaysToShowHowItEnded)
{
    struct TCase
    {
        bool Fails;
        uint8_t Updated;
        uint8_t Queued;
        const char* Result;
    };
    int bootloader = 0;
    for (const TCase c : {TCase{true, 0x21, 0x25, "Timed out"}, TCase{false, 0x31, 0x35, "Successfully completed"}}) {
        SCOPED_TRACE(c.Result);
        const QString updated = QStringLiteral("Upgrade %1").arg(c.Updated, 0, 16);
        const QString queued = QStringLiteral("Upgrade %1").arg(c.Queued, 0, 16);
        auto form = Connected({{TModuleType::KMQ04_20, c.Updated}, {TModuleType::KMQ10, c.Queued}});
        TSimulatedBootloader& updating = Bootloaders.Item(bootloader);
        bootloader += 2;
        Messages.clear();
        bool shown = false;
        RunWizard(*form, false, [&](QDialog& wizard) {
            QTreeWidgetItem* row = UpdatingRow(wizard, updated, 100);
            ASSERT_NE(row, nullptr);
            EXPECT_FALSE(wizard.close());
            EXPECT_EQ(Messages.filter("Caution: A running update will NOT be cancelled!").size(), 1);
            EXPECT_EQ(QueueRow(wizard, queued), nullptr);
            updating.Silent = c.Fails;
            auto* finish = wizard.findChild<QPushButton*>("btnFinish");
            ASSERT_TRUE(WaitUntil([&] { return finish->isVisible() || !wizard.isVisible(); }, 60000));
            // What the end of the update posted has run.
            QCoreApplication::processEvents();
            shown = wizard.isVisible();
            ASSERT_TRUE(shown) << "the window closed by itself";
            if (c.Fails) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                SaveScreenshot(wizard, "FirmwareWizardClosedAndFailed");
            }
        });
        SetDialogAnswerer({});
        if (!shown)
            continue;
        EXPECT_EQ(Result(updated), c.Result);
        EXPECT_EQ(BannerShown, c.Fails);
        EXPECT_TRUE(Log.contains("] Cancelled all queued updates")) << Log.toStdString();
        EXPECT_EQ(form->Project().Modules().GetByAddress(c.Queued)->Build(), WizardOldBuild);
    }
}

// The bus goes while the first of three modules is updated: that update fails at once, the two still
// queued are not started, and the band says which modules need their update run again and which
// were not updated. The bus's error is the one box.
TEST_F(FirmwareUpgradeWizardTest, ALostBusEndsTheQueueAtOnceAndNamesTheModulesNotUpdated)
{
    auto form = Connected({{TModuleType::KMQ04_20, 0x21}, {TModuleType::KMQ04_20, 0x23}, {TModuleType::KMQ10, 0x25}});
    RunWizard(*form, false, [&](QDialog& wizard) {
        ASSERT_NE(UpdatingRow(wizard, "Upgrade 21", 100), nullptr);
        Bus.DropClient();
        // Well before the first module's time-out.
        EXPECT_TRUE(WaitUntil([&] { return wizard.findChild<QPushButton*>("btnFinish")->isVisible(); }, 5000));
        // The band grew for its third line.
        QCoreApplication::processEvents();
        auto* band = wizard.findChild<QLabel*>("lblFailure");
        EXPECT_GE(band->height(), band->heightForWidth(band->width()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SaveScreenshot(wizard, "FirmwareWizardLostBus");
    });
    EXPECT_EQ(Result("Upgrade 21"), "Connection lost");
    EXPECT_EQ(Result("Upgrade 23"), "Not updated");
    EXPECT_EQ(Result("Upgrade 25"), "Not updated");
    EXPECT_EQ(Bootloaders.Item(1).Entries(), 0);
    EXPECT_EQ(Bootloaders.Item(2).Entries(), 0);
    EXPECT_TRUE(BannerShown);
    EXPECT_EQ(BannerText, "The firmware update failed for: 21. Upgrade 21.\nA module left in its bootloader does not "
                          "work until it is updated: run its update again in Firmware updates.\nThe connection was "
                          "lost before these modules were updated: 23. Upgrade 23, 25. Upgrade 25.");
    EXPECT_TRUE(Log.endsWith("] Stopped: the connection was lost; updates not run: 2")) << Log.toStdString();
    EXPECT_TRUE(MemoryWrites.empty());
    EXPECT_EQ(Messages.filter("The server closed the connection.").size(), 1) << Messages.join("|").toStdString();
}

// After its update the gateway addresses its devices; the bus lost meanwhile ends the wait at once,
// and the log says that the addressing was not confirmed.
TEST_F(FirmwareUpgradeWizardTest, ABusLostWhileAnUpdatedGatewayAddressesEndsTheWait)
{
    auto form = Connected({{TModuleType::KMDALI_20, 0x31}});
    auto& gateway = dynamic_cast<TDali&>(*form->Project().Modules().GetByAddress(0x31));
    gateway.RequestStatus();
    ASSERT_TRUE(WaitUntil([&] { return gateway.PowerOk(); }, 10000));
    bool ended = false;
    OtherDialog = [&](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "DaliAddressingWait");
        Bus.DropClient();
        ended = WaitUntil([&] { return !dialog.isVisible(); }, 2000);
    };
    RunWizard(*form, false);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(Log.contains("Upgrade 31: The DALI addressing was not confirmed: the connection was lost."))
        << Log.toStdString();
    EXPECT_TRUE(MemoryWrites.empty());
}

TEST_F(FirmwareUpgradeWizardTest, SelectionListsWhyModulesCannotBeUpdated)
{
    TQuorix installation;
    AddSynced(installation, TModuleType::KMQ10, 0x25);
    AddSynced(installation, TModuleType::KMQ04_20, 0xFF);
    AddSynced(installation, TModuleType::KMQ16, 0x27); // no image for its type
    const TModResource resources;
    TFirmwareWizardOptions options;
    options.Resources = &resources;
    TFirmwareUpgradeSelectionForm wizard(nullptr, installation, *Catalogue, options);
    wizard.show();
    auto* tree = wizard.findChild<QTreeWidget*>("VTM");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    std::map<QString, QTreeWidgetItem*> groups;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        groups[tree->topLevelItem(i)->text(0)] = tree->topLevelItem(i);
    ASSERT_TRUE(groups.contains("Undetected"));
    ASSERT_TRUE(groups.contains("Inapplicable"));
    QTreeWidgetItem* unaddressed = groups["Inapplicable"]->child(0);
    EXPECT_EQ(unaddressed->toolTip(0), "Assign a module address to do this firmware upgrade.");
    EXPECT_EQ(unaddressed->text(2), "1000");
    EXPECT_EQ(unaddressed->text(3), "2317");
    EXPECT_FALSE(unaddressed->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(wizard.findChild<QPushButton*>("btnNext")->isEnabled());
    EXPECT_FALSE(wizard.findChild<QCheckBox*>("chkBroadcast")->isVisibleTo(&wizard));

    // Module rows show their type's picture (the infrared receiver's is 18, the power supply
    // manager's 32); groups and rows with a hint carry the information picture 24 pixels before the
    // right edge of their cell, apart from the row's own picture.
    QTreeWidgetItem* undetected = groups["Undetected"]->child(0);
    EXPECT_TRUE(SamePicture(undetected->icon(0), resources.imlModuleType.Icon(18)));
    EXPECT_TRUE(SamePicture(unaddressed->icon(0), resources.imlModuleType.Icon(32)));
    const QIcon information = resources.ilOptions.Icon(OptionIcon::Information);
    const QImage shown = tree->viewport()->grab().toImage();
    const auto marked = [&](QTreeWidgetItem* item) {
        const QRect cell = tree->visualRect(tree->indexFromItem(item, 0));
        return PictureDrawnAt(shown, QRect(cell.right() + 1 - 24, cell.top() + 1, 16, 16), information);
    };
    for (QTreeWidgetItem* row : {groups["Undetected"], groups["Inapplicable"], unaddressed}) {
        EXPECT_TRUE(marked(row)) << row->text(0).toStdString();
    }
    EXPECT_FALSE(marked(undetected));
    EXPECT_TRUE(groups["Undetected"]->icon(0).isNull());

    // "Build" stands over the two build columns, "Current" and "Updatable".
    auto* header = dynamic_cast<TBandedHeader*>(tree->header());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->BandCaption(), "Build");
    EXPECT_EQ(tree->headerItem()->text(2), "Current");
    EXPECT_EQ(tree->headerItem()->text(3), "Updatable");
    EXPECT_EQ(header->BandRect(),
              QRect(header->sectionViewportPosition(2), 0, header->sectionSize(2) + header->sectionSize(3),
                    header->height() / 2));
    EXPECT_GE(header->height(), 2 * header->fontMetrics().height());
    SaveScreenshot(wizard, "FirmwareWizardInapplicable");
}
