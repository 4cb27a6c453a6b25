#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace Quorix {

class TBusWrapper;
class TPacket;

// Composes one bus frame field by field (or from a template or a logged frame), sends it through
// the bus wrapper and shows its checksum calculation. Closing only hides it.
class TPacketCreatorForm : public QWidget
{
public:
    TPacketCreatorForm(TBusWrapper& busWrapper, QWidget* parent = nullptr);

    // Shows the frame in the controls; the caller keeps it.
    void SetPacket(const TPacket& packet);
    // The frame of the controls.
    TPacket BuildPacket() const;
    int GetDataByte(int i) const;
    void SetDataByte(int i, int value);
    // The address notation changed: the address and the shown byte texts follow it.
    void SwitchHexDec();
    // The checksum calculator, modal on this window, on the frame of the controls.
    void ShowChecksum();
    // Sends the frame of the controls; an address that is no address 0-255 is refused.
    void Send();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyNotation();
    void DataSizeChanged(int size);
    void UpdateCommandLabel();
    void ChooseTemplate(int index);

    TBusWrapper& FBusWrapper;
    // The notation the texts are written in.
    bool FDecimal;
    QComboBox* FTemplate = nullptr;
    QComboBox* FPriority = nullptr;
    QCheckBox* FRtr = nullptr;
    QLineEdit* FAddress = nullptr;
    QSpinBox* FDataSize = nullptr;
    QLabel* FDataBytesLabel = nullptr;
    std::array<QLineEdit*, 8> FBytes{};
    QLabel* FCommand = nullptr;
};

} // namespace Quorix
