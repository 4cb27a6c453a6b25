#pragma once

#include "Quorix/EnergyMonitoring/Consumer.h"
#include "Quorix/EnergyMonitoring/Counter.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;
class QComboBox;
class QSpinBox;

namespace Quorix {

class TChannel;

// "Energy Counter Selection": the meter, its pulse row, the counter type and the counter input of
// one energy counter. A new counter starts with the first meter and the first channel; an edited
// one shows what it holds (a stored value that no row shows leaves no selection and is kept).
class TEnergyCounterSelectionDialog : public QDialog
{
public:
    // channels: the eligible counter inputs, at least one; current: the counter edited, or null.
    TEnergyCounterSelectionDialog(QWidget* owner, std::vector<TChannel*> channels,
                                  const TEnergyCounterSelection* current);

    // The choices as a new selection.
    std::unique_ptr<TEnergyCounterSelection> Selection() const;

private:
    void PresetChosen(int row);

    std::vector<TChannel*> FChannels;
    TEnergyCounterSelection FStored;
    QListWidget* FPresets;
    QListWidget* FTable;
    QListWidget* FTypes;
    QListWidget* FChannelList;
};

// "Energy Consumer Selection": the relay channel, name and consumption of one consumer. The name
// follows the chosen channel's caption until the user types one.
class TEnergyConsumerSelectionDialog : public QDialog
{
public:
    // channels: the eligible relay channels, at least one; current: the consumer edited, or null.
    TEnergyConsumerSelectionDialog(QWidget* owner, std::vector<TChannel*> channels,
                                   const TEnergyConsumerSelection* current);

    TChannel* Channel() const;
    QString Caption() const;
    uint32_t Consumption() const;

    // Needs a name and a consumption other than 0.
    void accept() override;

private:
    void ChannelChosen();

    std::vector<TChannel*> FChannels;
    bool FNameTyped = false;
    QComboBox* FChannel;
    QLineEdit* FName;
    QSpinBox* FConsumption;
};

} // namespace Quorix
