/*
 * Writes projects to the XML project file, reads them back into a second project and compares the
 * two, then does the same with files whose text was altered by hand. The altered texts cover older
 * layouts, unknown module types, larger images and damage of many kinds, and they are made by
 * replacing parts of a valid export. A damaged file mostly ends the opening with an exception that
 * leaves the project empty, but some damage is repaired and the project opens. The last tests
 * cover saving: a failed or declined save must leave both the file and the pending changes as they
 * were. The fixture's Messages list collects the texts of message boxes, so an empty list means
 * that the user was not asked or told anything.
 */
#include "ProjectFixture.h"

#include "app/QxProj/ProjectFile.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/EnergyMonitoring/Builder.h"
#include "Quorix/Exception.h"
#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/Oled/OledPicture.h"
#include "Quorix/Utils/Text.h"
#include "support/AddressNotation.h"
#include "support/FileSizeLimit.h"
#include "support/ModelDescription.h"
#include "support/ModelEndToEnd.h"
#include "support/TestModel.h"

#include <QRegularExpression>

#include <functional>

using namespace Quorix;
using QuorixTest::ProjectFixture;

namespace {

// The document without its time of saving, which differs between two exports.
QByteArray WithoutDateModified(QByteArray xml)
{
    // The expression is compiled once and shared by the calls. The value ends at the next tag, so
    // only this one element is cut out.
    static const QRegularExpression date(QStringLiteral("<DateModified>[^<]*</DateModified>"));
    return QString::fromUtf8(xml).replace(date, QString()).toUtf8();
}

// Compares two modules part by part with expectations that do not stop, so one run lists all the
// differences. The caption in the trace tells which module of the project they belong to.
void ExpectSameModule(TModule& read, TModule& written)
{
    SCOPED_TRACE(written.Caption().toStdString());
    EXPECT_EQ(read.TypeId(), written.TypeId());
    EXPECT_EQ(QuorixTest::DescribeModelText(read), QuorixTest::DescribeModelText(written));
    // The working bytes, the bytes confirmed by the module and the marks of confirmation are
    // stored apart, so each is compared by itself: equal working bytes say nothing about the other
    // two.
    EXPECT_EQ(read.Memory().Serialize(), written.Memory().Serialize());
    EXPECT_EQ(read.Memory().SerializeSnapshot(), written.Memory().SerializeSnapshot());
    EXPECT_EQ(read.Memory().SerializeSnapshotVerification(), written.Memory().SerializeSnapshotVerification());
    EXPECT_EQ(read.Addresses().Serialize(), written.Addresses().Serialize());
    EXPECT_EQ(read.Remark(), written.Remark());
    EXPECT_EQ(read.WriteProtected(), written.WriteProtected());
    EXPECT_EQ(read.Layer(), written.Layer());
    // Channels are paired by their index, and their links are compared as descriptions, because
    // the two projects hold different channel objects.
    for (int i = 0; i < written.Channels().Count(); ++i)
        EXPECT_EQ(QuorixTest::OwnLinks(*read.Channels().Item(i)), QuorixTest::OwnLinks(*written.Channels().Item(i)));
}

// A small two-colour icon.
QImage PanelIcon()
{
    // The sides differ and the one black pixel is off centre, so a swap of axes or a mirrored row
    // shows: mirrored left to right, the pixel at 2,1 would move to 3,1. Each call builds an equal
    // image, which lets a test compare what it read with a new one.
    QImage icon(6, 4, QImage::Format_RGB32);
    icon.fill(Qt::white);
    icon.setPixel(2, 1, qRgb(0, 0, 0));
    return icon;
}

// The lookups take the project as an argument, so the same call serves the project that was
// written and the one that was read. They go by the addresses that the fill gives its modules.
class ProjectFileTest : public ProjectFixture
{
protected:
    // The cast gives null for a missing module as well as for one of another type, so a test
    // asserts the result before using it.
    TKMQ46* Analog(TProject& project) { return dynamic_cast<TKMQ46*>(project.Modules().GetByAddress(0x24)); }
    TOledGlassPanel* Glass(TProject& project) { return dynamic_cast<TOledGlassPanel*>(project.Modules().GetByAddress(0x27)); }
    TEdgeLit* EdgeLit(TProject& project) { return dynamic_cast<TEdgeLit*>(project.Modules().GetByAddress(0x28)); }
    TEdgeLitOled* EdgeLitOled(TProject& project) { return dynamic_cast<TEdgeLitOled*>(project.Modules().GetByAddress(0x29)); }
    TKMQ06_20* LedController(TProject& project) { return dynamic_cast<TKMQ06_20*>(project.Modules().GetByAddress(0x13)); }

    // Page texts, colours, flags, icons, palette remarks and the LED controller's palette names that
    // only the project file keeps.
    void DecoratePanels(TProject& project)
    {
        TOledGlassPanel* glass = Glass(project);
        TEdgeLitOled* oled = EdgeLitOled(project);
        ASSERT_NE(glass, nullptr);
        ASSERT_NE(EdgeLit(project), nullptr);
        ASSERT_NE(oled, nullptr);
        // Page 7 is the last of the panel's eight, so a reader that stops one page early fails
        // here.
        TOledPicture& page = glass->PagePicture(7);
        page.SetText(TTextPosition::tpTopLeft, QStringLiteral("Kitchen"));
        // The tab is a character that XML may hold and that must come back as it is.
        page.SetText(TTextPosition::tpBottomRight, QStringLiteral("Off\tall"));
        page.SetForeColor(QColor(0, 200, 255));
        page.SetVerticalDivider(true);
        page.SetLcdIcon(TImagePosition::ipBottomLeft, PanelIcon());
        glass->Serialize();
        EdgeLit(project)->GetColorPalettes().Item(31).SetRemark(QStringLiteral("Sunset"));
        oled->GetColorPalettes().Item(0).SetRemark(QStringLiteral("Night"));
        ASSERT_NE(LedController(project), nullptr);
        // Colour 15 is the last of the controller's sixteen. The remark and the name go to
        // different colours, so that one cannot hide the loss of the other.
        LedController(project)->GetColorPalettes().Item(15).SetRemark(QStringLiteral("Terrace"));
        LedController(project)->GetColorPalettes().Item(3).SetName(QStringLiteral("Sunset orange"));
        TEdgeLitOledPicture& picture = oled->Page(7).Picture();
        picture.SetBold(true);
        picture.SetSize(14);
        picture.Lines(8).SetTextLeft(QStringLiteral("Garden"));
        // The degree sign lies outside ASCII and so needs two bytes in the UTF-8 file.
        picture.Lines(8).SetTextRight(QStringLiteral("22 \u00B0C"));
        picture.Lines(8).SetPictureMiddle(PanelIcon());
    }
};

} // namespace

