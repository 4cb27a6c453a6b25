/*
 * Edits one bus packet in a set of controls and hands it to the bus wrapper. The controls are the
 * only store of the packet: templates and given packets come in through SetPacket, and BuildPacket
 * reads the controls back for sending and for the checksum window. Texts are interpreted by the
 * global UseDecimalAddresses, while FDecimal remembers the notation they were last converted to,
 * so that SwitchHexDec can tell whether they need rewriting.
 */
#include "forms/packetlog/PacketCreatorForm.h"

#include "forms/common/ScreenRoom.h"
#include "forms/packetlog/ChecksumCalculatorForm.h"
#include "forms/packetlog/PacketCreatorTexts.h"
#include "forms/models/PacketLogTexts.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Commands/CommandNames.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace Quorix {

namespace {
// Only the digits of the notation, and no more than its widest byte.
void ApplyCreatorNotation(QLineEdit& edit, bool decimal)
{
    static const QRegularExpression decimalDigits(QStringLiteral("[0-9]{0,3}"));
    static const QRegularExpression hexDigits(QStringLiteral("[0-9A-Fa-f]{0,2}"));
    // Three decimal digits still admit 256 to 999. Send refuses such an address, and BuildPacket
    // keeps the low eight bits of such a data byte.
    edit.setMaxLength(decimal ? 3 : 2);
    // The line edit returns its validator as const, hence the cast. Changing the existing
    // validator avoids adding another child object each time the notation is applied, which
    // happens on every activation of the window.
    auto* validator = qobject_cast<QRegularExpressionValidator*>(const_cast<QValidator*>(edit.validator()));
    if (!validator) {
        validator = new QRegularExpressionValidator(&edit);
        edit.setValidator(validator);
    }
    validator->setRegularExpression(decimal ? decimalDigits : hexDigits);
}
} // namespace

