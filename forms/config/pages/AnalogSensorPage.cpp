/*
 * Builds and runs the settings page of one analog sensor channel: live value, data points with
 * their curve, mode thresholds, offset, calibration values and sensor files. The constructor makes
 * the tabs first and then calls LoadPage, which copies the channel's state into the widgets and
 * ends in StatusUpdate for the live part. Edits write straight into the channel, and those that
 * can alter several widgets at once finish with LoadPage. Changes to the points work on a copy
 * that SetPoints puts back into the channel in one assignment. A timer asks for a new readout
 * while the installation is online.
 */
#include "forms/config/pages/AnalogSensorPage.h"

#include "forms/common/FileDialogs.h"
#include "forms/common/HintImageFrame.h"
#include "forms/common/Labels.h"
#include "forms/config/dialogs/AnalogDialogs.h"
#include "forms/config/framework/TabCaptions.h"
#include "forms/config/rules/AnalogTexts.h"
#include "forms/config/pages/AutoSendFrame.h"
#include "forms/config/rules/SensorFile.h"
#include "forms/models/ColumnListModel.h"

#include "app/QxApp/EditRules.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/NameRules.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/SaveFile.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Numbers.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Quorix {

namespace {

// The QT_TRANSLATE_NOOP marks below repeat this text as a literal, because the tool that collects
// the texts reads the source and does not follow a constant. Both must stay equal, or those texts
// are not found in the translation.
const char* const SensorContext = "ConfigFormAnalogSensor";
// Used for the sensor name and for the mode names; the tooltip of the sensor name states the same
// 16 in words.
constexpr int SensorNameSize = 16;

// Indexed by the row of the calibration list, which also indexes CalibrationData, so the order is
// part of the meaning. The names are kept untranslated and go through Tr when a cell is read. A
// missing entry would compile and leave a null pointer at the end.
const char* const CalibrationNames[TAnalogInChannel::CalibrationCount] = {
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 1 V at 1 V"),
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 5 V at 1,024 V"),
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 5 V at 5 V"),
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 10 V at 5 V"),
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 10 V at 10 V"),
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 20 mA at 4 mA"),
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 20 mA at 10 mA"),
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 200 Ohm at 100 Ohm"),
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 200 Ohm at 200 Ohm"),
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 2 kOhm at 1 kOhm"),
    QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Range 2 kOhm at 2 kOhm"),
};

QPushButton* SensorButton(const QString& caption, const char* name, const QString& hint = QString())
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    // Inside a dialog a push button is an auto-default button, and Enter in a name field or a
    // threshold could then press it.
    button->setAutoDefault(false);
    return button;
}

// The list does not own the model. The page keeps it in a unique_ptr, and it has to exist before
// this is called.
QTreeView* SensorList(const char* name, QAbstractItemModel* model)
{
    auto* list = new QTreeView;
    list->setObjectName(QLatin1String(name));
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    return list;
}

TFileDialogRequest SensorFileRequest(bool save)
{
    // The page asks before overwriting with its own words.
    return {save, save ? Tr(SensorContext, "Save datafile") : Tr(SensorContext, "Load datafile"),
            Tr(SensorContext, "Quorix sensor configuration file (*.qzs)"), QStringLiteral("qzs"), QDir::currentPath(),
            false};
}

} // namespace