TEST_F(ProjectFileTest, AProjectOfEveryFamilyIsReadBackWhole)
{
    FillProject(Project);
    // Makes sure that the fill really added one module for each entry of the list.
    ASSERT_EQ(Project.Modules().Count(), int(QuorixTest::ProjectModules().size()));
    TKMQ46* analog = Analog(Project);
    ASSERT_NE(analog, nullptr);
    // Each input and each step gets a value of its own. Input 3 at step 10 gives 3000 + 70 = 3070,
    // the value looked up after the reading.
    for (int id = 0; id < analog->AnalogInputs().Count(); ++id)
        for (int i = 0; i < TAnalogInChannel::CalibrationCount; ++i)
            analog->AnalogInputs().GetChannelBySubIdx(id)->SetCalibrationValue(i, uint16_t(1000 * id + 7 * i));
    DecoratePanels(Project);
    ASSERT_TRUE(Project.Save(false));
    // Kept as text for the last check, which exports the project that was read and compares the
    // two.
    const QByteArray written = Project.ExportStream();

    // A second project starts empty, so whatever it holds after the opening came from the file.
    TProject read;
    read.SetFileName(Project.FileName());
    ASSERT_TRUE(read.Open());
    EXPECT_TRUE(read.Active());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(read.Name(), Project.Name());
    EXPECT_EQ(read.Comments(), Project.Comments());
    EXPECT_TRUE(read.Customer().IsEqualTo(Project.Customer()));
    EXPECT_TRUE(read.Installer().IsEqualTo(Project.Installer()));
    EXPECT_TRUE(read.Connection().IsEqualTo(Project.Connection()));
    // The two clock settings have opposite values, so a mix-up of their elements would show.
    EXPECT_TRUE(read.IgnoreNoMasterClock());
    EXPECT_FALSE(read.IgnoreMultipleMasterClocks());
    EXPECT_FALSE(read.SnapshotUnverified());
    ASSERT_EQ(read.Layers().Count(), 3);
    EXPECT_EQ(read.Layers().Layer(2)->Caption(), QStringLiteral("Garden"));
    // Visibility is not kept: every layer starts visible.
    EXPECT_TRUE(read.Layers().Layer(2)->Visible());
    ASSERT_EQ(read.Modules().Count(), Project.Modules().Count());
    for (int i = 0; i < Project.Modules().Count(); ++i)
        ExpectSameModule(*read.Modules().Item(i), *Project.Modules().Item(i));
    ASSERT_NE(Analog(read), nullptr);
    // The calibration values are in the file, so the module counts as having received them without
    // any bus.
    EXPECT_TRUE(Analog(read)->HasReceivedCalibrationData());
    EXPECT_EQ(Analog(read)->AnalogInputs().GetChannelBySubIdx(3)->CalibrationData()[10].Value, 3070);
    ASSERT_NE(Glass(read), nullptr);
    const TOledPicture& page = Glass(read)->PagePicture(7);
    EXPECT_EQ(page.GetText(TTextPosition::tpTopLeft), QStringLiteral("Kitchen"));
    EXPECT_EQ(page.GetText(TTextPosition::tpBottomRight), QStringLiteral("Off\tall"));
    EXPECT_EQ(page.ForeColor(), QColor(0, 200, 255));
    EXPECT_TRUE(page.VerticalDivider());
    EXPECT_FALSE(page.HorizontalDivider());
    // The icon is brought to the format of the expected image first, because images of different
    // formats do not compare as equal.
    EXPECT_EQ(page.GetLcdIcon(TImagePosition::ipBottomLeft).convertToFormat(QImage::Format_RGB32), PanelIcon());
    // A corner without an icon has to stay without one and not turn into a blank picture.
    EXPECT_TRUE(page.GetLcdIcon(TImagePosition::ipTopLeft).isNull());
    ASSERT_NE(EdgeLit(read), nullptr);
    EXPECT_EQ(EdgeLit(read)->GetColorPalettes().Item(31).Remark(), QStringLiteral("Sunset"));
    ASSERT_NE(EdgeLitOled(read), nullptr);
    EXPECT_EQ(EdgeLitOled(read)->GetColorPalettes().Item(0).Remark(), QStringLiteral("Night"));
    ASSERT_NE(LedController(read), nullptr);
    EXPECT_EQ(LedController(read)->GetColorPalettes().Item(15).Remark(), QStringLiteral("Terrace"));
    EXPECT_EQ(LedController(read)->GetColorPalettes().Item(3).Name(), QStringLiteral("Sunset orange"));
    const TEdgeLitOledPicture& picture = EdgeLitOled(read)->Page(7).Picture();
    EXPECT_TRUE(picture.Bold());
    EXPECT_EQ(picture.Size(), 14);
    EXPECT_EQ(picture.Lines(8).TextLeft(), QStringLiteral("Garden"));
    EXPECT_EQ(picture.Lines(8).TextRight(), QStringLiteral("22 \u00B0C"));
    EXPECT_EQ(picture.Lines(8).PictureMiddle().convertToFormat(QImage::Format_RGB32), PanelIcon());
    EXPECT_TRUE(picture.Lines(8).PictureLeft().isNull());
    TEnergyMonitoringBuilder& energy = read.EnergyMonitoringBuilder();
    ASSERT_EQ(energy.Counters().Count(), 1);
    ASSERT_EQ(energy.Consumers().Count(), 1);
    ASSERT_EQ(energy.Functions().Count(), 1);
    // Pointers are compared: the selections must lead to the modules and channels of the project
    // that was read, not just to equal ones.
    EXPECT_EQ(&energy.Counters().GetItem(0)->Channel()->Parent(), read.Modules().GetByAddress(0x26));
    EXPECT_EQ(energy.Counters().GetItem(0)->CounterTableIndex(), 120);
    EXPECT_EQ(energy.Consumers().GetItem(0)->Channel(), read.Modules().GetByAddress(0x10)->Channels().Item(2));
    EXPECT_EQ(energy.Consumers().GetItem(0)->Caption(), QStringLiteral("Boiler"));
    EXPECT_EQ(energy.Functions().GetItem(0)->Module(), read.Modules().GetByAddress(0x1C));
    // The automatic maximum is off, so the fixed value of 5000 has to come back from the file.
    EXPECT_FALSE(energy.AutoMaxConsumption());
    EXPECT_EQ(energy.GetMaxConsumption(), 5000u);
    EXPECT_EQ(energy.IdleConsumption(), 150u);
    // The file of the project read back is the file that was written.
    EXPECT_EQ(WithoutDateModified(read.ExportStream()).toStdString(), WithoutDateModified(written).toStdString());
}

