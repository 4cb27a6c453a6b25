#pragma once

#include <QDialog>

class QCalendarWidget;
class QTimeEdit;

namespace Quorix {

class TQuorix;

// "Date and time settings": a date and a time of day (no seconds), at first the current ones.
// "&OK" broadcasts them to every module with the daylight-saving flag it was given, then closes.
class TDateTimeDialog : public QDialog
{
public:
    TDateTimeDialog(QWidget* owner, TQuorix& installation, bool daylightSavings);

    void accept() override;

private:
    TQuorix& FInstallation;
    bool FDaylightSavings;
    QCalendarWidget* FDate;
    QTimeEdit* FTime;
};

} // namespace Quorix
