#pragma once

#include <QDialog>

class QCheckBox;

namespace Quorix {

class TPasswordBox;

// Asks for the key of a network gateway that needs one.
class TAuthorizationKeyForm : public QDialog
{
public:
    explicit TAuthorizationKeyForm(QWidget* parent);

    QString AuthorizationKey() const;
    bool RememberMe() const;

private:
    TPasswordBox* FKey;
    QCheckBox* FRemember;
};

// Shows the prompt window-modal on owner; on OK key and rememberMe take what was entered and the
// result is true, on Cancel both stay as they were.
bool AskAuthorizationKey(QWidget* owner, QString& key, bool& rememberMe);

} // namespace Quorix
