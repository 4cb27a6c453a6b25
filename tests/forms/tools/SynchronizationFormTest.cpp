// The synchronisation window: through the main window's command against the simulated bus, and
// on its own over a project whose modules were never detected.
#include "forms/tools/InstallationToolsFixture.h"
#include "forms/tools/SynchronizationForm.h"
#include "forms/tools/SynchronizationNotices.h"

#include "support/AddressNotation.h"
#include "support/Pictures.h"
#include "support/Screenshots.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/NodePictures.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/OverlaidIcon.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Commands/Commands.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Both relays share type and build and differ only in address, so a result can belong to one of
// them only by its address. 0x11 is 17 and 0x13 is 19, the numbers that return in the row captions
// of the undetected-modules test.
const TToolModule SyncRelay{TModuleType::KMQ16, 0x1409, 0x11};
const TToolModule SyncSecondRelay{TModuleType::KMQ16, 0x1409, 0x13};

// The helpers depend on the order of the tree's two top-level items: the active root at index 0,
// the inactive one at index 1. They dereference what they find, so the list must be built before
// they are called.
class SynchronizationFormTest : public TInstallationToolsFixture
{
protected:
    static QTreeWidget& Tree(QDialog& form) { return *form.findChild<QTreeWidget*>("treeModules"); }
    static QTreeWidgetItem& ActiveRoot(QDialog& form) { return *Tree(form).topLevelItem(0); }
    static QTreeWidgetItem& InactiveRoot(QDialog& form) { return *Tree(form).topLevelItem(1); }
    // Collects the captions in row order, so comparing the result with a list checks the order of
    // the rows as well as their text.
    static QStringList Children(const QTreeWidgetItem& root)
    {
        QStringList captions;
        for (int i = 0; i < root.childCount(); ++i)
            captions << root.child(i)->text(0);
        return captions;
    }
};

} // namespace

TEST_F(SynchronizationFormTest, WritingSendsExactlyTheChangedModulesAndTheNoticeCanBeSilenced)
{
    AddSimulated(SyncRelay);
    AddSimulated(SyncSecondRelay);
    auto form = Connected({SyncRelay, SyncSecondRelay});
    TModule* changed = Detect(*form, SyncRelay.Address);
    TModule* unchanged = Detect(*form, SyncSecondRelay.Address);
    ASSERT_TRUE(changed && unchanged);
    // Both modules start as fully written. The single byte edited below is then the only
    // difference, and exactly one of the two has something to send.
    MarkWritten(*changed);
    MarkWritten(*unchanged);
    const int addr = SampleBytes(*changed, true).front();
    changed->Memory().SetData(addr, 0x5A);
    changed->Memory().CalculateNumChanged();

    QStringList shown;
    // Writing opens a transfer dialog too, but this helper deals with it without passing it to the
    // lambda. That is why "shown" ends with two names here, while the tests using
    // SetDialogAnswerer list MemoryTransferDialog themselves.
    AnswerLettingTransfersRun([&](QDialog& dialog) {
        shown << dialog.objectName();
        if (dialog.objectName() == "MemoryMapDifferencesDialog") {
            // Ticking this box is what makes the setting checked at the end true. The next test
            // presses OK without it and expects the setting to remain false.
            dialog.findChild<QCheckBox*>("chkDontShowAgain")->setChecked(true);
            QCoreApplication::processEvents();
            EXPECT_TRUE(SaveScreenshot(dialog, "MemoryMapDifferencesDialog"));
            dialog.findChild<QPushButton*>("btnOk")->click();
        } else if (dialog.objectName() == "SynchronizationForm") {
            EXPECT_FALSE(dialog.findChild<QWidget*>("pnlUndetected")->isVisibleTo(&dialog));
            // The window preselects modules with changes: two rows are active, one is ticked. A
            // root with only some of its children ticked shows as partially checked.
            EXPECT_EQ(ActiveRoot(dialog).text(0), "Active (2) (Selected: 1)");
            EXPECT_EQ(ActiveRoot(dialog).checkState(0), Qt::PartiallyChecked);
            dialog.findChild<QCheckBox*>("chkOnlyWriteChanges")->setChecked(true);
            dialog.findChild<QPushButton*>("btnWrite")->click();
        }
    });
    // Forgets the traffic of connecting and detecting, so that the WritesTo counts below cover
    // only what the command sends.
    Bus.ClearRequests();
    ASSERT_TRUE(Trigger(*form, TCommandId::actSynchronize));
    EXPECT_EQ(shown, QStringList({"MemoryMapDifferencesDialog", "SynchronizationForm"}));
    // Reads the byte from the simulated module rather than from the project's memory, which held
    // 0x5A before anything was sent.
    EXPECT_EQ(Bus.Modules().Module(SyncRelay.Address)->Byte(addr), 0x5A);
    EXPECT_GT(WritesTo(SyncRelay.Address), 0);
    EXPECT_EQ(WritesTo(SyncSecondRelay.Address), 0);
    EXPECT_EQ(changed->SynchronizationState(), TSynchronizationState::ssComplete);
    EXPECT_TRUE(Settings.HasShownMemoryMapDifferencesPopup());
    EXPECT_TRUE(Settings.OnlyWriteChanges());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();

    // The notice stays away; a write-protected module is inactive; ticking the root ticks every
    // active module and counts them.
    unchanged->SetWriteProtected(true);
    shown.clear();
    SetDialogAnswerer([&](QDialog& dialog) {
        shown << dialog.objectName();
        if (dialog.objectName() != "SynchronizationForm")
            return;
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("chkOnlyWriteChanges")->isChecked());
        // The first write left no module with changes, so nothing is preselected this time and the
        // root starts unticked.
        EXPECT_EQ(ActiveRoot(dialog).checkState(0), Qt::Unchecked);
        EXPECT_EQ(InactiveRoot(dialog).text(0), "Inactive (1)");
        // Setting the root's state makes the window tick the children and rewrite the caption
        // before the call returns, so the next lines can check both without running the event
        // loop.
        ActiveRoot(dialog).setCheckState(0, Qt::Checked);
        EXPECT_EQ(ActiveRoot(dialog).text(0), "Active (1) (Selected: 1)");
        // Compares pointers: the window must hand back the project's own module object. The cast
        // is to a reference, so a dialog of another class would throw instead of yielding null.
        EXPECT_EQ(dynamic_cast<TSynchronizationForm&>(dialog).TickedModules(), std::vector<TModule*>{changed});
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(dialog, "SynchronizationForm"));
        dialog.findChild<QPushButton*>("btnClose")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actSynchronize));
    EXPECT_EQ(shown, QStringList{"SynchronizationForm"});
}

