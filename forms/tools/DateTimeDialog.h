#pragma once

#include <QDialog>

class QCalendarWidget;

namespace Quorix {

class TQuorix;
class TTimeBox;

// "Date and time settings": a date and a time of day (no seconds), at first the current ones.
// "&OK" broadcasts them to every module with the daylight-saving flag it was given, then closes; a
// time typed over the whole box that is not a time of day is refused with a word, and nothing is sent.
class TDateTimeDialog : public QDialog
{
public:
    TDateTimeDialog(QWidget* owner, TQuorix& installation, bool daylightSavings);

    void accept() override;

private:
    TQuorix& FInstallation;
    bool FDaylightSavings;
    QCalendarWidget* FDate;
    TTimeBox* FTime;
};

} // namespace Quorix
