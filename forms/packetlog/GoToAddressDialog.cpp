/*
 * Asks for an address and lets the dialog close with OK only when the text parses. The check sits
 * in done, which both accept and reject pass through, so Address can parse the same text again
 * after an accepted dialog.
 */
#include "forms/packetlog/GoToAddressDialog.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Quorix {

TGoToAddressDialog::TGoToAddressDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GoToAddressDialog"));
    setWindowTitle(Tr("QxPacketLog", "Go To Address"));
    auto* layout = new QFormLayout(this);
    FAddress = new QLineEdit(QStringLiteral("0"), this);
    FAddress->setObjectName(QStringLiteral("edtAddress"));
    layout->addRow(Tr("QxPacketLog", "Address:"), FAddress);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Tr("QxPacketLog", "&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    buttons->addButton(Tr("QxPacketLog", "&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

// Meant for use after acceptance; until then the text is unchecked.
int TGoToAddressDialog::Address() const
{
    return ParseAddress(FAddress->text());
}

void TGoToAddressDialog::done(int result)
{
    int address = 0;
    // Cancel skips the check, so an invalid text can't hold the dialog open. Returning without the
    // base call keeps it open with the text in place; the parsed value itself is not used.
    if (result == QDialog::Accepted && !TryParseAddress(FAddress->text(), address)) {
        ShowError(Tr("QxPacketLog", "Invalid address"));
        return;
    }
    QDialog::done(result);
}

} // namespace Quorix
