// The address dialog, the serial number dialog and the add-module dialog through the main window's
// commands against the simulated bus.
#include "forms/tools/AddModuleDialog.h"
#include "forms/tools/AddressDialog.h"
#include "forms/tools/InstallationToolsFixture.h"
#include "forms/tools/SerialDialog.h"

#include "support/Pictures.h"
#include "support/Screenshots.h"
#include "support/TestLanguage.h"
#include "support/WindowLook.h"

#include "app/QxApp/EditRules.h"
#include "app/QxMod/ImageList.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/BusAddresses.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Type, build and address, in that order. The first test types this relay's address, 0x11, for the
// other module to provoke the refusal of a taken address.
const TToolModule AddressRelay{TModuleType::KMQ16, 0x1409, 0x11};
// The dialogs show and take addresses as hexadecimal digits without a prefix: 0x15 here is the
// text "15" in the address edit.
const TToolModule AddressButtons{TModuleType::KMQ22, 0x1409, 0x15};

// The helpers drive the widgets with key events, because QLineEdit::setText skips the validator
// and does not emit textEdited, so a rule that hangs on either would go untested. AnswerQuestions
// and the Answer field work as a pair: the first installs the handler, the second decides what it
// replies.
class AddressAndSerialTest : public TInstallationToolsFixture
{
protected:
    // Types into the edit as a user does.
    static void Type(QLineEdit& edit, const QString& text)
    {
        // Selecting the whole text first lets one Backspace empty the edit. Without it the new
        // keys would be added to the old text, and "25" typed over "15" would not give "25".
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, text);
    }
    // Pastes over the edit's text with the keyboard.
    static void Paste(QLineEdit& edit, const QString& text)
    {
        // Ctrl+V replaces the selection, so the edit receives the whole string in one change. That
        // is a different path through the edit rules than typing key by key.
        QGuiApplication::clipboard()->setText(text);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    }
    // Questions are answered with Answer, other boxes with OK; the texts go into Messages.
    void AnswerQuestions()
    {
        // The lambda reads Answer when a box opens, not when it is installed. A test can therefore
        // switch from No to Yes between two clicks without installing it again.
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            // The mask is applied before the choice: a box offering Yes and No gives a non-zero
            // result and gets Answer, while a box with OK alone gives zero and gets OK.
            return box.standardButtons() & QMessageBox::Yes ? Answer : QMessageBox::Ok;
        });
    }
    // Goes through the requests the bus has recorded and counts those with the address command.
    // Nothing here resets that record, so the count covers the test so far and not just the last
    // click.
    int AddressWrites() const
    {
        // HasCommand comes first so that Command is not asked of a packet that carries none.
        return int(std::count_if(Bus.Requests().begin(), Bus.Requests().end(), [](const TPacket& p) {
            return p.HasCommand() && p.Command() == Cmd::WriteAddress;
        }));
    }

    // The relay and the push-button module on the bus and in the project, connected and detected.
    struct TPair
    {
        // The two module pointers are obtained through this form and own nothing. A test keeps the
        // whole pair while it works with them.
        std::unique_ptr<TMainForm> Form;
        // Null until detection has filled it in, which is why the tests assert both pointers
        // before using them.
        TModule* Relay = nullptr;
        TModule* Buttons = nullptr;
    };
    // Both modules are put on the simulated bus before the form connects, and are then detected
    // one by one by address. Detection needs them to be there to answer.
    TPair ConnectedPair()
    {
        AddSimulated(AddressRelay);
        AddSimulated(AddressButtons);
        // The braces fill Form alone; the two pointers keep their null defaults until the next
        // lines.
        TPair pair{Connected({AddressRelay, AddressButtons})};
        pair.Relay = Detect(*pair.Form, AddressRelay.Address);
        pair.Buttons = Detect(*pair.Form, AddressButtons.Address);
        return pair;
    }

    // Set this before the click that raises the question. A test that leaves it alone agrees to
    // what is asked.
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
};

// The ü survives storing, while the snowman and the two last characters each become one "?". The
// length therefore stays at ten characters, and only the replacement shows, not a cut.
const QString Kitchen = QString::fromUtf16(u"Küche ☃ 温度");
const QString KitchenStored = QString::fromUtf16(u"Küche ? ??");

} // namespace