// The one-time notice is answered before the window reaches the screen, so that no modal loop runs
// while the window is being shown; the window then shows whole, at its own size, with its buttons.
TEST_F(SynchronizationFormTest, TheNoticeIsAnsweredBeforeTheWindowShows)
{
    AddSimulated(SyncRelay);
    auto form = Connected({SyncRelay});
    ASSERT_NE(Detect(*form, SyncRelay.Address), nullptr);
    QStringList shown;
    SetDialogAnswerer([&](QDialog& dialog) {
        shown << dialog.objectName();
        if (dialog.objectName() == "MemoryMapDifferencesDialog") {
            auto* window = form->findChild<QDialog*>("SynchronizationForm");
            // An ASSERT in a lambda leaves only the lambda. The test itself goes on after Trigger,
            // where the list of shown dialogs is still compared.
            ASSERT_NE(window, nullptr);
            EXPECT_FALSE(window->isVisible()) << "the notice runs while the window is being shown";
            dialog.findChild<QPushButton*>("btnOk")->click();
            return;
        }
        ASSERT_EQ(dialog.objectName(), "SynchronizationForm");
        // Geometry is meaningful only once the window system has really put the window on screen,
        // so the size and button checks wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(ActiveRoot(dialog).childCount(), 1) << "built before it showed";
        EXPECT_TRUE(dialog.width() >= dialog.minimumSizeHint().width() &&
                    dialog.height() >= dialog.minimumSizeHint().height())
            << dialog.width() << "x" << dialog.height();
        for (const char* name : {"btnRead", "btnWrite", "btnClose"}) {
            auto* button = dialog.findChild<QPushButton*>(name);
            EXPECT_TRUE(button->isVisible()) << name;
            // A button cut off by the window's edge still counts as visible to Qt. Its rectangle
            // is therefore mapped into the dialog's coordinates and must lie wholly inside.
            EXPECT_TRUE(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size()))) << name;
        }
        dialog.findChild<QPushButton*>("btnClose")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actSynchronize));
    EXPECT_EQ(shown, QStringList({"MemoryMapDifferencesDialog", "SynchronizationForm"}));
    EXPECT_FALSE(Settings.HasShownMemoryMapDifferencesPopup()) << "shown again next time";
}

