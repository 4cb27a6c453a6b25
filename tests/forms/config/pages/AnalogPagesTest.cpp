// The analog input page, its dialogs and both alarm-condition pages through their widgets, against
// the simulated analog module and weather station on the loop bus.
#include "forms/config/dialogs/AlarmConditionDialogs.h"
#include "forms/config/dialogs/AnalogDialogs.h"
#include "forms/config/dialogs/AutoSendIntervalDialog.h"
#include "forms/config/tabs/TabFactories.h"
#include "forms/config/pages/AlarmConditionPages.h"
#include "forms/config/pages/AnalogSensorPage.h"
#include "forms/config/pages/AutoSendFrame.h"

#include "forms/common/FileDialogs.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Memory.h"
#include "Quorix/Packets.h"
#include "support/ModelEndToEnd.h"
#include "support/NamedChild.h"
#include "support/Screenshots.h"
#include "support/SimulatedAnalogModule.h"
#include "support/SimulatedInstallation.h"
#include "support/SimulatedWeatherStation.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// SetUp hands both addresses to Detect as its first two arguments, and the tests reuse them to
// build the frames they expect on the bus.
constexpr uint8_t AnalogAddress = 0x40;
constexpr uint8_t WeatherAddress = 0x41;

// The image a module of the type and build keeps after its factory defaults.
std::vector<uint8_t> FactoryImage(TModuleType type, int build)
{
    // Serialize has to follow FactoryDefaults: it puts the model's values into the memory that is
    // read next, so without it the bytes would not hold the defaults. The copy into a vector lets
    // the image outlive the module, which is destroyed on return.
    std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
    module->SetBuild(build);
    module->FactoryDefaults();
    module->Serialize();
    const TRawMemory bytes = module->Memory().ReadArray(0, module->Memory().Size());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool SameFrame(const TPacket& a, const TPacket& b)
{
    // Address, length and data bytes decide; no other property of a packet is compared. The length
    // check comes first, so the loop does not index past the end of the shorter packet.
    if (a.Address() != b.Address() || a.DataSize() != b.DataSize())
        return false;
    for (int i = 0; i < a.DataSize(); ++i)
        if (a.Data(i) != b.Data(i))
            return false;
    return true;
}

// How often the simulated bus was sent the frame of the packet.
int CountSent(const TSimulatedBus& bus, const TPacket& packet)
{
    // The whole request list since the bus was created is searched, so an expected count covers
    // everything the test has sent so far and not just the last step.
    const auto& requests = bus.Requests();
    return int(std::count_if(requests.begin(), requests.end(), [&](const TPacket& p) { return SameFrame(p, packet); }));
}

// An auto-send interface with the options a test gives.
class TFakeAutoSend : public IAutoSendInterval
{
public:
    // Holds a code and nothing else: option values are dropped and read as 0. That is enough for
    // the dialog to show a code under a chosen set of options and to store one back.
    explicit TFakeAutoSend(TAutoIntervalOptions options, int code) : FOptions(options), FCode(code) {}
    TAutoIntervalOptions GetAutoIntervalOptions() override { return FOptions; }
    int GetAutoSendInterval() override { return FCode; }
    void SetAutoSendInterval(int value) override { FCode = value; }
    int GetAutoSendIntervalOptionValue(TAutoIntervalOption) override { return 0; }
    void SetAutoSendIntervalOptionValue(TAutoIntervalOption, int) override {}
    bool HasAutoSendIntervalValue() override { return true; }

private:
    TAutoIntervalOptions FOptions;
    int FCode;
};

class AnalogPagesTest : public ::testing::Test
{
protected:
    // Runs once, before the first SetUp, because SetUp already creates modules through the factory
    // and needs the model classes registered.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }

    void SetUp() override
    {
        // The bus takes ownership of the simulated devices and the fixture keeps plain pointers,
        // which stay good as long as Bus does. The build given to the device is the one its
        // factory image was made for, so the two have to be changed together.
        Analog = &Bus.Simulated.Add(std::make_unique<TSimulatedAnalogModule>(AnalogAddress, 0x0140, 0x2120,
                                                                             FactoryImage(TModuleType::KMQ46, 0x2120)));
        Weather = &Bus.Simulated.Add(std::make_unique<TSimulatedWeatherStation>(WeatherAddress, 0x0141, 0x1626,
                                                                                FactoryImage(TModuleType::kmMETEO, 0x1626)));
        // A failed ASSERT in SetUp keeps googletest from running the test body, so no test gets to
        // use the module pointers that are set below.
        ASSERT_TRUE(Bus.Connect(0));
        ASSERT_TRUE(Bus.Detect(AnalogAddress, WeatherAddress, 2, 10000));
        // The models belong to the installation. The reference casts throw std::bad_cast if
        // detection made a model of another class, which fails the test here and not at a later
        // use.
        Module = &dynamic_cast<TKMQ46&>(*Bus.Installation.Modules().GetByAddress(AnalogAddress));
        Meteo = &dynamic_cast<TKMMETEO&>(*Bus.Installation.Modules().GetByAddress(WeatherAddress));
        // Input 1: 0.0 °C at 0 mV to 100.0 °C at 10000 mV, mode 2 "Day" at 21.0 °C.
        TAnalogInChannel& input = Input(0);
        // Raw counts are steps of 0.25 mV, so 40000 is 10000 mV, and on this curve 400 counts make
        // one degree.
        input.AnalogData().SetDecimalPoints(1);
        input.AnalogData().AddXYPoint(0, 0);
        input.AnalogData().AddXYPoint(40000, 100);
        input.SetUnitCharacter(QStringLiteral("°C"));
        input.SetNameMode(1, QStringLiteral("Day"));
        // The mode holds a raw value, so the two points must be there before the conversion: 21.0
        // °C becomes 21 × 400 = 8400.
        input.SetMode(1, uint32_t(input.AnalogData().ReadoutToRaw(21.0)));
    }
    // The answerers are global and their lambdas hold references to the test's locals and to this
    // fixture. Cleared here, before the members go, they cannot be called by the next test with
    // dangling references.
    ~AnalogPagesTest() override
    {
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
        SetFileDialogAnswerer({});
    }

    // The index counts from 0 while captions count from 1: Input(2) is "Sensor 3". Frames on the
    // bus carry InternalId(), not this index.
    TAnalogInChannel& Input(int i) const { return *Module->AnalogInputs().GetChannelBySubIdx(i); }
    // Answers every message box with answer and keeps its text.
    void AnswerMessages(QMessageBox::StandardButton answer)
    {
        // A second call replaces the answer but keeps the texts gathered so far, so tests clear
        // Messages before a step whose messages they compare.
        SetMessageBoxAnswerer([this, answer](QMessageBox& box) {
            Messages << box.text();
            return answer;
        });
    }

    // Declared first and therefore destroyed last: the pointers below lead to devices and models
    // that Bus owns.
    TSimulatedInstallation Bus{TSimulatedTransport::stLoop};
    TSimulatedAnalogModule* Analog = nullptr;
    TSimulatedWeatherStation* Weather = nullptr;
    TKMQ46* Module = nullptr;
    TKMMETEO* Meteo = nullptr;
    QStringList Messages;
};

TEST_F(AnalogPagesTest, TheReadoutFollowsTheSensorAndTypeAndSleepTimeAreSentAtOnce)
{
    QTabWidget pages;
    TConfigFormAnalogSensor* page = AddAnalogSensorTab(pages, Input(0));
    EXPECT_EQ(pages.tabText(0), Input(0).GetCaption());
    // The shorter interval makes the page ask for the status every 10 ms, so the waits below end
    // soon after the simulated value changes.
    Child<QTimer>(*page, "tmrUpdate").setInterval(10);
    // 20000 counts are 5000 mV at 0.25 mV each and, at 400 counts per degree, 50.0 °C.
    Analog->Inputs[0].Raw = 20000;
    EXPECT_TRUE(WaitUntil([&] { return Child<QLabel>(*page, "lblCurrentValue").text() == QStringLiteral("50.0°C"); }, 5000));
    // Checked without a wait of its own: once the readout has changed, the measurement label must
    // show the same status.
    EXPECT_EQ(Child<QLabel>(*page, "lblMeasureValue").text(), QStringLiteral("5000.00 mV (- 0.00 mV)"));
    Analog->Inputs[0].Raw = 30000;
    EXPECT_TRUE(WaitUntil([&] { return Child<QLabel>(*page, "lblCurrentValue").text() == QStringLiteral("75.0°C"); }, 5000));
    pages.resize(900, 560);
    pages.show();
    Child<QTabWidget>(*page, "pcSensor").setCurrentIndex(1);
    EXPECT_TRUE(SaveScreenshot(pages, QStringLiteral("AnalogSensorPage")));

    // An input without data points changes its type without asking.
    TConfigFormAnalogSensor second(nullptr, Input(1));
    AnswerMessages(QMessageBox::No);
    Child<QComboBox>(second, "cbSensorType").setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it to act as one.
    Q_EMIT Child<QComboBox>(second, "cbSensorType").activated(2);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Input(1).SensorType(), TSensorType::stResistance);
    // The model above has the new type at once, but the device gets it through the simulated bus,
    // hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return Analog->Inputs[1].SensorType == 2; }, 5000));

    // The modes tab, with the sleep time, is for a configured input only.
    EXPECT_FALSE(Child<QPushButton>(second, "btnChangeSleepTime").isEnabled());
    // The answerer must be in place before the click that opens the dialog; it then fills in the
    // dialog and confirms it.
    SetDialogAnswerer([](QDialog& dialog) {
        Child<QSpinBox>(dialog, "seSleepTime").setValue(30);
        Child<QPushButton>(dialog, "btnOk").click();
    });
    Child<QPushButton>(*page, "btnChangeSleepTime").click();
    EXPECT_EQ(Input(0).SleepTime(), 30);
    EXPECT_EQ(Child<QLabel>(*page, "txtSleepTime").text(), QStringLiteral("30"));
    const auto sleep = BuildSetAnalogSleepTimePacket(AnalogAddress, Input(0).InternalId(), 30);
    // Exactly one frame: the click is to send the sleep time by itself, without a write of the
    // whole module, and not twice.
    EXPECT_TRUE(WaitUntil([&] { return CountSent(Bus.Simulated, *sleep) == 1; }, 5000));
}

