/*
 * Asks for a whole percentage in a small fixed-size dialog; the caller sets the starting value,
 * runs the dialog and reads the value back if it was accepted.
 */
#include "forms/config/dialogs/PercentageDialog.h"

#include "forms/common/DialogButtons.h"

#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

TPercentageDialog::TPercentageDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FPercentage(new QSpinBox)
{
    setObjectName(QStringLiteral("TPercentageDialog"));
    setWindowTitle(Tr("PercentageDialog", "Percentage"));
    FPercentage->setObjectName(QStringLiteral("txtPercentage"));
    // The spin box enforces this range for typed and for assigned values alike: SetPercentage(150)
    // shows 100 and SetPercentage(-5) shows 0, without any error to the caller.
    FPercentage->setRange(0, 100);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Tr("PercentageDialog", "Percentage:")));
    row->addWidget(FPercentage);
    row->addWidget(new QLabel(QStringLiteral("%")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(CreateOkCancelRow(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TPercentageDialog::Percentage() const
{
    return std::min(FPercentage->value(), 100);
}

void TPercentageDialog::SetPercentage(int value)
{
    FPercentage->setValue(value);
}

} // namespace Quorix