TEST_F(ProjectFileTest, TheDocumentHasTheFileLayout)
{
    TModule* relay = AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    // The bell character is not allowed in XML 1.0 and is left out on writing, while the tab
    // stays, so the caption is expected as Hallway, tab, lamp. The w ends the hexadecimal escape
    // in the literal.
    relay->SetCaption(QStringLiteral("Hall\x07way\tlamp"));
    Project.Customer().Fax = QStringLiteral("c-fax");
    Project.Installer().Fax = QStringLiteral("i-fax");
    Project.SetIgnoreMultipleMasterClocks(true);
    Project.Connection().NetworkHost = QStringLiteral("10.0.0.2");
    const QString xml = QString::fromUtf8(Project.ExportStream());

    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project>\n  <Settings>\n    <Name>")));
    // The last entry has no closing bracket, so that it also matches the empty element, which is
    // what a project without layers writes.
    const QStringList order{"<Settings>", "<Preferences>", "<Customer>", "<Installer>", "<Connection>", "<Modules>", "<Layers"};
    qsizetype at = 0;
    for (const QString& element : order) {
        // The search goes on from the place of the element before. A missing element gives -1 and
        // fails the comparison just as one in the wrong place does.
        const qsizetype next = xml.indexOf(element, at);
        EXPECT_GT(next, at) << element.toStdString();
        at = next;
    }
    // The preferences write true as -1 and false as 0, while the connection uses the words True
    // and False.
    EXPECT_TRUE(xml.contains(QStringLiteral("<IgnoreMultipleClocks>-1</IgnoreMultipleClocks>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<IgnoreNoSarnikClock>0</IgnoreNoSarnikClock>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<NetworkSsl>False</NetworkSsl>")));
    // A connection field that was not set is left out and not written as an empty element.
    EXPECT_FALSE(xml.contains(QStringLiteral("DomastraHost")));
    // Both people have a Fax element, so the place before or after the start of the installer
    // tells whose number it is.
    EXPECT_LT(xml.indexOf(QStringLiteral("<Fax>c-fax</Fax>")), xml.indexOf(QStringLiteral("<Installer>")));
    EXPECT_GT(xml.indexOf(QStringLiteral("<Fax>i-fax</Fax>")), xml.indexOf(QStringLiteral("<Installer>")));
    // Cut out first, so that the order of the two elements is judged within the customer alone and
    // not against those of the installer.
    const QString customer = xml.mid(xml.indexOf(QStringLiteral("<Customer>")), xml.indexOf(QStringLiteral("</Customer>")) - xml.indexOf(QStringLiteral("<Customer>")));
    EXPECT_LT(customer.indexOf(QStringLiteral("<Zip>")), customer.indexOf(QStringLiteral("<Phone>")));
    // The attributes are expected in this order and as one piece of text. The build and serial
    // number are hexadecimal, and the address is the module's own address list.
    const QString module = QStringLiteral("<Module build=\"%1\" address=\"%2\" type=\"KMQ16\" serial=\"1021\" locked=\"0\" "
                                          "layer=\"0\" terminator=\"0\">")
                               .arg(FormatHexWord(relay->Build()), relay->Addresses().Serialize());
    EXPECT_TRUE(xml.contains(module)) << xml.left(2000).toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Caption>Hallway\tlamp</Caption>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Memory>") + relay->Memory().Serialize() + QStringLiteral("</Memory>")));
}

TEST_F(ProjectFileTest, AnEmptyProjectWritesEmptyListsAndAnEmptyConnection)
{
    const QString xml = QString::fromUtf8(Project.ExportStream());
    EXPECT_TRUE(xml.contains(QStringLiteral("<Connection/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Modules/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Layers/>")));
    // These are also the settings of an untouched project: the maximum is automatic and its fixed
    // value is zero.
    EXPECT_TRUE(xml.contains(QStringLiteral("<EnergyMonitoring>\n    <Counters/>\n    <Consumers/>\n    <Functions/>\n    <Settings>\n"
                                            "      <AutoMaxConsumption>True</AutoMaxConsumption>\n      <MaxConsumption>0</MaxConsumption>")))
        << xml.toStdString();
}

// Selections whose module is not in the file are left out, and the project saves again; a
// module that leaves the project takes its selections along.
TEST_F(ProjectFileTest, EnergySelectionsAlwaysNameModulesOfTheProject)
{
    FillProject(Project);
    QString xml = QString::fromUtf8(Project.ExportStream());
    // These addresses are decimal in the file: 38 is 0x26, the module of the counter, and 28 is
    // 0x1C, the module of the function. No module has the addresses 200 and 201.
    xml.replace(QStringLiteral("<ModuleAddress>38</ModuleAddress>"), QStringLiteral("<ModuleAddress>200</ModuleAddress>"));
    xml.replace(QStringLiteral("<ModuleAddress>28</ModuleAddress>"), QStringLiteral("<ModuleAddress>201</ModuleAddress>"));
    WriteFile(QStringLiteral("House.qzp"), xml.toUtf8());
    TProject read;
    read.SetFileName(Project.FileName());
    ASSERT_TRUE(read.Open());
    EXPECT_EQ(read.EnergyMonitoringBuilder().Counters().Count(), 0);
    EXPECT_EQ(read.EnergyMonitoringBuilder().Functions().Count(), 0);
    // The consumer belongs to module 0x10, whose address was not altered, so it must survive the
    // loss of the other two.
    ASSERT_EQ(read.EnergyMonitoringBuilder().Consumers().Count(), 1);
    // Taking the module out must also drop the consumer, because the selection points at one of
    // the module's channels.
    read.Modules().RemoveAndFree(read.Modules().GetByAddress(0x10));
    EXPECT_EQ(read.EnergyMonitoringBuilder().Consumers().Count(), 0);
    EXPECT_TRUE(read.Save(false));
    read.Close();
    EXPECT_EQ(read.EnergyMonitoringBuilder().Counters().Count(), 0);
    // Closing brings back the automatic maximum that an untouched project has.
    EXPECT_TRUE(read.EnergyMonitoringBuilder().AutoMaxConsumption());
}

TEST_F(ProjectFileTest, OlderFormsAreRead)
{
    // No Connection element: the gateway fields come from Customer; no snapshot verification:
    // work bytes only; no MasterClock: the preferences stay as they were; palette colours with their
    // remarks only: the names stay the model's.
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    // The cast to a reference throws when the module has another type, so no check for null is
    // needed.
    auto& led = dynamic_cast<TKMQ06_20&>(*AddModule(Project, TModuleType::KMQ06_20, 0x2614, 0x22));
    led.GetColorPalettes().Item(3).SetName(QStringLiteral("Sunset orange"));
    led.GetColorPalettes().Item(3).SetRemark(QStringLiteral("Terrace"));
    Project.Connection().DomastraHost = QStringLiteral("old.example");
    Project.Connection().DomastraPort = 443;
    Project.Connection().DomastraPassword = QStringLiteral("pw");
    const TModule& relay = *Project.Modules().Item(0);
    QString xml = QString::fromUtf8(Project.ExportStream());
    // The 13 is the length of the closing tag, which is cut out together with the element.
    const QString connection = xml.mid(xml.indexOf(QStringLiteral("<Connection>")),
                                       xml.indexOf(QStringLiteral("</Connection>")) + 13 - xml.indexOf(QStringLiteral("<Connection>")));
    xml.remove(connection);
    // Takes the fields without their tags: 12 characters for the opening tag and 13 for the
    // closing one make the 25. They land at the end of the customer element.
    xml.replace(QStringLiteral("</Customer>"), connection.mid(12, connection.size() - 25) + QStringLiteral("</Customer>"));
    xml.remove(QRegularExpression(QStringLiteral("<SnapshotVerification>[0-9A-F]*</SnapshotVerification>")));
    // The element spans several lines, which the dot does not match without this option.
    xml.remove(QRegularExpression(QStringLiteral("<Preferences>.*</Preferences>"), QRegularExpression::DotMatchesEverythingOption));
    // Proves that the export has colour names, so that the removal below really takes something
    // away.
    ASSERT_TRUE(xml.contains(QStringLiteral("<Name>Sunset orange</Name>")));
    // Only a name that stands directly before the end of a colour is removed. The names of the
    // project and of its people are followed by something else and stay. The group puts the white
    // space and the closing tag back.
    xml.replace(QRegularExpression(QStringLiteral("<Name>[^<]*</Name>(\\s*</Color>)")), QStringLiteral("\\1"));
    WriteFile(QStringLiteral("House.qzp"), xml.toUtf8());

    TProject read;
    // Set before the opening and not found in the file, so it must still be set afterwards.
    read.SetIgnoreNoSarnikMasterClock(true);
    read.SetFileName(Project.FileName());
    ASSERT_TRUE(read.Open());
    EXPECT_EQ(read.Connection().DomastraHost, QStringLiteral("old.example"));
    EXPECT_EQ(read.Connection().DomastraPort, 443);
    EXPECT_EQ(read.Connection().DomastraPassword, QStringLiteral("pw"));
    // Without the marks of confirmation the reader cannot tell which bytes the module confirmed.
    // The project says so as a whole, and the first byte of the relay counts as not verified.
    EXPECT_TRUE(read.SnapshotUnverified());
    EXPECT_TRUE(read.IgnoreNoSarnikMasterClock());
    EXPECT_FALSE(read.Modules().Item(0)->Memory().SnapshotVerified(0));
    EXPECT_EQ(read.Modules().Item(0)->Memory().Serialize(), relay.Memory().Serialize());
    const TColorPalette& colour = dynamic_cast<TKMQ06_20&>(*read.Modules().Item(1)).GetColorPalettes().Item(3);
    // A table with the factory values gives the expected name, so the test does not have to spell
    // it out.
    TColorPalettes factory(16);
    factory.FactoryDefaults();
    EXPECT_EQ(colour.Name(), factory.Item(3).Name());
    EXPECT_EQ(colour.Remark(), QStringLiteral("Terrace"));
}