TEST_F(AnalogPagesTest, StatusTextsOfAPeriodSensorAndOfAnUnconfiguredInput)
{
    // Input(1) has no points yet, so there is no curve to turn a measurement into a readout and
    // the page falls back to the raw count.
    TConfigFormAnalogSensor page(nullptr, Input(1));
    Child<QTimer>(page, "tmrUpdate").setInterval(10);
    Analog->Inputs[1].Raw = 1234;
    EXPECT_TRUE(WaitUntil([&] { return Child<QLabel>(page, "lblMeasureValue").text() == QStringLiteral("Raw value: 1234"); }, 5000));
    EXPECT_EQ(Child<QLabel>(page, "lblCurrentValue").text(), QStringLiteral("Sensor not configured"));
    EXPECT_FALSE(Child<QWidget>(page, "gbCalibrationOffset").isEnabled());

    // The type goes straight into the model and the simulated input, past the page, so both sides
    // agree on a period sensor before the next status.
    Input(1).SetSensorType(TSensorType::stPeriod);
    Analog->Inputs[1].SensorType = 3;
    // Two points make the input a configured one; without them the label would stay at "Sensor not
    // configured" whatever the raw value.
    Input(1).AnalogData().AddXYPoint(0, 0);
    Input(1).AnalogData().AddXYPoint(1000, 10);
    // For a period sensor the two ends of the 24-bit raw range are faults and not readings: 0
    // shows as a short circuit and 0xFFFFFF as an open one, although 0 is also a point of the
    // curve.
    for (const auto& [raw, text] : {std::pair<uint32_t, const char*>{0, "Short circuit"}, {0xFFFFFF, "Open circuit"}}) {
        Analog->Inputs[1].Raw = raw;
        // The init capture gives the lambda its own copy of the pointer, as C++17 does not let a
        // lambda capture a structured binding directly.
        EXPECT_TRUE(WaitUntil([&, text = text] { return Child<QLabel>(page, "lblCurrentValue").text() == QLatin1String(text); }, 5000));
    }

    // With the bus closed the update is called by hand, so the offline texts can be checked
    // without waiting for the timer.
    Bus.Installation.BusWrapper().Close();
    page.StatusUpdate();
    EXPECT_EQ(Child<QLabel>(page, "lblCurrentValue").text(), QStringLiteral("Connect to the bus to display the status"));
    EXPECT_TRUE(Child<QLabel>(page, "lblMeasureValue").text().isEmpty());
    AnswerMessages(QMessageBox::Ok);
    // Offline, calibration ends in a message and opens no dialog, as there is no measured value to
    // calibrate against.
    page.SetOffset();
    EXPECT_EQ(Messages, QStringList{"You need to be connected to the bus before you can calibrate this sensor"});
}

