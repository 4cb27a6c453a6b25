// Names, remarks, units, project fields and what was typed look like markup: every road by which
// they reach a message, a label, a tooltip or a chart shows them as they are stored.
#include "MainFormFixture.h"

#include "forms/actions/ActionDialog.h"
#include "forms/config/pages/AnalogSensorPage.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/operate/OperateWindow.h"
#include "forms/project/ProjectInfoDialog.h"

#include "app/QxApp/NoticeLine.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Core/Models/Dimmers.h"
#include "Quorix/Core/Models/WeatherStation.h"
#include "Quorix/Core/Module/Module.h"

#include "support/MarkupLabels.h"
#include "support/NamedChild.h"
#include "support/Screenshots.h"
#include "support/ShortcutMarks.h"
#include "support/WindowLook.h"

#include <gtest/gtest.h>

#include <QChartView>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// What a text in the format shows: as written, or as Qt reads it where it reads it as markup. A
// tooltip has no format of its own: Qt reads it as in the automatic one.
QString Shown(const QString& text, Qt::TextFormat format)
{
    if (!ReadsAsMarkup(text, format))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QString Shown(const QLabel& label)
{
    return Shown(label.text(), label.textFormat());
}

const QString ModuleName = QStringLiteral("<b>x</b>");
const QString ChannelName = QStringLiteral("<i>y</i>");
const QString Remark = QStringLiteral("<img src=missing>");
const QString UnknownType = QStringLiteral("<img src=missing>");
const QString DateModified = QStringLiteral("<b>x</b>");
// A unit holds six characters.
const QString Unit = QStringLiteral("<b>x");
// Names that Qt would take for a shortcut mark in a caption.
const QString Ampersand = NamesWithAmpersand().at(0);
const QString SpacedAmpersand = NamesWithAmpersand().at(1);
const QString LeadingAmpersand = NamesWithAmpersand().at(2);

// The captions of the window that Qt reads for a shortcut mark, as drawn.
QString DrawnCaptions(const QWidget& window)
{
    return DrawnCaption(ShortcutCaptions(window).join(u'\n'));
}

class TextsAsWritten : public TMainFormFixture
{
protected:
    // Every message box is answered: No where it asks, else OK; what it showed is kept.
    TextsAsWritten()
    {
        SetMessageBoxAnswerer([this](QMessageBox& box) {
            Boxes << Shown(box.text(), box.textFormat());
            return box.standardButtons() & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok;
        });
    }

    // A relay module, an analog module, a weather station, a 0-10 V dimmer and a module of a type no
    // version knows, each holding a marker in every text it keeps; the project file marks its date
    // of change.
    QString WriteMarkedProject()
    {
        TProject project;
        project.SetFileName(Path(QStringLiteral("Marked.qzp")));
        TModule* relays = AddModule(project, TModuleType::KMQ16, 0x1409, 0x10);
        relays->SetCaption(ModuleName);
        relays->SetRemark(Remark);
        relays->Channels().Item(1)->SetCaption(ChannelName);
        relays->Channels().Item(2)->SetCaption(Ampersand);
        relays->Channels().Item(3)->SetCaption(SpacedAmpersand);
        relays->Serialize();
        auto& analog = dynamic_cast<TKMQ46&>(*AddModule(project, TModuleType::KMQ46, 0x2120, 0x40));
        analog.AnalogInputs().GetChannelBySubIdx(0)->SetUnitCharacter(Unit);
        analog.AnalogInputs().GetChannelBySubIdx(1)->SetCaption(Ampersand);
        analog.AlarmOutputs().GetChannelBySubIdx(0)->SetCaption(SpacedAmpersand);
        analog.Serialize();
        auto& meteo = dynamic_cast<TKMMETEO&>(*AddModule(project, TModuleType::kmMETEO, 0x1626, 0x41));
        meteo.AlarmOutputs().GetChannelBySubIdx(0)->SetCaption(Ampersand);
        meteo.Serialize();
        auto& dimmer = dynamic_cast<TKMQ36_20&>(*AddModule(project, TModuleType::KMQ36_20, 0x2614, 0x42));
        dimmer.DimChannels().GetChannelBySubIdx(1)->SetCaption(SpacedAmpersand);
        dimmer.Serialize();
        AddModule(project, TModuleType::KMQ07, 0x0819, 0x1A);
        QString xml = QString::fromUtf8(project.ExportStream());
        xml.replace(QStringLiteral("type=\"KMQ07\""), QStringLiteral("type=\"%1\"").arg(UnknownType.toHtmlEscaped()));
        xml.replace(QRegularExpression(QStringLiteral("<DateModified>[^<]*</DateModified>")),
                    QStringLiteral("<DateModified>%1</DateModified>").arg(DateModified.toHtmlEscaped()));
        WriteFile(QStringLiteral("Marked.qzp"), xml.toUtf8());
        return project.FileName();
    }

    QStringList Boxes;
};

// Each road opens its window from the main window holding the marked project, and returns the
// characters its widget shows; the window is rendered, which checks every label of it.
struct TRoad
{
    const char* Name;
    QString Stored;
    std::function<QString(TMainForm&)> Shown;
};

TEST_F(TextsAsWritten, EveryRoadShowsTheCharactersStored)
{
    auto form = MakeForm({"QuorixLink", WriteMarkedProject()});
    ASSERT_TRUE(form->Project().Active());
    TModule& relays = *form->Project().Modules().GetByAddress(0x10);
    TAnalogInChannel& input = *dynamic_cast<TKMQ46&>(*form->Project().Modules().GetByAddress(0x40))
                                   .AnalogInputs()
                                   .GetChannelBySubIdx(0);
    const QStringList startBoxes = Boxes;
    const auto operate = [&relays](TMainForm& main) -> QWidget& {
        main.OpenOperateWindow(relays, {});
        return *main.OperateWindowOf(relays);
    };
    // The module's configuration window as the main window opens it, its captions as drawn; a name
    // typed first into the field of the object name given, over what it held.
    const auto configure = [](TMainForm& main, uint8_t address, const QString& name, const QString& field = {},
                              const QString& typed = {}) {
        QString captions;
        SetDialogAnswerer([&](QDialog& window) {
            if (!field.isEmpty()) {
                auto* edit = window.findChild<QLineEdit*>(field);
                ShowTabsOf(*edit);
                edit->selectAll();
                QTest::keyClicks(edit, typed);
            }
            SaveScreenshot(window, name);
            captions = DrawnCaptions(window);
            window.reject();
        });
        main.SelectModuleNode(main.Project().Modules().GetByAddress(address));
        EXPECT_TRUE(Trigger(main, TCommandId::actConfigureModule));
        SetDialogAnswerer({});
        return captions;
    };
    // The Action dialog of a new link between two of the relays' channels, its captions as drawn.
    const auto linkRelays = [&relays](TMainForm& main) {
        QString captions;
        SetDialogAnswerer([&](QDialog& shown) {
            auto& dialog = dynamic_cast<TActionDialog&>(shown);
            dialog.SetSubject(relays.Channels().Item(2));
            dialog.SetInitiator(relays.Channels().Item(3));
            SaveScreenshot(dialog, QStringLiteral("MarkedActionDialog"));
            captions = DrawnCaptions(dialog);
            dialog.reject();
        });
        main.SelectChannelNode(relays.Channels().Item(2));
        EXPECT_TRUE(Trigger(main, TCommandId::actAddAction));
        SetDialogAnswerer({});
        return captions;
    };

    const std::vector<TRoad> roads{
        {"the unknown-type notice when the project opens", UnknownType,
         [&](TMainForm&) { return startBoxes.join(u'\n'); }},
        {"the module tree's hint over the module's name", Remark,
         [&](TMainForm& main) {
             const QModelIndex name = main.TreeModel().IndexOfModule(&relays);
             return Shown(name.data(Qt::ToolTipRole).toString(), Qt::AutoText);
         }},
        {"the Remove module question", ModuleName,
         [&](TMainForm& main) {
             Boxes.clear();
             main.SelectModuleNode(&relays);
             EXPECT_TRUE(Trigger(main, TCommandId::actRemoveModule));
             return Boxes.join(u'\n');
         }},
        {"the Operate window's module line", ModuleName,
         [&](TMainForm& main) {
             QWidget& window = operate(main);
             SaveScreenshot(window, QStringLiteral("MarkedOperate"));
             return Shown(*window.findChild<QLabel*>(QStringLiteral("lblModule")));
         }},
        {"the Operate window's channel tile", ChannelName,
         [&](TMainForm& main) {
             QWidget& window = operate(main);
             const QString tile = QStringLiteral("tile%1").arg(relays.Channels().Item(1)->ChannelIdx());
             return Shown(*window.findChild<QWidget*>(tile)->findChild<QLabel*>(QStringLiteral("lblName")));
         }},
        {"the Action dialog's Subject", Ampersand, linkRelays},
        {"the Action dialog's Initiator", SpacedAmpersand, linkRelays},
        {"the analog module's Sensors tab", Ampersand,
         [&](TMainForm& main) { return configure(main, 0x40, QStringLiteral("MarkedAnalogModule")); }},
        {"the analog module's Alarms tab", SpacedAmpersand,
         [&](TMainForm& main) { return configure(main, 0x40, QStringLiteral("MarkedAnalogModule")); }},
        {"the weather station's Alarms tab", Ampersand,
         [&](TMainForm& main) { return configure(main, 0x41, QStringLiteral("MarkedWeatherStation")); }},
        {"the 0-10 V dimmer's channel tab", SpacedAmpersand,
         [&](TMainForm& main) { return configure(main, 0x42, QStringLiteral("MarkedZeroTenVoltDimmer")); }},
        {"a name typed for an analog sensor, on its tab", LeadingAmpersand,
         [&](TMainForm& main) {
             return configure(main, 0x40, QStringLiteral("MarkedAnalogModuleTyped"), QStringLiteral("txtSensorName"),
                              LeadingAmpersand);
         }},
        {"a name typed for a 0-10 V channel, on its tab", LeadingAmpersand,
         [&](TMainForm& main) {
             return configure(main, 0x42, QStringLiteral("MarkedZeroTenVoltDimmerTyped"),
                              QStringLiteral("txtChannelName"), LeadingAmpersand);
         }},
        {"Project Information's date of change", DateModified,
         [&](TMainForm& main) {
             TProjectInfoDialog dialog(&main, main.Project());
             SaveScreenshot(dialog, QStringLiteral("MarkedProjectInfo"));
             return Shown(*dialog.findChild<QLabel*>(QStringLiteral("lblModified")));
         }},
        {"the analog input's chart axis", Unit,
         [&](TMainForm&) {
             TConfigFormAnalogSensor page(nullptr, input);
             auto* chart = page.findChild<QChartView*>();
             auto* tabs = page.findChild<QTabWidget*>();
             for (int tab = 0; tab < tabs->count(); ++tab)
                 if (tabs->widget(tab)->isAncestorOf(chart))
                     tabs->setCurrentIndex(tab);
             page.resize(900, 600);
             page.show();
             SettleLayouts();
             SaveScreenshot(page, QStringLiteral("MarkedAnalogInput"));
             QStringList titles;
             for (QGraphicsItem* item : chart->scene()->items())
                 if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item))
                     titles << text->toPlainText();
             return titles.join(u'\n');
         }},
        {"the line that tells what a typed text left out", QStringLiteral("<h1>24</h1>"),
         [&](TMainForm&) {
             QWidget window;
             auto* edit = new QLineEdit(&window);
             (new QVBoxLayout(&window))->addWidget(edit);
             window.show();
             TNoticeLine line(*edit);
             line.Show(QStringLiteral("\"<h1>24</h1>\""));
             return Shown(*window.findChild<QLabel*>(QStringLiteral("lblEditNotice")));
         }},
        // A project file whose module stands at no bus address is refused, naming the value.
        {"the box of a file with an address beyond the bus", QStringLiteral("\"300\""),
         [&](TMainForm&) {
             QFile marked(form->Project().FileName());
             EXPECT_TRUE(marked.open(QIODevice::ReadOnly));
             WriteFile(QStringLiteral("Beyond.qzp"), marked.readAll().replace("address=\"10", "address=\"300"));
             Boxes.clear();
             auto beyond = MakeForm({"QuorixLink", Path(QStringLiteral("Beyond.qzp"))});
             EXPECT_FALSE(beyond->Project().Active());
             return Boxes.join(u'\n');
         }},
        {"the notice of a sensor file's unit", QStringLiteral("<img src=/dev/zero>"),
         [&](TMainForm&) {
             WriteFile(QStringLiteral("Marked.qzs"), "[Info]\r\nUnitCharacter=<img src=/dev/zero>\r\n[Data]\r\n");
             FileAnswer = Path(QStringLiteral("Marked.qzs"));
             TConfigFormAnalogSensor page(nullptr, input);
             Boxes.clear();
             page.findChild<QPushButton*>(QStringLiteral("btnLoadDatafile"))->click();
             return Boxes.join(u'\n');
         }},
        {"the main window's title", QStringLiteral("T[*]x.qzp"),
         [&](TMainForm&) {
             const QString named = Path(QStringLiteral("T[*]x.qzp"));
             EXPECT_TRUE(QFile::copy(form->Project().FileName(), named));
             auto titled = MakeForm({"QuorixLink", named});
             titled->winId();
             return titled->windowHandle()->title();
         }},
    };
    for (const TRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        EXPECT_TRUE(road.Shown(*form).contains(road.Stored)) << road.Stored.toStdString();
    }
}

} // namespace