// Links the two modules, moves the push-button module from 0x15 to 0x25 in the dialog, and then
// checks three places: the model, the simulated bus, and the image of the relay that stores the
// link.
TEST_F(AddressAndSerialTest, ANewAddressReachesTheModuleAndTheModulesThatReferToItAreSerialised)
{
    const TPair pair = ConnectedPair();
    TMainForm* form = pair.Form.get();
    TModule* relay = pair.Relay;
    TModule* buttons = pair.Buttons;
    ASSERT_TRUE(relay && buttons);
    // The link is held by the relay's channel and names the button channel that starts it, so the
    // relay's image depends on the address of the other module.
    ASSERT_NE(relay->Channels().Item(1)->Actions().Add(buttons->Channels().Item(1), 0), nullptr);
    // The link is put into the image and that state is marked as written. Otherwise the changes
    // found in the relay at the end could come from adding the link and not from the new address.
    relay->Serialize();
    MarkWritten(*relay);
    form->SelectModuleNode(buttons);

    // The lambda runs while the command has the dialog open, so the locals it captures by
    // reference still exist. An ASSERT in it leaves the lambda and not the test, which is why the
    // results are checked again after Trigger.
    SetDialogAnswerer([&](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "AddressDialog");
        EXPECT_FALSE(dialog.findChild<QLabel*>("lblError")->isVisible());
        auto* main = dialog.findChild<QLineEdit*>("edtSlot0");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->text(), "15");
        auto* write = dialog.findChild<QPushButton*>("btnWriteChanges");
        EXPECT_FALSE(write->isEnabled());
        // A taken address is refused and nothing is sent.
        Type(*main, "11");
        // Typing is enough to enable the button, even for a taken address: the check for
        // duplicates comes with the click.
        EXPECT_TRUE(write->isEnabled());
        write->click();
        // takeLast also removes the text, so the check for an empty Messages at the end covers
        // just what came after this refusal.
        EXPECT_EQ(Messages.takeLast(),
                  "This address has already been assigned to another module. Please choose another address");
        Type(*main, "25");
        // Lets the dialog paint the typed text before its picture is taken.
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(dialog, "AddressDialog"));
        write->click();
        // The write travels over the bus, so the model is polled for up to ten seconds. Once the
        // new address has arrived nothing is left to write and the button is disabled again.
        EXPECT_TRUE(WaitUntil([&] { return buttons->MainAddress() == 0x25; }, 10000));
        EXPECT_FALSE(write->isEnabled());
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actChangeAddress));
    // Both lookups are needed: together they show that the module moved to 0x25 and does not still
    // answer at 0x15.
    EXPECT_NE(Bus.Modules().Module(0x25), nullptr);
    EXPECT_EQ(Bus.Modules().Module(AddressButtons.Address), nullptr);
    // The relay's image holds the link that the buttons start: it carries the new address now.
    EXPECT_TRUE(relay->Memory().HasChanges());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
}

// An installer tries an address and goes back to the old one: the module's row moves with each
// change, and its address cell reads the address the module has now. The rows carry pictures,
// as in the program.
TEST_F(AddressAndSerialTest, TheModuleListShowsTheAddressTheModuleHasNow)
{
    // 0x10 lies just below the relay's 0x11, so this module starts in row 0. Moving it to 0x30
    // puts it behind the relay in row 1.
    const TToolModule buttons{TModuleType::KMQ22, 0x1409, 0x10};
    AddSimulated(buttons);
    AddSimulated(AddressRelay);
    // Declared before the form that receives its address, so it is destroyed after the form.
    const TModResource resources;
    auto form = Connected({buttons, AddressRelay}, &resources);
    TModule* module = Detect(*form, buttons.Address);
    ASSERT_TRUE(module && Detect(*form, AddressRelay.Address));
    form->SelectModuleNode(module);
    SetDialogAnswerer([&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>("lstModules");
        // value(0) gives a null pointer when no row matches, which the next line catches. The item
        // is then kept through both changes, so the test also requires that the list moves the
        // same row and does not replace it.
        QTreeWidgetItem* row = list->findItems(module->Caption(), Qt::MatchExactly, 0).value(0);
        ASSERT_NE(row, nullptr);
        // Typed serves twice, as the keys for the address edit and as the text expected in the
        // address cell.
        struct TStep
        {
            const char* Typed;
            uint8_t Address;
            int Row;
        };
        // With the relay fixed at 0x11, the first step expects row 1 for 0x30 and the second
        // expects row 0 again for 0x10.
        for (const TStep step : {TStep{"30", 0x30, 1}, TStep{"10", 0x10, 0}}) {
            Type(*dialog.findChild<QLineEdit*>("edtSlot0"), QString::fromLatin1(step.Typed));
            dialog.findChild<QPushButton*>("btnWriteChanges")->click();
            // The model's address and the row's position are awaited together, because one holding
            // does not prove that the other has followed.
            ASSERT_TRUE(WaitUntil(
                [&] { return module->MainAddress() == step.Address && list->indexOfTopLevelItem(row) == step.Row; },
                10000))
                << step.Typed;
            QCoreApplication::processEvents();
            EXPECT_EQ(row->text(1).toStdString(), step.Typed);
        }
        dialog.reject();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actChangeAddress));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
}

