// Replacing and copying modules, and the dimmer replacement wizard, through the main window's
// commands against the simulated bus.
#include "forms/tools/DimmerReplacementWizard.h"
#include "forms/tools/InstallationToolsFixture.h"
#include "forms/tools/ReplacementDialog.h"
#include "forms/tools/ReplacementSteps.h"
#include "forms/tools/ReplacementWizard.h"

#include "support/ModelImages.h"
#include "support/Screenshots.h"
#include "support/WindowLook.h"

#include "app/QxMod/ModResource.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Memory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Plays a user who replaces or copies modules and checks the models, the images, the simulated bus
// and the messages. Connected opens a window over a saved project; a defective module is in that
// project but not on the bus, so it stays undetected, while a new one is put on the bus and found
// by a scan. Answerers for dialogs and message boxes must be in place before the command is
// triggered, because the command runs its windows before it returns. Message texts are collected
// in Messages, whose order is part of what is checked. Some tests build a dialog or wizard
// directly, to look at its state between steps.
const TToolModule DefectiveRelay{TModuleType::KMQ16, 0x1409, 0x11};
const TToolModule ReplacementRelay{TModuleType::KMQ16, 0x1409, 0x41};
const TToolModule LinkedButtons{TModuleType::KMQ22, 0x1409, 0x15};

// Sets the usual answers for message boxes and holds the helpers that pick modules in the dialogs'
// lists and describe links. Tests that must refuse a question install an answerer of their own.
class ReplacementTest : public TInstallationToolsFixture
{
protected:
    ReplacementTest()
    {
        // Confirmations are answered Yes, everything else OK.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            // The text is kept before the box is answered, so Messages shows the boxes in the
            // order they appeared.
            Messages << box.text();
            return box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }

    static void Select(QTreeWidget& list, const TModule* module)
    {
        // Rows are found by the caption in column 0. If none matches, nothing is selected and no
        // error is raised, so the test sees it only in what follows.
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            if (list.topLevelItem(row)->text(0) == module->Caption())
                list.topLevelItem(row)->setSelected(true);
    }

    // The new module on the simulated bus, powered up and found by a scan of its address.
    static TModule* ScanNew(TMainForm& form, uint8_t address)
    {
        // The module is not in the saved project; it gets in only by answering this scan. When the
        // time runs out the failure is reported and null is returned, so callers check the
        // pointer.
        form.Project().Scan(address);
        EXPECT_TRUE(WaitUntil([&] { return form.Project().Modules().GetByAddress(address); }, 10000));
        return form.Project().Modules().GetByAddress(address);
    }
    // The line that ends a replacement when the memory could not be written; it is part of a
    // longer box text below.
    static constexpr const char* NotWrittenText =
        "Replaced; the module's memory was not (fully) written: write it with Synchronize";
    // Picks the pair in the replacement dialog and replaces, until it reports its end.
    void Replace(QDialog& dialog, const TModule* defective, const TModule* replacement,
                 const QString& endText = QStringLiteral("Successfully completed"))
    {
        // The left side is chosen first, because the right list offers only what suits it. The box
        // is unticked because the new modules used here already have an address, and they would be
        // hidden otherwise.
        Select(*dialog.findChild<QTreeWidget*>("lstDefective"), defective);
        dialog.findChild<QCheckBox*>("chkOnlyWithoutAddress")->setChecked(false);
        Select(*dialog.findChild<QTreeWidget*>("lstReplacement"), replacement);
        dialog.findChild<QPushButton*>("btnAction")->click();
        // The end is recognised by its message box. The comparison is with a whole entry of
        // Messages, so endText must be the full text of the box and not a part of it.
        EXPECT_TRUE(WaitUntil([&] { return Messages.contains(endText); }, 20000)) << Messages.join("|").toStdString();
    }

    // The links of which the channel is the subject, as "initiator's module address/position".
    static QStringList LinksTo(const TChannel& channel)
    {
        QStringList links;
        // A link counts only if this channel is its subject. The address is written in hexadecimal
        // without a prefix: an initiator at position 1 of the module at 0x13 gives "13/1".
        for (const TChannelAction* link : channel.Actions())
            if (&link->Subject() == &channel)
                links << QString("%1/%2").arg(link->Initiator()->Parent().MainAddress(), 0, 16).arg(
                             link->Initiator()->Parent().Channels().IndexOf(link->Initiator()));
        return links;
    }
};

} // namespace

