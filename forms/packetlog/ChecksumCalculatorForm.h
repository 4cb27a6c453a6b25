#pragma once

#include <QDialog>

class QTextEdit;

namespace Quorix {

class TPacket;

// Shows step by step how a frame's checksum is formed.
class TChecksumCalculatorForm : public QDialog
{
public:
    explicit TChecksumCalculatorForm(QWidget* parent = nullptr);
    // Runs the calculation on a copy of the frame.
    void SetPacket(const TPacket& packet);
    QString Text() const;

private:
    QTextEdit* FText = nullptr;
};

} // namespace Quorix