// A sub-address written from the dialog reaches the module, which confirms it as a module does:
// the model's slot and the list then hold it, and nothing is left to write.
TEST_F(AddressAndSerialTest, ASubAddressWrittenIsConfirmedByTheModule)
{
    // A module with more than one address slot. The main address 0x19 stays as it is while slot 1
    // is filled.
    const TToolModule panel{TModuleType::KMQ38, 0x1640, 0x19};
    AddSimulated(panel);
    auto form = Connected({panel});
    TModule* module = Detect(*form, panel.Address);
    ASSERT_NE(module, nullptr);
    // Slot 0 is the main address, so a sub-address needs a count above 1. Slot 1 must also start
    // empty, or finding 0x40 in it later would prove less.
    ASSERT_GT(module->Addresses().Count(), 1);
    ASSERT_EQ(module->Addresses().Address(1), EmptyAddress);
    form->SelectModuleNode(module);
    SetDialogAnswerer([&](QDialog& dialog) {
        auto* enabled = dialog.findChild<QCheckBox*>("chkSlot1");
        ASSERT_NE(enabled, nullptr);
        // The slot is empty, so it is switched on through its check box first, as a user would do
        // before typing an address.
        enabled->click();
        Type(*dialog.findChild<QLineEdit*>("edtSlot1"), "40");
        auto* write = dialog.findChild<QPushButton*>("btnWriteChanges");
        ASSERT_TRUE(write->isEnabled());
        write->click();
        // Detected is awaited along with the address, so the test does not go on while the module
        // is still being confirmed.
        EXPECT_TRUE(WaitUntil([&] { return module->Addresses().Address(1) == 0x40 && module->Detected(); }, 10000));
        QTreeWidgetItem* row = dialog.findChild<QTreeWidget*>("lstModules")->topLevelItem(0);
        // The cell is searched for "40" and not compared as a whole, since the main address
        // belongs to this row as well.
        EXPECT_TRUE(WaitUntil([&] { return row->text(1).contains("40"); }, 10000)) << row->text(1).toStdString();
        EXPECT_FALSE(write->isEnabled());
        dialog.reject();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actChangeAddress));
    // The indexes differ by one: slot 1 of the model is SubAddresses[0] of the simulated module,
    // whose main address is stored apart. It is still looked up at 0x19, which did not change.
    EXPECT_EQ(Bus.Modules().Module(panel.Address)->SubAddresses[0], 0x40);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
}

// Builds the dialog directly and takes it through three states in which it explains itself:
// nothing selected, a module not detected, and a module with serial number 0. The last part goes
// through the main window's command while offline.
TEST_F(AddressAndSerialTest, TheAddressDialogSaysWhyItCannotEdit)
{
    // The relay is in the project but is not added to the bus, so it stays undetected for the
    // whole test.
    auto form = Connected({AddressRelay});
    TModule* relay = form->Project().Modules().GetByAddress(AddressRelay.Address);
    TAddressDialog dialog(nullptr, form->Project());
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel*>("lblError")->text(),
              "Please select a module or press the Auto-assign button to continue assigning addresses");
    dialog.SetSelected(relay);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblError")->text(),
              "Module not detected, (re)scan your installation, address changes may not take effect");
    // No slot editor exists at all in this state, which is why the lookup gives null. The write
    // button does exist and is hidden.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edtSlot0"), nullptr);
    EXPECT_FALSE(dialog.findChild<QPushButton*>("btnWriteChanges")->isVisible());
    // The relay is still undetected here, yet the text changes: the invalid serial number takes
    // precedence over the missing detection. SetSelected is called again so that the dialog looks
    // at the module afresh.
    relay->SetSerial(0);
    dialog.SetSelected(relay);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblError")->text(),
              "The serial number of this module is invalid (0000), address changes may not take effect");

    // Offline the command refuses at once.
    form->Action(TCommandId::actDisconnect)->trigger();
    // Disconnecting takes time. Without the wait the command could still find the project online
    // and open the dialog.
    ASSERT_TRUE(WaitUntil([&] { return !form->Project().Online(); }, 10000));
    form->SelectModuleNode(relay);
    form->Action(TCommandId::actChangeAddress)->trigger();
    EXPECT_EQ(Messages.takeLast(), "Changing the address of this type of module requires QuorixLink to be connected.");
}