TEST_F(ReplacementTest, ADefectiveModuleIsReplacedWithItsAddressMemoryAndLinks)
{
    // It gets a serial number of its own instead of 0x1000 + 0x41 = 0x1041, and it is left out of
    // the project below, so only the scan can bring it in.
    AddSimulated(ReplacementRelay, 0x2222);
    auto form = Connected({DefectiveRelay, LinkedButtons});
    // Shortens the pause before the address is handed over, so that the test does not sit through
    // the usual one.
    form->AdjustReplacement = [](TReplacementOptions& options) { options.HandoverDelay = 10; };
    TModule* defective = form->Project().Modules().GetByAddress(DefectiveRelay.Address);
    TModule* buttons = form->Project().Modules().GetByAddress(LinkedButtons.Address);
    ASSERT_NE(defective->Channels().Item(1)->Actions().Add(buttons->Channels().Item(1), 0), nullptr);
    // The link has to be in the image before the image is copied. The marks below go in
    // afterwards, so that this call does not write the model's values over them.
    defective->Serialize();
    const std::vector<int> bytes = SampleBytes(*defective, true);
    // Every marked byte depends on its address, so a shifted copy would show: address 0x05 gets
    // 0x65. The cast keeps the low eight bits, and the checks at the end use the same sum.
    for (int addr : bytes)
        defective->Memory().SetData(addr, uint8_t(0x60 + addr));
    // The new module is powered up and found by a scan.
    form->Project().Scan(ReplacementRelay.Address);
    ASSERT_TRUE(WaitUntil([&] { return form->Project().Modules().GetByAddress(ReplacementRelay.Address); }, 10000));
    TModule* replacement = form->Project().Modules().GetByAddress(ReplacementRelay.Address);
    // Differs from the defective module's caption, so the check at the end can tell that the
    // caption was taken over.
    replacement->SetCaption("New relays");

    // The whole session with the dialog happens in here while Trigger is running. Transfer windows
    // do not reach this function; they are run to their end by the helper.
    AnswerLettingTransfersRun([&](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "ReplacementDialog");
        auto* left = dialog.findChild<QTreeWidget*>("lstDefective");
        // The relays and the buttons are both undetected, which makes two rows.
        auto* right = dialog.findChild<QTreeWidget*>("lstReplacement");
        // Only the undetected modules with an address are offered as defective.
        ASSERT_EQ(left->topLevelItemCount(), 2);
        Select(*left, defective);
        // The new module has an address already: it shows once the box is unticked.
        EXPECT_EQ(right->topLevelItemCount(), 0);
        dialog.findChild<QCheckBox*>("chkOnlyWithoutAddress")->setChecked(false);
        ASSERT_EQ(right->topLevelItemCount(), 1);
        Select(*right, replacement);
        // Lets the lists repaint after the selection before the picture is taken.
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(dialog, "ReplacementDialog"));
        dialog.findChild<QPushButton*>("btnAction")->click();
        EXPECT_TRUE(WaitUntil([&] { return Messages.contains("Successfully completed"); }, 20000))
            << Messages.join("|").toStdString();
        // The dialog stays open after a replacement. Only closing it lets the command, and so
        // Trigger, come back.
        dialog.findChild<QPushButton*>("btnClose")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actReplaceModule));
    // The full list with its order: the question before anything changes, the offer to write the
    // memory, then the end. An additional box would fail the test too.
    EXPECT_EQ(Messages, QStringList({"Are you sure you want to continue?",
                                     "Replacement is complete. Do you want to write the module's memory?",
                                     "Successfully completed"}));
    // From here on only the pointer of the defective module is compared. Its contents are not
    // read, since it has left the project; the expected values come from the constant.
    EXPECT_FALSE(form->Project().Modules().Contains(defective));
    EXPECT_EQ(replacement->MainAddress(), DefectiveRelay.Address);
    // The caption holds the address in decimal: 0x11 gives "Module 17".
    EXPECT_EQ(replacement->Caption(), QString("Module %1").arg(DefectiveRelay.Address));
    const TChannelActions& links = replacement->Channels().Item(1)->Actions();
    ASSERT_EQ(links.Count(), 1);
    EXPECT_EQ(links.GetAction(0)->Initiator(), buttons->Channels().Item(1));
    // The simulated module is looked up at the old module's address. It started at 0x41, so
    // finding it here means that the change of address reached the bus.
    const TSimulatedModule& twin = *Bus.Modules().Module(DefectiveRelay.Address);
    for (int addr : bytes) {
        // The same byte is checked twice, in the project's image and in the module on the bus,
        // because the memory was also written.
        EXPECT_EQ(replacement->Memory().Data(addr), uint8_t(0x60 + addr)) << addr;
        EXPECT_EQ(twin.Byte(addr), uint8_t(0x60 + addr)) << addr;
    }
    EXPECT_EQ(Bus.RequestCount(0xA8), 1);
}

