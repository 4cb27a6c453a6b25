#pragma once

#include "forms/common/LinkHolder.h"

#include <QFrame>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QChart;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeView;
class QValueAxis;

namespace Quorix {

struct TAnalogXYPoint;
class TAnalogInChannel;
class TAutoSendFrame;
class TColumnListModel;
class TDebugSettings;

// The page of one analog input: its name and readout, the data points that turn its raw value into
// a readout (with their chart and the sensor configuration file), its four modes and thresholds,
// its default sleep time, calibration offset and auto-send. Every edit goes into the channel at
// once. Immediate commands: the sensor type and the default sleep time, the sensor readout request
// every 3 s while online, the calibration values ("Read", "Write") and the auto-send frame's.
// Laid out by hand: a frame that writes as the user edits, with a list and chart of data points, a
// live readout and commands sent at once; none of it is a row of saved settings.
class TConfigFormAnalogSensor : public QFrame
{
public:
    static constexpr int UpdateInterval = 3000;

    // debug: the settings that show the configuration-point and calibration tabs (none hides them).
    TConfigFormAnalogSensor(QWidget* parent, TAnalogInChannel& channel, const TDebugSettings* debug = nullptr);
    ~TConfigFormAnalogSensor() override;

    void LoadPage();
    void StatusUpdate();
    void AddPoint();
    void EditPoint();
    void RemovePoints();
    void LoadDataFile();
    void SaveDataFile();
    void ChangeSleepTime();
    void SetOffset();

private:
    QWidget* CreateStatusTab();
    QWidget* CreateDataTab();
    QWidget* CreateModesTab();
    QWidget* CreateAdvancedTab();
    QWidget* CreateConfigurationPointsTab();
    QWidget* CreateCalibrationTab();
    void ChangeSensorType(int index);
    void ChangePrecision(int index);
    void ThresholdLeft(int mode);
    void ShowCurve();
    void UpdateSelection();
    void UpdateEnabling();
    // The data points replaced by points: false, with the error shown, when the conversion cannot
    // hold them (the channel keeps its points then).
    bool SetPoints(const std::vector<TAnalogXYPoint>& points, int decimals);
    std::vector<int> SelectedPoints() const;
    // Asks whether the point at the raw count is to be replaced.
    bool AskReplacePoint(int32_t raw) const;
    bool Online() const;

    TAnalogInChannel& FChannel;
    const TDebugSettings* FDebug;
    TChannelLinkHolder FChannelLink;
    QTimer* FUpdate;
    QTabWidget* FTabs;
    QLineEdit* FName;
    QLabel* FCurrentValue;
    QLabel* FMeasureValue;
    QComboBox* FSensorType;
    QLineEdit* FUnit;
    QComboBox* FDecimals;
    QTreeView* FPoints;
    std::unique_ptr<TColumnListModel> FPointsModel;
    QPushButton* FRemove;
    QPushButton* FEdit;
    QChart* FChart;
    QLineSeries* FCurve;
    QValueAxis* FAxisX;
    QValueAxis* FAxisY;
    QWidget* FModesTab;
    QLabel* FMode;
    std::array<QDoubleSpinBox*, 4> FThresholds{};
    std::array<QLabel*, 4> FThresholdUnits{};
    std::array<QLineEdit*, 4> FModeNames{};
    QLabel* FSleepTime;
    QGroupBox* FOffsetBox;
    QLabel* FOffset;
    TAutoSendFrame* FAutoSend;
    QWidget* FConfigurationPointsTab;
    std::unique_ptr<TColumnListModel> FConfigurationPointsModel;
    QWidget* FCalibrationTab;
    std::unique_ptr<TColumnListModel> FCalibrationModel;
};

} // namespace Quorix
