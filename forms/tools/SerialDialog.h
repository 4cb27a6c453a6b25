#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Quorix {

// "Modify serial number": proposes a random serial number (never FFFF) or takes one typed as four
// hexadecimal digits; "&OK" only while the entry is complete, and never with 0000 or FFFF, which
// mark a module without a serial number.
class TSerialDialog : public QDialog
{
public:
    explicit TSerialDialog(QWidget* owner);

    // The entry read as hexadecimal; -1 while it is not four digits.
    int Serial() const;
    void SetSerial(int value);

    void accept() override;

private:
    void Generate();
    void EntryChanged();

    QLineEdit* FSerial;
    QPushButton* FOk;
};

// A random serial number 0001 to FFFE.
int RandomSerial();

} // namespace Quorix
