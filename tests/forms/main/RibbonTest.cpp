// The ribbon on a laptop's screen, in the language of the run: what stays on its page and what
// gives way, and the commands that messages send the user to; and the letters it answers in every
// language.
#include "forms/main/MainFormFixture.h"

#include "forms/config/pages/BlindPage.h"
#include "forms/main/RibbonBar.h"
#include "forms/main/RibbonPage.h"
#include "forms/models/ModuleTreeTexts.h"

#include "app/QxConfig/DebugSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "support/ModalWindows.h"
#include "support/Screenshots.h"
#include "support/SimulatedTcpBus.h"
#include "support/TestLanguage.h"

#include "Quorix/Core/Models/Blinds.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Firmware/History.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class RibbonTest : public TMainFormFixture
{
};

// A place a message sends the user to: a ribbon page and a command on it, as the message words them.
struct TRibbonPath
{
    QString Message;
    QString Page;
    QString Command;
};

// The text as a button or tab shows it, on one line.
QString Shown(QString text)
{
    return text.remove(QLatin1Char('&')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Every "Page > Command" of the messages that tell the user where to click, in the language of the
// run; each names a ribbon page.
std::vector<TRibbonPath> MessagePaths()
{
    TFirmwareHistory critical(0x1234);
    critical.SetCritical(QStringLiteral("Fixes the clock"));
    std::unique_ptr<TModule> blinds = TModuleFactory::CreateModule(TModuleType::KMQ29);
    TConfigFormBlindV2 blindPage(*static_cast<TKMQ76&>(*blinds).Blinds().GetChannelBySubIdx(0));
    // The page makes its rows, the note among them, once it knows its module.
    blindPage.SetModule(blinds.get());
    const QStringList messages = {
        BuildCellHint({&critical}),
        blindPage.findChild<QLabel*>(QStringLiteral("lblSlatsModeFirmwareUpgrade"))->text(),
        Tr("QxSynchronization", "Inactive modules cannot be synced because they have not been detected during a "
                                "scan,\r\nare virtual modules or require a firmware update (cfr. Tools > Firmware "
                                "updates)."),
    };
    static const QRegularExpression path(QStringLiteral("(\\S+) > ([^.)\\r\\n]+)"));
    std::vector<TRibbonPath> paths;
    for (const QString& message : messages) {
        const std::size_t before = paths.size();
        for (const QRegularExpressionMatch& match : path.globalMatch(message))
            paths.push_back({message, match.captured(1), match.captured(2).trimmed()});
        EXPECT_GT(paths.size(), before) << message.toStdString();
    }
    return paths;
}

// The button of the page whose command shows the text.
QToolButton* ButtonShowing(QWidget& page, const QString& text)
{
    for (QToolButton* button : page.findChildren<QToolButton*>())
        if (button->defaultAction() && Shown(button->text()) == text)
            return button;
    return nullptr;
}

bool ShownWhole(const QToolButton& button)
{
    return button.isVisible() && button.visibleRegion().boundingRect() == button.rect()
           && button.width() >= button.sizeHint().width();
}

// The right edge of what the page shows, in the coordinates of the widget.
int ShownRight(const QWidget& page, const QWidget& widget)
{
    int right = 0;
    for (const QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            right = std::max(right, child->mapTo(&widget, QPoint(child->width(), 0)).x());
    return right;
}

} // namespace

// On a laptop's screen, 1280x720 and 1366x768, offline and connected (when the traffic meter
// takes its room), every command of every ribbon page is in reach: whole on the page, or in its
// overflow menu; none hides behind a scroll bar. The installer's main commands stay on their
// page: Quick connect and Disconnect, Scan, Synchronize and Sync clock, and every command that a
// message sends the user to ("Tools > Firmware updates").
TEST_F(RibbonTest, EveryCommandIsInReachAndTheMainOnesStayOnTheirPage)
{
    Settings.Debug().SetAllowDebugDialog(true);
    TSimulatedTcpBus bus;
    TModResource resources;
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp", bus.Port())}, &resources);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* ribbon = form->findChild<QTabWidget*>("pageControlRibbon");
    ASSERT_NE(ribbon, nullptr);
    std::vector<QAction*> kept;
    for (TCommandId id : {TCommandId::actQuickConnect, TCommandId::actDisconnect, TCommandId::actScan,
                          TCommandId::actSynchronize, TCommandId::actSetClock})
        kept.push_back(form->Action(id));
    const std::vector<TRibbonPath> paths = MessagePaths();

    for (const bool online : {false, true}) {
        if (online) {
            ASSERT_TRUE(Trigger(*form, TCommandId::actQuickConnect));
            ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 10000));
        }
        for (const QSize size : {QSize(1280, 720), QSize(1366, 768)}) {
            const QString state = QStringLiteral("%1%2").arg(size.width()).arg(online ? "Online" : "Offline");
            SCOPED_TRACE(state.toStdString());
            form->resize(size);
            form->UpdateActionStates();
            QCoreApplication::processEvents();
            ASSERT_EQ(form->width(), size.width());
            std::size_t keptFound = 0;
            for (int i = 0; i < ribbon->count(); ++i) {
                SCOPED_TRACE(ribbon->tabText(i).toStdString());
                ASSERT_TRUE(ribbon->isTabVisible(i));
                ribbon->setCurrentIndex(i);
                QCoreApplication::processEvents();
                QWidget& page = *ribbon->widget(i);
                for (const QScrollBar* bar : page.findChildren<QScrollBar*>())
                    EXPECT_FALSE(bar->isVisible());
                auto* overflow = page.findChild<QToolButton*>("btnRibbonOverflow");
                ASSERT_TRUE(overflow && overflow->menu());
                Q_EMIT overflow->menu()->aboutToShow();
                const QList<QAction*> overflowed = overflow->menu()->actions();
                int shown = 0;
                for (QToolButton* button : page.findChildren<QToolButton*>()) {
                    if (!button->defaultAction() || button == overflow)
                        continue;
                    const std::string name = button->objectName().toStdString();
                    const bool isKept =
                        std::find(kept.begin(), kept.end(), button->defaultAction()) != kept.end();
                    keptFound += isKept ? 1 : 0;
                    if (ShownWhole(*button)) {
                        ++shown;
                        EXPECT_FALSE(overflowed.contains(button->defaultAction())) << name;
                        continue;
                    }
                    EXPECT_FALSE(isKept) << name << " left its page";
                    EXPECT_TRUE(overflow->isVisible() && overflowed.contains(button->defaultAction())) << name;
                }
                EXPECT_GT(shown, 0);
                for (const TRibbonPath& path : paths) {
                    if (Shown(ribbon->tabText(i)) != path.Page)
                        continue;
                    QToolButton* button = ButtonShowing(page, path.Command);
                    EXPECT_TRUE(button && ShownWhole(*button))
                        << "\"" << path.Command.toStdString() << "\" is not on its page: " << path.Message.toStdString();
                }
                EXPECT_TRUE(SaveScreenshot(*form, QStringLiteral("Ribbon%1%2").arg(page.objectName().mid(3), state)));
                if (overflow->isVisible()) {
                    overflow->menu()->adjustSize();
                    EXPECT_TRUE(SaveScreenshot(*overflow->menu(),
                                               QStringLiteral("RibbonOverflow%1%2").arg(page.objectName().mid(3), state)));
                }
            }
            EXPECT_EQ(keptFound, kept.size());
            // Every page a message names is a page of the ribbon.
            for (const TRibbonPath& path : paths) {
                bool found = false;
                for (int i = 0; i < ribbon->count(); ++i)
                    found = found || Shown(ribbon->tabText(i)) == path.Page;
                EXPECT_TRUE(found) << "no page \"" << path.Page.toStdString() << "\": " << path.Message.toStdString();
            }
        }
    }
}

