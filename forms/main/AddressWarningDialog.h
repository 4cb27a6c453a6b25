#pragma once

#include <QDialog>

namespace Quorix {

// What the address notation means: the same address written in decimal and in hexadecimal, with
// four examples side by side. "What is this?" and the address warning's "&More info" show it.
class TAddressWarningDialog : public QDialog
{
public:
    explicit TAddressWarningDialog(QWidget* parent = nullptr);
};

} // namespace Quorix