// A relay replaced by one of the next generation: the defective module's stored actions of
// initiators outside the project are in the old type's numbering and stay behind; the replacement
// log counts them.
TEST_F(ReplacementTest, AConversionLogsTheStoredActionsItLeavesBehind)
{
    // Same kind of module but another type, so the replacement converts links and does not copy
    // the image as it is.
    const TToolModule newRelay{TModuleType::KMQ16_20, 0x2501, 0x41};
    AddSimulated(newRelay, 0x2222);
    auto form = Connected({DefectiveRelay});
    form->AdjustReplacement = [](TReplacementOptions& options) { options.HandoverDelay = 10; };
    TModule* defective = form->Project().Modules().GetByAddress(DefectiveRelay.Address);
    // A record whose initiator (0x66) is no module of the project.
    defective->Memory().WriteArray(0, TRawMemory{0x66, 0x01, 0x01, 0x00, 0x00, 0x00});
    // Brings the record from the image into the model, where it is kept as unresolved because its
    // initiator cannot be found.
    defective->Deserialize();
    ASSERT_EQ(defective->Channels().Item(0)->Actions().Unresolved().size(), 1u);
    TModule* replacement = ScanNew(*form, newRelay.Address);
    ASSERT_NE(replacement, nullptr);
    AnswerLettingTransfersRun([&](QDialog& dialog) {
        Replace(dialog, defective, replacement);
        dialog.findChild<QPushButton*>("btnClose")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actReplaceModule));
    // The log is where the user learns of the loss; the number is the count of such records, here
    // the single one written above.
    EXPECT_TRUE(form->Project().Log().join("\n").contains(
        "1 stored actions of initiators outside the project were not carried over: set them again on the new module."))
        << form->Project().Log().join("\n").toStdString();
    // The conversion itself has been carried out: records left behind do not stop the new module
    // from taking the address.
    EXPECT_EQ(replacement->MainAddress(), DefectiveRelay.Address);
}

// Before a module is chosen on the left, the right side says what to choose, in the words of the
// dialog's mode.
TEST_F(ReplacementTest, TheHintBeforeAChoiceFollowsTheMode)
{
    auto form = Connected({DefectiveRelay});
    // The texts are compared exactly, so the blank at the end of the first one belongs to it.
    const std::pair<TCommandId, QString> modes[] = {
        {TCommandId::actReplaceModule, "Please select on the left a defective module to replace "},
        {TCommandId::actCopyModule, "Please select on the left the module to copy from"},
    };
    for (const auto& [command, hint] : modes) {
        // Fresh in each round, so a hint from the first mode cannot pass for that of the second.
        QString shown;
        // The command is captured with an initialiser because C++17 does not let a lambda capture
        // a structured binding by its plain name.
        SetDialogAnswerer([&shown, command = command](QDialog& dialog) {
            auto* label = dialog.findChild<QLabel*>("lblSelectLeft");
            ASSERT_TRUE(label && label->isVisible());
            shown = label->text();
            if (command == TCommandId::actCopyModule)
                SaveScreenshot(dialog, "CopyDialog");
            // Nothing has been chosen, so the dialog is left without an action and the command
            // returns.
            dialog.reject();
        });
        ASSERT_TRUE(Trigger(*form, command));
        EXPECT_EQ(shown, hint);
    }
}

TEST_F(ReplacementTest, ClosingBeforeTheHandoverGivesTheDefectiveModuleItsAddressBack)
{
    // The second module has 0xFF, which stands for a module without an address. The list of
    // possible replacements therefore shows it without any box being unticked.
    auto form = Connected({DefectiveRelay, {TModuleType::KMQ16_10, 0x1409, 0xFF}});
    TModule* defective = form->Project().Modules().GetByAddress(DefectiveRelay.Address);
    TModule* blank = form->Project().Modules().GetByAddress(0xFF);
    ASSERT_TRUE(defective && blank);
    {
        // Built directly and not through the command, so the test can look at the models while the
        // replacement is under way.
        TReplacementDialog dialog(form.get(), form->Project(), TReplacementType::rtReplace, {});
        Select(*dialog.findChild<QTreeWidget*>("lstDefective"), defective);
        auto* right = dialog.findChild<QTreeWidget*>("lstReplacement");
        ASSERT_EQ(right->topLevelItemCount(), 1);
        Select(*right, blank);
        dialog.findChild<QPushButton*>("btnAction")->click();
        // The click has only started the replacement: the defective module has given up its
        // address, but the new one does not have it yet. Closing in this gap must undo the first
        // half.
        EXPECT_EQ(defective->MainAddress(), 0);
        dialog.reject();
    }
    EXPECT_EQ(defective->MainAddress(), DefectiveRelay.Address);
    // Nothing was handed over, so the defective module is still part of the project.
    EXPECT_TRUE(form->Project().Modules().Contains(defective));

    // The replacement wizard's pair goes the same road once the dialog shows.
    Messages.clear();
    {
        TReplacementDialog dialog(form.get(), form->Project(), TReplacementType::rtReplace, {});
        // Only notes the pair. The replacement starts when the dialog is shown, and the question
        // is there as soon as show() returns.
        dialog.ReplaceWhenShown(defective, blank);
        dialog.show();
        EXPECT_EQ(Messages, QStringList{"Are you sure you want to continue?"});
        EXPECT_EQ(defective->MainAddress(), 0);
    }
    // This time nobody rejected the dialog. It was destroyed at the end of the block, and that has
    // to give the address back as well.
    EXPECT_EQ(defective->MainAddress(), DefectiveRelay.Address);
}

