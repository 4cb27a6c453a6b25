// The memory write that ends a replacement, a copy, a dimmer conversion and a firmware update, cut
// off by a module that stops answering or by the peer that goes: never reported as a success, and
// what the module did not confirm stays changed for a later Synchronize.
#include "forms/firmware/FirmwareUpgradeForm.h"
#include "forms/tasks/MemoryTransferDialog.h"
#include "forms/tools/InstallationToolsFixture.h"
#include "forms/tools/ReplacementDialog.h"

#include "support/FirmwareImages.h"
#include "support/FirmwareLibrary.h"
#include "support/Screenshots.h"
#include "support/SimulatedBootloader.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Firmware/Loader.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWizard>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The simulated module starts on the old build and the generated firmware in the library carries
// the new one, so the update has something to install, and the build read afterwards shows whether
// the flashing itself took effect.
constexpr uint16_t WriteBackOldBuild = 0x1000;
constexpr uint16_t WriteBackNewBuild = 0x2317;

enum class TWriteBack { wbReplace, wbCopy, wbDimmerConversion, wbFirmwareUpdate };
// Both cuts leave the write request unanswered; ctLostPeer also drops the bus client, so the
// operation ends on a connection error instead of a module time-out.
enum class TCut { ctStall, ctLostPeer };

// Each operation helper follows the same order: put simulated modules on the bus, connect a form,
// arm the cut, install the dialog answerer, then trigger the command. It leaves the operation's
// closing words in Outcome and returns the module whose memory should still count as changed.
class WriteBackTest : public TInstallationToolsFixture
{
protected:
    static void SetUpTestSuite()
    {
        TInstallationToolsFixture::SetUpTestSuite();
        // Folder and catalogue are made once for the suite. The catalogue is loaded from this
        // folder, so teardown deletes the catalogue first.
        Folder = new QTemporaryDir;
        const TModuleType type = TModuleType::KMQ04_20;
        QString errors;
        Catalogue = new TFirmwareLoader(MakeFirmwareLibrary(
            Folder->path(),
            {{QStringLiteral("KMQ04_20"), HexText(SyntheticFirmware(ModuleTypeInfo(type).Processors[0], type,
                                                                    WriteBackNewBuild))}},
            &errors));
        ASSERT_TRUE(Catalogue->LoadErrors().isEmpty()) << errors.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete Catalogue;
        delete Folder;
        TInstallationToolsFixture::TearDownTestSuite();
    }

    WriteBackTest()
    {
        Firmware = Catalogue;
        // Questions Yes; a module that stops answering is skipped.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            // Recorded before any answer is chosen, so the test can count every box, including
            // those answered No.
            Messages << box.text();
            // Tested ahead of the general rule, because a box that also offers Yes would otherwise
            // be answered with it and the module would not be skipped.
            if (box.text().startsWith("Synchronization failed for module"))
                return QMessageBox::No;
            return box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }

    // From the third write request to the address on, the module answers no more: it stalls, or
    // the peer goes.
    void CutWritesTo(uint8_t address, TCut cut)
    {
        // The counter lives inside the closure, so each call of CutWritesTo starts again from zero
        // and replaces the previous rule.
        Bus.Faults().DropIf = [this, address, cut, writes = 0](const TPacket& request) mutable {
            // Only the two memory write commands to this address are counted. Reads and other
            // commands pass, so detection and the steps before the write back still work.
            // HasCommand() is asked before Command() is read.
            if (request.Address() != address || !request.HasCommand() ||
                (request.Command() != Cmd::WriteMemoryBlock && request.Command() != Cmd::WriteMemory))
                return false;
            // Writes 1 and 2 go through, write 3 and all later ones are dropped. The module has
            // thus confirmed a part of its memory but not the whole, and retries do not get
            // through either.
            if (++writes < 3)
                return false;
            // Equality, not "at least", so the client is dropped once even if more writes follow.
            // The zero timer puts the drop off to the event loop, outside the handling of this
            // request.
            if (cut == TCut::ctLostPeer && writes == 3)
                QTimer::singleShot(0, [this] { Bus.DropClient(); });
            return true;
        };
    }