// The first half tests the dialog alone, its input filter and the value it returns. The second
// half runs the command against a detected relay, once with a duplicate serial number and once
// with a free one.
TEST_F(AddressAndSerialTest, SerialNumbersAreFourHexDigitsAndDuplicatesAreRefused)
{
    TSerialDialog dialog(nullptr);
    auto* edit = dialog.findChild<QLineEdit*>("edtSerial");
    auto* ok = dialog.findChild<QPushButton*>("btnOk");
    // The dialog opens with a proposal already filled in: four digits, and not FFFF.
    EXPECT_EQ(edit->text().size(), 4);
    EXPECT_NE(dialog.Serial(), 0xFFFF);
    dialog.show();
    edit->clear();
    // Five keys are sent and four arrive, because z is no hexadecimal digit. What remains, 00ab,
    // is 10 * 16 + 11 = 171.
    QTest::keyClicks(edit, "00abz");
    EXPECT_EQ(edit->text(), "00ab");
    EXPECT_EQ(dialog.Serial(), 171);
    EXPECT_TRUE(ok->isEnabled());
    // One Backspace leaves three digits. An incomplete entry reads as -1, which no serial number
    // can be, and OK is disabled with it.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(dialog.Serial(), -1);
    EXPECT_FALSE(ok->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(dialog, "SerialDialog"));
    // The numbers are random, so the upper bound is tried on 200 of them. 0xFFFE is the highest
    // allowed, since the command refuses FFFF.
    for (int i = 0; i < 200; ++i)
        EXPECT_LE(RandomSerial(), 0xFFFE);

    AddSimulated(AddressRelay);
    auto form = Connected({AddressRelay});
    TModule* relay = Detect(*form, AddressRelay.Address);
    ASSERT_NE(relay, nullptr);
    form->SelectModuleNode(relay);
    // The module's own serial number counts as a duplicate.
    const int own = relay->Serial();
    SetDialogAnswerer([own](QDialog& serial) {
        // The cast to a reference throws if some other dialog opens, so the step cannot act on the
        // wrong window unnoticed.
        dynamic_cast<TSerialDialog&>(serial).SetSerial(own);
        serial.findChild<QPushButton*>("btnOk")->click();
    });
    // The question is answered with Yes, or the serial dialog would not be reached; the refusal
    // that follows offers no Yes and is closed with OK.
    SetMessageBoxAnswerer([this](QMessageBox& box) {
        Messages << box.text();
        return box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actChangeSerial));
    // The whole list is compared, so the order counts too: first the question about the valid
    // number, then the refusal after the dialog's OK.
    EXPECT_EQ(Messages, QStringList({"This module already has a valid serial number.\r\nAre you sure you want to change it?",
                                     "Unable to change serial number, duplicate detected."}));
    // The message handler stays installed and agrees to the question again; just the number given
    // in the dialog changes.
    Messages.clear();
    SetDialogAnswerer([](QDialog& serial) {
        dynamic_cast<TSerialDialog&>(serial).SetSerial(0x0ABC);
        serial.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actChangeSerial));
    // The model must hold the new number as soon as the command returns, while the simulated
    // module is given time to receive it.
    EXPECT_EQ(relay->Serial(), 0x0ABC);
    EXPECT_TRUE(WaitUntil([&] { return Bus.Modules().Module(AddressRelay.Address)->Serial == 0x0ABC; }, 10000));
}