// Builds and serial numbers that are not damaged: hexadecimal digits in either case, after blanks
// as the decimal attributes allow them; an empty text keeps the model's own, as an absent one does.
TEST_F(ProjectFileTest, BuildsAndSerialNumbersInEveryUndamagedFormAreRead)
{
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    const QString valid = QString::fromUtf8(Project.ExportStream());
    // A new model shows which build and serial number remain when the file gives none.
    const std::unique_ptr<TModule> own = TModuleFactory::CreateModule(TModuleType::KMQ16);
    struct TCase
    {
        const char* Build;
        const char* Serial;
        int ReadBuild;
        int ReadSerial;
    };
    // Leading zeros are allowed beyond four digits: 0000A0b1 is still A0B1. The limit is on the
    // value, not on the length.
    const std::vector<TCase> cases{
        {"1409", "a0b1", 0x1409, 0xA0B1},
        {"  1409", " 0000A0b1", 0x1409, 0xA0B1},
        {"", "", own->Build(), own->Serial()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Build) + "/" + c.Serial);
        QString xml = valid;
        xml.replace(QStringLiteral("build=\"1409\""), QStringLiteral("build=\"%1\"").arg(QString::fromLatin1(c.Build)));
        xml.replace(QStringLiteral("serial=\"1021\""), QStringLiteral("serial=\"%1\"").arg(QString::fromLatin1(c.Serial)));
        // Fails when neither replacement found its text, as the case would then read the valid
        // file and prove nothing.
        ASSERT_NE(xml, valid);
        WriteFile(QStringLiteral("House.qzp"), xml.toUtf8());
        TProject read;
        read.SetFileName(Project.FileName());
        ASSERT_TRUE(read.Open());
        ASSERT_EQ(read.Modules().Count(), 1);
        EXPECT_EQ(read.Modules().Item(0)->Build(), c.ReadBuild);
        EXPECT_EQ(read.Modules().Item(0)->Serial(), c.ReadSerial);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    }
}

TEST_F(ProjectFileTest, AMissingFileOpensNothing)
{
    Project.SetFileName(Path(QStringLiteral("Missing.qzp")));
    // A missing file is reported by the return value alone, without an exception or a message. A
    // file that is there but cannot be read raises an exception instead.
    EXPECT_FALSE(Project.Open());
    EXPECT_FALSE(Project.Active());
    EXPECT_TRUE(Messages.isEmpty());
}

// A newer version's modules: 21 modules became 20 on the next save. An older file's module without
// a build takes the model's own.
TEST_F(ProjectFileTest, ModulesOfUnknownTypesAreKeptAsTheyAreAndAModuleWithoutABuildTakesTheModelsOwn)
{
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    const int build = Project.Modules().Item(0)->Build();
    QString xml = QString::fromUtf8(Project.ExportStream());
    const qsizetype start = xml.indexOf(QStringLiteral("<Module "));
    // The 9 is the length of the closing tag, so the piece holds the whole element.
    const qsizetype end = xml.indexOf(QStringLiteral("</Module>")) + 9;
    const QString module = xml.mid(start, end - start);
    QString unknown = module;
    unknown.replace(QStringLiteral("type=\"KMQ16\""), QStringLiteral("type=\"NOSUCH\""));
    // Indented as the writer indents, so that the element written back is the same text.
    unknown.replace(QStringLiteral("<Caption>"), QStringLiteral("<Future level=\"2\">\n        <Part>a &amp; b</Part>\n"
                                                                "        <Part></Part>\n      </Future>\n      <Caption>"));
    QString noBuild = module;
    // The blank after the attribute goes with it, so the attributes that remain are still
    // separated by one.
    noBuild.remove(QRegularExpression(QStringLiteral("build=\"[0-9A-F]+\" ")));
    // One module becomes two: the unknown one first, then the one without a build. The unknown
    // element must not disturb the reading of the one that follows.
    xml.replace(start, end - start, unknown + noBuild);
    WriteFile(QStringLiteral("House.qzp"), xml.toUtf8());

    // The second round reads the file that the first one saved. The unknown module must be there
    // again, with the same message and the same text.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TProject read;
        read.SetFileName(Project.FileName());
        ASSERT_TRUE(read.Open());
        EXPECT_EQ(Messages, QStringList{QStringLiteral("This project holds 1 module of a type that this version of QuorixLink cannot "
                                                       "show (NOSUCH). It stays in the project file as it is; open the project "
                                                       "with a newer version of QuorixLink to work on it.")});
        Messages.clear();
        // The unknown module is not in the list; it lives on only as text that the save puts back.
        ASSERT_EQ(read.Modules().Count(), 1);
        // The first check shows that the model's own build differs from the one in the export,
        // without which the second would prove little.
        EXPECT_NE(read.Modules().Item(0)->Build(), build);
        EXPECT_EQ(read.Modules().Item(0)->Build(), TModuleFactory::CreateModule(TModuleType::KMQ16)->Build());
        // Filling in the build and keeping the unknown element are not changes, so a project that
        // was only opened does not ask to be saved.
        EXPECT_FALSE(read.HasChanges());
        ASSERT_TRUE(read.Save(false));
        QFile file(Project.FileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Line ends as every XML reader reads them.
        EXPECT_EQ(QString::fromUtf8(file.readAll()).count(QString(unknown).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))), 1);
    }
}