TEST_F(AnalogPagesTest, ASensorFileIsTakenWholeOrNotAtAll)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("boiler.qzs"));
    // One answer serves loading and saving alike, so the save further down meets the file that was
    // loaded last and has to ask about overwriting it.
    SetFileDialogAnswerer([&](const TFileDialogRequest&) { return name; });
    AnswerMessages(QMessageBox::Ok);
    QTabWidget pages;
    TConfigFormAnalogSensor* page = AddAnalogSensorTab(pages, Input(2));
    // The frame that type 1, current, causes. It is the measure for both halves of the test: none
    // for the refused file, one for each accepted file.
    const TPacket current = *BuildSetAnalogSensorTypePacket(AnalogAddress, Input(2).InternalId(), 1);
    auto write = [&](const char* text) {
        QFile file(name);
        // ASSERT in a lambda leaves the lambda and not the test: after a failed open the failure
        // is recorded and the test runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };

    // A bad line loses nothing and sends nothing.
    Input(2).AnalogData().AddXYPoint(100, 1);
    const QString unit = Input(2).UnitCharacter();
    // The fault is in the last line, after a valid type, unit and two points, so a loader that
    // applied lines as it read them would be caught. Line numbers count the section headings too:
    // "[Info]" is 1, "[Data]" is 4 and "2000;7" is 7.
    write("[Info]\r\nSensorType=1\r\nUnitCharacter=bar\r\n[Data]\r\n0=0\r\n1000=5\r\n2000;7\r\n");
    page->LoadDataFile();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].endsWith(QLatin1String(" was not loaded.\nLine 7 of the sensor file: a data point is a "
                                                  "measurement, \"=\" and a readout")))
        << Messages[0].toStdString();
    EXPECT_EQ(Input(2).AnalogData().XYPoints().size(), 1u);
    EXPECT_EQ(Input(2).SensorType(), TSensorType::stVoltage);
    EXPECT_EQ(Input(2).UnitCharacter(), unit);

    // The file's name is taken while the caption still starts with this input's own default,
    // "Sensor 3", in upper or lower case and with or without more text after it. The default of
    // another input, or a name the user gave, is kept.
    const struct
    {
        const char* Caption;
        const char* After;
    } captions[] = {{"Sensor 3", "Boiler"}, {"SENSOR 3 tank", "Boiler"}, {"Sensor 4", "Sensor 4"}, {"Tank", "Tank"}};
    for (const auto& c : captions) {
        Input(2).SetCaption(QLatin1String(c.Caption));
        // The unit bytes are "Â°" in UTF-8, a degree sign encoded twice, and must load as "°". The
        // literal is split before "C" because a hex escape would take that letter as one more
        // digit. Precision -1 must end as 0 decimal points.
        write("\xEF\xBB\xBF[Info]\r\nSensorName=Boiler\r\nUnitCharacter=\xC3\x82\xC2\xB0" "C\r\nPrecision=-1\r\n"
              "SensorType=1\r\n[Data]\r\n0=0\r\n1000=5\r\n2000=7\r\n");
        page->LoadDataFile();
        EXPECT_EQ(Input(2).GetCaption(), QLatin1String(c.After));
        if (QLatin1String(c.After) == QLatin1String("Boiler")) {
            EXPECT_EQ(pages.tabText(0), QStringLiteral("Boiler"));
        }
    }
    // Still the one message of the refused file: the four good files loaded without a word.
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(Input(2).SensorType(), TSensorType::stCurrent);
    EXPECT_EQ(Input(2).UnitCharacter(), QStringLiteral("°C"));
    EXPECT_EQ(Input(2).AnalogData().DecimalPoints(), 0);
    EXPECT_EQ(Child<QTreeView>(*page, "VTP").model()->rowCount(), 3);
    EXPECT_EQ(Child<QComboBox>(*page, "cbSensorType").currentIndex(), 1);
    // Four captions, four files, four frames. A frame sent for the refused file would have made it
    // five.
    EXPECT_TRUE(WaitUntil([&] { return CountSent(Bus.Simulated, current) == 4; }, 5000)) << "once per file";

    // Written back over the file only after the question, it reads the same.
    const auto saved = [&] {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The file as the test wrote it for the last caption, "Tank". A save by the page writes the
    // input's own state and so gives other bytes.
    const QByteArray before = saved();
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        Messages.clear();
        AnswerMessages(answer);
        Child<QPushButton>(*page, "btnSaveDatafile").click();
        EXPECT_EQ(Messages, QStringList{"File already exists, overwrite?"});
        // Both sides are truth values: after No the bytes must be the same, and after Yes they
        // must differ, which shows that the file was really written.
        EXPECT_EQ(saved() == before, answer == QMessageBox::No);
    }
    EXPECT_TRUE(saved().endsWith("[Data]\r\n0=0\r\n1000=5\r\n2000=7\r\n"));
}