// Creates a module through the dialog and checks the project, then opens the dialog again to see
// which category it remembers and that it refuses OK without a type.
TEST_F(AddressAndSerialTest, AddModuleCreatesAnUndetectedModuleOfTheChosenType)
{
    // Addresses 1 to 3 are taken, so the dialog must propose 04 as the next free one.
    auto form = Connected({{TModuleType::KMQ16, 0x1409, 0x01}, {TModuleType::KMQ16, 0x1409, 0x02},
                           {TModuleType::KMQ16, 0x1409, 0x03}});
    // Stored before the dialog opens, so it starts on category 0. The test needs that for finding
    // KMQ17 and for the pictures, where row 0 is expected to be the selected one.
    Settings.SetModuleCategory(0);
    SetDialogAnswerer([&](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "AddModuleDialog");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edtAddress")->text(), "04");
        auto* types = dialog.findChild<QTreeWidget*>("lstTypes");
        const QList<QTreeWidgetItem*> found = types->findItems("KMQ17", Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        types->setCurrentItem(found.front());
        EXPECT_TRUE(dialog.findChild<QWidget*>("pnlDetails")->isVisible());
        // The panel is shown for the chosen type, but its sensor field stays hidden, so visibility
        // is decided per field and not just for the panel.
        EXPECT_FALSE(dialog.findChild<QLineEdit*>("edtSensor")->isVisible());
        dialog.findChild<QLineEdit*>("edtName")->setText("Garage relays");
        dialog.findChild<QComboBox*>("cmbBuild")->setEditText("1409");
        // The panel has just appeared; its layout and painting must be done before the list is
        // grabbed.
        QCoreApplication::processEvents();
        // The selected category row shows the dialog's second picture, the others its first.
        TImageList pictures(24, 24);
        LoadImageList(pictures, "module-categories");
        auto* categories = dialog.findChild<QListWidget*>("lstCategories");
        const QImage shown = categories->viewport()->grab().toImage();
        // The picture's distance from the row's left edge is not assumed: twelve starting
        // positions are tried. Vertically it is expected in the middle, so in a row 40 pixels high
        // it starts (40 - 24) / 2 = 8 pixels below the top.
        const auto drawn = [&](int row, int picture) {
            const QRect rect = categories->visualItemRect(categories->item(row));
            for (int x = rect.left(); x < rect.left() + 12; ++x)
                if (PictureDrawnAt(shown, QRect(x, rect.top() + (rect.height() - 24) / 2, 24, 24),
                                   pictures.Icon(picture)))
                    return true;
            return false;
        };
        EXPECT_TRUE(categories->item(0)->isSelected());
        EXPECT_TRUE(drawn(0, SharedPicture::SelectedModuleCategory));
        EXPECT_TRUE(drawn(1, SharedPicture::ModuleCategory));
        // The counter-check: if the comparison accepted just about anything, the two checks above
        // would pass for nothing and this one would fail.
        EXPECT_FALSE(drawn(0, SharedPicture::ModuleCategory));
        EXPECT_TRUE(SaveScreenshot(dialog, "AddModuleDialog"));
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actAddModule));
    // The address edit was left alone, so the module must stand at the proposed address.
    TModule* added = form->Project().Modules().GetByAddress(0x04);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->TypeId(), TModuleType::KMQ17);
    EXPECT_EQ(added->Caption(), "Garage relays");
    EXPECT_FALSE(added->Detected());
    // Three modules from the start and the one added.
    EXPECT_EQ(ModuleRows(*form), 4);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();

    // The category chosen last comes back; a category without a type selected refuses OK.
    SetDialogAnswerer([&](QDialog& dialog) {
        auto* categories = dialog.findChild<QListWidget*>("lstCategories");
        EXPECT_EQ(categories->currentRow(), 0);
        // Changing the category leaves no type selected, so OK reports that and keeps the dialog
        // open.
        categories->setCurrentRow(2);
        dialog.findChild<QPushButton*>("btnOk")->click();
        EXPECT_EQ(Messages.takeLast(), "Please select the type of module you want to create");
        dialog.findChild<QPushButton*>("btnCancel")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actAddModule));
    // The dialog was left with Cancel, yet the category is remembered: it does not depend on a
    // module being created.
    EXPECT_EQ(Settings.ModuleCategory(), 2);
}

