/*
 * Builds the closing buttons of dialogs and captions those of wizards. The buttons are wired
 * straight to the dialog's accept and reject slots, so a dialog that overrides these still gets
 * every click.
 */
#include "forms/common/DialogButtons.h"

#include "Quorix/Translate.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWizard>

namespace Quorix {

QHBoxLayout* CreateOkCancelRow(QDialog& dialog)
{
    return CreateOkCancelRow(dialog, Tr("QxCommon", "&OK"), Tr("QxCommon", "&Cancel"));
}

QHBoxLayout* CreateOkCancelRow(QDialog& dialog, const QString& okCaption, const QString& cancelCaption)
{
    // The row has no parent yet: the caller must add it to a layout. The buttons belong to the
    // dialog from the start.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(okCaption, &dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(cancelCaption, &dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a dialog are auto-default, so a focused Cancel would take Enter for itself;
    // without this, Enter there still goes to OK.
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return row;
}

QDialogButtonBox* CreateAcceptRow(QDialog& dialog, const QString& caption, const QString& objectName)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* button = buttons->addButton(caption, QDialogButtonBox::AcceptRole);
    button->setObjectName(objectName);
    button->setDefault(true);
    // The box emits accepted because the button was added with AcceptRole.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    return buttons;
}

void SetWizardButtonTexts(QWizard& wizard)
{
    wizard.setButtonText(QWizard::BackButton, Tr("QxCommon", "< &Back"));
    wizard.setButtonText(QWizard::NextButton, Tr("QxCommon", "&Next >"));
    wizard.setButtonText(QWizard::FinishButton, Tr("QxCommon", "&Finish"));
    wizard.setButtonText(QWizard::CancelButton, Tr("QxCommon", "Cancel"));
}

} // namespace Quorix
