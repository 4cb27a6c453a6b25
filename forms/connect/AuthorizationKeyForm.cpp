/*
 * Prompts for an authorization key and hands it back with the choice to remember it.
 * AskAuthorizationKey creates the dialog on the stack, waits for it to close and reads the two
 * getters only if it was accepted. Keeping the key is left to the caller, as nothing is stored
 * here.
 */
#include "forms/connect/AuthorizationKeyForm.h"

#include "forms/common/PasswordBox.h"

#include "app/QxApp/EditRules.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quorix {

TAuthorizationKeyForm::TAuthorizationKeyForm(QWidget* parent)
    : QDialog(parent), FKey(new TPasswordBox(this, QStringLiteral("edtAuthorizationKey"))),
      FRemember(new QCheckBox(Tr("QxConnect", "Remember authorization key (unsafe)"), this))
{
    setObjectName(QStringLiteral("AuthorizationKeyForm"));
    setWindowTitle(Tr("QxConnect", "AuthorizationKeyForm"));
    FRemember->setObjectName(QStringLiteral("chkRememberKey"));
    // The project and the gateway's login take the key through the single-byte code page.
    AttachCodePageRules(FKey->Edit());
    auto* text =
        new QLabel(Tr("QxConnect", "This connection requires authorization, please enter the authorization key"), this);
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Tr("QxConnect", "&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    // Lets Enter in the key field act as OK.
    ok->setDefault(true);
    buttons->addButton(Tr("QxConnect", "&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(FKey);
    layout->addWidget(FRemember);
    layout->addStretch();
    layout->addWidget(buttons);
    setMinimumWidth(380);
    FKey->Edit().setFocus();
}

QString TAuthorizationKeyForm::AuthorizationKey() const
{
    return FKey->Text();
}

bool TAuthorizationKeyForm::RememberMe() const
{
    return FRemember->isChecked();
}

// Any result but Accepted leaves through the early return, so Escape or closing the window counts
// as Cancel. Nothing in this function turns down an empty field: OK then returns true with an
// empty key, which the caller has to expect.
bool AskAuthorizationKey(QWidget* owner, QString& key, bool& rememberMe)
{
    TAuthorizationKeyForm form(owner);
    form.setWindowModality(Qt::WindowModal);
    if (ExecDialog(form) != QDialog::Accepted)
        return false;
    key = form.AuthorizationKey();
    rememberMe = form.RememberMe();
    return true;
}

} // namespace Quorix