// Choosing a type brings the details panel, which widens the dialog: on either laptop screen and in
// each language the dialog still stands whole on the screen of the main window it was opened from.
TEST_F(AddressAndSerialTest, AddModuleStaysOnItsScreenWhenATypeWidensIt)
{
    auto form = MakeForm({"QuorixLink", WriteProject("Widening.qzp")});
    form->show();
    // Without a window on the screen there would be no reliable geometry to compare.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (QScreen* screen : QGuiApplication::screens())
        for (const char* language : {"en", "nl", "fr"}) {
            // Lives until the end of this pass of the loop, so the dialog opened below is built
            // and shown in this language.
            const TInterfaceLanguage interface(QString::fromLatin1(language));
            ASSERT_TRUE(interface.Error().isEmpty()) << interface.Error().toStdString();
            // The main window is moved before the command runs, because the dialog is expected on
            // the screen where its main window stands.
            PutWindowOn(*form, *screen);
            // Language and screen size go into the name, so the pictures of the passes do not
            // overwrite each other: a Dutch one could be AddModuleDialog_nl_1366x768_Opened.
            const QString name = QStringLiteral("AddModuleDialog_%1_%2x%3")
                                     .arg(QLatin1String(language))
                                     .arg(screen->size().width())
                                     .arg(screen->size().height());
            SCOPED_TRACE(name.toStdString());
            // Counts the runs of the lambda. If the dialog did not open, none of the checks in it
            // would run, and the test would pass without the count.
            int looked = 0;
            SetDialogAnswerer([&](QDialog& dialog) {
                ++looked;
                // The event loop turns between the user's events.
                const auto settle = [] {
                    QCoreApplication::processEvents();
                    SettleLayouts();
                };
                settle();
                // Taken before a type is chosen, as the measure for the widening below.
                const int narrow = dialog.width();
                ExpectStandsWholeOn(dialog, *screen);
                EXPECT_TRUE(SaveScreenshot(dialog, name + QStringLiteral("_Opened")));
                auto* types = dialog.findChild<QTreeWidget*>("lstTypes");
                // An item view receives its mouse events on the viewport, and visualItemRect is in
                // the viewport's coordinates, so both fit together.
                QTest::mouseClick(types->viewport(), Qt::LeftButton, {},
                                  types->visualItemRect(types->topLevelItem(0)).center());
                settle();
                ASSERT_TRUE(dialog.findChild<QWidget*>("pnlDetails")->isVisible());
                EXPECT_GT(dialog.width(), narrow) << "the details panel widens the dialog";
                ExpectStandsWholeOn(dialog, *screen);
                EXPECT_TRUE(SaveScreenshot(dialog, name + QStringLiteral("_TypeChosen")));
            });
            ASSERT_TRUE(Trigger(*form, TCommandId::actAddModule));
            EXPECT_EQ(looked, 1);
        }
}

// The question counts the links in the language of the interface, one link otherwise than two.
TEST_F(AddressAndSerialTest, FreeingAModuleWithFFAsksFirstNamingTheLinksThatGo)
{
    const TPair pair = ConnectedPair();
    TMainForm* form = pair.Form.get();
    TModule* relay = pair.Relay;
    TModule* buttons = pair.Buttons;
    ASSERT_TRUE(relay && buttons);
    // A reference to the relay's live list: the cases below add to it, and after the command it
    // shows whether the links are gone.
    TChannelActions& links = relay->Channels().Item(1)->Actions();
    form->SelectModuleNode(relay);
    // All six cases are refused first, so one open dialog can serve them all. Yes comes at the
    // very end, since it deletes the links.
    Answer = QMessageBox::No;
    AnswerQuestions();
    const struct
    {
        int Links;
        const char* Language;
        const char* Question;
    } cases[] = {
        {1, "en", "Channels without an address lose their action links: 1 link of this module will be deleted.\r\n"
                  "Are you sure you want to continue?"},
        {1, "nl", "Kanalen zonder adres verliezen hun actiekoppelingen: 1 koppeling van deze module wordt verwijderd.\r\n"
                  "Weet u zeker dat u wilt doorgaan?"},
        {1, "fr", "Les canaux sans adresse perdent leurs liaisons d'actions\u00a0: 1 liaison de ce module sera "
                  "supprimée.\r\nVoulez-vous vraiment continuer\u00a0?"},
        {2, "en", "Channels without an address lose their action links: 2 links of this module will be deleted.\r\n"
                  "Are you sure you want to continue?"},
        {2, "nl", "Kanalen zonder adres verliezen hun actiekoppelingen: 2 koppelingen van deze module worden "
                  "verwijderd.\r\nWeet u zeker dat u wilt doorgaan?"},
        {2, "fr", "Les canaux sans adresse perdent leurs liaisons d'actions\u00a0: 2 liaisons de ce module seront "
                  "supprimées.\r\nVoulez-vous vraiment continuer\u00a0?"},
    };

    SetDialogAnswerer([&](QDialog& dialog) {
        auto* write = dialog.findChild<QPushButton*>("btnWriteChanges");
        // FF is typed once. A refused write leaves it in the edit and the button enabled, so each
        // case needs no more than another click.
        Type(*dialog.findChild<QLineEdit*>("edtSlot0"), "FF");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.Links) + " " + c.Language);
            // The count picks the next button channel: with no link yet, channel 1 is added, and
            // in the fourth case channel 2. In the other cases the loop has nothing to do.
            while (links.Count() < c.Links)
                ASSERT_NE(links.Add(buttons->Channels().Item(links.Count() + 1), 0), nullptr);
            const TInterfaceLanguage language(QString::fromLatin1(c.Language));
            ASSERT_EQ(language.Error(), QString());
            // Cleared per case, so that the joined text below is exactly one question.
            Messages.clear();
            write->click();
            EXPECT_EQ(Messages.join(u'|').toStdString(), c.Question);
            // After No everything must be as before: the links are there, no address was sent and
            // the button can be pressed again.
            EXPECT_EQ(links.Count(), c.Links);
            EXPECT_EQ(AddressWrites(), 0) << "No writes nothing";
            EXPECT_TRUE(write->isEnabled());
        }
        Messages.clear();
        Answer = QMessageBox::Yes;
        write->click();
        // One message, the question: the confirmed write raises no second box.
        EXPECT_EQ(Messages.size(), 1);
        EXPECT_TRUE(WaitUntil([&] { return relay->MainAddress() == EmptyAddress; }, 10000));
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actChangeAddress));
    // The six refused clicks and the confirmed one together give a single address write.
    EXPECT_EQ(AddressWrites(), 1);
    EXPECT_EQ(links.Count(), 0);
    EXPECT_EQ(buttons->Channels().Item(1)->Actions().Count(), 0);
}

