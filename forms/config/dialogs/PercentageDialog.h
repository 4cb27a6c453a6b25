#pragma once

#include <QDialog>

class QSpinBox;

namespace Quorix {

// "Percentage": one percentage 0 to 100, for the multi-step dimmer presets.
class TPercentageDialog : public QDialog
{
public:
    explicit TPercentageDialog(QWidget* owner);

    // At most 100.
    int Percentage() const;
    void SetPercentage(int value);

private:
    QSpinBox* FPercentage;
};

} // namespace Quorix