    // Answers the operation's window (by its name) with answer; a transfer window runs to its end,
    // with short time-outs for its modules when the write is to stall.
    static void Answer(const QString& window, TCut cut, std::function<void(QDialog&)> answer)
    {
        // The answer closures of the helpers refer to their local variables. That holds because
        // the dialogs run inside Trigger(), before the helper returns; the test removes the
        // answerer after each case.
        SetDialogAnswerer([window, cut, answer = std::move(answer)](QDialog& dialog) {
            // Checked before the name, since a transfer window can open from within any of the
            // operations, whichever window the helper is waiting for.
            if (auto* transfer = dynamic_cast<TMemoryTransferDialog*>(&dialog)) {
                for (TModule* module : transfer->Modules())
                    if (cut == TCut::ctStall)
                        module->TimeoutTimer().setInterval(100);
                EXPECT_TRUE(RunUntilClosed(dialog));
            } else if (dialog.objectName() == window) {
                answer(dialog);
            }
        });
    }

    // What the last box said last: a box that tells a lost bus tells the operation's end after it.
    QString LastSaid() const
    {
        // Takes what follows the last blank line: "bus error\n\nlost\n\nReplaced; ..." gives
        // "Replaced; ...". A text without a blank line comes back whole.
        return Messages.isEmpty() ? QString() : Messages.last().section(QStringLiteral("\n\n"), -1);
    }

    // Rows are matched by the caption in their first column. Without a match nothing is selected
    // and nothing fails here; it shows later, in the outcome.
    static void Select(QTreeWidget& list, const TModule* module)
    {
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            if (list.topLevelItem(row)->text(0) == module->Caption())
                list.topLevelItem(row)->setSelected(true);
    }

    // Replaces the module at base by a new one from base + 8; the new one.
    TModule* Replace(uint8_t base, TCut cut)
    {
        const TToolModule defective{TModuleType::KMQ16, 0x1409, base};
        // The new module is on the bus but not among the modules given to Connected(), so the
        // project learns of it only through the scan below.
        AddSimulated({TModuleType::KMQ16, 0x1409, uint8_t(base + 8)}, 0x2000 + base);
        Form = Connected({defective});
        Form->AdjustReplacement = [](TReplacementOptions& options) { options.HandoverDelay = 10; };
        TModule* old = Form->Project().Modules().GetByAddress(base);
        Form->Project().Scan(uint8_t(base + 8));
        TModule* replacement = nullptr;
        // The scan's result arrives through the event loop, so the lookup is repeated until the
        // module is there, for at most 10 seconds.
        EXPECT_TRUE(WaitUntil(
            [&] { return (replacement = Form->Project().Modules().GetByAddress(uint8_t(base + 8))) != nullptr; },
            10000));
        // The cut is on base, not on base + 8: the new module takes over the old address before
        // its memory is written. With base 0x21 it is found at 0x29 and written at 0x21.
        CutWritesTo(base, cut);
        Answer(QStringLiteral("ReplacementDialog"), cut, [&](QDialog& dialog) {
            Select(*dialog.findChild<QTreeWidget*>("lstDefective"), old);
            // The replacement already has an address, so this box is cleared before its row is
            // looked for.
            dialog.findChild<QCheckBox*>("chkOnlyWithoutAddress")->setChecked(false);
            Select(*dialog.findChild<QTreeWidget*>("lstReplacement"), replacement);
            dialog.findChild<QPushButton*>("btnAction")->click();
            // The outcome may open the message or stand on a later line, after the text about the
            // lost bus, hence the alternative with a line break. "Successfully" ends the wait too,
            // so a wrong success fails on its text at once instead of after 30 seconds.
            const QRegularExpression outcome(QStringLiteral("(^|\n)(Replaced|Successfully)"));
            EXPECT_TRUE(WaitUntil([&] { return !Messages.filter(outcome).isEmpty(); }, 30000));
        });
        EXPECT_TRUE(Trigger(*Form, TCommandId::actReplaceModule));
        Outcome = LastSaid();
        return replacement;
    }

    // Copies the module at base onto the one at base + 2; the copy.
    TModule* Copy(uint8_t base, TCut cut)
    {
        const TToolModule target{TModuleType::KMQ16, 0x1409, uint8_t(base + 2)};
        AddSimulated(target);
        Form = Connected({{TModuleType::KMQ16, 0x1409, base}, target});
        TModule* source = Form->Project().Modules().GetByAddress(base);
        // Detected before the cut is armed, so the dialog works with a module that is already
        // known. Unlike in Replace, both modules are in the project from the start and no scan is
        // needed.
        TModule* copy = Detect(*Form, target.Address);
        // Only the target is cut off; the source at base stays reachable.
        CutWritesTo(target.Address, cut);
        Answer(QStringLiteral("ReplacementDialog"), cut, [&](QDialog& dialog) {
            Select(*dialog.findChild<QTreeWidget*>("lstDefective"), source);
            Select(*dialog.findChild<QTreeWidget*>("lstReplacement"), copy);
            dialog.findChild<QPushButton*>("btnAction")->click();
        });
        EXPECT_TRUE(Trigger(*Form, TCommandId::actCopyModule));
        Outcome = LastSaid();
        return copy;
    }

