/*
 * Builds a notice whose single button stays disabled until its check box is ticked; pressing the
 * button accepts the dialog.
 */
#include "forms/main/UnverifiedSnapshotDialog.h"

#include "forms/common/Labels.h"

#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quorix {

// CustomizeWindowHint switches off the default title-bar hints, so that only the title asked for
// here remains; without it Qt would add its usual buttons.
TUnverifiedSnapshotDialog::TUnverifiedSnapshotDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("UnverifiedSnapshotDialog"));
    const QString title = Tr("QxMain", "QuorixLink change tracking");
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTitleLabel(title, this));
    auto* text = new QLabel(
        Tr("QxMain", "QuorixLink is now able to keep better track of changes in your modules. For this to work correctly, "
                     "QuorixLink will need to re-read your modules and therefore has flagged every module in your project "
                     "as unsynchronized. Re-reading your modules is highly recommended or a loss of data may occur. This "
                     "message will be shown for every project file you open that is still using the old format."),
        this);
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    layout->addWidget(text);
    auto* understood = new QCheckBox(Tr("QxMain", "I understood the above"), this);
    understood->setObjectName(QStringLiteral("chkUnderstood"));
    layout->addWidget(understood);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* proceed = buttons->addButton(Tr("QxMain", "Continue"), QDialogButtonBox::AcceptRole);
    proceed->setObjectName(QStringLiteral("btnContinue"));
    // Set by hand to match the unticked box, because toggled is emitted only on a change.
    proceed->setEnabled(false);
    layout->addWidget(buttons);
    // toggled carries the new state, so taking the tick away disables the button again.
    connect(understood, &QCheckBox::toggled, proceed, &QPushButton::setEnabled);
    // The accept role is what makes the button box emit accepted when the button is clicked.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

} // namespace Quorix