// Tries the two reserved numbers, the second in both cases of its letters. The dialog must stay
// open after each refusal, and neither the model nor the bus may change.
TEST_F(AddressAndSerialTest, SerialNumbers0000AndFFFFAreRefusedAndNothingIsSent)
{
    AddSimulated(AddressRelay);
    auto form = Connected({AddressRelay});
    TModule* relay = Detect(*form, AddressRelay.Address);
    ASSERT_NE(relay, nullptr);
    form->SelectModuleNode(relay);
    const int serial = relay->Serial();
    AnswerQuestionsYes();
    // "ffff" shows that the value is checked and not the spelling; the message writes it in
    // capitals all the same.
    for (const char* refused : {"0000", "FFFF", "ffff"}) {
        Messages.clear();
        SetDialogAnswerer([&](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("edtSerial");
            edit->clear();
            QTest::keyClicks(edit, refused);
            dialog.findChild<QPushButton*>("btnOk")->click();
            EXPECT_TRUE(dialog.isVisible()) << "the entry can be mended";
            dialog.findChild<QPushButton*>("btnCancel")->click();
        });
        ASSERT_TRUE(Trigger(*form, TCommandId::actChangeSerial));
        // Two messages: the question whether to change a valid number, which is answered with Yes,
        // and the refusal after OK.
        ASSERT_EQ(Messages.size(), 2) << refused;
        EXPECT_EQ(Messages.last(), QStringLiteral("A module cannot have the serial number %1, please enter another one.")
                                       .arg(QString::fromLatin1(refused).toUpper()));
    }
    EXPECT_EQ(relay->Serial(), serial);
    EXPECT_EQ(AddressWrites(), 0);
}

// Goes through the inputs of the add-module dialog: a description for each type offered, a pasted
// name with characters that cannot be stored, and builds that are no hexadecimal numbers.
TEST_F(AddressAndSerialTest, AddModuleWantsAHexadecimalBuildAndANameTheModuleCanStore)
{
    auto form = Connected({{TModuleType::KMQ16, 0x1409, 0x01}});
    Settings.SetModuleCategory(0);
    SetDialogAnswerer([&](QDialog& dialog) {
        // Every type offered says what it is.
        auto* categories = dialog.findChild<QListWidget*>("lstCategories");
        auto* types = dialog.findChild<QTreeWidget*>("lstTypes");
        for (int row = 0; row < categories->count(); ++row) {
            categories->setCurrentRow(row);
            for (int t = 0; t < types->topLevelItemCount(); ++t)
                EXPECT_FALSE(types->topLevelItem(t)->text(1).isEmpty()) << types->topLevelItem(t)->text(0).toStdString();
            if (row == 3) {
                EXPECT_TRUE(SaveScreenshot(dialog, "AddModuleDialogInputs")) << "the longest list";
            }
        }
        // The loop ended on the last category; KMQ17 is looked up in the first.
        categories->setCurrentRow(0);
        const QList<QTreeWidgetItem*> found = types->findItems("KMQ17", Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        types->setCurrentItem(found.front());
        EXPECT_EQ(dialog.findChild<QLabel*>("lblDescription")->text(), found.front()->text(1));
        auto* name = dialog.findChild<QLineEdit*>("edtName");
        // Pasted and not set, so that the edit rules act on it: they replace the characters at
        // once and put a notice by the edit.
        Paste(*name, Kitchen);
        EXPECT_EQ(name->text(), KitchenStored);
        EXPECT_NE(EditNotice(*name), nullptr);

        auto* build = dialog.findChild<QComboBox*>("cmbBuild");
        // Empty, with a G that is no hexadecimal digit, and a lone space. setEditText passes over
        // any check on typed keys, so these reach the check made on OK.
        for (const char* refused : {"", "12G4", " "}) {
            build->setEditText(QString::fromLatin1(refused));
            dialog.findChild<QPushButton*>("btnOk")->click();
            EXPECT_EQ(Messages, QStringList{"Please enter the build as a hexadecimal number, for example 1408"})
                << refused;
            Messages.clear();
            EXPECT_TRUE(dialog.isVisible());
        }
        build->setEditText("1409");
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actAddModule));
    // 0x01 is taken, and the proposed address was accepted as it stood.
    TModule* added = form->Project().Modules().GetByAddress(0x02);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Caption(), KitchenStored);
    EXPECT_EQ(added->Build(), 0x1409);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
}

