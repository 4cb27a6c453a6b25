#include "forms/common/DialogButtons.h"

#include "Quorix/Translate.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace Quorix {

QHBoxLayout* CreateOkCancelRow(QDialog& dialog)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(Tr("QxCommon", "&OK"), &dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Tr("QxCommon", "&Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return row;
}

} // namespace Quorix
