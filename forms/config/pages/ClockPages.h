#pragma once

#include "forms/common/LinkHolder.h"
#include "forms/config/framework/BoundPart.h"

#include "app/QxApp/NoticeLine.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QFrame>
#include <QIcon>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QTreeView;

namespace Quorix {

class TAlarm;
class TModResource;
class TModule;
class TSolarCalendar;
class TTimeBox;
enum class TSunEvent;

// The 24 entries of a sun calendar, read from the calendar itself: date (in dateFormat), sunrise
// and sunset.
class TSunCalendarModel : public QAbstractTableModel
{
public:
    TSunCalendarModel(const TSolarCalendar& calendar, QString dateFormat);

    void Repaint();
    // The calendar picture of the shared pictures in the first columns; none without them.
    void ShowCalendarPicture(const TModResource* resources, int columns);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const TSolarCalendar& FCalendar;
    QString FDateFormat;
    QIcon FPicture;
    int FPictureColumns = 0;
};

// The module's two alarm clocks: their times and alarm-group membership, rows that go into the model
// as the user edits them (the window's program steps take their times from it), and whether their
// program steps run (from the module's status). A membership the user has not edited follows the
// module's status. Sends nothing.
// Laid out by hand: each alarm's box shows the state of its program steps above its rows, and the two
// boxes stand side by side.
class TConfigFormClockAlarms : public TBoundPart
{
public:
    // Raises "Module does not support Clock Alarms" without programs.
    TConfigFormClockAlarms(QWidget* parent, TModule& module);

    void StatusChanged(const TStatusSource&) override;

protected:
    void BindFields() override;

private:
    struct TAlarmControls
    {
        TAlarm* Alarm;
        QLabel* Status;
        TTimeBox* WakeUp;
        TTimeBox* BedTime;
        QCheckBox* Group;
        TFieldRow* GroupRow = nullptr;
    };
    QWidget* CreateAlarmBox(int number, TAlarm& alarm);

    TAlarmControls FAlarms[2];
};

// The module's sun calendar: 24 sunrise and sunset times, edited one entry at a time (and copied to
// every other module with programs, each serialised) or reset; whether sunrise and sunset steps run
// (from the module's status). Sends nothing.
// Laid out by hand: a plain frame that writes into the model as the user edits, as calendars do.
class TSunriseSunsetForm : public QFrame
{
public:
    // Raises "Module does not support Sunrise/Sunset" without programs.
    TSunriseSunsetForm(QWidget* parent, TModule& module);
    ~TSunriseSunsetForm() override;

    void EditCalendar();
    void ResetCalendar();
    // The calendar picture of the dates and the pictures above today's times; none without them.
    void SetResources(const TModResource* resources);

private:
    void ShowStatus();
    void ShowToday();
    int SelectedEntry() const;
    void Repaint();

    TModule& FModule;
    TSolarCalendar& FSolarCalendar;
    TModuleLinkHolder FModuleLink;
    std::unique_ptr<TSunCalendarModel> FModel;
    QTreeView* FList;
    QAction* FEdit;
    QAction* FReset;
    QLabel* FSunriseStatus;
    QLabel* FSunsetStatus;
    QLabel* FTodaySunrise;
    QLabel* FTodaySunset;
    QLabel* FSunrisePicture;
    QLabel* FSunsetPicture;
};

// "Sunrise & Sunset Settings": one calendar entry's two times, hours and minutes.
class TSunCalendarDialog : public QDialog
{
public:
    explicit TSunCalendarDialog(QWidget* owner);

    QTime Sunrise() const;
    void SetSunrise(const QTime& value);
    QTime Sunset() const;
    void SetSunset(const QTime& value);
    // Shows the entry's two times. OK then refuses, on the line under its box, a changed time that
    // the module cannot store beside the entries before and after it, and says which it can.
    void SetEntry(const TSolarCalendar& calendar, int entry);
    void accept() override;

private:
    // Says on the box's line which times the entry can take when the box's time differs from the
    // entry's and the module cannot store it; answers whether it did.
    bool RefuseUnstorable(TTimeBox& box, TNoticeLine& line, TSunEvent event);

    TTimeBox* FSunrise;
    TTimeBox* FSunset;
    TNoticeLine FSunriseLine;
    TNoticeLine FSunsetLine;
    const TSolarCalendar* FCalendar = nullptr;
    int FEntry = -1;
};

} // namespace Quorix
