#pragma once

#include <QDialog>

namespace Quorix {

// "Assigning addresses": the borderless wait window shown while the new-project wizard gives
// modules their addresses. One for the run of the program; the wizard closes it.
class TAssigningAddressesForm : public QDialog
{
public:
    explicit TAssigningAddressesForm(QWidget* owner = nullptr);
    ~TAssigningAddressesForm() override;

    // The window of the run; nullptr before it is created and after it is freed.
    static TAssigningAddressesForm* Instance();

protected:
    // Only the wizard closes it: Escape does nothing.
    void reject() override {}
};

} // namespace Quorix