// The channel must outlive the page, as the models and the handlers keep references into it. The
// debug settings may be null, which LoadPage takes as both debug tabs being hidden.
TConfigFormAnalogSensor::TConfigFormAnalogSensor(QWidget* parent, TAnalogInChannel& channel,
                                                 const TDebugSettings* debug)
    : QFrame(parent), FChannel(channel), FDebug(debug), FChannelLink(channel.Links()), FUpdate(new QTimer(this)),
      FTabs(new QTabWidget)
{
    setObjectName(QStringLiteral("TConfigFormAnalogSensor"));
    // Made before the tabs because CreateAdvancedTab puts it into its layout and StatusUpdate
    // refreshes it.
    FAutoSend = new TAutoSendFrame;
    FAutoSend->SetInterface(channel);
    // A status change of the channel refreshes only the live part. LoadPage would refill the
    // fields as well and overwrite what the user is typing.
    FChannelLink.Link().OnStatusChanged = [this](TChannel*) { StatusUpdate(); };
    FTabs->setObjectName(QStringLiteral("pcSensor"));
    FTabs->addTab(CreateStatusTab(), Tr(SensorContext, "Status"));
    FTabs->addTab(CreateDataTab(), Tr(SensorContext, "Data"));
    FTabs->addTab(CreateModesTab(), Tr(SensorContext, "Modes"));
    FTabs->addTab(CreateAdvancedTab(), Tr(SensorContext, "Advanced"));
    FTabs->addTab(CreateConfigurationPointsTab(), Tr(SensorContext, "Configuration points"));
    FTabs->addTab(CreateCalibrationTab(), Tr(SensorContext, "Calibration settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTabs);
    // Needs the widgets of all six tabs, so it runs after the last of them is made. It also hides
    // the tabs that the debug settings do not ask for.
    LoadPage();
    FTabs->setCurrentIndex(0);

    FUpdate->setObjectName(QStringLiteral("tmrUpdate"));
    // The online state is checked at each tick, not once at the start, so the polling stops and
    // resumes with the connection while the timer keeps running.
    connect(FUpdate, &QTimer::timeout, this, [this] {
        if (Online())
            FChannel.Tx_SensorReadout();
    });
    FUpdate->start(UpdateInterval);
}

TConfigFormAnalogSensor::~TConfigFormAnalogSensor()
{
    // No tick may ask the channel for a readout while the page is being taken down.
    FUpdate->stop();
    // FPointsModel is a member and goes before the child widgets do; detached here, the list does
    // not outlive the model it shows.
    FPoints->setModel(nullptr);
}

QWidget* TConfigFormAnalogSensor::CreateStatusTab()
{
    auto* tab = new QWidget;
    FName = new QLineEdit;
    FName->setObjectName(QStringLiteral("txtSensorName"));
    AttachNameRules(*FName, SensorNameSize);
    FName->setToolTip(Tr(SensorContext, "Name of the sensor (max. 16 characters). This will be shown, among others, "
                                        "on the sensor pages of glass control modules with oled screens"));
    const QString valueHint = Tr(SensorContext,
        "The current value as measured by the sensor. \r\nThe bottom line is the measured value in mV, Ohm, Hz or mA "
        "according to the type of sensor, with the offset (cfr. Advanced tab) between parentheses. \r\nThe top line "
        "is this measurement (offset included) converted to readout units (eg. °C, ppm, ...).");
    FCurrentValue = CreatePlainLabel(QString());
    FCurrentValue->setObjectName(QStringLiteral("lblCurrentValue"));
    QFont big = FCurrentValue->font();
    // Twice the size of the label's own font, so the value grows with the font set for the
    // application.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    FCurrentValue->setFont(big);
    FCurrentValue->setToolTip(valueHint);
    FMeasureValue = CreatePlainLabel(QString());
    FMeasureValue->setObjectName(QStringLiteral("lblMeasureValue"));
    FMeasureValue->setToolTip(valueHint);
    auto* grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(Tr(SensorContext, "Name:")), 0, 0);
    grid->addWidget(FName, 0, 1);
    grid->addWidget(FCurrentValue, 1, 0, 1, 3, Qt::AlignCenter);
    grid->addWidget(FMeasureValue, 2, 0, 1, 3, Qt::AlignCenter);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    // Sent for typing only, so the setText in LoadPage does not come back here as an edit.
    connect(FName, &QLineEdit::textEdited, this, [this](const QString& text) {
        FChannel.SetCaption(text);
        SetHostTabCaption(*this, text);
    });
    return tab;
}

QWidget* TConfigFormAnalogSensor::CreateDataTab()
{
    auto* tab = new QWidget;
    FSensorType = new QComboBox;
    FSensorType->setObjectName(QStringLiteral("cbSensorType"));
    FUnit = new QLineEdit;
    FUnit->setObjectName(QStringLiteral("txtUnitsCharacter"));
    AttachNameRules(*FUnit, TAnalogInChannel::UnitCharacterSize);
    FUnit->setToolTip(Tr(SensorContext, "Unit of the readout value (eg. °C, ppm, ...)"));
    FDecimals = new QComboBox;
    FDecimals->setObjectName(QStringLiteral("cbDecimalPoints"));
    FDecimals->setToolTip(Tr(SensorContext, "Number of digits after the decimal point in the readout value"));

    // The columns below keep this reference and read through it whenever a cell is drawn. They see
    // new points because SetPoints and LoadDataFile assign into the channel's data object instead
    // of putting another object in its place.
    const auto& points = FChannel.AnalogData().XYPoints();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // A row of the list is the index of the point in XYPoints. EditPoint and RemovePoints use the
    // selected row numbers directly as indexes, so sorting or filtering in this model would make
    // them hit other points.
    FPointsModel = std::make_unique<TColumnListModel>(
        [this] { return int(FChannel.AnalogData().XYPoints().size()); },
        std::vector<TColumnListModel::TColumn>{
            {Tr(SensorContext, "Measurement"), [this, &points](int row) { return MeasureText(FChannel, points[std::size_t(row)].Measure); }, right},
            {Tr(SensorContext, "Readout"), [this, &points](int row) { return ReadoutText(FChannel, points[std::size_t(row)].Readout); }, right},
        });
    FPoints = SensorList("VTP", FPointsModel.get());
    // Several points can be removed in one go; UpdateSelection allows editing only when exactly
    // one is selected.
    FPoints->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FPoints->setSelectionBehavior(QAbstractItemView::SelectRows);

    FChart = new QChart;
    FChart->legend()->hide();
    FCurve = new QLineSeries;
    FCurve->setName(Tr(SensorContext, "Curve"));
    FChart->addSeries(FCurve);
    FAxisX = new QValueAxis;
    FAxisY = new QValueAxis;
    FChart->addAxis(FAxisX, Qt::AlignBottom);
    FChart->addAxis(FAxisY, Qt::AlignLeft);
    // An axis can be attached only after the series and the axis have both been added to the
    // chart.
    FCurve->attachAxis(FAxisX);
    FCurve->attachAxis(FAxisY);
    auto* chartView = new QChartView(FChart);
    chartView->setObjectName(QStringLiteral("chtCurve"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumWidth(320);

    auto* add = SensorButton(Tr(SensorContext, "Add"), "btnAdd", Tr(SensorContext, "Add a new data point"));
    FRemove = SensorButton(Tr(SensorContext, "Remove"), "btnRemove", Tr(SensorContext, "Remove the selected data point(s)"));
    FEdit = SensorButton(Tr(SensorContext, "Edit"), "btnEdit", Tr(SensorContext, "Edit the selected data point"));
    auto* load = SensorButton(Tr(SensorContext, "Load datafile"), "btnLoadDatafile",
        Tr(SensorContext, "Load a file (.qzs) with a preconfigured sensor type, unit, precision and set of data points"));
    auto* save = SensorButton(Tr(SensorContext, "Save datafile"), "btnSaveDatafile",
        Tr(SensorContext, "Save the type, unit, precision and data points to a QuorixLink sensor configuration file (.qzs)"));
    FRemove->setEnabled(false);
    FEdit->setEnabled(false);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(Tr(SensorContext, "Type:")), 0, 0);
    form->addWidget(FSensorType, 0, 1);
    form->addWidget(new QLabel(Tr(SensorContext, "Units:")), 1, 0);
    form->addWidget(FUnit, 1, 1);
    form->addWidget(new QLabel(Tr(SensorContext, "Precision:")), 2, 0);
    form->addWidget(FDecimals, 2, 1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(add, 0, 0);
    buttons->addWidget(FRemove, 0, 1);
    buttons->addWidget(FEdit, 0, 2);
    buttons->addWidget(load, 1, 0, 1, 2);
    buttons->addWidget(save, 1, 2);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(FPoints, 1);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(left);
    layout->addWidget(chartView, 1);

    connect(FSensorType, &QComboBox::activated, this, [this](int index) { ChangeSensorType(index); });
    connect(FDecimals, &QComboBox::activated, this, [this](int index) { ChangePrecision(index); });
    // The unit appears in four places: the field itself, the chart's axis, the readout column and
    // the threshold rows. The other three read it back from the channel and so show what the
    // channel holds. A repaint is enough, as the number of points does not change.
    connect(FUnit, &QLineEdit::textEdited, this, [this](const QString& text) {
        FChannel.SetUnitCharacter(text);
        FAxisY->setTitleText(FChannel.UnitCharacter().toHtmlEscaped());
        FPointsModel->Repaint();
        for (QLabel* unit : FThresholdUnits)
            unit->setText(FChannel.UnitCharacter());
    });
    // The selection model belongs to the model set in SensorList, so this can be connected only
    // after the list is made.
    connect(FPoints->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateSelection(); });
    connect(FPoints, &QTreeView::doubleClicked, this, [this] { EditPoint(); });
    connect(add, &QPushButton::clicked, this, [this] { AddPoint(); });
    connect(FEdit, &QPushButton::clicked, this, [this] { EditPoint(); });
    connect(FRemove, &QPushButton::clicked, this, [this] { RemovePoints(); });
    connect(load, &QPushButton::clicked, this, [this] { LoadDataFile(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveDataFile(); });
    return tab;
}

// The index k counts from 0 for the channel and the arrays, while captions, object names and grid
// rows use k + 1. Mode 1 is therefore index 0 and stands in grid row 1, below the line with the
// active mode.
QWidget* TConfigFormAnalogSensor::CreateModesTab()
{
    FModesTab = new QWidget;
    FMode = CreatePlainLabel(QString());
    FMode->setObjectName(QStringLiteral("lblMode"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr(SensorContext, "Current active mode:")), 0, 0);
    grid->addWidget(FMode, 0, 1, 1, 3);
    for (int k = 0; k < TAnalogInChannel::ModeCount; ++k) {
        const QString n = QString::number(k + 1);
        auto* threshold = new QDoubleSpinBox;
        threshold->setObjectName(QStringLiteral("txtMode") + n);
        // Start values only: for a configured sensor LoadPage replaces the decimals and the step
        // and sets the range from the channel's data.
        threshold->setDecimals(1);
        threshold->setSingleStep(0.5);
        QLabel* unit = CreatePlainLabel(QString());
        auto* name = new QLineEdit;
        name->setObjectName(QStringLiteral("txtNameMode") + n);
        AttachNameRules(*name, SensorNameSize);
        FThresholds[std::size_t(k)] = threshold;
        FThresholdUnits[std::size_t(k)] = unit;
        FModeNames[std::size_t(k)] = name;
        grid->addWidget(new QLabel(Format(Tr(SensorContext, "Mode %d:"), {k + 1})), k + 1, 0);
        grid->addWidget(threshold, k + 1, 1);
        grid->addWidget(unit, k + 1, 2);
        grid->addWidget(name, k + 1, 3);
        // Sent on Enter and when the field loses the focus, not for each keystroke, so a
        // half-typed number does not reach the channel or raise the warning about alarms.
        connect(threshold, &QDoubleSpinBox::editingFinished, this, [this, k] { ThresholdLeft(k); });
        // The line with the active mode takes its name from these fields, so it is refreshed in
        // case the name being typed is that of the active mode.
        connect(name, &QLineEdit::textEdited, this, [this, k](const QString& text) {
            FChannel.SetNameMode(k, text);
            StatusUpdate();
        });
    }
    grid->setColumnStretch(3, 1);
    auto* info = CreateTextLabel(Tr(SensorContext,
        "A sensor can be put in one of four modes by an action or a program step. Each mode has a corresponding "
        "threshold value. \r\nThese thresholds can be used as conditions for alarms. By default, the active mode is "
        "mode 1.\r\n\r\nExample: set mode 1 threshold of a temperature sensor to 21 °C and mode 2 threshold to 15 °C. "
        "\r\nUse program steps to set the sensor to mode 1 in the morning and mode 2 in the evening.\r\nConfigure an "
        "alarm to be activated when the temperature falls below the active mode threshold.\r\nResult: during the day "
        "the alarm output will be activated below 21 °C, during the night below 15 °C"));
    info->setWordWrap(true);
    FSleepTime = new QLabel;
    FSleepTime->setObjectName(QStringLiteral("txtSleepTime"));
    auto* change = SensorButton(Tr(SensorContext, "Change"), "btnChangeSleepTime");
    auto* sleep = new QHBoxLayout;
    sleep->addWidget(new QLabel(Tr(SensorContext, "Default sleep time:")));
    sleep->addWidget(FSleepTime);
    sleep->addWidget(new QLabel(Tr(SensorContext, "minute(s)")));
    sleep->addWidget(change);
    sleep->addWidget(new THintImageFrame(nullptr, true,
        Tr(SensorContext, "Actions to set a sensor in a certain mode have a duration parameter. The value \"default "
                          "sleep time\" of this parameter refers to the value entered here")));
    sleep->addStretch();
    auto* layout = new QVBoxLayout(FModesTab);
    layout->addLayout(grid);
    layout->addWidget(info);
    layout->addLayout(sleep);
    layout->addStretch();
    connect(change, &QPushButton::clicked, this, [this] { ChangeSleepTime(); });
    return FModesTab;
}

QWidget* TConfigFormAnalogSensor::CreateAdvancedTab()
{
    auto* tab = new QWidget;
    FOffsetBox = new QGroupBox(Tr(SensorContext, "Calibration offset"));
    FOffsetBox->setObjectName(QStringLiteral("gbCalibrationOffset"));
    FOffset = CreatePlainLabel(QString());
    FOffset->setObjectName(QStringLiteral("lblOffsetValue"));
    auto* set = SensorButton(Tr(SensorContext, "Set offset"), "btnSetOffset");
    auto* row = new QHBoxLayout(FOffsetBox);
    row->addWidget(new QLabel(Tr(SensorContext, "Current offset:")));
    row->addWidget(FOffset);
    row->addWidget(set);
    row->addWidget(new THintImageFrame(nullptr, true,
        Tr(SensorContext, "Use this to calibrate the sensor. The offset value can be entered in measured units (mV, "
                          "mA, Hz or Ohm), or in readout units (eg. °C, ppm, ...)")));
    row->addStretch();
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(FOffsetBox);
    layout->addWidget(FAutoSend);
    layout->addStretch();
    connect(set, &QPushButton::clicked, this, [this] { SetOffset(); });
    return tab;
}

// Lists the Limit, Start, Factor and Divisor of the channel's configuration points for reading
// only; they are not edited here. LoadPage shows this tab only when the debug settings ask for it.
QWidget* TConfigFormAnalogSensor::CreateConfigurationPointsTab()
{
    FConfigurationPointsTab = new QWidget;
    const TAnalogSensorConfigurationPoints& points = FChannel.AnalogData().ConfigurationPoints();
    auto cell = [&points](int row, int part) {
        const TAnalogSensorConfigurationPoint& p = points.Item(row);
        // Widened to int64_t so that fields of different integer types fit one array, which part
        // then indexes in the order of the titles below. Part 0 is the row counted from 1.
        const int64_t values[] = {row + 1, p.Limit, p.Start, p.Factor, p.Divisor};
        return QString::number(values[part]);
    };
    std::vector<TColumnListModel::TColumn> columns;
    const char* const titles[] = {QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "n"),
                                  QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Limit"),
                                  QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Start"),
                                  QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Factor"),
                                  QT_TRANSLATE_NOOP("ConfigFormAnalogSensor", "Divisor")};
    // The titles are marked for translation in the array and translated here, once, when the
    // column is made.
    for (int part = 0; part < 5; ++part)
        columns.push_back({Tr(SensorContext, titles[part]), [cell, part](int row) { return cell(row, part); }});
    FConfigurationPointsModel = std::make_unique<TColumnListModel>([&points] { return points.Count(); }, columns);
    auto* debug = SensorButton(Tr(SensorContext, "Debug"), "btnDebug");
    auto* layout = new QVBoxLayout(FConfigurationPointsTab);
    layout->addWidget(SensorList("VTConfigurationPoints", FConfigurationPointsModel.get()));
    layout->addWidget(debug, 0, Qt::AlignLeft);
    connect(debug, &QPushButton::clicked, this, [this] {
        TAnalogDebugDialog dialog(this, FChannel);
        ExecDialog(dialog);
    });
    return FConfigurationPointsTab;
}

// Shows the calibration values with an editable value column. Typing changes the value in the
// channel only; the Write button is what calls Tx_CalibrationData for them.
QWidget* TConfigFormAnalogSensor::CreateCalibrationTab()
{
    FCalibrationTab = new QWidget;
    const auto& values = FChannel.CalibrationData();
    FCalibrationModel = std::make_unique<TColumnListModel>(
        [] { return TAnalogInChannel::CalibrationCount; },
        std::vector<TColumnListModel::TColumn>{
            {Tr(SensorContext, "Index"), [](int row) { return QString::number(row); }},
            {Tr(SensorContext, "Name"), [](int row) { return Tr(SensorContext, CalibrationNames[row]); }},
            {Tr(SensorContext, "Received"), [&values](int row) {
                 return values[std::size_t(row)].Received ? QStringLiteral("True") : QStringLiteral("False"); }},
            {Tr(SensorContext, "Value"), [&values](int row) { return QString::number(values[std::size_t(row)].Value); },
             Qt::AlignRight | Qt::AlignVCenter,
             [this](int row, const QString& text) {
                 // Accepts whole numbers that fit 16 bits, with blanks around them ignored: " 512
                 // " is stored as 512, while "65536", "-1" and an empty text are refused with a
                 // message and the old value stays.
                 bool ok = false;
                 const uint value = text.trimmed().toUInt(&ok);
                 if (!ok || value > 0xFFFF) {
                     ShowError(Format(Tr(SensorContext, "\"%s\" is not a value from 0 to 65535"), {QuotedPiece(text)}));
                     return;
                 }
                 // The check above makes this cast lossless.
                 FChannel.SetCalibrationValue(row, uint16_t(value));
             }},
        });
    auto* read = SensorButton(Tr(SensorContext, "Read"), "btnReadCalibration");
    auto* write = SensorButton(Tr(SensorContext, "Write"), "btnWriteCalibration");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(read);
    buttons->addWidget(write);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(FCalibrationTab);
    layout->addWidget(SensorList("VTCalibrationSettings", FCalibrationModel.get()));
    layout->addLayout(buttons);
    // The list is not refreshed here. Values that arrive later appear when StatusUpdate repaints
    // it.
    connect(read, &QPushButton::clicked, this, [this] { FChannel.Rx_CalibrationData(); });
    connect(write, &QPushButton::clicked, this, [this] { FChannel.Tx_CalibrationData(); });
    return FCalibrationTab;
}

// A channel whose module belongs to no installation counts as offline, so callers need no null
// check of their own.
bool TConfigFormAnalogSensor::Online() const
{
    const TQuorix* installation = FChannel.Parent().Quorix();
    return installation && installation->Online();
}

// Brings the whole page in line with the channel and can be called at any time after the tabs are
// made. The editing methods call it after a refused change too, which puts the old values back on
// the screen.
void TConfigFormAnalogSensor::LoadPage()
{
    const TAnalogData& data = FChannel.AnalogData();
    {
        const QSignalBlocker quietType(FSensorType);
        FSensorType->clear();
        // Items are added in the order of the enum, so the item index is the TSensorType value;
        // ChangeSensorType casts it back and also sends it.
        for (int t = 0; t < AnalogSensorTypeCount; ++t)
            FSensorType->addItem(SensorTypeText(TSensorType(t)));
        // A type beyond the known ones selects nothing, instead of passing for one of the listed
        // types.
        FSensorType->setCurrentIndex(int(FChannel.SensorType()) < AnalogSensorTypeCount ? int(FChannel.SensorType()) : -1);
    }
    {
        const QSignalBlocker quietDecimals(FDecimals);
        const QString separator = QLocale().decimalPoint();
        FDecimals->clear();
        // The index of an item is its number of decimals, which ChangePrecision relies on: item 2,
        // "0.00" with the separator of the locale, stands for two decimals.
        FDecimals->addItems({QStringLiteral("0"), QStringLiteral("0") + separator + QStringLiteral("0"),
                             QStringLiteral("0") + separator + QStringLiteral("00"),
                             QStringLiteral("0") + separator + QStringLiteral("000")});
        FDecimals->setCurrentIndex(data.DecimalPoints() <= 3 ? data.DecimalPoints() : -1);
    }
    FName->setText(FChannel.GetCaption());
    FUnit->setText(FChannel.UnitCharacter());
    const int16_t offset = data.CalibrationOffset();
    // The offset appears with its sign turned round: a stored -25 reads "+ " and the text for 25,
    // a stored 25 reads "- " and the same text. Zero takes the second form. StatusUpdate follows
    // the same rule.
    FOffset->setText(offset < 0 ? QStringLiteral("+ ") + MeasureText(FChannel, -offset)
                                : QStringLiteral("- ") + MeasureText(FChannel, offset));
    // Has to come before StatusUpdate, which reads the name of the active mode from these fields.
    for (int k = 0; k < TAnalogInChannel::ModeCount; ++k)
        FModeNames[std::size_t(k)]->setText(FChannel.NameMode(k));
    FPointsModel->Rebuild();
    FConfigurationPointsModel->Rebuild();
    FCalibrationModel->Rebuild();
    UpdateSelection();
    ShowCurve();
    // Without debug settings the tab is hidden. The index is looked up from the widget, so the
    // order of the tabs can change without touching this.
    FTabs->setTabVisible(FTabs->indexOf(FConfigurationPointsTab), FDebug && FDebug->ShowConfigPoints());
    FTabs->setTabVisible(FTabs->indexOf(FCalibrationTab), FDebug && FDebug->ShowCalibrationSettings());
    FSleepTime->setText(QString::number(FChannel.SleepTime()));
    // The thresholds are shown in readout units, and their range comes from the lowest and highest
    // readout, so they are filled only for a configured sensor. For others UpdateEnabling disables
    // the whole tab.
    if (FChannel.IsConfigured()) {
        const int decimals = data.DecimalPoints();
        for (int k = 0; k < TAnalogInChannel::ModeCount; ++k) {
            QDoubleSpinBox* threshold = FThresholds[std::size_t(k)];
            const QSignalBlocker quiet(threshold);
            FThresholdUnits[std::size_t(k)]->setText(FChannel.UnitCharacter());
            // Decimals and range go before the value: the spin box rounds a value to its decimals
            // and clamps it to its range, so a value set first could be cut by the settings of the
            // previous sensor type.
            threshold->setDecimals(decimals);
            threshold->setRange(data.LowestReadout(), data.HighestReadout());
            // One step is one unit of the scale: a scale of 100 gives steps of 0.01.
            threshold->setSingleStep(1 / ReadoutScale(FChannel));
            // The 0 leaves the calibration offset out of the conversion, unlike the live value in
            // StatusUpdate. The cast to int32_t is the counterpart of the cast to uint32_t in
            // ThresholdLeft.
            threshold->setValue(data.RawToReadout(int32_t(FChannel.Mode(k)), 0));
        }
    }
    StatusUpdate();
}

// Refreshes what can change without an edit on this page: the value, the active mode, the
// auto-send status and the calibration values. It leaves the input fields alone and so can run
// while the user is typing.
void TConfigFormAnalogSensor::StatusUpdate()
{
    const int32_t raw = FChannel.CurrentValue();
    const int16_t offset = FChannel.AnalogData().CalibrationOffset();
    if (!Online()) {
        FCurrentValue->setText(Tr(SensorContext, "Connect to the bus to display the status"));
        FMeasureValue->clear();
    } else if (FChannel.IsConfigured()) {
        // For this type the two ends of the raw range, 0 and 0xFFFFFF, are reported as wiring
        // states and are not converted into a readout.
        if (FChannel.SensorType() == TSensorType::stPeriod && (raw == 0 || raw == 0xFFFFFF)) {
            FCurrentValue->setText(raw == 0 ? Tr(SensorContext, "Short circuit") : Tr(SensorContext, "Open circuit"));
        } else {
            // The large line has the offset worked in, while the line below shows the bare
            // measurement with the offset next to it. With an offset of -5 that line ends in "(+
            // ", the text for 5 and ")".
            FCurrentValue->setText(ReadoutText(FChannel, FChannel.AnalogData().RawToReadout(raw, offset)));
            FMeasureValue->setText(MeasureText(FChannel, raw) +
                                   (offset < 0 ? QStringLiteral(" (+ ") + MeasureText(FChannel, -offset)
                                               : QStringLiteral(" (- ") + MeasureText(FChannel, offset)) +
                                   QLatin1Char(')'));
        }
    } else {
        FCurrentValue->setText(Tr(SensorContext, "Sensor not configured"));
        // Without points there is no conversion into readout units, so the raw number is shown as
        // it came.
        FMeasureValue->setText(Tr(SensorContext, "Raw value: ") + QString::number(raw));
    }
    // Keeps the index inside FModeNames whatever the channel reports: a value equal to ModeCount
    // wraps round to index 0 and shows as mode 1.
    const int mode = FChannel.SensorMode() % TAnalogInChannel::ModeCount;
    FMode->setText(Format(Tr(SensorContext, "Mode %d"), {mode + 1}) + QStringLiteral(" (") +
                   FModeNames[std::size_t(mode)]->text() + QLatin1Char(')'));
    FAutoSend->RefreshStatus();
    // Picks up calibration values received since the last update. The number of rows is fixed, so
    // a repaint is enough.
    FCalibrationModel->Repaint();
    UpdateEnabling();
}

void TConfigFormAnalogSensor::UpdateEnabling()
{
    // The Data tab is not disabled, so type, unit and points can still be entered for a sensor
    // that is not configured yet.
    FModesTab->setEnabled(FChannel.IsConfigured());
    FOffsetBox->setEnabled(FChannel.IsConfigured());
}

// Redraws the curve from the channel's points and fits both axes to them. Points with (x, readout)
// of (2, 10) and (4, 30) give an X axis from 2 to 4 and a Y axis from 10 to 30.
void TConfigFormAnalogSensor::ShowCurve()
{
    FCurve->clear();
    // A chart reads its titles as markup.
    FAxisY->setTitleText(FChannel.UnitCharacter().toHtmlEscaped());
    FAxisX->setTitleText(MeasureUnit(FChannel.SensorType()));
    // Without points these bounds remain, and the empty chart shows 0 to 1 on both axes.
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    bool first = true;
    for (const TAnalogXYPoint& p : FChannel.AnalogData().XYPoints()) {
        const double x = FChannel.RawToMeasure(p.Measure);
        FCurve->append(x, p.Readout);
        // The first point replaces the start bounds. Compared with them instead, values that all
        // lie above 1 would still leave the axis starting at 0.
        minX = first ? x : std::min(minX, x);
        maxX = first ? x : std::max(maxX, x);
        minY = first ? p.Readout : std::min(minY, p.Readout);
        maxY = first ? p.Readout : std::max(maxY, p.Readout);
        first = false;
    }
    // A single point, or points that share a value, would give an axis without length; it is
    // widened by 1, so points that all lie at 5 get an axis from 5 to 6.
    FAxisX->setRange(minX, maxX > minX ? maxX : minX + 1);
    FAxisY->setRange(minY, maxY > minY ? maxY : minY + 1);
}

// Gives the selected row numbers in ascending order. The selection model lists them in no order to
// rely on, while EditPoint takes the first as the topmost and RemovePoints walks them backwards.
std::vector<int> TConfigFormAnalogSensor::SelectedPoints() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : FPoints->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Called from LoadPage as well as on a change of selection, because the rows may have been
// replaced under the selection.
void TConfigFormAnalogSensor::UpdateSelection()
{
    const std::size_t selected = SelectedPoints().size();
    FRemove->setEnabled(selected > 0);
    FEdit->setEnabled(selected == 1);
}

// Replaces all points and the number of decimals together, or neither. On false the message has
// already been shown; callers that ignore the result reload the page, which then shows the old
// points again.
bool TConfigFormAnalogSensor::SetPoints(const std::vector<TAnalogXYPoint>& points, int decimals)
{
    // Built apart: a point the conversion cannot hold leaves the channel's points as they were.
    TAnalogData data = FChannel.AnalogData();
    data.Clear();
    data.SetDecimalPoints(uint8_t(decimals));
    try {
        for (const TAnalogXYPoint& p : points)
            data.AddXYPoint(p.Measure, p.Readout);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    // Assigned into the existing object on purpose: the lists hold references to its points and
    // would be left behind by a new object.
    FChannel.AnalogData() = data;
    return true;
}

// Choosing the type already set does nothing, so the points are not lost by opening and closing
// the box. The question comes only when there are points to lose.
void TConfigFormAnalogSensor::ChangeSensorType(int index)
{
    if (index < 0 || index == int(FChannel.SensorType()))
        return;
    if (!FChannel.AnalogData().XYPoints().empty() &&
        AskWarningYesNo(Tr(SensorContext, "Do you want to reset the type of the sensor? This will clear the data points")) !=
            TModalResult::mrYes) {
        // The box already shows the new choice, so after a refusal it is set back to the type the
        // channel still has.
        const QSignalBlocker quiet(FSensorType);
        FSensorType->setCurrentIndex(int(FChannel.SensorType()));
        return;
    }
    // The points were entered for the old type and its unit of measurement, so they are cleared
    // before the type changes. The new type is then sent to the module at once.
    FChannel.AnalogData().Clear();
    FChannel.SetSensorType(TSensorType(index));
    FChannel.Send(*BuildSetAnalogSensorTypePacket(FChannel.Parent().MainAddress(), FChannel.InternalId(), uint8_t(index)));
    LoadPage();
}

// The index is the new number of decimals. Going down asks first and rounds the readouts; going
// up, or keeping the number, passes the points on unchanged.
void TConfigFormAnalogSensor::ChangePrecision(int index)
{
    const int decimals = FChannel.AnalogData().DecimalPoints();
    std::vector<TAnalogXYPoint> points = FChannel.AnalogData().XYPoints();
    if (index < decimals) {
        if (AskWarningYesNo(Tr(SensorContext, "Reduce the number of digits after the decimal point? This will reduce "
                                              "the precision of the readout")) != TModalResult::mrYes) {
            const QSignalBlocker quiet(FDecimals);
            FDecimals->setCurrentIndex(decimals);
            return;
        }
        // The second argument is the number of steps in one unit: 1 for no decimals, 10 for one,
        // 100 for two. This works on the copy, so the channel keeps the exact readouts until
        // SetPoints succeeds.
        for (TAnalogXYPoint& p : points)
            p.Readout = RoundFractionToSteps(p.Readout, std::pow(10.0, index));
    }
    if (!SetPoints(points, index)) {
        const QSignalBlocker quiet(FDecimals);
        FDecimals->setCurrentIndex(decimals);
    }
    LoadPage();
}

// Takes the raw measurement and shows it in the unit of the sensor type, the way the list does.
bool TConfigFormAnalogSensor::AskReplacePoint(int32_t raw) const
{
    return AskWarningYesNo(Format(Tr(SensorContext, "A configuration point with this measurement (%s) already exists, "
                                                    "do you wish to replace it?"),
                                  {MeasureText(FChannel, raw)})) == TModalResult::mrYes;
}

void TConfigFormAnalogSensor::AddPoint()
{
    // The limit is tested on the configuration points, not on the data points in the list, and
    // before the dialog opens.
    if (FChannel.AnalogData().ConfigurationPoints().Count() >= TAnalogSensorConfigurationPoints::MaxPoints) {
        ShowError(Tr(SensorContext, "The maximum amount of configuration points has been reached, cannot create any new ones"));
        return;
    }
    TAnalogSensorConfigurationPointDialog dialog(this, FChannel);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    std::vector<TAnalogXYPoint> points = FChannel.AnalogData().XYPoints();
    const int32_t raw = dialog.MeasureRaw();
    // Points are the same when their raw measurements are equal, whatever their readouts: one
    // measurement cannot have two readouts on the curve.
    const auto same = std::find_if(points.begin(), points.end(), [raw](const TAnalogXYPoint& p) { return p.Measure == raw; });
    if (same != points.end()) {
        // Declining gives up the whole addition. The points here are a copy, so the channel has
        // not been touched.
        if (!AskReplacePoint(raw))
            return;
        points.erase(same);
    }
    points.push_back({raw, dialog.Readout()});
    SetPoints(points, FChannel.AnalogData().DecimalPoints());
    LoadPage();
}

// Also reached by a double click, which can come while several rows are selected; the topmost is
// then edited.
void TConfigFormAnalogSensor::EditPoint()
{
    const std::vector<int> selected = SelectedPoints();
    if (selected.empty())
        return;
    std::vector<TAnalogXYPoint> points = FChannel.AnalogData().XYPoints();
    std::size_t edited = std::size_t(selected.front());
    TAnalogSensorConfigurationPointDialog dialog(this, FChannel);
    dialog.SetMeasureRaw(points[edited].Measure);
    dialog.SetReadout(points[edited].Readout);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const int32_t raw = dialog.MeasureRaw();
    // Looks for another point that already has the new measurement. The edited point itself is
    // skipped, so changing only its readout raises no question.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == edited || points[i].Measure != raw)
            continue;
        if (!AskReplacePoint(raw))
            return;
        points.erase(points.begin() + std::ptrdiff_t(i));
        // Erasing a point in front of the edited one moves that one down by one place. With
        // measurements 100, 200 and 300, changing the last to 100 erases index 0, edited goes from
        // 2 to 1, and the point at index 1 is the former 300, which is then overwritten.
        if (i < edited)
            --edited;
        // The erase has shifted the indexes, so the walk ends here. Adding and editing keep at
        // most one point for a measurement, so no second match is looked for.
        break;
    }
    points[edited] = {raw, dialog.Readout()};
    SetPoints(points, FChannel.AnalogData().DecimalPoints());
    LoadPage();
}

void TConfigFormAnalogSensor::RemovePoints()
{
    const std::vector<int> selected = SelectedPoints();
    if (selected.empty() ||
        AskConfirmation(Tr(SensorContext, "Do you wish to remove the datapoint(s)?"), false) != TModalResult::mrYes)
        return;
    std::vector<TAnalogXYPoint> points = FChannel.AnalogData().XYPoints();
    // Erases from the last row to the first, so the rows still to come keep their indexes. For
    // rows 1 and 3, erasing 1 first would move the point of row 3 to index 2, and the wrong point
    // would go.
    for (auto row = selected.rbegin(); row != selected.rend(); ++row)
        points.erase(points.begin() + *row);
    SetPoints(points, FChannel.AnalogData().DecimalPoints());
    LoadPage();
}

// Stores the threshold the user has just left, after a warning when alarms depend on it. The
// warning only informs: the new value is stored in any case.
void TConfigFormAnalogSensor::ThresholdLeft(int mode)
{
    // The alarm outputs looked at here belong to this module class; for a channel of another
    // module the check is skipped and the threshold is just stored.
    if (auto* module = dynamic_cast<TKMQ46*>(&FChannel.Parent())) {
        const auto& outputs = module->AlarmOutputs();
        for (int i = 0; i < outputs.Count(); ++i) {
            const auto& conditions = outputs.GetChannelBySubIdx(i)->AlarmConditions();
            // Modes 1 to 4 are stored as 1 to 4.
            if (std::any_of(conditions.begin(), conditions.end(), [&](const auto& c) {
                    // The parameter counts from 0 and the stored modes from 1, hence the + 1:
                    // leaving the first threshold looks for conditions with mode 1. Either level
                    // of the condition is enough for a match.
                    return c->Sensor == &FChannel && (c->ActivationMode == mode + 1 || c->DeActivationMode == mode + 1);
                }))
                ShowWarning(Tr(SensorContext, "Caution: this mode threshold is used by one or more alarms. Please verify "
                                              "the alarm(s) after changing this value."));
        }
    }
    FChannel.SetMode(mode, uint32_t(FChannel.AnalogData().ReadoutToRaw(FThresholds[std::size_t(mode)]->value())));
}

void TConfigFormAnalogSensor::ChangeSleepTime()
{
    TPacketDefaultSleepTimeDialog dialog(this);
    dialog.SetSleepTime(FChannel.SleepTime());
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The packet and the label below read the value back from the channel, so all three agree even
    // if the dialog's number was narrowed by the cast.
    FChannel.SetSleepTime(uint16_t(dialog.SleepTime()));
    FChannel.Send(*BuildSetAnalogSleepTimePacket(FChannel.Parent().MainAddress(), FChannel.InternalId(),
                                                 FChannel.SleepTime()));
    FSleepTime->setText(QString::number(FChannel.SleepTime()));
}

void TConfigFormAnalogSensor::SetOffset()
{
    // Checked before the dialog opens, so that calibration is not started while there is no
    // connection to the bus.
    if (!Online()) {
        ShowError(Tr(SensorContext, "You need to be connected to the bus before you can calibrate this sensor"));
        return;
    }
    {
        // The inner block ends the life of the dialog before the page is reloaded. The reload runs
        // after a cancel as well.
        TAnalogSensorCalibrationForm dialog(this, FChannel);
        if (ExecDialog(dialog) == QDialog::Accepted) {
            ShowWarning(Tr(SensorContext, "To apply the calibration, a synchronize is required"));
            // Only changes the channel's data here; as the message before it says, a synchronize
            // is needed to apply it.
            FChannel.AnalogData().SetCalibrationOffset(dialog.Offset());
        }
    }
    LoadPage();
}

// Loads type, unit, precision, points and possibly the name from a sensor file. The file is read
// completely into a separate result first, so a file that cannot be opened or read leaves the
// channel unchanged.
void TConfigFormAnalogSensor::LoadDataFile()
{
    const QString fileName = AskFileName(this, SensorFileRequest(false));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(Format(Tr(SensorContext, "Cannot open \"%s\": %s"), {fileName, file.errorString()}));
        return;
    }
    TSensorFileRead read;
    try {
        // The channel's type and data go in as well, so the reader can take them into account; the
        // result comes back apart from them.
        read = ReadSensorFile(file.readAll(), FChannel.SensorType(), FChannel.AnalogData());
    } catch (const Exception& e) {
        ShowError(Format(Tr(SensorContext, "\"%s\" was not loaded.\n%s"), {fileName, e.Message()}));
        return;
    }
    FChannel.AnalogData() = read.Data;
    // The texts as the module will hold them, and a word where that is not as the file has them.
    QStringList notices;
    // Unit, name and type are optional in the result; what the file does not give keeps its value
    // in the channel.
    if (read.UnitCharacter) {
        FChannel.SetUnitCharacter(*read.UnitCharacter);
        if (!read.UnitNotice.isEmpty())
            notices << read.UnitNotice;
    }
    // A name the user gave stays.
    const QString defaultName = Format(QStringLiteral("Sensor %d"), {int(FChannel.Id()) - 8});
    // Only a name that begins with the default one is replaced, without regard to case. For Id 9
    // the default is "Sensor 1": "sensor 1" is replaced, "Kitchen" stays.
    if (read.SensorName && FChannel.GetCaption().startsWith(defaultName, Qt::CaseInsensitive)) {
        // Fits the name to the size of the channel's caption. When that alters it, the user gets a
        // notice with both forms.
        const TNameFix name = FixName(*read.SensorName, FChannel.CaptionSize());
        FChannel.SetCaption(name.Text);
        SetHostTabCaption(*this, FChannel.GetCaption());
        if (name.Changed())
            notices << SensorFileNameNotice(*read.SensorName, name.Text, FChannel.CaptionSize());
    }
    // The type is also sent to the module at once, as in ChangeSensorType; for the points, unit
    // and name no packet is built here.
    if (read.SensorType) {
        FChannel.SetSensorType(*read.SensorType);
        FChannel.Send(*BuildSetAnalogSensorTypePacket(FChannel.Parent().MainAddress(), FChannel.InternalId(),
                                                      uint8_t(*read.SensorType)));
    }
    LoadPage();
    // Shown once, after the page has been reloaded, so the texts in question are already visible
    // behind the message.
    if (!notices.isEmpty())
        ShowInformation(notices.join(QLatin1Char('\n')));
}

void TConfigFormAnalogSensor::SaveDataFile()
{
    const QString fileName = AskFileName(this, SensorFileRequest(true));
    // The file dialog was asked not to question an existing file, so this is where the user can
    // still decline before it is replaced.
    if (fileName.isEmpty() || !MayOverwrite(fileName))
        return;
    const TAnalogData& data = FChannel.AnalogData();
    try {
        // The values go in by position: name, unit, decimals, type, points. A failure while
        // building or writing the file ends in the handler below as a message, and the channel is
        // only read, so it does not change.
        SaveWholeFile(fileName, WriteSensorFile({FChannel.GetCaption(), FChannel.UnitCharacter(), data.DecimalPoints(),
                                                 FChannel.SensorType(), data.XYPoints()}));
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

} // namespace Quorix