// A file of many modules of types this version does not know: the box names the first eight types
// and stays a few lines long, while every module stays in the file.
TEST_F(ProjectFileTest, TheBoxOfManyUnknownTypesNamesTheFirstFew)
{
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    QString xml = QString::fromUtf8(Project.ExportStream());
    const qsizetype start = xml.indexOf(QStringLiteral("<Module "));
    const qsizetype end = xml.indexOf(QStringLiteral("</Module>")) + 9;
    const QString module = xml.mid(start, end - start);
    QString modules;
    // Each round gives its copy a type of its own, NEW0 to NEW299 with 60 letters after the
    // number, so that both the number of types and their length have to be cut.
    for (int i = 0; i < 300; ++i)
        modules += QString(module).replace(QStringLiteral("type=\"KMQ16\""),
                                           QStringLiteral("type=\"NEW%1%2\"").arg(i).arg(QString(60, u'x')));
    xml.replace(start, end - start, modules);
    WriteFile(QStringLiteral("House.qzp"), xml.toUtf8());

    TProject read;
    read.SetFileName(Project.FileName());
    ASSERT_TRUE(read.Open());
    // One box for all the modules, not one for each.
    ASSERT_EQ(Messages.size(), 1);
    // Each type cut to its first 40 characters.
    const QString named = QStringLiteral("(NEW0%1\u2026, NEW1%1\u2026").arg(QString(36, u'x'));
    // NEW0 and 36 letters make the 40 characters, and the ellipsis follows.
    EXPECT_TRUE(Messages.first().contains(named)) << Messages.first().toStdString();
    // NEW7 is the eighth type and the last one named. The ellipsis of its own cut and the one for
    // the remaining types stand side by side at the end of the list.
    EXPECT_TRUE(Messages.first().contains(QStringLiteral("NEW7")));
    EXPECT_FALSE(Messages.first().contains(QStringLiteral("NEW8")));
    EXPECT_TRUE(Messages.first().contains(QStringLiteral("\u2026, \u2026)")));
    // Eight names of 41 characters with their separators take about 344, which leaves room for the
    // sentences around them.
    EXPECT_LT(Messages.first().size(), 600);
    ASSERT_TRUE(read.Save(false));
    QFile file(Project.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The cut applies to the message alone: the file still has all 300 modules.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count(QStringLiteral("type=\"NEW")), 300);
}

