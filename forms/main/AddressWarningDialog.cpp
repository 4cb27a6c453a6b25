/*
 * Builds a fixed explanatory dialog, stacked from top to bottom: a title, a wrapped text, a table
 * of example pairs and an OK row. All the work happens in the constructor, which walks the example
 * array once and keeps no state of its own. The visible wording goes through one text context,
 * while the example values are shown exactly as stored.
 */
#include "forms/main/AddressWarningDialog.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"

#include "Quorix/Translate.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr TTextContext AddressHelpText("AddressWarningDlg");

// The examples are the same values in both notations, whichever notation the program shows.
struct TAddressExample
{
    const char* Decimal;
    const char* Hexadecimal;
};
constexpr TAddressExample AddressExamples[] = {{"0", "00"}, {"10", "0A"}, {"100", "64"}, {"255", "FF"}};

} // namespace

TAddressWarningDialog::TAddressWarningDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddressWarningDialog"));
    setWindowTitle(AddressHelpText("Information window"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTitleLabel(AddressHelpText("Did you know that..."), this));
    QLabel* text = CreateWrappedTextLabel(
        AddressHelpText("Quorix addresses can be represented in two ways: decimal or hexadecimal. When you switch "
                        "between decimal and hexadecimal representation the address does not change, it is only "
                        "displayed differently.\r\n\r\nIn the table below you will find a number of examples of "
                        "decimal and hexadecimal addresses that have the same value. You can choose between decimal "
                        "and hexadecimal representation with the \"Address notation\" button on the toolbar above "
                        "the module tree."),
        this);
    text->setObjectName(QStringLiteral("lblExplanation"));
    text->setMinimumWidth(440);
    layout->addWidget(text);

    // Created without a parent: it gets its owner when the centring row takes it in below, and
    // that row is in turn added to the main layout.
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(24);
    table->addWidget(CreateTitleLabel(AddressHelpText("Decimal address"), this), 0, 0, Qt::AlignCenter);
    table->addWidget(CreateTitleLabel(AddressHelpText("Hexadecimal address"), this), 0, 2, Qt::AlignCenter);
    // Row 0 holds the headings, so the examples start at 1. The second entry, for instance, puts
    // "10" in row 2, column 0 and "0A" in row 2, column 2.
    int row = 1;
    for (const TAddressExample& example : AddressExamples) {
        table->addWidget(new QLabel(QLatin1String(example.Decimal), this), row, 0, Qt::AlignCenter);
        table->addWidget(new QLabel(AddressHelpText("corresponds with"), this), row, 1, Qt::AlignCenter);
        table->addWidget(new QLabel(QLatin1String(example.Hexadecimal), this), row, 2, Qt::AlignCenter);
        ++row;
    }
    // Equal stretches on both sides share the spare width, so the table keeps its own width in the
    // middle.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(table);
    centred->addStretch(1);
    layout->addSpacing(8);
    layout->addLayout(centred);
    layout->addSpacing(8);
    layout->addWidget(CreateAcceptRow(*this, AddressHelpText("&OK"), QStringLiteral("btnOk")));
}

} // namespace Quorix
