/*
 * Builds the small wait window and keeps the first one built as the shared instance, until that
 * window is destroyed.
 */
#include "forms/project/AssigningAddressesForm.h"

#include "Quorix/Translate.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Quorix {

namespace {
TAssigningAddressesForm* AssigningAddressesInstance = nullptr;
} // namespace

// CustomizeWindowHint with only the title hint leaves out the close button.
TAssigningAddressesForm::TAssigningAddressesForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AssigningAddressesForm"));
    setWindowTitle(Tr("QxProject", "Assigning addresses"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    auto* text = new QLabel(Tr("QxProject", "Addresses are being assigned, please wait"), this);
    text->setObjectName(QStringLiteral("lblAssigning"));
    layout->addWidget(text);
    if (!AssigningAddressesInstance)
        AssigningAddressesInstance = this;
}

TAssigningAddressesForm::~TAssigningAddressesForm()
{
    // A further window, such as one a dialog makes for itself, must not clear the pointer to the
    // first.
    if (AssigningAddressesInstance == this)
        AssigningAddressesInstance = nullptr;
}

TAssigningAddressesForm* TAssigningAddressesForm::Instance()
{
    return AssigningAddressesInstance;
}

} // namespace Quorix
