/*
 * Fills a combo box so that the row index equals the switch position: index 10 shows "A".
 */
#include "forms/tools/WizardPages.h"

#include <QComboBox>

namespace Quorix {

QComboBox* CreateRotarySwitchBox(QWidget* parent, const char* objectName)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(objectName));
    for (int i = 0; i < 16; ++i)
        box->addItem(QString::number(i, 16).toUpper());
    return box;
}

} // namespace Quorix
