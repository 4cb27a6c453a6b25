#pragma once

#include "Quorix/Enums.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;

namespace Quorix {

class TCategorySelectionFrame;
class TChannel;
class TDetector;
class TModule;
class TQuorix;

// "Attempting to detect...": the user operates a channel on site and the dialog takes the first
// one (and then the latest one) of the wanted action type whose module the categories accept.
// It listens to the bus from construction to destruction.
class TDetectionDialog : public QDialog
{
public:
    // Wants an initiator ("Inputs" ticked).
    TDetectionDialog(TQuorix& installation, QWidget* owner);
    ~TDetectionDialog() override;

    // Stores the type and ticks its categories: initiators Inputs, subjects Relays, Dimmers,
    // Blinds and Heating.
    void SetActionType(TActionType value);
    TActionType ActionType() const { return FActionType; }
    TCategorySelectionFrame& Categories() const { return *FCategories; }
    // The detected channel, or none.
    TChannel* GetChannel() const { return FChannel; }

private:
    void ChannelDetected(TModule* module, TChannel* channel);
    void UpdateAccept();

    TActionType FActionType = TActionType::atInitiator;
    TChannel* FChannel = nullptr;
    std::unique_ptr<TDetector> FDetector;
    QLabel* FText = nullptr;
    QPushButton* FAccept = nullptr;
    TCategorySelectionFrame* FCategories = nullptr;
};

} // namespace Quorix
