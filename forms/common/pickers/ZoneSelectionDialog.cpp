/*
 * Offers the captions of the zone programs in a combo box and hands the choice back as an index.
 * The items are added once, in program order, when the dialog is built, so the index equals the
 * program's index in the zones passed in.
 */
#include "forms/common/pickers/ZoneSelectionDialog.h"

#include "forms/common/DialogButtons.h"

#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Quorix {

TZoneSelectionDialog::TZoneSelectionDialog(const TZonePrograms& zones, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ZoneSelectionDialog"));
    setWindowTitle(Tr("QxZoneSelection", "Select a zone"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr("QxZoneSelection", "Select a new zone for your sensor"), this));
    auto* form = new QFormLayout;
    FZone = new QComboBox(this);
    FZone->setObjectName(QStringLiteral("cbZone"));
    for (int i = 0; i < zones.Count(); ++i)
        FZone->addItem(zones.GetProgram(i).Caption());
    // A combo box selects its first item by itself when items are added; clearing that makes
    // Zone() return -1 until the user or SetZone picks one.
    FZone->setCurrentIndex(-1);
    form->addRow(Tr("QxZoneSelection", "Zone:"), FZone);
    layout->addLayout(form);
    layout->addLayout(CreateOkCancelRow(*this));
}

int TZoneSelectionDialog::Zone() const
{
    return FZone->currentIndex();
}

void TZoneSelectionDialog::SetZone(int value)
{
    FZone->setCurrentIndex(value);
}

} // namespace Quorix