// Files that cannot be read: each ends the opening with its message and leaves no module, layer
// or name of the file behind.
TEST_F(ProjectFileTest, MalformedFilesLeaveNothingBehind)
{
    // The messages below give addresses as 21 and 23, so hexadecimal notation has to be in force.
    // The object is named in order to last until the end of the test.
    const QuorixTest::THexadecimalAddresses notation;
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    TKMQ46* analog = dynamic_cast<TKMQ46*>(AddModule(Project, TModuleType::KMQ46, 0x2120, 0x22));
    ASSERT_NE(analog, nullptr);
    // With one value everywhere the calibration case can search for the text of step 0 followed by
    // 5.
    for (int id = 0; id < 4; ++id)
        for (int i = 0; i < TAnalogInChannel::CalibrationCount; ++i)
            analog->AnalogInputs().GetChannelBySubIdx(id)->SetCalibrationValue(i, 5);
    auto* glass = dynamic_cast<TOledGlassPanel*>(AddModule(Project, TModuleType::KMQ38, 0x1640, 0x23));
    ASSERT_NE(glass, nullptr);
    // The messages count pages from 1, so an icon on page index 1 is reported as being on page 2.
    glass->PagePicture(1).SetLcdIcon(TImagePosition::ipBottomLeft, PanelIcon());
    AddModule(Project, TModuleType::KMQ51_20, 0x2310, 0x24);
    // Three layers make layer 4 wrong; the case that removes two of them checks the singular in
    // the message.
    for (const char* layer : {"First", "Second", "Third"})
        Project.Layers().Add(QString::fromLatin1(layer));
    Project.SetName(QStringLiteral("Bad"));
    const QString valid = QString::fromUtf8(Project.ExportStream());
    const QString icon = BitmapToHexText(PanelIcon());
    const QString memory = Project.Modules().Item(0)->Memory().Serialize();

    // One damaged text and a part of the message that it must raise. A part is enough, since many
    // messages also name the module and its address.
    struct TCase
    {
        const char* Name;
        QString Xml;
        const char* Message;
    };
    const char* const notXml = "There was a problem reading the QZP file. It appears to be improperly formatted.";
    // Works on a copy and replaces each place where the text occurs, so the valid export stays the
    // same for the next case.
    const auto replaced = [&](const QString& from, const QString& to) { return QString(valid).replace(from, to); };
    // Every module's attribute with the text.
    const auto withAttribute = [&](const QString& name, const QString& text) {
        // The blank before the name ties the match to a whole attribute. Each module gets the
        // damaged value, and the first one read is the one that the message names.
        return QString(valid).replace(QRegularExpression(u' ' + name + QStringLiteral("=\"[0-9A-F]+\"")),
                                      QStringLiteral(" %1=\"%2\"").arg(name, text));
    };
    const auto withBuild = [&](const QString& text) { return withAttribute(QStringLiteral("build"), text); };
    const auto withSerial = [&](const QString& text) { return withAttribute(QStringLiteral("serial"), text); };
    // The glass panel's elements come before the edge-lit panel's.
    const auto insertedBeforeFirst = [&](const QString& at, const QString& what) { return QString(valid).insert(valid.indexOf(at), what); };
    // The last such place belongs to the edge-lit OLED panel, whose module was added last.
    const auto insertedBeforeLast = [&](const QString& at, const QString& what) { return QString(valid).insert(valid.lastIndexOf(at), what); };
    // The cases run from a broken document down to single values. An address of 300 fails because
    // it is more than one byte can hold, and a build of 12345 because it has more than 16 bits. A
    // surplus page, line or colour is an empty element put in after the last one allowed, so that
    // the count alone is wrong.
    const std::vector<TCase> cases{
        {"truncated", valid.left(valid.size() / 2), notXml},
        {"empty", QString(), notXml},
        {"not xml", QStringLiteral("QZP"), notXml},
        // Another program's XML file: a save would have overwritten it.
        {"root element of another file", replaced(QStringLiteral("Project>"), QStringLiteral("Palette>")), notXml},
        {"address not a number", replaced(QStringLiteral("address=\"21"), QStringLiteral("address=\"ZZ")),
         "A module of type KMQ16 has a damaged address list \"ZZ\": \"ZZ\" is not a hexadecimal address."},
        {"address beyond the bus", replaced(QStringLiteral("address=\"21"), QStringLiteral("address=\"300")),
         "A module of type KMQ16 has a damaged address list \"300\": \"300\" is not a hexadecimal address."},
        {"surplus address parts", replaced(QStringLiteral("address=\"21"), QStringLiteral("address=\"21,22,23,24,25,26,27,28,29")),
         "lists 9 addresses"},
        {"layer out of range", replaced(QStringLiteral("layer=\"0\""), QStringLiteral("layer=\"4\"")),
         "is on layer 4, but the project has 3 layers."},
        {"layer out of the one layer",
         replaced(QStringLiteral("layer=\"0\""), QStringLiteral("layer=\"4\""))
             .remove(QStringLiteral("<Layer>Second</Layer>"))
             .remove(QStringLiteral("<Layer>Third</Layer>")),
         "is on layer 4, but the project has 1 layer."},
        {"layer not a number", replaced(QStringLiteral("layer=\"0\""), QStringLiteral("layer=\"x\"")), "'x' is not a valid integer value"},
        {"build beyond 16 bits", withBuild(QStringLiteral("12345")), "not a firmware build"},
        // Read as no number, the current build gave the image another build's layout.
        {"build not a number", withBuild(QStringLiteral("ZZ")),
         "A module of type KMQ16 at address 21 has the build ZZ, which is not a firmware build."},
        {"build with a blank after it", withBuild(QStringLiteral("1409 ")), "has the build 1409 , which"},
        {"build with a sign", withBuild(QStringLiteral("-1")), "has the build -1, which"},
        {"serial not a number", withSerial(QStringLiteral("ZZ")),
         "A module of type KMQ16 at address 21 has the serial number ZZ, which is not a hexadecimal number from 0 to FFFF."},
        {"serial beyond 16 bits", withSerial(QStringLiteral("12345")), "has the serial number 12345, which"},
        {"memory too short", replaced(memory, memory.left(10)), "damaged memory image. The memory text has 10 characters"},
        {"sensor out of range", replaced(QStringLiteral("<Sensor Id=\"3\">"), QStringLiteral("<Sensor Id=\"9\">")), "no input 9"},
        {"calibration out of range", replaced(QStringLiteral("Index=\"0\">5<"), QStringLiteral("Index=\"0\">70000<")), "out of range"},
        {"surplus glass page", insertedBeforeFirst(QStringLiteral("</OledPages>"), QStringLiteral("<Page/>")),
         "glass panel has 8 pages, but the file holds more"},
        {"surplus edge-lit page", insertedBeforeLast(QStringLiteral("</OledPages>"), QStringLiteral("<Page/>")),
         "OLED panel has 8 pages, but the file holds more"},
        {"surplus line", insertedBeforeLast(QStringLiteral("</Page>"), QStringLiteral("<Line/>")), "has 9 lines, but the file holds more"},
        {"surplus colour", insertedBeforeFirst(QStringLiteral("</ColorPalettes>"), QStringLiteral("<Color Number=\"0\"/>")),
         "has 32 palette colours, but the file holds more"},
        {"colour out of range", replaced(QStringLiteral("<Color Number=\"31\">"), QStringLiteral("<Color Number=\"32\">")),
         "no palette colour 32"},
        {"page size not a number", replaced(QStringLiteral("Size=\"11\""), QStringLiteral("Size=\"big\"")), "'big' is not a valid integer value"},
        // A corner icon of a glass panel's page, cut short or no picture at all.
        {"glass icon cut short", replaced(icon, icon.left(icon.size() - 8)),
         "A module of type KMQ38 at address 23 has a damaged icon LcdBottomLeft on page 2."},
        {"glass icon no picture", replaced(QStringLiteral("<LcdTopRight></LcdTopRight>"), QStringLiteral("<LcdTopRight>00</LcdTopRight>")),
         "A module of type KMQ38 at address 23 has a damaged icon LcdTopRight on page 1."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A replacement whose search text no longer occurs leaves the text as it was. This stops
        // the test before it reads a valid file under the name of a damaged one.
        ASSERT_NE(c.Xml, valid);
        WriteFile(QStringLiteral("Bad.qzp"), c.Xml.toUtf8());
        TProject read;
        read.SetFileName(Path(QStringLiteral("Bad.qzp")));
        // Cleared in each round, so that a box is charged to the case that showed it.
        Messages.clear();
        try {
            read.Open();
            // Reached only when the opening raised nothing. The failure is noted and the remaining
            // checks still run.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.Message))) << e.Message().toStdString();
        }
        // The one box is the caller's.
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
        // The exception can come after parts of the file were read, such as modules that stood
        // before the damage. These checks show that the parts were taken out again.
        EXPECT_FALSE(read.Active());
        EXPECT_EQ(read.Modules().Count(), 0);
        EXPECT_EQ(read.Layers().Count(), 0);
        EXPECT_TRUE(read.Name().isEmpty());
        QFile file(Path(QStringLiteral("Bad.qzp")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Opening must not touch the file, however the reading ends.
        EXPECT_EQ(file.readAll(), c.Xml.toUtf8());
    }
}

// A memory text that cannot be an image was read with its other characters as 0 and every byte
// after a stray digit shifted: the next write sent those bytes to the module. Such a file is refused
// with the module named, and nothing of it is opened.
TEST_F(ProjectFileTest, DamagedMemoryTextsAreRefusedNamingTheModule)
{
    const QuorixTest::THexadecimalAddresses notation;
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    const QString valid = QString::fromUtf8(Project.ExportStream());
    const int size = Project.Modules().Item(0)->Memory().Size();
    // One bit for each byte of the image, rounded up to whole bytes: 20 bytes need 27 / 8 = 3.
    const int verification = (size + 7) / 8;

    // The file with the text of the element changed.
    const auto changed = [&](const QString& name, const std::function<void(QString&)>& change) {
        QString xml = valid;
        const QString start = u'<' + name + u'>';
        // The closing bracket is part of the search, so a search for Snapshot does not stop at
        // SnapshotVerification.
        const qsizetype from = xml.indexOf(start) + start.size();
        const qsizetype to = xml.indexOf(QStringLiteral("</") + name + u'>', from);
        QString text = xml.mid(from, to - from);
        change(text);
        // Only the first element of this name is changed. The export has a single module, so there
        // is no other one to confuse it with.
        return xml.replace(from, to - from, text);
    };
    const auto length = [&](const char* what, int characters, int needed) {
        // Builds the message for a text that is too short. Both numbers are in characters, two for
        // each byte.
        return QStringLiteral("The %1 text has %2 characters, but a memory image of %3 bytes needs %4.")
            .arg(QString::fromLatin1(what)).arg(characters).arg(size).arg(needed);
    };
    const auto odd = [](const char* what, int characters) {
        return QStringLiteral("The %1 text has an odd number of characters (%2), but each byte is two digits.")
            .arg(QString::fromLatin1(what)).arg(characters);
    };
    const auto character = [](const char* what, const char* c, int position) {
        // Positions count from 1, so a change at index 9 is reported at position 10.
        return QStringLiteral("The %1 text holds \"%2\" at position %3, which is not one of the digits 0-9 and A-F.")
            .arg(QString::fromLatin1(what), QString::fromLatin1(c)).arg(position);
    };
    struct TCase
    {
        const char* Name;
        QString Xml;
        QString Reason;
    };
    // The cases also fix the order of the checks. A missing digit leaves 2 * size - 1 characters,
    // an odd number too, but is reported as too short, whereas one digit too many is reported as
    // odd. A wrong character is refused even beyond the end of the image, where whole surplus
    // bytes would be accepted.
    const std::vector<TCase> cases{
        {"lower case", changed(QStringLiteral("Memory"), [](QString& t) { t[0] = u'f'; }), character("memory", "f", 1)},
        {"blank", changed(QStringLiteral("Memory"), [](QString& t) { t[9] = u' '; }), character("memory", " ", 10)},
        {"stray digit", changed(QStringLiteral("Memory"), [](QString& t) { t.insert(7, u'0'); }), odd("memory", 2 * size + 1)},
        {"digit missing", changed(QStringLiteral("Memory"), [](QString& t) { t.remove(7, 1); }), length("memory", 2 * size - 1, 2 * size)},
        {"lower case beyond the image", changed(QStringLiteral("Memory"), [](QString& t) { t += QStringLiteral("0a"); }),
         character("memory", "a", 2 * size + 2)},
        {"snapshot lower case", changed(QStringLiteral("Snapshot"), [](QString& t) { t[3] = u'a'; }), character("snapshot", "a", 4)},
        {"snapshot short", changed(QStringLiteral("Snapshot"), [](QString& t) { t.chop(2); }), length("snapshot", 2 * size - 2, 2 * size)},
        {"verification digit too many", changed(QStringLiteral("SnapshotVerification"), [](QString& t) { t += u'0'; }),
         odd("snapshot verification", 2 * verification + 1)},
        {"verification short", changed(QStringLiteral("SnapshotVerification"), [](QString& t) { t.chop(2); }),
         length("snapshot verification", 2 * verification - 2, 2 * verification)},
        {"verification letter", changed(QStringLiteral("SnapshotVerification"), [](QString& t) { t[2] = u'G'; }),
         character("snapshot verification", "G", 3)},
        // Without a verification only the work bytes are read, and checked.
        {"work bytes only", QString(changed(QStringLiteral("Memory"), [](QString& t) { t[1] = u'e'; }))
                                .remove(QRegularExpression(QStringLiteral("<SnapshotVerification>[0-9A-F]*</SnapshotVerification>"))),
         character("memory", "e", 2)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Guards against a change that did nothing, for instance because the image already had
        // that digit.
        ASSERT_NE(c.Xml, valid);
        WriteFile(QStringLiteral("Damaged.qzp"), c.Xml.toUtf8());
        TProject read;
        read.SetFileName(Path(QStringLiteral("Damaged.qzp")));
        try {
            read.Open();
            ADD_FAILURE() << "opened";
        } catch (const Exception& e) {
            // The whole message is compared here, so the type, the address and the reason each
            // have to be right.
            EXPECT_EQ(e.Message(), QStringLiteral("A module of type KMQ16 at address 21 has a damaged memory image. ") + c.Reason);
        }
        EXPECT_FALSE(read.Active());
        EXPECT_EQ(read.Modules().Count(), 0);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
        QFile file(Path(QStringLiteral("Damaged.qzp")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.Xml.toUtf8());
    }
}

// Another version of the program that gives a module more memory writes a larger image: the project
// opens with the image's own bytes, and is saved with them alone.
TEST_F(ProjectFileTest, ALargerImageOfAModuleOpensAndIsSavedAtItsOwnSize)
{
    TModule& written = *AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    QString xml = QString::fromUtf8(Project.ExportStream());
    // Puts the digits right before the closing tag. The bracket in the search keeps Snapshot and
    // SnapshotVerification apart here too.
    const auto append = [&](const QString& name, const QString& more) {
        xml.insert(xml.indexOf(QStringLiteral("</") + name + u'>'), more);
    };
    // Ten more bytes for both images. The two bytes of marks added below have 16 bits, enough for
    // these ten.
    append(QStringLiteral("Memory"), QStringLiteral("0102030405060708090A"));
    append(QStringLiteral("Snapshot"), QStringLiteral("1112131415161718191A"));
    append(QStringLiteral("SnapshotVerification"), QStringLiteral("FFFF"));
    WriteFile(QStringLiteral("Larger.qzp"), xml.toUtf8());

    TProject read;
    read.SetFileName(Path(QStringLiteral("Larger.qzp")));
    ASSERT_TRUE(read.Open());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    ASSERT_EQ(read.Modules().Count(), 1);
    // The surplus is dropped and not moved into the image, so the module equals the one that was
    // written at its usual size.
    ExpectSameModule(*read.Modules().Item(0), written);
    // Cutting the image to size is not a change, although the file holds more than the project.
    EXPECT_FALSE(read.HasChanges());

    ASSERT_TRUE(read.Save(false));
    QFile file(Path(QStringLiteral("Larger.qzp")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    // The bracket before the image shows that the element starts with it and the closing tag that
    // it ends there, so none of the surplus bytes were written.
    EXPECT_TRUE(saved.contains(u'>' + written.Memory().Serialize() + QStringLiteral("</Memory>")));
    EXPECT_TRUE(saved.contains(u'>' + written.Memory().SerializeSnapshotVerification() + QStringLiteral("</SnapshotVerification>")));
}

TEST_F(ProjectFileTest, ADamagedLineIconIsLeftEmptyAndTheProjectOpens)
{
    auto* oled = dynamic_cast<TEdgeLitOled*>(AddModule(Project, TModuleType::KMQ51_20, 0x2310, 0x24));
    ASSERT_NE(oled, nullptr);
    // Both icons of the line are the same picture. After the damage to the left one, the right one
    // and the text show that the rest of the line is still read.
    oled->Page(0).Picture().Lines(0).SetPictureLeft(PanelIcon());
    oled->Page(0).Picture().Lines(0).SetPictureRight(PanelIcon());
    oled->Page(0).Picture().Lines(0).SetTextMiddle(QStringLiteral("Hall"));
    const QString icon = BitmapToHexText(PanelIcon());
    QString xml = QString::fromUtf8(Project.ExportStream());
    // Cut short in the left icon; the right one stays whole.
    const QString damaged = QStringLiteral(">") + icon.left(icon.size() - 8) + QStringLiteral("<");
    // Replaces the opening tag with its 10 characters, the icon and the first character of the
    // closing tag, which makes the 11. The new text ends with that same character, so the closing
    // tag is whole again.
    xml.replace(xml.indexOf(QStringLiteral("<IconLeft>") + icon), icon.size() + 11, QStringLiteral("<IconLeft") + damaged);
    // Only the right icon may still be whole.
    ASSERT_EQ(xml.count(icon), 1);
    WriteFile(QStringLiteral("Icons.qzp"), xml.toUtf8());

    TProject read;
    read.SetFileName(Path(QStringLiteral("Icons.qzp")));
    ASSERT_TRUE(read.Open());
    // The damaged icon is dropped without a message, unlike a damaged corner icon of a glass
    // panel, which refuses the file.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    auto* readOled = dynamic_cast<TEdgeLitOled*>(read.Modules().GetByAddress(0x24));
    ASSERT_NE(readOled, nullptr);
    const TEdgeLitOledLine& line = readOled->Page(0).Picture().Lines(0);
    EXPECT_TRUE(line.PictureLeft().isNull());
    EXPECT_EQ(line.PictureRight().convertToFormat(QImage::Format_RGB32), PanelIcon());
    EXPECT_EQ(line.TextMiddle(), QStringLiteral("Hall"));
}

TEST_F(ProjectFileTest, SavingNeedsAFileName)
{
    Project.SetFileName(QString());
    try {
        Project.Save(false);
        ADD_FAILURE() << "saved";
    } catch (const Exception& e) {
        // The name is checked before anything is written, and the exception tells the caller what
        // is missing.
        EXPECT_EQ(e.Message(), QStringLiteral("Trying to save a project with no filename"));
    }
}

TEST_F(ProjectFileTest, AFailedSaveLeavesTheFileAsItWas)
{
    ASSERT_TRUE(Project.CreateNew());
    QFile file(Project.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed so that the same object can be opened again after the save and read from the start.
    file.close();
    // The folder of the project file is taken by a file: nothing can be written beside it.
    const QString blocked = Path(QStringLiteral("blocked"));
    WriteFile(QStringLiteral("blocked"), "x");
    Project.SetFileName(blocked + QStringLiteral("/House.qzp"));
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    // The exception has to reach the caller even with a backup asked for.
    EXPECT_THROW(Project.Save(true), Exception);
    // The object still has the first file name, although the project was given another one.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// A small project on a full disk was "saved" as an empty file and counted as saved.
TEST_F(ProjectFileTest, ASaveOnAFullDiskRaisesWithTheReasonAndKeepsFileAndChanges)
{
    ASSERT_TRUE(Project.CreateNew());
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    ASSERT_TRUE(Project.Save(false));
    QFile file(Project.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Keeps the project small, which is the case tested here. The file must still be larger than
    // the limit of 1024 bytes for the save to fail.
    ASSERT_LT(before.size(), 16384);
    // Gives the project a change, so that it can be seen whether the failed save counted it as
    // saved.
    Project.SetName(QStringLiteral("Changed"));

    // The limit holds while the function runs, so both the save and the question about changes
    // belong inside it. The result comes back as one text, made of the message and the state.
    const QString outcome = QuorixTest::RunWithFileSizeLimit(1024, [&]() -> QString {
        QString message;
        try {
            Project.Save(true);
        } catch (const Exception& e) {
            // Stays empty when the save raises nothing, and the comparison with the full message
            // then fails.
            message = e.Message();
        }
        return message + (Project.HasChanges() ? QStringLiteral(" (changed)") : QStringLiteral(" (saved)"));
    });
    EXPECT_EQ(outcome, QStringLiteral("Cannot write file \"%1\". %2 (changed)").arg(Project.FileName(), QuorixTest::FileTooLargeText()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old contents are still there, so the new text was not written straight over the file.
    EXPECT_EQ(file.readAll(), before);
}

// Two instances on one project: the later save overwrote the earlier one's changes unasked.
TEST_F(ProjectFileTest, SavingOverAFileChangedOnDiskAsksFirst)
{
    // The answerer reads this variable by reference, so the test can change the answer between two
    // saves without setting a new answerer.
    QMessageBox::StandardButton answer = QMessageBox::No;
    Quorix::SetMessageBoxAnswerer([&](QMessageBox& box) {
        Messages << box.text();
        return answer;
    });
    // Opens the file anew on each call and so shows what is on disk at that moment. A file that
    // cannot be opened gives an empty text, which fails the checks for a name.
    const auto fileText = [this] {
        QFile file(Project.FileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    ASSERT_TRUE(Project.CreateNew());
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x21);
    ASSERT_TRUE(Project.Save(false));
    TProject other;
    other.SetFileName(Project.FileName());
    ASSERT_TRUE(other.Open());
    other.SetName(QStringLiteral("Other"));
    // The file is as this project opened it, so its save goes through without a question.
    ASSERT_TRUE(other.Save(false));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();

    Project.SetName(QStringLiteral("Mine"));
    // A declined question makes the save return false. It is not an error, so there is no
    // exception, and the changes stay pending.
    EXPECT_FALSE(Project.Save(false));
    EXPECT_EQ(Messages, QStringList{QStringLiteral("The project file \"%1\" was changed on disk since it was opened or saved here, "
                                                   "perhaps by another instance of QuorixLink.\r\n\r\nSave over it and lose those "
                                                   "changes?")
                                        .arg(Project.FileName())});
    EXPECT_TRUE(fileText().contains(QStringLiteral("<Name>Other</Name>")));
    EXPECT_TRUE(Project.HasChanges());

    // The same save goes through once the answer is yes, and the project then counts as saved.
    answer = QMessageBox::Yes;
    EXPECT_TRUE(Project.Save(false));
    EXPECT_TRUE(fileText().contains(QStringLiteral("<Name>Mine</Name>")));
    EXPECT_FALSE(Project.HasChanges());
    // The other instance is asked in its turn.
    answer = QMessageBox::No;
    Messages.clear();
    // The file was replaced after this project's last save, so now this one is out of date.
    EXPECT_FALSE(other.Save(false));
    EXPECT_EQ(Messages.size(), 1);
    // Unchanged on disk, saved under another name, or gone: no question.
    EXPECT_TRUE(Project.Save(false));
    Project.SetFileName(Path(QStringLiteral("Copy.qzp")));
    // This file was neither opened nor saved by the project, so there is no earlier state to
    // compare it with. The answer is still no, which would turn any question into a failed save.
    WriteFile(QStringLiteral("Copy.qzp"), "chosen in the save dialog");
    EXPECT_TRUE(Project.Save(false));
    ASSERT_TRUE(QFile::remove(Project.FileName()));
    EXPECT_TRUE(Project.Save(false));
    // Still the one question that the other project asked; the three saves after it added none.
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(ProjectFileTest, AModuleWhoseImageCannotBeReadGetsItsFactoryDefaults)
{
    const QuorixTest::THexadecimalAddresses notation;
    // The real model class is kept, because the registration below holds for the whole program and
    // must be undone.
    const TModelClass kept = TModuleFactory::ModelClass(TModuleType::KMQ08);
    // Stands in for the real model with an image of 16 bytes. Its reading throws when byte 5 is
    // 0xEE, and otherwise takes the layer from the first word of the image.
    TModuleFactory::RegisterModelClass(TModuleType::KMQ08, [] {
        auto model = TModule::CreateNew<QuorixTest::TTestModel>(TModuleType::KMQ08, 16);
        model->SetBuild(0x1019);
        // The callback is stored in the model that it points at, so the pointer stays valid for as
        // long as the callback exists, also after the owner is handed on.
        QuorixTest::TTestModel* raw = model.get();
        model->OnDeserialize = [raw](int) {
            if (raw->Memory().Data(5) == 0xEE)
                throw Exception(QStringLiteral("damaged"));
            raw->SetLayer(raw->Memory().ReadWord(0, false));
        };
        return model;
    });
    Project.Layers().Add(QStringLiteral("One"));
    Project.Layers().Add(QStringLiteral("Two"));
    for (uint8_t address : {0x31, 0x32}) {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ08);
        module->Addresses().SetMainAddress(address);
        module->SetLayer(1);
        // The project owns the module from here on; the pointer that comes back is used to go on
        // working with it.
        TModule* added = Project.Modules().Add(std::move(module));
        added->Serialize();
    }
    // Only the first module gets the byte that makes its reading fail. The second shows that one
    // failure does not affect its neighbour.
    Project.Modules().Item(0)->Memory().SetData(5, 0xEE);
    ASSERT_TRUE(Project.Save(false));

    TProject read;
    read.SetFileName(Project.FileName());
    // The result is kept and checked later, so that the real model class is registered again even
    // when the opening fails. An assertion here would leave the test model in place for the tests
    // that follow.
    const bool opened = read.Open();
    TModuleFactory::RegisterModelClass(TModuleType::KMQ08, kept);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("A module of type KMQ08 at address 31 contains invalid data. To prevent incorrect "
                                                   "configuration, the module has been set to factory defaults.\r\n\r\nPlease "
                                                   "reconfigure the module.")});
    ASSERT_EQ(read.Modules().Count(), 2);
    // Both modules were saved on layer 1. The first is back on layer 0 with its factory defaults,
    // while the second keeps the layer that was read.
    EXPECT_EQ(read.Modules().Item(0)->Layer(), 0);
    EXPECT_EQ(read.Modules().Item(1)->Layer(), 1);
}