// Points added in any order take their place by measurement, so the curve written is that of the
// points in order; a measurement another point has asks whether to replace that point.
TEST_F(AnalogPagesTest, DataPointsTakeTheirPlaceByMeasurement)
{
    QTabWidget pages;
    TConfigFormAnalogSensor* page = AddAnalogSensorTab(pages, Input(1));
    AnswerMessages(QMessageBox::Ok);
    // Works the dialog as a user does, through its fields and Ok, so the rounding of the
    // measurement to a raw count is part of what is tested.
    const auto typePoint = [](QDialog& dialog, double measure, double readout) {
        Child<QDoubleSpinBox>(dialog, "txtMeasure").setValue(measure);
        Child<QDoubleSpinBox>(dialog, "txtReadout").setValue(readout);
        Child<QPushButton>(dialog, "btnOk").click();
    };
    const auto add = [&](double measure, double readout) {
        // The lambda refers to the arguments of this call, so it may run only during the click
        // below; the next add or edit puts its own in place first.
        SetDialogAnswerer([&](QDialog& dialog) { typePoint(dialog, measure, readout); });
        Child<QPushButton>(*page, "btnAdd").click();
    };
    // Added in the order first, last, middle, so the third point has to be inserted between the
    // others. At 0.25 mV a count, 1234.30 mV is 4937.2 counts and is kept as 4937, which reads
    // 1234.25 mV.
    add(0, 0);
    add(9999.75, 1000);
    add(1234.30, 123);
    QAbstractItemModel& list = *Child<QTreeView>(*page, "VTP").model();
    // Joins measurement and readout of each row in the order of the list, so one comparison covers
    // the values, their order and the number of points. "Unit" is the unit this input has by
    // default.
    const auto rows = [&] {
        QStringList texts;
        for (int row = 0; row < list.rowCount(); ++row)
            texts << list.index(row, 0).data().toString() + QLatin1Char('=') + list.index(row, 1).data().toString();
        return texts.join(QLatin1Char(' '));
    };
    EXPECT_EQ(rows(), QStringLiteral("0.00 mV=0Unit 1234.25 mV=123Unit 9999.75 mV=1000Unit"));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();

    // 1234.30 mV is the raw count of 1234.25 mV: No keeps the point, Yes puts the new readout in its place.
    const QString replace1234 = QStringLiteral("A configuration point with this measurement (1234.25 mV) already exists, "
                                               "do you wish to replace it?");
    // No comes first and leaves the point at 123; Yes then puts 50 in its place. The point count
    // stays at three, as the check after the loop shows.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        Messages.clear();
        AnswerMessages(answer);
        add(1234.30, 50);
        EXPECT_EQ(Messages, QStringList{replace1234});
    }
    EXPECT_EQ(rows(), QStringLiteral("0.00 mV=0Unit 1234.25 mV=50Unit 9999.75 mV=1000Unit"));
    Messages.clear();
    add(5000, 50);

    // Edit keeps the point's own measurement without asking, asks for another's, and a point moved
    // past others takes its new place.
    const auto edit = [&](int row, double measure, double readout) {
        // The button works on the view's current row, so the row is selected first. Rows are those
        // of the sorted list at that moment and change when a point moves.
        Child<QTreeView>(*page, "VTP").setCurrentIndex(list.index(row, 0));
        SetDialogAnswerer([&](QDialog& dialog) { typePoint(dialog, measure, readout); });
        Child<QPushButton>(*page, "btnEdit").click();
    };
    edit(1, 1234.25, 120);
    // Messages was cleared before 5000 mV was added, so this also shows that a new measurement
    // raised no question.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    AnswerMessages(QMessageBox::No);
    // 0 mV belongs to row 0. After No both points stay, and the edited one also keeps its old
    // readout.
    edit(1, 0, 120);
    EXPECT_EQ(Messages, QStringList{"A configuration point with this measurement (0.00 mV) already exists, do you wish "
                                    "to replace it?"});
    EXPECT_EQ(rows(), QStringLiteral("0.00 mV=0Unit 1234.25 mV=120Unit 5000.00 mV=50Unit 9999.75 mV=1000Unit"));
    // Row 2 is 5000 mV here. At 500 mV it comes before 1234.25 mV and so moves up to row 1.
    edit(2, 500, 10);
    EXPECT_EQ(rows(), QStringLiteral("0.00 mV=0Unit 500.00 mV=10Unit 1234.25 mV=120Unit 9999.75 mV=1000Unit"));
    // Yes removes the other point, which lies before the edited one: the edited point takes its place.
    Messages.clear();
    AnswerMessages(QMessageBox::Yes);
    // Row 2 is now 1234.25 mV and row 1 is the 500 mV point to be replaced. Removing row 1 shifts
    // the edited point from 2 to 1, so writing to the old index would hit the 9999.75 mV point.
    edit(2, 500, 20);
    EXPECT_EQ(Messages, QStringList{"A configuration point with this measurement (500.00 mV) already exists, do you "
                                    "wish to replace it?"});
    EXPECT_EQ(rows(), QStringLiteral("0.00 mV=0Unit 500.00 mV=20Unit 9999.75 mV=1000Unit"));

    // A second model reads from the module the readouts of the points in order.
    Module->Serialize();
    ASSERT_TRUE(RunTransfer(*Module, true));
    const std::unique_ptr<TModule> copy = ReadBackFrom(*Analog, TModuleType::KMQ46, 0x2120);
    const TAnalogData& back = dynamic_cast<TKMQ46&>(*copy).AnalogInputs().GetChannelBySubIdx(1)->AnalogData();
    // Raw 2000 and 39999 are the points at 500 and 9999.75 mV. Between them 21000 gives 20 + 19000
    // × 980 / 37999, about 510.01, which reads as 510. Had the points been stored out of order,
    // these values would not lie on one curve.
    const std::pair<int32_t, double> readouts[] = {{2000, 20}, {21000, 510}, {39999, 1000}, {40000, 1000}};
    for (const auto& [raw, readout] : readouts)
        EXPECT_EQ(back.RawToReadout(raw, 0), readout) << raw;
}