    // Converts the old dimmer at base into the new one at base + 2 and writes the new one; the new
    // one.
    TModule* ConvertDimmer(uint8_t base, TCut cut)
    {
        const TToolModule newDimmer{TModuleType::KMQ44, 0x1409, uint8_t(base + 2)};
        AddSimulated(newDimmer);
        Form = Connected({{TModuleType::KMQ07, 0x0819, base}, newDimmer});
        TModule* converted = Detect(*Form, newDimmer.Address);
        CutWritesTo(newDimmer.Address, cut);
        Answer(QStringLiteral("DimmerReplacementWizard"), cut, [&](QDialog& dialog) {
            auto& wizard = dynamic_cast<QWizard&>(dialog);
            // Three steps lead from page 0 to page 3. The check after them keeps accept() from
            // being called on an earlier page, where the conversion would not be ready.
            for (int page = 0; page < 3; ++page)
                wizard.next();
            ASSERT_EQ(wizard.currentId(), 3);
            wizard.accept();
        });
        EXPECT_TRUE(Trigger(*Form, TCommandId::actDimmerReplacementWizard));
        Outcome = LastSaid();
        return converted;
    }

    // Updates the firmware of the module at base, which writes its configuration back after.
    TModule* Update(uint8_t base, TCut cut)
    {
        const TToolModule module{TModuleType::KMQ04_20, WriteBackOldBuild, base};
        TSimulatedModule& simulated = Bus.Add({module.Type, base, uint16_t(0x1000 + base), WriteBackOldBuild, 0,
                                               SampleImage(module.Type, WriteBackOldBuild, base, true)});
        // The same simulated module is registered with the bootloaders, so that it can be flashed
        // as well as read and written.
        Bootloaders.Add(simulated);
        Form = Connected({module});
        Form->AdjustFirmwareWizard = [](TFirmwareWizardOptions& options) {
            options.Timings = SimulatedWindowTimings();
        };
        TModule* updated = Detect(*Form, base);
        // The module starts out as written, so the change the test finds at the end is one that
        // the update left behind.
        MarkWritten(*updated);
        CutWritesTo(base, cut);
        Answer(QStringLiteral("FirmwareUpgradeSelectionForm"), cut, [&](QDialog& wizard) {
            auto* modules = wizard.findChild<QTreeWidget*>("VTM");
            // The iterator visits rows at every level; rows without a check box are passed over.
            for (QTreeWidgetItemIterator it(modules); *it; ++it)
                if ((*it)->flags() & Qt::ItemIsUserCheckable)
                    (*it)->setCheckState(0, Qt::Checked);
            wizard.findChild<QPushButton*>("btnNext")->click();
            auto* finish = wizard.findChild<QPushButton*>("btnFinish");
            // The finish button appears when the run is over, so the results are read only after
            // this wait, and before the click that ends the wizard.
            ASSERT_TRUE(WaitUntil([&] { return finish->isVisible(); }, 180000));
            Outcome = wizard.findChild<QTreeWidget*>("VTP")->topLevelItem(0)->text(2);
            // A hidden panel gives an empty text, which fails the test's check on its wording,
            // even if the label was filled.
            Band = wizard.findChild<QWidget*>("pnlFailure")->isVisible()
                       ? wizard.findChild<QLabel*>("lblFailure")->text()
                       : QString();
            Log = wizard.findChild<QPlainTextEdit*>("memLog")->toPlainText();
            // The bars and buttons the rows let go of are gone before the window is looked at.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            SaveScreenshot(wizard, "FirmwareWizardNotWrittenBack");
            finish->click();
        });
        EXPECT_TRUE(Trigger(*Form, TCommandId::actFirmwareUpdates));
        // Looked up again by address instead of returning the pointer taken before the update.
        return Form->Project().Modules().GetByAddress(base);
    }

    static QTemporaryDir* Folder;
    static TFirmwareLoader* Catalogue;
    TSimulatedBootloaders Bootloaders{Bus};
    // Owns the form of the current case. The module a helper returns is used only while this form
    // lives.
    std::unique_ptr<TMainForm> Form;
    // What the operation said at its end: its last message, or the firmware row's result.
    QString Outcome;
    // Filled by Update alone, like Log, so the test reads both only for the firmware cases.
    QString Band;
    QString Log;
};

QTemporaryDir* WriteBackTest::Folder = nullptr;
TFirmwareLoader* WriteBackTest::Catalogue = nullptr;

} // namespace