// Connected (when the traffic meter takes its room), the corner's links, Troubleshooting and the
// web site, keep their captions beside every page wherever they fit beside it as it stands, its
// labels on two lines where they wrap even beside the shrunk corner: at 1280 they do, in every
// language. They give way only where their captions truly lack the room, and never while the page's
// labels wrap that one line beside the shrunk corner would hold.
TEST_F(RibbonTest, TheCornerLinksKeepTheirCaptionsWhereTheyFit)
{
    TSimulatedTcpBus bus;
    TModResource resources;
    auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp", bus.Port())}, &resources);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickConnect));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 10000));
    auto& bar = *form->findChild<QWidget*>("pnlRibbon");
    auto& corner = *form->findChild<QWidget*>("pnlRibbonCorner");
    auto& ribbon = *form->findChild<QTabWidget*>("pageControlRibbon");
    const int spacing = bar.layout()->spacing();
    const std::vector<QToolButton*> links = {form->findChild<QToolButton*>("btnTroubleshooting"),
                                             form->findChild<QToolButton*>("btnGoToSarnik")};
    const auto showPage = [&](int i) {
        QTest::mouseClick(ribbon.tabBar(), Qt::LeftButton, {}, ribbon.tabBar()->tabRect(i).center());
        QCoreApplication::processEvents();
        return ribbon.currentIndex() == i;
    };
    // On a wide screen: each page on one line, the corner with its captions.
    form->resize(1920, 1080);
    QCoreApplication::processEvents();
    std::map<int, int> oneLine;
    for (int i = 0; i < ribbon.count(); ++i) {
        if (ribbon.isTabVisible(i)) {
            ASSERT_TRUE(showPage(i));
            oneLine[i] = ShownRight(*ribbon.widget(i), bar);
        }
    }
    ASSERT_EQ(links[0]->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    const int wholeCorner = corner.width();
    // Shrunk, the links show only their pictures.
    for (QToolButton* link : links)
        link->setToolButtonStyle(Qt::ToolButtonIconOnly);
    corner.layout()->activate();
    const int shrunkCorner = corner.sizeHint().width();
    for (QToolButton* link : links)
        link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QCoreApplication::processEvents();
    // Where the captions are no wider than the traffic meter, shrinking gains nothing: they stay.
    ASSERT_LE(shrunkCorner, wholeCorner);

    struct TCase
    {
        int Width;
        // Whether they show: at 1280 they stand beside every page in every language.
        std::optional<bool> Captions;
    };
    for (const TCase test : {TCase{1024, {}}, TCase{1280, true}, TCase{1366, {}}}) {
        form->resize(test.Width, 720);
        QCoreApplication::processEvents();
        ASSERT_EQ(form->width(), test.Width);
        for (const auto& [i, oneLineRight] : oneLine) {
            ASSERT_TRUE(showPage(i));
            const QString state =
                QStringLiteral("RibbonCorner%1%2").arg(ribbon.widget(i)->objectName().mid(3)).arg(test.Width);
            SCOPED_TRACE(state.toStdString());
            const int pageRight = ShownRight(*ribbon.widget(i), bar);
            const bool captions = links[0]->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
            if (test.Captions) {
                EXPECT_EQ(captions, *test.Captions);
            }
            for (QToolButton* link : links) {
                EXPECT_EQ(link->toolButtonStyle(), links[0]->toolButtonStyle()) << link->objectName().toStdString();
                EXPECT_TRUE(ShownWhole(*link)) << link->objectName().toStdString();
            }
            EXPECT_LE(pageRight, corner.x()) << "the corner covers the page";
            if (!captions) {
                EXPECT_LT(corner.width(), wholeCorner) << "shrunk for nothing";
                EXPECT_GT(pageRight + spacing + wholeCorner, bar.width()) << "the captions would fit";
            } else if (pageRight < oneLineRight) {
                EXPECT_GT(oneLineRight + spacing + shrunkCorner, bar.width())
                    << "the labels would keep one line beside the shrunk corner";
            }
            EXPECT_TRUE(SaveScreenshot(*form, state));
        }
    }
}

// Where the ribbon narrows, what gives way follows one order: the corner shrinks, then the labels
// wrap, then the seldom commands leave for the overflow menu, then the usual ones, the kept ones last.
// Where the labels wrap even beside the shrunk corner, the corner is whole again while it fits
// beside them: with a corner of short texts, as shrinking it saves less room than wrapping.
TEST(RibbonBar, GivesWayInItsOneOrder)
{
    struct TCase
    {
        const char* Help;
        const char* Status;
        const char* Order;
    };
    for (const TCase& test :
         {TCase{"Troubleshooting and questions", "A new version is available",
                "whole one line |shrunk one line |shrunk wrapped |shrunk wrapped Close project;|"
                "shrunk wrapped Close project;Open project;|shrunk wrapped Close project;Open project;Scan the bus;"},
          TCase{"Help", "OK",
                "whole one line |shrunk one line |whole wrapped |shrunk wrapped |shrunk wrapped Close project;|"
                "shrunk wrapped Close project;Open project;|"
                "shrunk wrapped Close project;Open project;Scan the bus;"}}) {
        SCOPED_TRACE(test.Help);
        // A child takes any width it is given, below its minimum too.
        QWidget window;
        window.resize(1200, 200);
        TRibbonBar& bar = *new TRibbonBar(&window);
        QAction close(QStringLiteral("Close project")), open(QStringLiteral("Open project")),
            scan(QStringLiteral("Scan the bus")), help(QString::fromLatin1(test.Help));
        for (QAction* action : {&close, &open, &scan, &help})
            action->setObjectName(QStringLiteral("act") + action->text().remove(u' '));
        TRibbonPage* page = bar.AddPage(QStringLiteral("Home"), "tabHome");
        page->AddGroup(QStringLiteral("Project"), {{&close, TRibbonRank::rrSeldom}, {&open, TRibbonRank::rrUsual}});
        page->AddGroup(QStringLiteral("Modules"), {{&scan, TRibbonRank::rrKept}});
        auto* corner = new QWidget;
        auto* cornerLayout = new QHBoxLayout(corner);
        auto* helpButton = new QToolButton(corner);
        helpButton->setDefaultAction(&help);
        helpButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The status on a panel of its own, as the program-update panel holds it.
        auto* panel = new QWidget(corner);
        auto* status = new QLabel(QString::fromLatin1(test.Status), panel);
        (new QHBoxLayout(panel))->addWidget(status);
        cornerLayout->addWidget(helpButton);
        cornerLayout->addWidget(panel);
        bar.SetCorner(corner, {helpButton}, {status});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        const auto button = [page](QAction& action) {
            return page->findChild<TRibbonButton*>(QStringLiteral("btn") + action.objectName().mid(3));
        };
        const auto state = [&] {
            QString gone;
            for (QAction* action : {&close, &open, &scan})
                if (!button(*action)->isVisibleTo(page))
                    gone += action->text() + u';';
            return QStringLiteral("%1 %2 %3")
                .arg(bar.CornerShrunk() ? "shrunk" : "whole", button(scan)->Wrapped() ? "wrapped" : "one line", gone);
        };
        const auto resize = [&](int width) {
            bar.setGeometry(0, 0, width, bar.sizeHint().height());
            QCoreApplication::processEvents();
        };
        QStringList states;
        std::map<int, QString> narrowing;
        for (int width = 1200; width >= 40; width -= 4) {
            resize(width);
            narrowing[width] = state();
            if (states.isEmpty() || states.last() != state())
                states << state();
            EXPECT_EQ(status->isVisibleTo(&bar), !bar.CornerShrunk());
            EXPECT_EQ(helpButton->toolButtonStyle(),
                      bar.CornerShrunk() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        }
        EXPECT_EQ(states.join(u'|').toStdString(), test.Order);
        Q_EMIT page->findChild<QToolButton*>("btnRibbonOverflow")->menu()->aboutToShow();
        EXPECT_EQ(page->findChild<QToolButton*>("btnRibbonOverflow")->menu()->actions().count(&scan), 1)
            << "what left stays in reach";
        // Widening passes the same states.
        for (const auto& [width, narrowed] : narrowing) {
            resize(width);
            EXPECT_EQ(state().toStdString(), narrowed.toStdString()) << width;
        }
    }
}

// In every language the ribbon answers the letters of its captions, as the file menu does: on
// "Home" Quick connect, Disconnect and Connect; on "Tools" Power consumption, whose own shortcut is
// its letter, and Advanced mode, whose caption keeps a letter when it turns into "Normal mode".
// No two texts that show at once share a letter, or the key would press neither.
TEST_F(RibbonTest, TheRibbonAnswersItsLettersInEveryLanguage)
{
    AnswerQuestionsYes();
    QStringList shown;
    // The connection is made while its wait shows; the other windows only show.
    SetDialogAnswerer([&](QDialog& dialog) {
        shown << dialog.objectName();
        if (dialog.objectName() == "MakingNetworkConnectionDialog") {
            EXPECT_TRUE(RunUntilClosed(dialog));
        }
    });
    Settings.Debug().SetAllowDebugDialog(true);
    Settings.SetShowAddressWarning(true);
    Settings.SetDecimalAddresses(true);
    TSimulatedTcpBus bus;
    const QString file = WriteProject("Home.qzp", bus.Port());
    for (const char* language : {"en", "nl", "fr"}) {
        SCOPED_TRACE(language);
        const TInterfaceLanguage texts{QString::fromLatin1(language)};
        ASSERT_EQ(texts.Error(), "");
        auto form = MakeForm({"QuorixLink", file});
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->findChild<QWidget*>("pnlAddressWarning")->isVisible());
        // The English menus keep the letters that their texts have always shared.
        const QStringList clashes = QLatin1String(language) == "en" ? ShownMnemonicClashes(*form) : MnemonicClashes(*form);
        EXPECT_EQ(clashes.join(u'\n').toStdString(), "");
        auto& ribbon = *form->findChild<QTabWidget*>("pageControlRibbon");
        const auto action = [&form](TCommandId id) -> QAction& {
            form->UpdateActionStates();
            return *form->Action(id);
        };

        PressLetterOf(*form, action(TCommandId::actQuickConnect));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 10000));
        PressLetterOf(*form, action(TCommandId::actDisconnect));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Project().Online(); }, 10000));
        PressLetterOf(*form, action(TCommandId::actConnect));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.contains("ConnectionDialog"); }, 10000));

        ribbon.setCurrentWidget(form->findChild<QWidget*>("tabTools"));
        PressLetterOf(*form, action(TCommandId::actPowerUsage));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.contains("PowerUsageForm"); }, 10000));
        for (const bool advanced : {true, false}) {
            PressLetterOf(*form, action(TCommandId::actAdvancedMode));
            EXPECT_TRUE(QTest::qWaitFor([&] { return Settings.AdvancedMode() == advanced; }, 10000));
        }
        shown.clear();
        form->Project().Close();
    }
}