TEST_F(ReplacementTest, CopyNeedsEqualBuildsAndCopiesImageAndLinks)
{
    auto form = Connected({DefectiveRelay, {TModuleType::KMQ16, 0x1409, 0x13}, LinkedButtons});
    TModule* source = form->Project().Modules().GetByAddress(DefectiveRelay.Address);
    TModule* target = form->Project().Modules().GetByAddress(0x13);
    TModule* buttons = form->Project().Modules().GetByAddress(LinkedButtons.Address);
    // Relay 2 follows button 3 with action 1. These numbers are looked for in the copy at the end.
    ASSERT_NE(source->Channels().Item(2)->Actions().Add(buttons->Channels().Item(3), 1), nullptr);
    // The name reaches the target only through the copied image.
    source->Channels().Item(2)->SetCaption("Hall lights");
    source->Serialize();
    // One build lower than the source's 0x1409, which is enough for the copy to be refused.
    target->SetBuild(0x1408);

    // The target is not on the bus: its memory is not written.
    SetMessageBoxAnswerer([this](QMessageBox& box) {
        Messages << box.text();
        if (box.text().startsWith("Copy is complete."))
            return QMessageBox::No;
        return box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    });
    // Runs the whole command, so that the same steps serve for the refused try and for the one
    // that works.
    const auto copy = [&] {
        AnswerLettingTransfersRun([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Copy a module");
            Select(*dialog.findChild<QTreeWidget*>("lstDefective"), source);
            // The target has an address, 0x13, yet no box has to be unticked for it as in a
            // replacement.
            Select(*dialog.findChild<QTreeWidget*>("lstReplacement"), target);
            dialog.findChild<QPushButton*>("btnAction")->click();
        });
        return Trigger(*form, TCommandId::actCopyModule);
    };
    ASSERT_TRUE(copy());
    // The refusal is the only box: the builds are compared before the user is asked to continue.
    EXPECT_EQ(Messages, QStringList{"The original module and the copy module have different firmware builds. Please "
                                    "upgrade both to the same build to continue."});
    // The refused try has left the target without the link.
    EXPECT_EQ(target->Channels().Item(2)->Actions().Count(), 0);
    // Emptied so that the second run can be compared as a complete list.
    Messages.clear();
    target->SetBuild(source->Build());
    ASSERT_TRUE(copy());
    EXPECT_EQ(Messages, QStringList({"Are you sure you want to continue?",
                                     "Copy is complete. Do you want to write the module's memory?",
                                     "Successfully completed"}));
    // The caption was never set on the target's model, so it shows that the copied image was also
    // read into the model.
    EXPECT_EQ(target->Channels().Item(2)->GetCaption(), "Hall lights");
    const TChannelActions& links = target->Channels().Item(2)->Actions();
    ASSERT_EQ(links.Count(), 1);
    // The copied link has the same button object as its initiator, so one button now switches
    // relays in both modules.
    EXPECT_EQ(links.GetAction(0)->Initiator(), buttons->Channels().Item(3));
    EXPECT_EQ(links.GetAction(0)->Id(), 1);
    // The source keeps its link: a copy adds a second one, whereas a replacement moves it.
    EXPECT_EQ(source->Channels().Item(2)->Actions().Count(), 1);
}