// Two things in one dialog: the layout with ten address slots, and editing names in the module
// list, where Escape must not reach the dialog while an editor is open.
TEST_F(AddressAndSerialTest, TheModuleListEditsTheNameAloneAndEscapeEndsOnlyTheEdit)
{
    const TToolModule dali{TModuleType::KMDALI, 0x2227, 0x40};
    AddSimulated(AddressRelay);
    AddSimulated(dali);
    auto form = Connected({AddressRelay, dali});
    TModule* relay = Detect(*form, AddressRelay.Address);
    TModule* gateway = Detect(*form, dali.Address);
    ASSERT_TRUE(relay && gateway);
    form->SelectModuleNode(gateway);
    SetDialogAnswerer([&](QDialog& dialog) {
        // Ten address slots in two columns, the list above them.
        ASSERT_NE(dialog.findChild<QLineEdit*>("edtSlot9"), nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(dialog, "AddressDialogTenSlots"));
        // 768 pixels less 48 for the task bar leaves 720 for the dialog with its frame.
        EXPECT_LE(dialog.frameGeometry().height(), 768 - 48) << "fits a laptop screen with its task bar";
        const auto* modules = dialog.findChild<QTreeWidget*>("lstModules");
        EXPECT_GT(modules->height(), modules->minimumHeight() + 100) << "the list is not squeezed by the editors";

        auto* list = dialog.findChild<QTreeWidget*>("lstModules");
        // The relay's row is made current first, because the editor opens on a click on a row
        // already selected.
        list->setCurrentItem(list->findItems(relay->Caption(), Qt::MatchExactly, 0).front());
        // A click on the selected row opens the editor, holding the name; so does F2 (a click right
        // after an edit ends does not, by the view's design).
        const auto edit = [&](bool click) -> QLineEdit* {
            const QRect row = list->visualItemRect(list->currentItem());
            if (click)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, {list->columnWidth(0) / 2, row.center().y()});
            else
                QTest::keyClick(list, Qt::Key_F2);
            QLineEdit* editor = nullptr;
            // The assignment inside the condition keeps the editor that was found, so it can be
            // returned after the wait. Editors are children of the viewport, not of the list
            // itself.
            EXPECT_TRUE(QTest::qWaitFor([&] { return (editor = list->viewport()->findChild<QLineEdit*>()); }, 5000));
            return editor;
        };
        QLineEdit* editor = edit(true);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), relay->Caption());
        QTest::keyClick(editor, Qt::Key_Escape);
        // The view removes a finished editor later, through the event loop, so its disappearance
        // is awaited.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list->viewport()->findChild<QLineEdit*>(); }, 5000));
        EXPECT_TRUE(dialog.isVisible()) << "Escape ends the edit, not the dialog";

        editor = edit(false);
        ASSERT_NE(editor, nullptr);
        Paste(*editor, Kitchen);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return relay->Caption() == KitchenStored; }, 5000));
        dialog.reject();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actChangeAddress));
    // Reads the model back from the image. A name that had been changed in the model alone would
    // be lost here.
    relay->Deserialize();
    EXPECT_EQ(relay->Caption(), KitchenStored) << "the name is in the module's image";
}