TPacketCreatorForm::TPacketCreatorForm(TBusWrapper& busWrapper, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      FBusWrapper(busWrapper), FDecimal(UseDecimalAddresses)
{
    setObjectName(QStringLiteral("PacketCreatorForm"));
    setWindowTitle(Tr("QxPacketLog", "Send a packet"));
    auto* layout = new QVBoxLayout(this);

    auto* templateRow = new QHBoxLayout();
    templateRow->addWidget(new QLabel(Tr("QxPacketLog", "Template:"), this));
    FTemplate = new QComboBox(this);
    FTemplate->setObjectName(QStringLiteral("cmbTemplate"));
    FTemplate->addItems(
        {Tr("QxPacketLog", "Scan"), Tr("QxPacketLog", "Write memory"), Tr("QxPacketLog", "Write memory block")});
    // No template is preselected, because the controls do not start out as one.
    FTemplate->setCurrentIndex(-1);
    templateRow->addWidget(FTemplate, 1);
    layout->addLayout(templateRow);

    auto* group = new QGroupBox(Tr("QxPacketLog", "Packet properties"), this);
    auto* form = new QFormLayout(group);
    FPriority = new QComboBox(group);
    FPriority->setObjectName(QStringLiteral("cmbPriority"));
    // The list index is cast to TPriority and back in SetPacket, BuildPacket and below, so the
    // order here has to match the numeric values of the enum.
    for (TPriority priority : {TPriority::yqLow, TPriority::yqHigh, TPriority::yqFirmware, TPriority::yq3rdParty})
        FPriority->addItem(PriorityText(priority));
    FPriority->setCurrentIndex(int(TPriority::yqHigh));
    form->addRow(Tr("QxPacketLog", "Priority:"), FPriority);
    FRtr = new QCheckBox(Tr("QxPacketLog", "RTR"), group);
    FRtr->setObjectName(QStringLiteral("chkRtr"));
    form->addRow(QString(), FRtr);
    FAddress = new QLineEdit(QStringLiteral("0"), group);
    FAddress->setObjectName(QStringLiteral("edtAddress"));
    FAddress->installEventFilter(this);
    form->addRow(Tr("QxPacketLog", "Address:"), FAddress);
    FDataSize = new QSpinBox(group);
    FDataSize->setObjectName(QStringLiteral("spnDataSize"));
    FDataSize->setRange(0, MaxDataSize);
    form->addRow(Tr("QxPacketLog", "Data size:"), FDataSize);
    FDataBytesLabel = new QLabel(Tr("QxPacketLog", "Data bytes:"), group);
    auto* bytesRow = new QHBoxLayout();
    for (std::size_t i = 0; i < FBytes.size(); ++i) {
        // The boxes start empty, and an empty box reads as 0.
        FBytes[i] = new QLineEdit(group);
        FBytes[i]->setObjectName(QStringLiteral("edtByte%1").arg(i));
        FBytes[i]->setFixedWidth(36);
        bytesRow->addWidget(FBytes[i]);
    }
    bytesRow->addStretch();
    form->addRow(FDataBytesLabel, bytesRow);
    FCommand = new QLabel(group);
    FCommand->setObjectName(QStringLiteral("lblCommand"));
    form->addRow(QString(), FCommand);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout();
    auto* checksum = new QPushButton(Tr("QxPacketLog", "&Checksum..."), this);
    checksum->setObjectName(QStringLiteral("btnChecksum"));
    auto* send = new QPushButton(Tr("QxPacketLog", "Se&nd"), this);
    send->setObjectName(QStringLiteral("btnSend"));
    send->setDefault(true);
    auto* close = new QPushButton(Tr("QxPacketLog", "&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(checksum);
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // The activated signal comes only from a choice by the user, and also when the same entry is
    // picked again, so a template can be applied a second time after edits.
    connect(FTemplate, &QComboBox::activated, this, [this](int index) { ChooseTemplate(index); });
    connect(FDataSize, &QSpinBox::valueChanged, this, [this](int size) { DataSizeChanged(size); });
    // The command name depends on the first data byte alone, so the other boxes need no
    // connection.
    connect(FBytes[0], &QLineEdit::textChanged, this, [this] { UpdateCommandLabel(); });
    connect(checksum, &QPushButton::clicked, this, [this] { ShowChecksum(); });
    connect(send, &QPushButton::clicked, this, [this] { Send(); });
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    ApplyNotation();
    // The spin box already stands at 0 and has sent no signal, so the byte boxes have to be hidden
    // by an explicit call.
    DataSizeChanged(0);
    setFixedSize(sizeHint());
}

void TPacketCreatorForm::ApplyNotation()
{
    ApplyCreatorNotation(*FAddress, UseDecimalAddresses);
    for (QLineEdit* edit : FBytes)
        ApplyCreatorNotation(*edit, UseDecimalAddresses);
}

void TPacketCreatorForm::showEvent(QShowEvent* event)
{
    // Opened by the program (not shown again by the window system): in the middle of the packet log
    // window.
    if (!event->spontaneous() && parentWidget())
        CentreOnOwner(*this, *parentWidget());
    // The global notation may have changed while the window was hidden. This renews the input
    // rules; rewriting the texts is left to SwitchHexDec.
    ApplyNotation();
    QWidget::showEvent(event);
}

void TPacketCreatorForm::changeEvent(QEvent* event)
{
    // The event arrives when the window gains and when it loses activation; only the gain matters
    // here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ApplyNotation();
    QWidget::changeEvent(event);
}

bool TPacketCreatorForm::eventFilter(QObject* watched, QEvent* event)
{
    // A click in the address box selects its whole text (after the click has placed the cursor).
    if (watched == FAddress && event->type() == QEvent::MouseButtonPress)
        QTimer::singleShot(0, FAddress, &QLineEdit::selectAll);
    // The press is passed on and not consumed, so the box still handles the click itself.
    return QWidget::eventFilter(watched, event);
}

void TPacketCreatorForm::DataSizeChanged(int size)
{
    size = std::min(size, int(MaxDataSize));
    FDataBytesLabel->setVisible(size > 0);
    // Hiding a box does not clear it: when the size grows again, the earlier text reappears and
    // counts as data.
    for (int i = 0; i < int(FBytes.size()); ++i)
        FBytes[std::size_t(i)]->setVisible(i < size);
    UpdateCommandLabel();
}

void TPacketCreatorForm::UpdateCommandLabel()
{
    // With a size of 0 the label says None, even if the hidden first box still holds text.
    FCommand->setText(FDataSize->value() > 0 ? GetCommandName(uint8_t(GetDataByte(0))) : Tr("QxPacketLog", "None"));
}

int TPacketCreatorForm::GetDataByte(int i) const
{
    return CreatorByteValue(FBytes[std::size_t(i)]->text(), UseDecimalAddresses);
}

void TPacketCreatorForm::SetDataByte(int i, int value)
{
    FBytes[std::size_t(i)]->setText(CreatorByteText(value, UseDecimalAddresses));
}

void TPacketCreatorForm::SetPacket(const TPacket& packet)
{
    FPriority->setCurrentIndex(int(packet.Priority()));
    FAddress->setText(FormatAddress(packet.Address()));
    FRtr->setChecked(packet.Rtr());
    // A new size reaches DataSizeChanged through the signal, but an equal size sends none; the
    // explicit call at the end covers that case. Boxes beyond the size keep their old texts,
    // hidden.
    FDataSize->setValue(std::min(int(packet.DataSize()), int(MaxDataSize)));
    for (int i = 0; i < FDataSize->value(); ++i)
        SetDataByte(i, packet.Data(i));
    DataSizeChanged(FDataSize->value());
}

TPacket TPacketCreatorForm::BuildPacket() const
{
    TPacket packet;
    packet.SetPriority(TPriority(FPriority->currentIndex()));
    // The cast keeps only the low eight bits; refusing an address out of range is the task of
    // Send, which tests the text before it builds the packet.
    packet.SetAddress(uint8_t(ParseAddress(FAddress->text())));
    packet.SetRtr(FRtr->isChecked());
    packet.SetDataSize(uint8_t(FDataSize->value()));
    // A decimal entry of 300 goes into the packet as 2C, its low eight bits.
    for (int i = 0; i < FDataSize->value(); ++i)
        packet.SetData(i, uint8_t(GetDataByte(i) & 0xFF));
    return packet;
}

void TPacketCreatorForm::ChooseTemplate(int index)
{
    // The address in the box is carried into the template, while priority, RTR and data are
    // replaced.
    SetPacket(CreatorTemplate(index, uint8_t(ParseAddress(FAddress->text()))));
}

void TPacketCreatorForm::SwitchHexDec()
{
    ApplyNotation();
    const bool wasDecimal = FDecimal;
    // Without a change of notation the texts must stay: converting them would put them into the
    // notation that is not in use.
    if (wasDecimal == UseDecimalAddresses)
        return;
    FDecimal = UseDecimalAddresses;
    // Each text is read in the old notation and written in the new one, so hexadecimal 1F becomes
    // decimal 31. Hidden byte boxes are not converted.
    const auto convert = [wasDecimal](QLineEdit& edit) {
        const int value = CreatorByteValue(edit.text(), wasDecimal);
        edit.setText(CreatorByteText(value, !wasDecimal));
    };
    convert(*FAddress);
    for (int i = 0; i < FDataSize->value(); ++i)
        convert(*FBytes[std::size_t(i)]);
}

void TPacketCreatorForm::ShowChecksum()
{
    // The packet is taken before the calculator opens and is declared ahead of it, so it outlives
    // the dialog.
    const TPacket packet = BuildPacket();
    TChecksumCalculatorForm calculator(this);
    calculator.setWindowModality(Qt::WindowModal);
    calculator.SetPacket(packet);
    ExecDialog(calculator);
}

void TPacketCreatorForm::Send()
{
    int address = 0;
    // An address that does not read in the notation is refused like one out of range: it never
    // goes out as address 0.
    if (!TryParseAddress(FAddress->text(), address) || address < 0 || address > 0xFF) {
        ShowError(Tr("QxPacketLog", "Only addresses 00-FF (hex) or 0-255 (dec) are allowed"));
        // A refused address is replaced by 0 and gets the focus; nothing is sent, and the other
        // fields stay for another try.
        FAddress->setText(QStringLiteral("0"));
        FAddress->setFocus();
        return;
    }
    FBusWrapper.Send(BuildPacket());
}

} // namespace Quorix