TEST_F(WriteBackTest, AWriteBackCutOffIsNeverReportedAsSuccessAndStaysChanged)
{
    const struct
    {
        const char* Name;
        TWriteBack Operation;
        TCut Cut;
        const char* Outcome;
    } cases[] = {
        {"replace, stall", TWriteBack::wbReplace, TCut::ctStall,
         "Replaced; the module's memory was not (fully) written: write it with Synchronize"},
        {"replace, lost peer", TWriteBack::wbReplace, TCut::ctLostPeer,
         "Replaced; the module's memory was not (fully) written: write it with Synchronize"},
        {"copy, stall", TWriteBack::wbCopy, TCut::ctStall,
         "Copied; the module's memory was not (fully) written: write it with Synchronize"},
        {"copy, lost peer", TWriteBack::wbCopy, TCut::ctLostPeer,
         "Copied; the module's memory was not (fully) written: write it with Synchronize"},
        {"dimmer conversion, stall", TWriteBack::wbDimmerConversion, TCut::ctStall,
         "Converted; the module's memory was not (fully) written: write it with Synchronize"},
        {"dimmer conversion, lost peer", TWriteBack::wbDimmerConversion, TCut::ctLostPeer,
         "Converted; the module's memory was not (fully) written: write it with Synchronize"},
        {"firmware, stall", TWriteBack::wbFirmwareUpdate, TCut::ctStall, "Updated; not written back"},
        {"firmware, lost peer", TWriteBack::wbFirmwareUpdate, TCut::ctLostPeer, "Updated; not written back"},
    };
    // Each case gets its own block of 16 addresses, from 0x21 to 0x91. The helpers go no further
    // than base + 8, so no case meets the modules of an earlier one.
    uint8_t base = 0x21;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The checks below expect exactly one matching box, so messages of an earlier case must
        // not be counted.
        Messages.clear();
        Outcome.clear();
        TModule* written = nullptr;
        switch (c.Operation) {
        case TWriteBack::wbReplace: written = Replace(base, c.Cut); break;
        case TWriteBack::wbCopy: written = Copy(base, c.Cut); break;
        case TWriteBack::wbDimmerConversion: written = ConvertDimmer(base, c.Cut); break;
        case TWriteBack::wbFirmwareUpdate: written = Update(base, c.Cut); break;
        }
        base = uint8_t(base + 0x10);
        EXPECT_EQ(Outcome, c.Outcome);
        // contains() on a list compares whole entries, while filter() below finds a part of a
        // text.
        EXPECT_FALSE(Messages.contains("Successfully completed")) << Messages.join("|").toStdString();
        // Each cut is reported where it happened; the lost bus in one box with the bus's error.
        if (c.Cut == TCut::ctStall) {
            // One box for the one module: after the answer No it must not be asked about again.
            EXPECT_EQ(Messages.filter("Synchronization failed for module").size(), 1)
                << Messages.join("|").toStdString();
        } else {
            // The count is asserted because told[0] is read next. The check on its start leaves
            // out the operation's own ending, which Outcome covers.
            const QStringList told = Messages.filter("The server closed the connection.");
            ASSERT_EQ(told.size(), 1) << Messages.join("|").toStdString();
            EXPECT_TRUE(told[0].startsWith("The server closed the connection.\n\nThe connection was lost; 1 module "
                                           "was not (fully) written. It stays marked as changed: write it with "
                                           "Synchronize once connected."))
                << told[0].toStdString();
        }
        ASSERT_NE(written, nullptr);
        EXPECT_TRUE(written->Memory().HasChanges());
        if (c.Operation == TWriteBack::wbFirmwareUpdate) {
            // Only memory writes are cut, so the new firmware is in place and just the
            // configuration is missing.
            EXPECT_EQ(written->Build(), WriteBackNewBuild);
            EXPECT_TRUE(Band.startsWith("Updated, but the configuration was not written back to: "))
                << Band.toStdString();
            EXPECT_FALSE(Log.contains("Firmware update complete")) << Log.toStdString();
            EXPECT_TRUE(Log.contains("] Updated; the configuration was not written back: write it with Synchronize\n"))
                << Log.toStdString();
            // The summary must be the last thing in the log, with nothing after it that could read
            // as a success.
            EXPECT_TRUE(Log.endsWith("Finished; configurations not written back: 1")) << Log.toStdString();
        }
        // The answerer and the fault rule go before the form, so neither acts on the next case
        // while it connects and detects its modules.
        SetDialogAnswerer({});
        Bus.Faults().DropIf = nullptr;
        Form.reset();
    }
}