// An empty file, or one cut before its "[Data]" line, holds no sensor: loading it through the
// page's button says so, naming the file, and the input keeps its curve, type and unit. A whole
// file without points still clears them.
TEST_F(AnalogPagesTest, AnEmptyOrCutSensorFileIsRefusedNamingIt)
{
    QTemporaryDir folder;
    QString name;
    // Returns what name holds at the time of the click, which the write lambda below sets for each
    // file. The check on Save makes sure that the button asks for a file to open.
    SetFileDialogAnswerer([&](const TFileDialogRequest& request) {
        EXPECT_FALSE(request.Save);
        return name;
    });
    AnswerMessages(QMessageBox::Ok);
    QTabWidget pages;
    TConfigFormAnalogSensor* page = AddAnalogSensorTab(pages, Input(0));
    auto& load = Child<QPushButton>(*page, "btnLoadDatafile");
    const auto points = [&] { return Input(0).AnalogData().XYPoints().size(); };
    const auto write = [&](const QString& file, const QByteArray& bytes) {
        name = folder.filePath(file);
        // The file is closed, and its bytes written out, when this object goes at the end of the
        // lambda, before the page opens it.
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    // No bytes at all, a byte order mark alone, and a file that breaks off inside the "[Data]"
    // line. The last has a valid unit and type before the cut, so applying them early would show
    // in the checks below.
    const std::pair<const char*, QByteArray> refused[] = {
        {"empty.qzs", {}},
        {"mark.qzs", "\xEF\xBB\xBF"},
        {"cut.qzs", "\xEF\xBB\xBF[Info]\r\nName=Tank\r\nUnitCharacter=bar\r\nPrecision=2\r\nSensorType=1\r\n[Da"},
    };
    for (const auto& [file, bytes] : refused) {
        write(QLatin1String(file), bytes);
        Messages.clear();
        load.click();
        ASSERT_EQ(Messages.size(), 1) << file;
        EXPECT_TRUE(Messages[0].startsWith(QLatin1Char('"') + name + QLatin1String("\" was not loaded.\n")))
            << Messages[0].toStdString();
        EXPECT_TRUE(Messages[0].contains(QLatin1String("it has no \"[Data]\" line"))) << Messages[0].toStdString();
        // The two points from SetUp, still there after each refused file.
        EXPECT_EQ(points(), 2u) << file;
        EXPECT_EQ(Input(0).SensorType(), TSensorType::stVoltage) << file;
        EXPECT_EQ(Input(0).UnitCharacter(), QStringLiteral("°C")) << file;
        EXPECT_EQ(Child<QTreeView>(*page, "VTP").model()->rowCount(), 2) << file;
    }
    const TPacket type = *BuildSetAnalogSensorTypePacket(AnalogAddress, Input(0).InternalId(), 1);
    Messages.clear();
    // The heading is there and just the points are missing, so the file counts as whole: it
    // empties the curve and its unit and type are taken.
    write(QStringLiteral("none.qzs"), "[Info]\r\nUnitCharacter=bar\r\nSensorType=1\r\n[Data]\r\n");
    load.click();
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(points(), 0u);
    EXPECT_EQ(Input(0).UnitCharacter(), QStringLiteral("bar"));
    // The count covers the whole test, so 1 also shows that the cut file, which names the same
    // type, sent nothing.
    EXPECT_TRUE(WaitUntil([&] { return CountSent(Bus.Simulated, type) == 1; }, 5000)) << "sent for the whole file alone";
}

// A unit from a file becomes what the input's record holds: six characters, "?" for a character a
// module cannot store, and the load says so. Written to the module and read back, it stays; the
// byte after the unit's field is 0xFF, also on a module to which an earlier build wrote a seventh
// character.
TEST_F(AnalogPagesTest, AUnitFromAFileIsWhatTheModuleWillHold)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("units.qzs"));
    SetFileDialogAnswerer([&](const TFileDialogRequest&) { return name; });
    int notices = 0;
    // The counter runs through the whole test and gives each notice a screenshot of its own, so
    // one does not overwrite another.
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        Messages << box.text();
        // Shown, so that the box wraps its text as it does for the user.
        box.show();
        SaveScreenshot(box, QStringLiteral("AnalogSensorFileNotice%1").arg(++notices));
        box.hide();
        return QMessageBox::Ok;
    });
    QTabWidget pages;
    TConfigFormAnalogSensor* page = AddAnalogSensorTab(pages, Input(3));
    auto& unit = Child<QLineEdit>(*page, "txtUnitsCharacter");
    // For Input(3) this is 638 + 918 + 98 = 1654. The unit's six characters are at 1654 to 1659,
    // and field + 6, or 1660, is the byte that must end as 0xFF.
    const int32_t field = 638 + 306 * 3 + 98;
    // Puts a seventh character into the device and reads it into the model, so the writes below
    // start from a memory that has the stray byte and must replace it.
    Analog->SetByte(field + 6, 's');
    ASSERT_TRUE(RunTransfer(*Module, false));
    const auto load = [&](const QByteArray& info) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Info]\r\n" + info + "\r\n[Data]\r\n0=0\r\n1000=5\r\n");
        // Closed before the click, so the page finds the whole file on disk and not a part still
        // in the buffer.
        file.close();
        Messages.clear();
        Child<QPushButton>(*page, "btnLoadDatafile").click();
    };
    // A character that cannot be stored becomes "?", a text too long is cut to six characters, and
    // a degree sign encoded twice is put right without a notice, for which Notice is null.
    const struct
    {
        const char* InFile;
        const char* Stored;
        const char* Notice;
    } cases[] = {
        {"°C€", "°C?", "The unit \"°C€\" of the file is stored as \"°C?\""},
        {"abcdefghij", "abcdef", "The unit \"abcdefghij\" of the file is stored as \"abcdef\""},
        {"Â°C", "°C", nullptr},
    };
    for (const auto& c : cases) {
        // Adds the unit under test to each failure in this round, as the checks are the same for
        // every case.
        SCOPED_TRACE(c.InFile);
        load(QByteArray("UnitCharacter=") + c.InFile);
        if (c.Notice) {
            ASSERT_EQ(Messages.size(), 1);
            EXPECT_TRUE(Messages[0].startsWith(QString::fromUtf8(c.Notice))) << Messages[0].toStdString();
        } else {
            EXPECT_TRUE(Messages.isEmpty());
        }
        EXPECT_EQ(Input(3).UnitCharacter(), QString::fromUtf8(c.Stored));
        EXPECT_EQ(unit.text(), QString::fromUtf8(c.Stored));

        // As the window's close and a write, then a read, leave it.
        Module->Serialize();
        // The write must come before the read: the read then fills the model from the device, so
        // the unit checked next is the stored one and not what the load left behind.
        ASSERT_TRUE(RunTransfer(*Module, true));
        ASSERT_TRUE(RunTransfer(*Module, false));
        EXPECT_EQ(Input(3).UnitCharacter(), QString::fromUtf8(c.Stored));
        EXPECT_EQ(Analog->Byte(field + 6), 0xFF);
    }

    // The page's own edit holds as much, and refuses what a module cannot store.
    unit.selectAll();
    QTest::keyClicks(&unit, QStringLiteral("uvwxyz12"));
    EXPECT_EQ(Input(3).UnitCharacter(), QStringLiteral("uvwxyz"));
    unit.selectAll();
    QTest::keyClicks(&unit, QStringLiteral("m"));
    // A key that gives the euro sign (the layout has it, QTest has no key for it).
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("€"));
    // sendEvent delivers the key before it returns, so the field and the model can be checked
    // straight away.
    QCoreApplication::sendEvent(&unit, &euro);
    EXPECT_EQ(Input(3).UnitCharacter(), QStringLiteral("m"));
    EXPECT_EQ(unit.text(), QStringLiteral("m"));

    // So is a sensor name that the input takes from a file.
    load("SensorName=Kühlraum ❄");
    EXPECT_EQ(Messages, QStringList{QString::fromUtf8("The sensor name \"Kühlraum ❄\" of the file is stored as "
                                                      "\"Kühlraum ?\": a module stores at most 16 characters of a "
                                                      "name, and \"?\" for each character it cannot store.")});
    EXPECT_EQ(Input(3).GetCaption(), QString::fromUtf8("Kühlraum ?"));
}

// A sensor name and a unit of a megabyte each: the box quotes a short piece of each, and the input
// holds what its records can.
TEST_F(AnalogPagesTest, AHugeNameAndUnitFromAFileAreQuotedInShort)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("huge.qzs"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1 << 20 is 1048576 characters, far beyond any field, so a message that quoted the file's
    // text in full would be seen at once.
    const QByteArray huge(1 << 20, 'x');
    file.write("[Info]\r\nSensorName=Tank " + huge + "\r\nUnitCharacter=bar" + huge +
               "\r\n[Data]\r\n0=0\r\n1000=5\r\n");
    file.close();
    SetFileDialogAnswerer([&](const TFileDialogRequest&) { return name; });
    AnswerMessages(QMessageBox::Ok);
    QTabWidget pages;
    TConfigFormAnalogSensor* page = AddAnalogSensorTab(pages, Input(3));
    Child<QPushButton>(*page, "btnLoadDatafile").click();

    // "Tank " and 11 more characters fill the 16 of a name, and "bar" with three more fills the
    // six of a unit.
    EXPECT_EQ(Input(3).GetCaption(), QStringLiteral("Tank xxxxxxxxxxx"));
    EXPECT_EQ(Input(3).UnitCharacter(), QStringLiteral("barxxx"));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_LT(Messages[0].size(), 1000);
    // Each quote is the first 40 characters and an ellipsis.
    const QString unit = QStringLiteral("The unit \"bar") + QString(37, u'x') + QStringLiteral("\u2026\" of the file "
                                                                                             "is stored as \"barxxx\"");
    const QString sensor = QStringLiteral("The sensor name \"Tank ") + QString(35, u'x') +
                           QStringLiteral("\u2026\" of the file is stored as \"Tank xxxxxxxxxxx\"");
    EXPECT_TRUE(Messages[0].startsWith(unit)) << Messages[0].left(300).toStdString();
    // The notice for the unit comes first and the one for the name starts on a line of its own.
    EXPECT_TRUE(Messages[0].contains(QLatin1Char('\n') + sensor)) << Messages[0].left(300).toStdString();
}

