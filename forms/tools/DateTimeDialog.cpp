/*
 * Lets the user pick a date and a time of day and hands both to the installation when the dialog
 * is accepted. The constructor fills the fields from the clock; accept() reads them back, sends
 * them with the stored daylight-saving flag and closes.
 */
#include "forms/tools/DateTimeDialog.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/TimeBox.h"
#include "forms/common/WindowKeys.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Translate.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Quorix {

TDateTimeDialog::TDateTimeDialog(QWidget* owner, TQuorix& installation, bool daylightSavings)
    : QDialog(owner), FInstallation(installation), FDaylightSavings(daylightSavings),
      FDate(new QCalendarWidget(this)), FTime(new TTimeBox(this))
{
    setObjectName(QStringLiteral("DateTimeDialog"));
    setWindowTitle(Tr("QxTools", "Date and time settings"));
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    FDate->setObjectName(QStringLiteral("calDate"));
    FDate->setSelectedDate(now.date());
    FTime->setObjectName(QStringLiteral("dtpTime"));
    // Drops the seconds: 14:35:50 starts as 14:35.
    FTime->setTime(QTime(now.time().hour(), now.time().minute()));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr("QxTools", "Set the date and time:"), this));
    auto* fields = new QFormLayout;
    fields->addRow(Tr("QxTools", "Date:"), FDate);
    fields->addRow(Tr("QxTools", "Time:"), FTime);
    layout->addLayout(fields);
    layout->addLayout(CreateOkCancelRow(*this));
    PassEnterToDialog(*FDate);
}

void TDateTimeDialog::accept()
{
    // Returning before QDialog::accept() keeps the dialog open for a correction.
    if (SayTimeTypedOtherwise(*this))
        return;
    FInstallation.Tx_DateTime(FDate->selectedDate(), FTime->time(), FDaylightSavings);
    QDialog::accept();
}

} // namespace Quorix