// The synchronisation window and the transfer it opens show a read, and a write, with one picture
// each, our own: the one the user chose is the one that then runs.
TEST_F(SynchronizationFormTest, ReadAndWriteShowTheSamePicturesInBothWindows)
{
    AddSimulated(SyncRelay);
    auto form = Connected({SyncRelay});
    TModule* relay = Detect(*form, SyncRelay.Address);
    ASSERT_NE(relay, nullptr);
    MarkWritten(*relay);
    Settings.SetHasShownMemoryMapDifferencesPopup(true);
    // QIcon has no equality operator, so icons are rendered at 32 by 32 and compared as images.
    // Images of different sizes are unequal, so the transfer dialog's label must hold a picture of
    // that size too.
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "write" : "read");
        const TWindowPicture& ours = write ? WindowPicture::WriteToModule : WindowPicture::ReadFromModule;
        // One object name serves both windows: findChild also filters by type, giving a push
        // button in the synchronisation window and a label in the transfer dialog.
        const char* name = write ? "imgWrite" : "imgRead";
        QStringList shown;
        SetDialogAnswerer([&](QDialog& dialog) {
            shown << dialog.objectName();
            if (dialog.objectName() == "SynchronizationForm") {
                EXPECT_EQ(drawn(dialog.findChild<QPushButton*>(name)->icon()), drawn(WindowIcon(ours)));
                ActiveRoot(dialog).setCheckState(0, Qt::Checked);
                dialog.findChild<QPushButton*>(write ? "btnWrite" : "btnRead")->click();
                return;
            }
            ASSERT_EQ(dialog.objectName(), "MemoryTransferDialog");
            EXPECT_TRUE(RunUntilClosed(dialog));
            auto* picture = dialog.findChild<QLabel*>(name);
            ASSERT_NE(picture, nullptr);
            // The transfer has already closed its dialog here, so isVisible would be false for
            // every child. isVisibleTo asks instead whether the label would show if the dialog
            // did.
            EXPECT_TRUE(picture->isVisibleTo(&dialog));
            EXPECT_EQ(picture->pixmap().toImage(), drawn(WindowIcon(ours)));
            EXPECT_TRUE(SaveScreenshot(dialog, write ? "MemoryTransferDialogWrite" : "MemoryTransferDialogRead"));
        });
        ASSERT_TRUE(Trigger(*form, TCommandId::actSynchronize));
        EXPECT_EQ(shown, QStringList({"SynchronizationForm", "MemoryTransferDialog"}));
    }
    // Guards the comparisons above: if both pictures looked alike, a swapped pair would pass
    // unnoticed.
    EXPECT_NE(drawn(WindowIcon(WindowPicture::ReadFromModule)), drawn(WindowIcon(WindowPicture::WriteToModule)));
}

// Three relays ticked, one of them with changes, and the bus goes while that one is written: one
// box tells the bus's error and counts the one module that stays changed, not the two that had
// nothing to write.
TEST_F(SynchronizationFormTest, ALostBusIsToldInOneBoxThatCountsOnlyModulesWithChanges)
{
    const TToolModule thirdRelay{TModuleType::KMQ16, 0x1409, 0x15};
    const std::vector<TToolModule> relays{SyncRelay, SyncSecondRelay, thirdRelay};
    for (const TToolModule& m : relays)
        AddSimulated(m);
    auto form = Connected(relays);
    for (const TToolModule& m : relays) {
        TModule* module = Detect(*form, m.Address);
        ASSERT_NE(module, nullptr);
        MarkWritten(*module);
    }
    TModule* changed = form->Project().Modules().GetByAddress(SyncRelay.Address);
    changed->Memory().SetData(SampleBytes(*changed, true).front(), 0x5A);
    changed->Memory().CalculateNumChanged();
    Settings.SetHasShownMemoryMapDifferencesPopup(true);
    // The changed relay confirms no write: the connection goes while it is written.
    Bus.Faults().DropIf = [](const TPacket& request) { return request.Address() == SyncRelay.Address; };
    SetDialogAnswerer([&](QDialog& dialog) {
        if (dialog.objectName() == "SynchronizationForm") {
            // Ticks all three relays, two of which have nothing to send. This sets the number
            // ticked (3) apart from the number the message must give (1).
            ActiveRoot(dialog).setCheckState(0, Qt::Checked);
            dialog.findChild<QCheckBox*>("chkOnlyWriteChanges")->setChecked(true);
            dialog.findChild<QPushButton*>("btnWrite")->click();
            return;
        }
        ASSERT_EQ(dialog.objectName(), "MemoryTransferDialog");
        // Waits up to ten seconds for the first write request to the changed relay, so that the
        // connection is cut during the write and not before it starts.
        ASSERT_TRUE(WaitUntil([&] { return WritesTo(SyncRelay.Address) > 0; }, 10000));
        Bus.DropClient();
        EXPECT_TRUE(RunUntilClosed(dialog));
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actSynchronize));
    ASSERT_FALSE(form->Project().Online());
    QCoreApplication::processEvents();
    // The whole list is compared, so a second box about the same loss would fail the test just as
    // a wrong count would.
    EXPECT_EQ(Messages, QStringList{"The server closed the connection.\n\nThe connection was lost; 1 module was not "
                                    "(fully) written. It stays marked as changed: write it with Synchronize once "
                                    "connected."});
    EXPECT_TRUE(changed->Memory().HasChanges());
}