TEST_F(AnalogPagesTest, AutoSendIntervalDialogShowsAndStoresTheCodes)
{
    // The same code can mean two things: 7 is a 6 percent step where the module has such steps,
    // and every change where it does not. 3 reads as never, although the dialog stores never as 1.
    // From 10 on, the tested codes are intervals.
    const struct
    {
        int Code;
        bool Multiple;
        TAutoSendChoice Choice;
    } codes[] = {{0, true, TAutoSendChoice::ascNone},        {3, true, TAutoSendChoice::ascNever},
                 {5, true, TAutoSendChoice::ascEveryChange}, {7, true, TAutoSendChoice::ascChange6},
                 {7, false, TAutoSendChoice::ascEveryChange}, {10, false, TAutoSendChoice::ascEvery},
                 {255, true, TAutoSendChoice::ascEvery}};
    for (const auto& c : codes)
        EXPECT_EQ(AutoSendChoiceOfCode(c.Code, c.Multiple), c.Choice) << c.Code;
    // The second argument is the interval for "every". A choice with a code of its own ignores it,
    // so 10 does not come back here.
    EXPECT_EQ(AutoSendCodeOfChoice(TAutoSendChoice::ascChange25, 10), 9);
    EXPECT_EQ(AutoSendCodeOfChoice(TAutoSendChoice::ascNever, 10), 1);

    // Without percentage steps a stored 7 shows "Every time it changes" and Ok stores 5.
    TFakeAutoSend plain({TAutoIntervalOption::aitPacketE5}, 7);
    {
        TPacketAutoSendIntervalDialog dialog(nullptr, plain);
        EXPECT_TRUE(Child<QRadioButton>(dialog, "rbEveryChange").isChecked());
        // isHidden and not isVisible: the dialog is not shown, and isVisible would be false for
        // all of its children.
        EXPECT_TRUE(Child<QRadioButton>(dialog, "rbChange6").isHidden());
        dialog.accept();
    }
    EXPECT_EQ(plain.GetAutoSendInterval(), 5);

    // Code 0 matches no choice, so no button is checked and Ok stays disabled until the user picks
    // one.
    Input(0).SetAutoSendInterval(0);
    TPacketAutoSendIntervalDialog dialog(nullptr, Input(0));
    EXPECT_FALSE(Child<QPushButton>(dialog, "btnOk").isEnabled());
    Child<QRadioButton>(dialog, "rbEvery").setChecked(true);
    EXPECT_TRUE(Child<QPushButton>(dialog, "btnOk").isEnabled());
    EXPECT_TRUE(Child<QSpinBox>(dialog, "seEvery").isEnabled());
    EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("AutoSendIntervalDialog")));

    // With a width of 7, "aaa bbb" just fits. A line break takes the place of the blank before
    // each next line, so none is left at a line's end.
    EXPECT_EQ(WrapAtBlanks(QStringLiteral("aaa bbb ccccccc d"), 7), QStringLiteral("aaa bbb\r\nccccccc\r\nd"));
}

// A module that keeps its interval in memory is read back after "&Change"; when the window goes
// before the module answered, the read stops with it instead of retrying on the bus on its own.
TEST_F(AnalogPagesTest, ReadOfTheIntervalStopsWhenItsWindowGoes)
{
    std::unique_ptr<TModule> created = TModuleFactory::CreateModule(TModuleType::KMQ34);
    // No simulated device has this address, so a read from it gets no answer and is still running
    // when the frame goes. The address is set before the module joins the installation.
    created->Addresses().SetMainAddress(0x42);
    TModule& silent = *Bus.Installation.Modules().Add(std::move(created));
    SetDialogAnswerer([](QDialog& dialog) {
        Child<QRadioButton>(dialog, "rbEvery").setChecked(true);
        Child<QPushButton>(dialog, "btnOk").click();
    });
    {
        TAutoSendFrame frame;
        frame.SetInterface(silent);
        Child<QPushButton>(frame, "btnChange").click();
        SetDialogAnswerer({});
        // Needed for the check after the block to mean anything: the read must have been started
        // and still be running while the frame exists.
        EXPECT_TRUE(silent.TransferRunning());
    }
    EXPECT_FALSE(silent.TransferRunning());
}

TEST_F(AnalogPagesTest, ChangeSendsTheAutoSendFrameAtOnce)
{
    TConfigFormAnalogSensor page(nullptr, Input(0));
    SetDialogAnswerer([](QDialog& dialog) {
        Child<QRadioButton>(dialog, "rbEvery").setChecked(true);
        Child<QSpinBox>(dialog, "seEvery").setValue(30);
        Child<QPushButton>(dialog, "btnOk").click();
    });
    Child<QPushButton>(page, "btnChange").click();
    // The model takes the new interval during the click; the frame follows over the bus and is
    // waited for.
    EXPECT_EQ(Input(0).GetAutoSendInterval(), 30);
    EXPECT_TRUE(WaitUntil([&] {
        const auto& r = Bus.Simulated.Requests();
        return std::any_of(r.begin(), r.end(), [&](const TPacket& p) {
            // The frame's data are 0xE5, the input's id and the new interval. It is searched for
            // among all requests, as other frames may lie before or after it.
            return p.DataSize() == 3 && p.Data(0) == 0xE5 && p.Data(1) == Input(0).InternalId() && p.Data(2) == 30;
        });
    }, 5000));
}

