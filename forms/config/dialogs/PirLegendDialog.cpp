/*
 * Shows a fixed-size, translated explanation of how a manually switched light suspends its motion
 * sensor, closed by a single OK button that accepts the dialog.
 */
#include "forms/config/dialogs/PirLegendDialog.h"

#include "Quorix/Translate.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quorix {

TPirLegendDialog::TPirLegendDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TPirLegendDialog"));
    setWindowTitle(Tr("PirLegendDialog", "PIR Glossary"));
    auto* heading = new QLabel(Tr("PirLegendDialog", "External override:"));
    // A copy of the label's font is changed and handed back, so family and size stay those of the
    // style and only the weight differs.
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* text = new QLabel(Tr(
        "PirLegendDialog",
        "The sensor is linked to a light output x (relay channel). When this light output x is turned ON by a random "
        "initiator (eg push button), the sensor will stop triggering this light output x as long as this light is ON. "
        "\r\n\r\nThis way you can manually switch ON the light on the driveway as long as you want. The motion sensor "
        "will not work meanwhile (and will not time out this light)."));
    text->setObjectName(QStringLiteral("lblExternalOverride"));
    text->setWordWrap(true);
    // With word wrap on, the fixed width decides where lines break, and from that the text's
    // height; longer translations make the dialog taller, not wider.
    text->setFixedWidth(440);
    auto* ok = new QPushButton(Tr("PirLegendDialog", "&OK"));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    // Installed on the dialog, this layout gives the parentless labels and button their parent,
    // which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace Quorix