// The copy's own relays switch each other as the source's do, and the link that the copy's relay
// started in another module goes from that module's image as well as from its model.
TEST_F(ReplacementTest, ACopyKeepsLinksInsideTheModuleAndLeavesNoStaleLinkInAnyImage)
{
    auto form = Connected({DefectiveRelay, {TModuleType::KMQ16, 0x1409, 0x13}, {TModuleType::KMQ16, 0x1409, 0x17}});
    TModule* source = form->Project().Modules().GetByAddress(DefectiveRelay.Address);
    TModule* target = form->Project().Modules().GetByAddress(0x13);
    TModule* other = form->Project().Modules().GetByAddress(0x17);
    // Inside the source, relay 2 follows relay 1. Copied as it stands, the link would make the
    // target follow the source's relay, so its initiator has to be changed to the target's own.
    ASSERT_NE(source->Channels().Item(2)->Actions().Add(source->Channels().Item(1), 1), nullptr);
    // The target's relay switches a relay elsewhere. That link belongs to what the target was
    // before, and the copy ends it.
    ASSERT_NE(other->Channels().Item(1)->Actions().Add(target->Channels().Item(1), 1), nullptr);
    // All images agree with their models before the copy, so a difference found at the end comes
    // from the copy alone.
    for (TModule* module : {source, target, other})
        module->Serialize();
    SetMessageBoxAnswerer([this](QMessageBox& box) {
        Messages << box.text();
        if (box.text().startsWith("Copy is complete."))
            return QMessageBox::No;
        return box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    });
    AnswerLettingTransfersRun([&](QDialog& dialog) {
        Select(*dialog.findChild<QTreeWidget*>("lstDefective"), source);
        Select(*dialog.findChild<QTreeWidget*>("lstReplacement"), target);
        dialog.findChild<QPushButton*>("btnAction")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actCopyModule));
    ASSERT_TRUE(Messages.contains("Successfully completed")) << Messages.join("|").toStdString();
    // The copy's relay 2 follows relay 1 at address 13, its own module, while the source's link
    // still names address 11.
    EXPECT_EQ(LinksTo(*target->Channels().Item(2)), QStringList{"13/1"});
    EXPECT_EQ(LinksTo(*source->Channels().Item(2)), QStringList{"11/1"});
    // Gone from the other module's model. Its image is covered by the comparison that follows,
    // which reads all modules of the project.
    EXPECT_EQ(other->Channels().Item(1)->Actions().Count(), 0);
    ExpectImagesHoldTheirModels(form->Project());
}

TEST_F(ReplacementTest, AReplacementKeepsLinksInsideTheModuleAndLeavesNoStaleLinkInAnyImage)
{
    AddSimulated(ReplacementRelay, 0x2222);
    auto form = Connected({DefectiveRelay, {TModuleType::KMQ16, 0x1409, 0x17}});
    form->AdjustReplacement = [](TReplacementOptions& options) { options.HandoverDelay = 10; };
    TModule* defective = form->Project().Modules().GetByAddress(DefectiveRelay.Address);
    TModule* other = form->Project().Modules().GetByAddress(0x17);
    // Scanned before the links are made, because one of them starts in the new module.
    TModule* replacement = ScanNew(*form, ReplacementRelay.Address);
    ASSERT_NE(replacement, nullptr);
    // Relay 2 follows relay 1 of the same module, so both ends of the link have to move to the new
    // module.
    ASSERT_NE(defective->Channels().Item(2)->Actions().Add(defective->Channels().Item(1), 1), nullptr);
    // Before it replaces anything, the new module's relay switches a relay of another module.
    ASSERT_NE(other->Channels().Item(1)->Actions().Add(replacement->Channels().Item(1), 1), nullptr);
    // The links are put into the images now, so the old link in the third module really is there
    // to be removed.
    for (TModule* module : {defective, replacement, other})
        module->Serialize();

    AnswerLettingTransfersRun([&](QDialog& dialog) { Replace(dialog, defective, replacement); });
    ASSERT_TRUE(Trigger(*form, TCommandId::actReplaceModule));
    ASSERT_FALSE(form->Project().Modules().Contains(defective));
    // Address 11 is right here: the replacement has taken it over from the defective module.
    EXPECT_EQ(LinksTo(*replacement->Channels().Item(2)), QStringList{"11/1"});
    // The address alone cannot tell the two modules apart, since both have had 11. Comparing the
    // initiator's parent shows that the link stays inside the new one.
    EXPECT_EQ(&replacement->Channels().Item(2)->Actions().GetAction(0)->Initiator()->Parent(), replacement);
    EXPECT_EQ(other->Channels().Item(1)->Actions().Count(), 0);
    ExpectImagesHoldTheirModels(form->Project());
}

