/*
 * Lets the user pick a module serial number as four hexadecimal digits, starting from a random
 * proposal. Each change of the text runs EntryChanged, which enables the OK button through
 * Serial(), and the accept override then turns down the two reserved values before the dialog may
 * close. The text of the line edit is the only state: generating, setting and reading a serial all
 * go through it.
 */
#include "forms/tools/SerialDialog.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Text.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace Quorix {

namespace {
constexpr int SerialDigits = 4;
// 0000 and FFFF are refused: the proposal never names them.
constexpr int LowestProposedSerial = 0x0001;
constexpr int HighestProposedSerial = 0xFFFE;
} // namespace

int RandomSerial()
{
    // The upper bound of bounded() is exclusive, hence the + 1: it passes 0xFFFF, so 0xFFFE is the
    // largest value that can come out.
    return int(QRandomGenerator::global()->bounded(LowestProposedSerial, HighestProposedSerial + 1));
}

TSerialDialog::TSerialDialog(QWidget* owner)
    : QDialog(owner), FSerial(new QLineEdit(this)), FOk(new QPushButton(Tr("QxSerial", "&OK"), this))
{
    setObjectName(QStringLiteral("SerialDialog"));
    setWindowTitle(Tr("QxSerial", "Modify serial number"));
    auto* group = new QGroupBox(Tr("QxSerial", "Modify serial number"), this);
    auto* form = new QFormLayout(group);
    FSerial->setObjectName(QStringLiteral("edtSerial"));
    FSerial->setMaxLength(SerialDigits);
    // Shorter entries must pass the validator too, otherwise the digits could not be typed one
    // after another; completeness is judged in EntryChanged instead.
    FSerial->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,4}")), FSerial));
    FSerial->setFixedWidth(80);
    form->addRow(Tr("QxSerial", "New serial number:"), FSerial);

    FOk->setObjectName(QStringLiteral("btnOk"));
    FOk->setDefault(true);
    auto* cancel = new QPushButton(Tr("QxSerial", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* generate = new QPushButton(Tr("QxSerial", "&Generate"), this);
    generate->setObjectName(QStringLiteral("btnGenerate"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(generate);
    buttons->addStretch();
    buttons->addWidget(FOk);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(generate, &QPushButton::clicked, this, [this] { Generate(); });
    connect(FSerial, &QLineEdit::textChanged, this, [this] { EntryChanged(); });
    // Comes after the connections, so the first proposal already sets the state of the OK button.
    Generate();
}

int TSerialDialog::Serial() const
{
    // The length test comes first because "12" is valid hexadecimal as well, but must count as
    // incomplete and not as 0012.
    if (FSerial->text().size() != SerialDigits)
        return -1;
    return ParseHexDef(FSerial->text(), -1);
}

void TSerialDialog::SetSerial(int value)
{
    // Keeps the low 16 bits, so 0x12345 is entered as 2345.
    FSerial->setText(FormatHexWord(value & 0xFFFF));
}

void TSerialDialog::accept()
{
    const int serial = Serial();
    // The disabled OK button holds back incomplete entries, so only complete entries with a
    // reserved value are turned down here. The dialog then stays open with the entry unchanged.
    if (serial == 0 || serial == 0xFFFF) {
        ShowError(Format(Tr("QxSerial", "A module cannot have the serial number %s, please enter another one."),
                         {FSerial->text().toUpper()}));
        FSerial->setFocus();
        return;
    }
    QDialog::accept();
}

void TSerialDialog::Generate()
{
    SetSerial(RandomSerial());
}

void TSerialDialog::EntryChanged()
{
    FOk->setEnabled(Serial() >= 0);
}

} // namespace Quorix