TEST_F(SynchronizationFormTest, UndetectedModulesAreInactiveAndWritingAsksForASelection)
{
    const THexadecimalAddresses hexadecimal;
    TProject& project = Project;
    AddModule(project, SyncRelay.Type, SyncRelay.Build, SyncRelay.Address);
    AddModule(project, SyncSecondRelay.Type, SyncSecondRelay.Build, SyncSecondRelay.Address)->SetWriteProtected(true);
    // A module without memory image is not listed.
    AddModule(project, SyncRelay.Type, SyncRelay.Build, 0x15)->Memory().SetSize(0);
    Settings.SetHasShownMemoryMapDifferencesPopup(true);
    int advised = 0;
    // The resources, like the counter captured by reference, are declared before the form and so
    // outlive it, since locals are destroyed in reverse order.
    const TModResource resources;
    TSynchronizationForm form(nullptr, project, {Settings, nullptr, &resources, [&advised] { ++advised; }});
    form.show();
    // The master-clock advice is asked for while the list is built.
    EXPECT_EQ(advised, 1);

    EXPECT_TRUE(form.findChild<QWidget*>("pnlUndetected")->isVisible());
    EXPECT_EQ(ActiveRoot(form).text(0), "Active (0) (Selected: 0)");
    // With no active module the root has no check box at all. checkState would report Unchecked in
    // that case too, so the raw role is tested for being unset.
    EXPECT_FALSE(ActiveRoot(form).data(0, Qt::CheckStateRole).isValid());
    EXPECT_EQ(InactiveRoot(form).text(0), "Inactive (2)");
    EXPECT_EQ(Children(InactiveRoot(form)), QStringList({"11. Module 17", "13. Module 19"}));
    EXPECT_EQ(InactiveRoot(form).child(0)->text(2), "1409");

    // Module rows show their picture (a relay module's is 17) with its overlay; the "Inactive" root
    // carries the information picture near the right end of its cell, not as the row's picture.
    EXPECT_TRUE(SamePicture(InactiveRoot(form).child(0)->icon(0), resources.imlModuleType.Icon(17)));
    EXPECT_TRUE(SamePicture(InactiveRoot(form).child(1)->icon(0),
                            OverlaidIcon(resources.imlModuleType.Icon(17),
                                         resources.ilOptions.Icon(OptionIcon::WriteProtected))));
    EXPECT_TRUE(InactiveRoot(form).icon(0).isNull());
    const QIcon information = resources.ilOptions.Icon(OptionIcon::Information);
    // visualRect gives viewport coordinates, the same as those of the grabbed viewport image, so
    // the cell can be used on it without mapping.
    const QRect cell = Tree(form).visualRect(Tree(form).indexFromItem(&InactiveRoot(form), 0));
    // QRect::right() is the last pixel inside, hence the + 1. In a cell 200 wide starting at 0,
    // the 16-pixel picture begins at 199 + 1 - 24 = 176, which leaves 8 pixels free on its right.
    EXPECT_TRUE(PictureDrawnAt(Tree(form).viewport()->grab().toImage(),
                               QRect(cell.right() + 1 - 24, cell.top() + 1, 16, 16), information));
    EXPECT_TRUE(SaveScreenshot(form, "SynchronizationFormInactive"));

    // Nothing can be ticked here, so the click must end in the message alone and leave the window
    // open.
    form.findChild<QPushButton*>("btnWrite")->click();
    EXPECT_EQ(Messages, QStringList{"Please select one or more modules to be synchronized."});
    EXPECT_TRUE(form.isVisible());

    // Showing the window again builds nothing twice.
    form.hide();
    form.show();
    EXPECT_EQ(Tree(form).topLevelItemCount(), 2);
    EXPECT_EQ(InactiveRoot(form).childCount(), 2);
    EXPECT_EQ(advised, 1);

    QString notice;
    SetDialogAnswerer([&](QDialog& dialog) {
        notice = dialog.objectName();
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(dialog, "UndetectedModulesForm"));
    });
    form.findChild<QPushButton*>("btnMoreInfo")->click();
    EXPECT_EQ(notice, "UndetectedModulesForm");
}