TEST_F(AnalogPagesTest, TheDebugDialogCapsItsLines)
{
    TAnalogDebugDialog dialog(nullptr, Input(0));
    // A start above the end is an empty range: the heading is printed and no line follows.
    Child<QSpinBox>(dialog, "txtRawFrom").setValue(10);
    Child<QSpinBox>(dialog, "txtRawTo").setValue(5);
    dialog.PrintRaw();
    EXPECT_EQ(dialog.Text(), QStringLiteral("\tRAW/MEASURE\t|\tREAD\t|\tRAW/MEASURE"));
    // Printing adds to the text that is there, so it is cleared before the line count.
    Child<QPushButton>(dialog, "btnClear").click();
    Child<QSpinBox>(dialog, "txtRawFrom").setValue(0);
    Child<QSpinBox>(dialog, "txtRawTo").setValue(0xFFFFFF);
    dialog.PrintRaw();
    const QStringList lines = dialog.Text().split(QLatin1Char('\n'));
    // The heading, 10000 value lines and the closing notice. Without the cap the range of 0 to
    // 0xFFFFFF would print 16777216 lines.
    ASSERT_EQ(lines.size(), TAnalogDebugDialog::MaxLines + 2);
    EXPECT_EQ(lines[1], QStringLiteral("\t0/0.00 mV\t|\t0.00\t|\t0/0.00 mV"));
    EXPECT_EQ(lines.last(), QStringLiteral("Printing stopped after 10000 lines"));
}

TEST_F(AnalogPagesTest, AConditionSetInTheDialogComesBackFromTheModule)
{
    QTabWidget pages;
    QWidget* sheet = AddAnalogAlarmTab(pages, *Module, *Module->AlarmOutputs().GetChannelBySubIdx(1));
    auto& page = Child<TAnalogAlarmConditionForm>(*sheet, "TAnalogAlarmConditionForm");
    const QString sentence = QStringLiteral("When \"%1\" is lower than").arg(Input(0).GetCaption());
    // The sentence is captured by value, so the answerer does not depend on a local of the test.
    SetDialogAnswerer([sentence](QDialog& dialog) {
        // Entry 0 stands for a fixed level and the modes follow, so entry 2 is the mode "Day" that
        // SetUp names with index 1. The level typed below is then an offset to that mode's 21.0
        // °C.
        Child<QComboBox>(dialog, "cbActivationMode").setCurrentIndex(2);
        Child<QDoubleSpinBox>(dialog, "txtActivationLevel").setValue(-1.5);
        Child<QDoubleSpinBox>(dialog, "txtDeactivationLevel").setValue(10);
        Child<QComboBox>(dialog, "cbOnToOffReactionTime").setCurrentIndex(130);
        EXPECT_EQ(Child<QLabel>(dialog, "lblWhenString").text(), sentence);
        SaveScreenshot(dialog, QStringLiteral("AnalogAlarmConditionDialog"));
        Child<QPushButton>(dialog, "btnOk").click();
    });
    page.Add();
    auto& conditions = Module->AlarmOutputs().GetChannelBySubIdx(1)->AlarmConditions();
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(conditions[0]->ActivationMode, 2);
    // Levels are kept as whole numbers in steps of the input's last decimal: with one decimal,
    // -1.5 is stored as -15.
    EXPECT_EQ(conditions[0]->ActivationLevel, -15);
    auto* list = &Child<QTreeView>(page, "VTA");
    EXPECT_EQ(list->model()->index(0, 3).data().toString(), QStringLiteral("Day (21.0°C) offset -1.5°C"));
    // The reaction time is stored as a code, not in seconds: 130, the entry chosen in the dialog,
    // stands for 4 min. 30 sec.
    EXPECT_EQ(list->model()->index(0, 6).data().toString(), QStringLiteral("4 min. 30 sec."));
    // The first condition has nothing before it to be combined with, so its operator cell is empty
    // and the operator choice below the list is hidden.
    EXPECT_TRUE(list->model()->index(0, 0).data().toString().isEmpty());
    EXPECT_TRUE(Child<QWidget>(page, "cbOperator").parentWidget()->isHidden());

    Module->Serialize();
    ASSERT_TRUE(RunTransfer(*Module, true));
    // Emptied between the write and the read, so that the condition found afterwards can have come
    // from the device alone.
    conditions.clear();
    ASSERT_TRUE(RunTransfer(*Module, false));
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(conditions[0]->Sensor, &Input(0));
    EXPECT_EQ(conditions[0]->ActivationMode, 2);
    EXPECT_EQ(conditions[0]->ActivationLevel, -15);
    EXPECT_EQ(conditions[0]->DeActivationTime, 130);

    // A second condition shows the operator and the footer.
    page.Refresh();
    SetDialogAnswerer([](QDialog& dialog) { Child<QPushButton>(dialog, "btnOk").click(); });
    page.Add();
    ASSERT_EQ(conditions.size(), 2u);
    list = &Child<QTreeView>(page, "VTA");
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("OR"));
    EXPECT_FALSE(Child<QWidget>(page, "cbOperator").parentWidget()->isHidden());
    pages.resize(900, 400);
    pages.show();
    EXPECT_TRUE(SaveScreenshot(pages, QStringLiteral("AnalogAlarmConditionPage")));
}

TEST_F(AnalogPagesTest, TheAnalogDialogChecksTheOrderOfItsLevels)
{
    // Under "greater or equal" the alarm may not switch on below the level where it switches off,
    // and under "less than" not above it; equal levels pass. A mode's offset counts from the
    // mode's threshold: 21.0 - 1.5 is 19.5, below 19.6.
    const struct
    {
        TAlarmComperator Comperator;
        int OnMode;
        double On;
        int OffMode;
        double Off;
        bool Accepted;
    } cases[] = {
        {TAlarmComperator::mcGreaterOrEqual, 0, 20, 0, 20, true},
        {TAlarmComperator::mcGreaterOrEqual, 0, 19, 0, 20, false},
        {TAlarmComperator::mcLessThan, 0, 21, 0, 20, false},
        {TAlarmComperator::mcLessThan, 0, 20, 0, 20, true},
        {TAlarmComperator::mcGreaterOrEqual, 5, 0, 0, 90, true}, // the active mode's threshold: no check
        {TAlarmComperator::mcInBetween, 0, 10, 0, 90, true},
        {TAlarmComperator::mcGreaterOrEqual, 2, -1.5, 0, 19.6, false}, // 19.5 below 19.6
    };
    for (const auto& c : cases) {
        TAnalogAlarmConditionDialog dialog(nullptr, *Module);
        // The combo box lists the comparators in the order of the enum, so a new enumerator needs
        // an entry at the same place.
        Child<QComboBox>(dialog, "cbComperator").setCurrentIndex(int(c.Comperator));
        Child<QComboBox>(dialog, "cbActivationMode").setCurrentIndex(c.OnMode);
        Child<QComboBox>(dialog, "cbDeactivationMode").setCurrentIndex(c.OffMode);
        Child<QDoubleSpinBox>(dialog, "txtActivationLevel").setValue(c.On);
        Child<QDoubleSpinBox>(dialog, "txtDeactivationLevel").setValue(c.Off);
        Messages.clear();
        AnswerMessages(QMessageBox::Ok);
        dialog.accept();
        // A dialog that refuses stays at result 0, which is Rejected, so the one comparison covers
        // both outcomes.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.Accepted) << c.On << " " << c.Off;
        EXPECT_EQ(Messages.isEmpty(), c.Accepted);
    }

    // No configured input, or the module's limit: no dialog.
    AnswerMessages(QMessageBox::Ok);
    Messages.clear();
    TAnalogAlarmConditionForm page(nullptr, *Module->AlarmOutputs().GetChannelBySubIdx(0), *Module);
    // Input(0) is the one input with points, so clearing it leaves the module without a configured
    // sensor. The page was built before that, so Add must look at the inputs when it is called.
    Input(0).AnalogData().Clear();
    page.Add();
    EXPECT_EQ(Messages, QStringList{"No sensors configured!"});
}

