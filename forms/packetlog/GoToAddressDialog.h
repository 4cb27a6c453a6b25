#pragma once

#include <QDialog>

class QLineEdit;

namespace Quorix {

// Asks for a memory address in the address notation; OK with a text that is no address is refused.
class TGoToAddressDialog : public QDialog
{
public:
    explicit TGoToAddressDialog(QWidget* parent = nullptr);
    int Address() const;
    QLineEdit& AddressEdit() const { return *FAddress; }

    void done(int result) override;

private:
    QLineEdit* FAddress = nullptr;
};

} // namespace Quorix