TEST_F(ReplacementTest, TheDimmerWizardConvertsOnceAndCanKeepTheOldModule)
{
    // The old dimmer at 0x21, the new one at 0x23 and the buttons are project entries only; none
    // of them is on the simulated bus.
    auto form = Connected({{TModuleType::KMQ07, 0x0819, 0x21}, {TModuleType::KMQ44, 0x1409, 0x23}, LinkedButtons});
    TModule* oldDimmer = form->Project().Modules().GetByAddress(0x21);
    TModule* newDimmer = form->Project().Modules().GetByAddress(0x23);
    TModule* buttons = form->Project().Modules().GetByAddress(LinkedButtons.Address);
    ASSERT_TRUE(oldDimmer && newDimmer && buttons);
    TChannel* oldChannel = oldDimmer->Channels().Item(0);
    // Two links on one channel: action 3 has a counterpart in the new type, action 9 has none and
    // must turn up in the log as skipped.
    TChannelAction* timed = oldChannel->Actions().Add(buttons->Channels().Item(1), 3);
    TChannelAction* unknown = oldChannel->Actions().Add(buttons->Channels().Item(2), 9);
    ASSERT_TRUE(timed && unknown);

    QString log;
    AnswerLettingTransfersRun([&](QDialog& dialog) {
        auto& wizard = dynamic_cast<QWizard&>(dialog);
        // The choices are made before the first step forward, because the conversion on the later
        // page uses them.
        dialog.findChild<QComboBox*>("cmbTime")->setCurrentIndex(0xA);
        dialog.findChild<QComboBox*>("cmbMode")->setCurrentIndex(4);
        wizard.next();
        wizard.next();
        // Two steps lead to the page where the conversion has run and its log is shown.
        ASSERT_EQ(wizard.currentId(), 2);
        // Leaving the page and entering it again must not convert a second time. The single
        // question and the single link checked below would both be doubled otherwise.
        wizard.back();
        wizard.next();
        log = dialog.findChild<QPlainTextEdit*>("memLog")->toPlainText();
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(dialog, "DimmerReplacementWizard"));
        wizard.next();
        // Both boxes are cleared: nothing is written to a module that is not on the bus, and the
        // old dimmer stays in the project.
        dialog.findChild<QCheckBox*>("chkWrite")->setChecked(false);
        dialog.findChild<QCheckBox*>("chkRemove")->setChecked(false);
        wizard.accept();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actDimmerReplacementWizard));
    EXPECT_TRUE(log.startsWith("Starting conversion for module <")) << log.toStdString();
    EXPECT_TRUE(log.contains("Skipped action <")) << log.toStdString();
    // The closing line shows that the run went through to its end in spite of the skipped action.
    EXPECT_TRUE(log.endsWith("Process complete.")) << log.toStdString();
    // One question only, although the page was entered twice.
    EXPECT_EQ(Messages, QStringList{"Start conversion?"});
    EXPECT_TRUE(form->Project().Modules().Contains(oldDimmer));
    const TChannelActions& links = newDimmer->Channels().Item(0)->Actions();
    // Two links went in and one came out. Action 3 has become action 33 in the numbering of the
    // new type.
    ASSERT_EQ(links.Count(), 1);
    EXPECT_EQ(links.GetAction(0)->Id(), 33);
    EXPECT_EQ(links.GetAction(0)->P1(), 182);
    EXPECT_EQ(newDimmer->Caption(), oldDimmer->Caption());
}