TEST_F(AnalogPagesTest, TheWeatherDialogRefusesLevelsInTheWrongOrderAndClampsTypedLevels)
{
    EXPECT_EQ(MeteoRangeText(TMeteoAlarmType::matWind), QStringLiteral("0.0  - 120.0 km/h"));
    EXPECT_EQ(MeteoRangeText(TMeteoAlarmType::matLight), QStringLiteral("0 - 65535 lx"));
    EXPECT_EQ(MeteoRangeText(TMeteoAlarmType::matTemperature), QStringLiteral("-55.0 - 63.5 °C"));
    // Equal levels are refused here, unlike in the analog dialog, since a weather condition needs
    // a gap between on and off. "In between" has no such order.
    for (auto comperator : {TAlarmComperator::mcGreaterOrEqual, TAlarmComperator::mcLessThan})
        EXPECT_FALSE(MeteoLevelsValid(comperator, 20, 20));
    EXPECT_TRUE(MeteoLevelsValid(TAlarmComperator::mcInBetween, 20, 20));

    TMeteoAlarmConditionDialog dialog(nullptr, *Meteo);
    auto& ok = Child<QPushButton>(dialog, "btnOk");
    EXPECT_TRUE(ok.isEnabled()) << "0.5 above 0";
    // The dialog opens with 0.5 and 0. That suits "greater or equal", but under "less than" the
    // off level would have to be the higher one, so Ok is disabled.
    Child<QComboBox>(dialog, "cbComperator").setCurrentIndex(1);
    EXPECT_FALSE(ok.isEnabled());
    EXPECT_EQ(Child<QLabel>(dialog, "lblErrorLevels").text(),
              QStringLiteral("Please make sure the deactivation level is higher than the activation level"));
    Child<QComboBox>(dialog, "cbAlarmType").setCurrentIndex(3);
    EXPECT_EQ(Child<QDoubleSpinBox>(dialog, "sActivationLevel").toolTip(), QStringLiteral("0.0  - 120.0 km/h"));
    EXPECT_FALSE(ok.isEnabled()) << "the levels start again at 0.5 and 0";
    Child<QComboBox>(dialog, "cbComperator").setCurrentIndex(0);
    EXPECT_TRUE(ok.isEnabled());

    // Typed beyond the range, a level stays within it and is stored.
    auto* typed = Child<QDoubleSpinBox>(dialog, "sActivationLevel").findChild<QLineEdit*>();
    ASSERT_TRUE(typed);
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("500"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    TMeteoAlarmCondition condition;
    dialog.ApplyTo(condition);
    EXPECT_EQ(condition.AlarmType(), TMeteoAlarmType::matWind);
    // How much of "500" the field takes is left open; what counts is that the stored level is
    // above 0 and not beyond the 120 of the wind range.
    EXPECT_GT(condition.ActivationLevel().GetValue(), 0);
    EXPECT_LE(condition.ActivationLevel().GetValue(), 120);
}

TEST_F(AnalogPagesTest, AWeatherConditionComesBackFromTheStation)
{
    QTabWidget pages;
    QWidget* sheet = AddMeteoAlarmTab(pages, *Meteo, *Meteo->AlarmOutputs().GetChannelBySubIdx(0));
    auto& page = Child<TMeteoAlarmConditionForm>(*sheet, "TMeteoAlarmConditionForm");
    SetDialogAnswerer([](QDialog& dialog) {
        EXPECT_TRUE(Child<QPushButton>(dialog, "btnUseCurrentActivation").isEnabled());
        // The type has to be chosen before the levels, because a change of type starts both levels
        // again.
        Child<QComboBox>(dialog, "cbAlarmType").setCurrentIndex(2);
        Child<QDoubleSpinBox>(dialog, "sActivationLevel").setValue(1200);
        Child<QDoubleSpinBox>(dialog, "sDeactivationLevel").setValue(800);
        Child<QComboBox>(dialog, "cbOffToOnReactionTime").setCurrentIndex(65);
        SaveScreenshot(dialog, QStringLiteral("MeteoAlarmConditionDialog"));
        Child<QPushButton>(dialog, "btnOk").click();
    });
    auto& conditions = Meteo->AlarmOutputs().GetChannelBySubIdx(0)->AlarmConditions();
    // The station's factory image may bring conditions of its own, so the test counts from what it
    // finds. The new one is added at the end, at row "before".
    const std::size_t before = conditions.size();
    page.Add();
    ASSERT_EQ(conditions.size(), before + 1);
    EXPECT_EQ(Child<QTreeView>(page, "VTA").model()->index(int(before), 3).data().toString(), QStringLiteral("1200 lx"));
    pages.resize(900, 400);
    pages.show();
    EXPECT_TRUE(SaveScreenshot(pages, QStringLiteral("MeteoAlarmConditionPage")));

    Meteo->Serialize();
    ASSERT_TRUE(RunTransfer(*Meteo, true));
    conditions.clear();
    ASSERT_TRUE(RunTransfer(*Meteo, false));
    // Looked up by its type and not by its position, as other conditions may come back from the
    // station with it.
    const auto read = std::find_if(conditions.begin(), conditions.end(), [](const auto& c) {
        return c->AlarmType() == TMeteoAlarmType::matLight;
    });
    ASSERT_NE(read, conditions.end());
    EXPECT_EQ((*read)->ActivationLevel().GetValue(), 1200);
    EXPECT_EQ((*read)->DeActivationLevel().GetValue(), 800);
    EXPECT_EQ((*read)->ActivationTime, 65);

    // Opened offline, the dialog shows no current value and no "Use current", also once online.
    Bus.Installation.BusWrapper().Close();
    TMeteoAlarmConditionDialog dialog(nullptr, *Meteo);
    EXPECT_EQ(Child<QLabel>(dialog, "lblCurrentValue").text(), QStringLiteral("Not connected"));
    EXPECT_FALSE(Child<QPushButton>(dialog, "btnUseCurrentActivation").isEnabled());
    TMeteoAlarmConditionLegendForm legend(nullptr);
    EXPECT_TRUE(SaveScreenshot(legend, QStringLiteral("MeteoAlarmConditionLegend")));
}

} // namespace
