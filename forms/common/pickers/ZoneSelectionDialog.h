#pragma once

#include <QDialog>

class QComboBox;

namespace Quorix {

class TZonePrograms;

// "Select a zone": one of the thermostat controller's zone programs, by caption.
class TZoneSelectionDialog : public QDialog
{
public:
    TZoneSelectionDialog(const TZonePrograms& zones, QWidget* owner);

    // The item index, -1 when none is chosen.
    int Zone() const;
    void SetZone(int value);

private:
    QComboBox* FZone = nullptr;
};

} // namespace Quorix
