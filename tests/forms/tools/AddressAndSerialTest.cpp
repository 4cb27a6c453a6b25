// The address dialog, the serial number dialog and the add-module dialog through the main window's
// commands against the simulated bus.
#include "forms/tools/AddModuleDialog.h"
#include "forms/tools/AddressDialog.h"
#include "forms/tools/InstallationToolsFixture.h"
#include "forms/tools/SerialDialog.h"

#include "support/Screenshots.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Module/BusAddresses.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Quorix;
using namespace QuorixTest;

namespace {

const TToolModule AddressRelay{TModuleType::KMQ16, 0x1409, 0x11};
const TToolModule AddressButtons{TModuleType::KMQ22, 0x1409, 0x15};

class AddressAndSerialTest : public TInstallationToolsFixture
{
protected:
    // Types into the edit as a user does.
    static void Type(QLineEdit& edit, const QString& text)
    {
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, text);
    }
};

} // namespace

TEST_F(AddressAndSerialTest, ANewAddressReachesTheModuleAndTheModulesThatReferToItAreSerialised)
{
    AddSimulated(AddressRelay);
    AddSimulated(AddressButtons);
    auto form = Connected({AddressRelay, AddressButtons});
    TModule* relay = Detect(*form, AddressRelay.Address);
    TModule* buttons = Detect(*form, AddressButtons.Address);
    ASSERT_TRUE(relay && buttons);
    ASSERT_NE(relay->Channels().Item(1)->Actions().Add(buttons->Channels().Item(1), 0), nullptr);
    relay->Serialize();
    MarkWritten(*relay);
    form->SelectModuleNode(buttons);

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
        EXPECT_TRUE(write->isEnabled());
        write->click();
        EXPECT_EQ(Messages.takeLast(),
                  "This address has already been assigned to another module. Please choose another address");
        Type(*main, "25");
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(dialog, "AddressDialog"));
        write->click();
        EXPECT_TRUE(WaitUntil([&] { return buttons->MainAddress() == 0x25; }, 10000));
        EXPECT_FALSE(write->isEnabled());
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actChangeAddress));
    EXPECT_NE(Bus.Modules().Module(0x25), nullptr);
    EXPECT_EQ(Bus.Modules().Module(AddressButtons.Address), nullptr);
    // The relay's image holds the link that the buttons start: it carries the new address now.
    EXPECT_TRUE(relay->Memory().HasChanges());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
}

TEST_F(AddressAndSerialTest, TheAddressDialogSaysWhyItCannotEdit)
{
    auto form = Connected({AddressRelay});
    TModule* relay = form->Project().Modules().GetByAddress(AddressRelay.Address);
    TAddressDialog dialog(nullptr, form->Project());
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel*>("lblError")->text(),
              "Please select a module or press the Auto-assign button to continue assigning addresses");
    dialog.SetSelected(relay);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblError")->text(),
              "Module not detected, (re)scan your installation, address changes may not take effect");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edtSlot0"), nullptr);
    EXPECT_FALSE(dialog.findChild<QPushButton*>("btnWriteChanges")->isVisible());
    relay->SetSerial(0);
    dialog.SetSelected(relay);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblError")->text(),
              "The serial number of this module is invalid (0000), address changes may not take effect");

    // Offline the command refuses at once.
    form->Action(TCommandId::actDisconnect)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !form->Project().Online(); }, 10000));
    form->SelectModuleNode(relay);
    form->Action(TCommandId::actChangeAddress)->trigger();
    EXPECT_EQ(Messages.takeLast(), "Changing the address of this type of module requires QuorixLink to be connected.");
}

TEST_F(AddressAndSerialTest, SerialNumbersAreFourHexDigitsAndDuplicatesAreRefused)
{
    TSerialDialog dialog(nullptr);
    auto* edit = dialog.findChild<QLineEdit*>("edtSerial");
    auto* ok = dialog.findChild<QPushButton*>("btnOk");
    EXPECT_EQ(edit->text().size(), 4);
    EXPECT_NE(dialog.Serial(), 0xFFFF);
    dialog.show();
    edit->clear();
    QTest::keyClicks(edit, "00abz");
    EXPECT_EQ(edit->text(), "00ab");
    EXPECT_EQ(dialog.Serial(), 171);
    EXPECT_TRUE(ok->isEnabled());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(dialog.Serial(), -1);
    EXPECT_FALSE(ok->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(dialog, "SerialDialog"));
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
        dynamic_cast<TSerialDialog&>(serial).SetSerial(own);
        serial.findChild<QPushButton*>("btnOk")->click();
    });
    SetMessageBoxAnswerer([this](QMessageBox& box) {
        Messages << box.text();
        return box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actChangeSerial));
    EXPECT_EQ(Messages, QStringList({"This module already has a valid serial number.\r\nAre you sure you want to change it?",
                                     "Unable to change serial number, duplicate detected."}));
    Messages.clear();
    SetDialogAnswerer([](QDialog& serial) {
        dynamic_cast<TSerialDialog&>(serial).SetSerial(0x0ABC);
        serial.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actChangeSerial));
    EXPECT_EQ(relay->Serial(), 0x0ABC);
    EXPECT_TRUE(WaitUntil([&] { return Bus.Modules().Module(AddressRelay.Address)->Serial == 0x0ABC; }, 10000));
}

TEST_F(AddressAndSerialTest, AddModuleCreatesAnUndetectedModuleOfTheChosenType)
{
    auto form = Connected({{TModuleType::KMQ16, 0x1409, 0x01}, {TModuleType::KMQ16, 0x1409, 0x02},
                           {TModuleType::KMQ16, 0x1409, 0x03}});
    Settings.SetModuleCategory(0);
    SetDialogAnswerer([&](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "AddModuleDialog");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edtAddress")->text(), "04");
        auto* types = dialog.findChild<QTreeWidget*>("lstTypes");
        const QList<QTreeWidgetItem*> found = types->findItems("KMQ17", Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        types->setCurrentItem(found.front());
        EXPECT_TRUE(dialog.findChild<QWidget*>("pnlDetails")->isVisible());
        EXPECT_FALSE(dialog.findChild<QLineEdit*>("edtSensor")->isVisible());
        dialog.findChild<QLineEdit*>("edtName")->setText("Garage relays");
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(dialog, "AddModuleDialog"));
        dialog.findChild<QPushButton*>("btnOk")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actAddModule));
    TModule* added = form->Project().Modules().GetByAddress(0x04);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->TypeId(), TModuleType::KMQ17);
    EXPECT_EQ(added->Caption(), "Garage relays");
    EXPECT_FALSE(added->Detected());
    EXPECT_EQ(ModuleRows(*form), 4);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();

    // The category chosen last comes back; a category without a type selected refuses OK.
    SetDialogAnswerer([&](QDialog& dialog) {
        auto* categories = dialog.findChild<QListWidget*>("lstCategories");
        EXPECT_EQ(categories->currentRow(), 0);
        categories->setCurrentRow(2);
        dialog.findChild<QPushButton*>("btnOk")->click();
        EXPECT_EQ(Messages.takeLast(), "Please select the type of module you want to create");
        dialog.findChild<QPushButton*>("btnCancel")->click();
    });
    ASSERT_TRUE(Trigger(*form, TCommandId::actAddModule));
    EXPECT_EQ(Settings.ModuleCategory(), 2);
}
