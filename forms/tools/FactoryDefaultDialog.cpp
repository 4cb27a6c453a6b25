/*
 * Asks for confirmation before a reset to factory defaults and holds the two choices that go with
 * it. The constructor builds the whole window and sets both check boxes from the online flag.
 * Nothing is reset or sent here: the caller runs the dialog and then reads the choices through the
 * two getters.
 */
#include "forms/tools/FactoryDefaultDialog.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/Labels.h"

#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Quorix {

TFactoryDefaultDialog::TFactoryDefaultDialog(QWidget* owner, bool online)
    : QDialog(owner),
      FSynchronize(new QCheckBox(Tr("QxTools", "Immediately synchronize (write) to the module (recommended)"), this)),
      FRestart(new QCheckBox(Tr("QxTools", "Restart the module (if applicable) (recommended)"), this))
{
    setObjectName(QStringLiteral("FactoryDefaultDialog"));
    setWindowTitle(Tr("QxTools", "Factory defaults"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTitleLabel(Tr("QxTools", "Reset the selected module(s) to factory defaults?"), this));
    layout->addWidget(new QLabel(Tr("QxTools", "This operation cannot be undone."), this));
    // The text keeps its own line breaks; the blank before each one is not shown.
    auto* details = new QLabel(
        Tr("QxTools", "This will reset the configuration settings of this module (incl. deletion of all program \r\nsteps) "
                      "and delete all actions that have channels of this module as subject\r\n\r\nChannel names will be "
                      "reset, the current module name will be retained\r\n(addresses will not be changed).")
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
        this);
    layout->addWidget(details);
    FSynchronize->setObjectName(QStringLiteral("chkSynchronize"));
    FRestart->setObjectName(QStringLiteral("chkRestart"));
    // One flag drives both the tick and the enabled state. Offline, a box is unticked and cannot
    // be ticked by the user, so both getters return false and the caller needs no online test of
    // its own for them.
    for (QCheckBox* box : {FSynchronize, FRestart}) {
        box->setChecked(online);
        box->setEnabled(online);
        layout->addWidget(box);
    }
    layout->addLayout(CreateOkCancelRow(*this));
}

// Reads the live check box, so the answer is available only while the dialog object exists; the
// box is its child and goes with it.
bool TFactoryDefaultDialog::GetSynchronize() const
{
    return FSynchronize->isChecked();
}

bool TFactoryDefaultDialog::GetRestart() const
{
    return FRestart->isChecked();
}

} // namespace Quorix