TEST_F(ReplacementTest, TheReplacementWizardOffersOnlyWhatTheReplacementAccepts)
{
    const TToolModule detected{TModuleType::KMQ16, 0x1409, 0x13};
    AddSimulated(detected);
    auto form = Connected({DefectiveRelay, detected, {TModuleType::KMQ16_10, 0x1409, 0xFF},
                           {TModuleType::KMQ17, 0x1409, 0xFF}});
    // Being on the bus is not enough: the module counts as detected only after it has answered a
    // scan.
    ASSERT_NE(Detect(*form, detected.Address), nullptr);
    TModule* defective = form->Project().Modules().GetByAddress(DefectiveRelay.Address);
    const TModResource resources;
    // The wizard is built directly with no actions loader, only with the pictures, which the check
    // of the icon further down needs.
    TReplacementWizardDialog wizard(nullptr, form->Project(), nullptr, &resources);
    wizard.show();
    auto* left = wizard.findChild<QTreeWidget*>("lstDefective");
    // Gives "type address" for each row, from columns 2 and 1, such as "KMQ16 11".
    const auto captions = [](const QTreeWidget& list) {
        QStringList texts;
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            texts << list.topLevelItem(row)->text(2) + " " + list.topLevelItem(row)->text(1);
        return texts;
    };
    // The detected relay is not offered as defective; the two without address are not either.
    EXPECT_EQ(captions(*left), QStringList{"KMQ16 11"});
    // Nothing is chosen yet, and the wizard does not go on without a defective module.
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    Select(*left, defective);
    ASSERT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    wizard.next();
    auto* right = wizard.findChild<QTreeWidget*>("lstReplacement");
    // A KMQ17 would take a KMQ16's image in a layout of its own: not offered.
    EXPECT_EQ(captions(*right), QStringList{"KMQ16-10 FF"});
    // Above them the defective module with its type's picture (relays: 17).
    EXPECT_EQ(wizard.findChild<QLabel*>("lblDefective")->text(), defective->FullCaption());
    // The label's picture is compared pixel by pixel with the icon drawn at the same size, 16 by
    // 16.
    const QPixmap defectivePicture = wizard.findChild<QLabel*>("imgDefective")->pixmap();
    EXPECT_EQ(defectivePicture.toImage(), resources.imlModuleType.Icon(17).pixmap(QSize(16, 16)).toImage());
    // With the box cleared, the detected relay that has an address is offered too, as in the
    // dialog.
    wizard.findChild<QCheckBox*>("chkOnlyWithoutAddress")->setChecked(false);
    EXPECT_EQ(captions(*right), QStringList({"KMQ16 13", "KMQ16-10 FF"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(wizard, "ReplacementWizardDialog"));
}

// A defective relay whose channel runs the action set with the module's switches asks for their
// positions, naming that action as the action list shows it.
TEST_F(ReplacementTest, TheHardwareActionPageNamesTheActionAsTheActionListShowsIt)
{
    // The two modules of this type differ in their address: 0x12 is the defective one, 0xFF the
    // one to take its place.
    const TToolModule firstGeneration{TModuleType::KMQ02, 0x1409, 0x12};
    auto form = Connected({firstGeneration, LinkedButtons, {TModuleType::KMQ02, 0x1409, 0xFF}});
    TModule* defective = form->Project().Modules().GetByAddress(firstGeneration.Address);
    TModule* buttons = form->Project().Modules().GetByAddress(LinkedButtons.Address);
    defective->SetDynamicAddress(true);
    // Action 3 of a first-generation relay: "Execute action set by hardware".
    TChannel* relay = nullptr;
    // The loop does not stop at a hit, so it ends with the last relay of the module; one relay
    // with the action is enough.
    for (TChannel* channel : defective->Channels())
        if (channel->GetChannelType() == TChannelType::chRelay)
            relay = channel;
    ASSERT_NE(relay, nullptr);
    ASSERT_NE(relay->Actions().Add(buttons->Channels().Item(1), 3), nullptr);
    // Made before the wizard exists and handed to the look check at the end, so the check covers
    // the wizard from its first text on.
    const TUnknownTextsSince since;
    TReplacementWizardDialog wizard(nullptr, form->Project(), ActionsLoader, nullptr);
    wizard.show();
    Select(*wizard.findChild<QTreeWidget*>("lstDefective"), defective);
    wizard.next();
    auto* right = wizard.findChild<QTreeWidget*>("lstReplacement");
    // Only the module without an address is offered, so the row can be picked by its place.
    ASSERT_EQ(right->topLevelItemCount(), 1);
    right->topLevelItem(0)->setSelected(true);
    wizard.next();
    QStringList texts;
    for (const QLabel* label : wizard.currentPage()->findChildren<QLabel*>())
        texts << label->text();
    // The name is read from the loader and not written out here, so the test holds the page to the
    // wording of the action list, whatever that is.
    const QString name = ActionsLoader->ActionMaps().Items(105)->Name();
    EXPECT_TRUE(texts.join(u'|').contains(name)) << texts.join(u'|').toStdString();
    ExpectWindowLooksRight(wizard, "ReplacementWizardHardwareAction", since);
}

TEST_F(ReplacementTest, ADaliGatewayIsReplacedOnlyOnlineAndWaitsForItsAddressing)
{
    const TToolModule defectiveGateway{TModuleType::KMDALI_20, 0x2603, 0x31};
    const TToolModule newGateway{TModuleType::KMDALI_20, 0x2603, 0x43};
    // The new gateway has to answer on the bus, because it is asked to address its devices before
    // the replacement is finished.
    AddSimulated(newGateway, 0x3333);
    auto form = Connected({defectiveGateway});
    form->AdjustReplacement = [](TReplacementOptions& options) { options.HandoverDelay = 10; };
    TModule* defective = form->Project().Modules().GetByAddress(defectiveGateway.Address);
    TModule* replacement = ScanNew(*form, newGateway.Address);
    ASSERT_NE(replacement, nullptr);
    // The memory of the new gateway is not written here.
    SetMessageBoxAnswerer([this](QMessageBox& box) {
        Messages << box.text();
        if (box.text().startsWith("Replacement is complete."))
            return QMessageBox::No;
        return box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    });

    // Counts the wait windows, so that a replacement without the wait, or with two of them, is
    // noticed.
    int waits = 0;
    AnswerLettingTransfersRun([&](QDialog& dialog) {
        // The wait window comes up while the replacement dialog is still open, so the same
        // function is called again for it from within Replace.
        if (dialog.objectName() == "DaliAddressingWait") {
            // Asked to address its devices first; the wait is closed by the gateway or its limit.
            EXPECT_TRUE(WaitUntil([&] { return Bus.RequestCount(Cmd::SetTemp) == 1; }, 10000));
            ++waits;
            // The window is not closed here: returning leaves that to the gateway's answer or the
            // time limit.
            return;
        }
        Replace(dialog, defective, replacement);
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actReplaceModule));
    // Checked outside the answerer: had the window never appeared, nothing in there would have
    // failed.
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(replacement->MainAddress(), defectiveGateway.Address);
    EXPECT_FALSE(form->Project().Modules().Contains(defective));

    // Offline a gateway is not replaced.
    TModule* blank = AddModule(form->Project(), TModuleType::KMDALI_20, 0x2603, 0xFF);
    form->Action(TCommandId::actDisconnect)->trigger();
    // Disconnecting may finish after the command has returned, and the dialog has to find the
    // project offline.
    ASSERT_TRUE(WaitUntil([&] { return !form->Project().Online(); }, 10000));
    Messages.clear();
    TReplacementDialog dialog(nullptr, form->Project(), TReplacementType::rtReplace, {});
    // The gateway now in use answered the scan, so it counts as detected and is listed as
    // defective only with this box cleared.
    dialog.findChild<QCheckBox*>("chkOnlyUndetected")->setChecked(false);
    Select(*dialog.findChild<QTreeWidget*>("lstDefective"), replacement);
    Select(*dialog.findChild<QTreeWidget*>("lstReplacement"), blank);
    dialog.findChild<QPushButton*>("btnAction")->click();
    // The refusal comes in place of the usual question to continue, so it is the only box.
    EXPECT_EQ(Messages, QStringList{"Unable to replace a Quorix DALI module when you are not connected to the bus"});
    // Refused before the first step: the gateway has not given up its address.
    EXPECT_EQ(replacement->MainAddress(), defectiveGateway.Address);
}

// The gateway's addressing wait ends at once when the bus goes, and the user is told, in the one box
// of that loss, that the addressing was not confirmed; the replacement itself is done.
TEST_F(ReplacementTest, ABusLostWhileTheNewGatewayAddressesEndsTheWait)
{
    const TToolModule defectiveGateway{TModuleType::KMDALI_20, 0x2603, 0x31};
    const TToolModule newGateway{TModuleType::KMDALI_20, 0x2603, 0x43};
    AddSimulated(newGateway, 0x3333);
    auto form = Connected({defectiveGateway});
    form->AdjustReplacement = [](TReplacementOptions& options) { options.HandoverDelay = 10; };
    TModule* defective = form->Project().Modules().GetByAddress(defectiveGateway.Address);
    TModule* replacement = ScanNew(*form, newGateway.Address);
    ASSERT_NE(replacement, nullptr);

    // One box tells three things in this order: the loss of the connection, the unconfirmed
    // addressing and the memory still to be written. The text serves both as the sign of the end
    // and as the expected message.
    const QString told = "The server closed the connection.\n\nThe DALI addressing was not confirmed: the "
                         "connection was lost.\n\n" +
                         QString(NotWrittenText);
    bool ended = false;
    AnswerLettingTransfersRun([&](QDialog& dialog) {
        if (dialog.objectName() == "DaliAddressingWait") {
            // The user could cancel the wait, but the test does not press the button: the wait
            // must end by itself.
            EXPECT_NE(dialog.findChild<QPushButton*>("ModalWaitCancel"), nullptr);
            EXPECT_TRUE(SaveScreenshot(dialog, "DaliAddressingWait"));
            // The connection is cut from the server's side, as when the real server goes away, and
            // not by a command of the window.
            Bus.DropClient();
            // Two seconds is the limit for the window to disappear. The result is kept in a
            // variable and checked after the command, so it also fails if the window never came.
            ended = WaitUntil([&] { return !dialog.isVisible(); }, 2000);
            return;
        }
        Replace(dialog, defective, replacement, told);
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actReplaceModule));
    EXPECT_TRUE(ended);
    // Offline the memory is not offered for writing, and the end says it still has to be written.
    EXPECT_EQ(Messages, QStringList({"Are you sure you want to continue?", told}));
    // The loss came after the modules had been exchanged in the project, so the defective one is
    // gone and is not brought back.
    EXPECT_FALSE(form->Project().Modules().Contains(defective));
}
