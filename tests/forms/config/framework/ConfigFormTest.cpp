// The configuration window framework through a small test window: the order of the pages, the
// pages it leaves out, validation, and a close that always saves once.
#include "forms/config/framework/ConfigForm.h"
#include "forms/common/HintImageFrame.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Memory.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Exception.h"
#include "support/Catalogues.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A page that writes what happens to it into the shared log; its caption field is saved into the
// module's caption.
class TLoggedPart : public TConfigPart
{
public:
    // The body uses Name, not name, because the argument has been moved into the field by then.
    // Name does three jobs: it starts each log entry, names the edit field and ends the help text.
    // Log is kept by reference, so the list must outlive the page; the tests pass the fixture's
    // own list and keep the window local to the test body.
    TLoggedPart(QWidget* parent, QString name, QStringList& log) : TConfigPart(parent), Name(std::move(name)), Log(log)
    {
        auto* layout = new QVBoxLayout(this);
        Field = new QLineEdit(this);
        Field->setObjectName(Name);
        layout->addWidget(new QLabel(Name, this));
        layout->addWidget(Field);
        layout->addWidget(new THintImageFrame(this, true, QStringLiteral("help for ") + Name));
    }

    void ModuleAssigned() override
    {
        // The entry is written before the throw, so the log shows that a failing page was reached
        // as well as that it failed.
        Log << Name + QStringLiteral(".assigned");
        if (FailOnAssign)
            throw Exception(QStringLiteral("Module does not support remote sensors"));
    }
    // Loading only logs and puts nothing into Field, so the field stays empty until a test sets
    // it.
    void Load() override { Log << Name + QStringLiteral(".load"); }
    void Save() override
    {
        // Every page logs its save, but only one with SavesCaption set writes to the module. Just
        // one page in the window below has it, so the caption has a single source.
        Log << Name + QStringLiteral(".save");
        if (SavesCaption)
            Module()->SetCaption(Field->text());
    }
    bool GetIsValid() override
    {
        Log << Name + QStringLiteral(".valid");
        // Empty text is invalid only on a required page. N starts with "" and Required true, which
        // gives false; with "fixed" it gives true. A is empty but not required, so it is valid.
        return !Field->text().isEmpty() || !Required;
    }
    void StatusChanged(const TStatusSource& source) override
    {
        // A source with Form set is logged as coming from the window, any other as coming from the
        // module, so the tests can tell the two passes apart.
        Log << Name + (source.Form ? QStringLiteral(".status(form)") : QStringLiteral(".status(module)"));
    }
    void OnDestroy() override { Log << Name + QStringLiteral(".destroy"); }
    void ShowError() override { Log << Name + QStringLiteral(".error"); }

    QString Name;
    QStringList& Log;
    QLineEdit* Field;
    bool Required = false;
    bool SavesCaption = false;
    bool FailOnAssign = false;
};

// Tabs "General" (page A), "Extra" (page B holding the nested page N) and "Unwanted" (page U,
// marked for destruction in the constructor).
class TTestConfigForm : public TConfigForm
{
public:
    // With failing set, page B throws when it is given its module. The constructor itself still
    // completes, because the pages get their modules later, when the window is created.
    TTestConfigForm(TModule& module, const TApplicationSettings& settings, QStringList& log, bool failing = false)
        : TConfigForm(nullptr, module, settings)
    {
        auto* layout = new QVBoxLayout(ClientArea());
        Pages = new QTabWidget(ClientArea());
        layout->addWidget(Pages);
        // The three tab widgets start without a parent; addTab hands them over to the tab widget,
        // which then owns them.
        auto* general = new QWidget;
        auto* extra = new QWidget;
        auto* unwanted = new QWidget;
        Pages->addTab(general, QStringLiteral("General"));
        Pages->addTab(extra, QStringLiteral("Extra"));
        Pages->addTab(unwanted, QStringLiteral("Unwanted"));
        A = Page(general, QStringLiteral("A"), log);
        A->SavesCaption = true;
        B = Page(extra, QStringLiteral("B"), log);
        // N is built inside B and put into B's own layout instead of going through Page, which
        // would try to give the Extra tab a second layout.
        N = new TLoggedPart(B, QStringLiteral("N"), log);
        B->layout()->addWidget(N);
        N->Required = true;
        U = Page(unwanted, QStringLiteral("U"), log);
        B->FailOnAssign = failing;
        // N is registered through its holder, with the same tab widget as B. It is not declared to
        // the window itself, and the tests expect it to be loaded, checked and saved just before
        // B.
        B->AddNestedPart(extra, N);
        DeclarePart(general, A);
        DeclarePart(extra, B);
        DeclarePart(unwanted, U);
        // Marked after being declared, so the window knows the page and has to drop it together
        // with its tab.
        U->SetShouldDestroy();
    }

    // Installs a new layout on the tab, so it may be called once per tab.
    static TLoggedPart* Page(QWidget* tab, const QString& name, QStringList& log)
    {
        auto* page = new TLoggedPart(tab, name, log);
        (new QVBoxLayout(tab))->addWidget(page);
        return page;
    }

    QTabWidget* Pages;
    TLoggedPart* A;
    TLoggedPart* B;
    TLoggedPart* N;
    TLoggedPart* U;
};

class ConfigFormTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Runs once before the first test, since the fixture's constructor already creates a
        // module and needs the model classes registered.
        CreateCatalogues();
        RegisterModelClasses();
    }
    ConfigFormTest()
        : Settings({Folder.filePath("settings.ini"), Folder.filePath("language.ini"), Folder.filePath("credentials")}),
          Module(TModuleFactory::CreateModule(TModuleType::KMQ16))
    {
        // Serialising comes last, so that it takes in the address, the build and the factory
        // defaults.
        Module->Addresses().SetMainAddress(0x10);
        Module->SetBuild(0x1409);
        Module->FactoryDefaults();
        Module->Serialize();
    }
    // Clears the answerer after every test. The one set in the failing-page test captures a local
    // variable by reference and must not stay installed once that test has returned.
    ~ConfigFormTest() override { SetDialogAnswerer({}); }

    // The text may match anywhere in an entry, not just at its end: ".save" picks one event over
    // all pages, "U." picks all events of one page.
    QStringList Only(const QString& suffix) const { return Log.filter(suffix); }

    // Folder must stay declared before Settings, because the paths given to Settings are built
    // from it during initialisation.
    QTemporaryDir Folder;
    TApplicationSettings Settings;
    std::unique_ptr<TModule> Module;
    QStringList Log;
};

TEST_F(ConfigFormTest, NestedPagesComeBeforeTheirHolderAndAMarkedPageIsNeverTouched)
{
    TTestConfigForm form(*Module, Settings, Log);
    ASSERT_TRUE(form.FormCreate());
    // A, N and B count; the marked page U does not.
    EXPECT_EQ(form.Parts().Count(), 3);
    // The nested page gets no module from the window; its holder gives it one if it needs it.
    EXPECT_EQ(Log, (QStringList{"A.assigned", "B.assigned", "A.load", "N.load", "B.load", "A.status(form)",
                                "N.status(form)", "B.status(form)"}));
    EXPECT_EQ(form.Pages->count(), 2) << "the marked page's tab is gone";
    // Status from the module reaches every page.
    Log.clear();
    Module->ModuleLinks().NotifyLinksStatusChanged();
    EXPECT_EQ(Log, (QStringList{"A.status(module)", "N.status(module)", "B.status(module)"}));
    // The window is not shown in this test, so isVisible would be false for any child. isVisibleTo
    // asks whether the control would show along with the window.
    EXPECT_FALSE(form.ShowAdvanced()->isVisibleTo(&form)) << "no advanced features in this window";
    EXPECT_TRUE(Only("U.").isEmpty());
}

TEST_F(ConfigFormTest, AnInvalidPageOnAHiddenTabComesForwardAndTheWindowSavesOnceWhenFixed)
{
    TTestConfigForm form(*Module, Settings, Log);
    ASSERT_TRUE(form.FormCreate());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Pages->currentIndex(), 0);
    form.A->Field->setText(QStringLiteral("Hall relays"));
    SaveScreenshot(form, QStringLiteral("ConfigFormTest"));

    // N is required and still empty, so this click on Close must fail. The log is cleared to leave
    // only what the click causes.
    Log.clear();
    QTest::mouseClick(form.CloseButton(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Pages->currentIndex(), 1);
    EXPECT_EQ(Only(".error"), QStringList{"N.error"});
    // One invalid page holds back every save, including that of A, which is valid.
    EXPECT_TRUE(Only(".save").isEmpty());

    form.N->Field->setText(QStringLiteral("fixed"));
    Log.clear();
    QTest::mouseClick(form.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Only(".save"), (QStringList{"A.save", "N.save", "B.save"}));
    EXPECT_EQ(Module->Caption(), QStringLiteral("Hall relays"));
    EXPECT_TRUE(Module->Memory().HasChanges()) << "the module was serialised";
    // The log is not cleared between the click and this second close, so three entries cover both.
    form.close();
    EXPECT_EQ(Only(".save").size(), 3) << "saved once";
}

// Ctrl+Tab and Ctrl+Shift+Tab switch the tabs wherever the focus is, not only inside the pages.
TEST_F(ConfigFormTest, CtrlTabSwitchesTabsWhereverTheFocusIs)
{
    TTestConfigForm form(*Module, Settings, Log);
    ASSERT_TRUE(form.FormCreate());
    form.show();
    form.activateWindow();
    // Focus only takes effect in an active window, and focusWidget below would be null without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTabWidget& pages = *form.Pages;
    ASSERT_EQ(pages.count(), 2);
    struct Case
    {
        const char* Name;
        QWidget* Focus;
    };
    for (const Case& c : {Case{"the Close button", form.CloseButton()}, Case{"a field of the page", form.A->Field}}) {
        SCOPED_TRACE(c.Name);
        // The round before ends on the second tab, so each case has to start again from the first.
        pages.setCurrentIndex(0);
        c.Focus->setFocus();
        QTest::keyClick(c.Focus, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pages.currentIndex(), 1);
        // Switching hides the field of the first page, so the key goes to whatever holds the focus
        // now and not to c.Focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pages.currentIndex(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pages.currentIndex(), 1) << "round from the first to the last";
    }
}

TEST_F(ConfigFormTest, TheTitleBarBoxSavesAsCloseDoes)
{
    TTestConfigForm form(*Module, Settings, Log);
    ASSERT_TRUE(form.FormCreate());
    // N is required, so it needs text before the pages count as valid.
    form.N->Field->setText(QStringLiteral("ok"));
    form.A->Field->setText(QStringLiteral("Closed by the box"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Log.clear();
    form.close();
    EXPECT_FALSE(form.isVisible());
    // The result differs from that of the Close button, which gives Accepted, although both ways
    // save the same pages in the same order.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Only(".save"), (QStringList{"A.save", "N.save", "B.save"}));
    EXPECT_EQ(Module->Caption(), QStringLiteral("Closed by the box"));
}

TEST_F(ConfigFormTest, AWindowWhosePageFailsIsNeverShownAndSavesNothing)
{
    // Page A never had its field filled, so an unwanted save would replace this caption with empty
    // text.
    const QString caption = Module->Caption();
    bool shown = false;
    SetDialogAnswerer([&](QDialog&) { shown = true; });
    {
        TTestConfigForm form(*Module, Settings, Log, true);
        EXPECT_EQ(TConfigForm::Execute(form), QDialog::Rejected);
        EXPECT_FALSE(form.Created());
        // Closing a window whose creation failed must not start the usual save on close.
        form.close();
    }
    EXPECT_FALSE(shown);
    // Modules are assigned to all pages before any page loads, so B's failure comes before the
    // first load.
    EXPECT_TRUE(Only(".load").isEmpty());
    EXPECT_TRUE(Only(".save").isEmpty());
    EXPECT_EQ(Module->Caption(), caption);
    EXPECT_EQ(Module->ModuleLinks().Count(), 0) << "the window's observer is gone";
}

TEST_F(ConfigFormTest, HintMarkersShowTheirHelpAndFollowTheSetting)
{
    QWidget parent;
    auto* marker = new THintImageFrame(&parent, true, QStringLiteral("Help of the item"));
    parent.show();
    EXPECT_EQ(marker->toolTip(), QStringLiteral("Help of the item"));
    marker->SetHintMessage(QStringLiteral("Plain message"));
    EXPECT_EQ(marker->HintMessage(), QStringLiteral("Plain message"));
    EXPECT_EQ(marker->toolTip(), QStringLiteral("Plain message"));
    marker->UpdateVisibility(false);
    // The parent is shown, so the marker is invisible because of the call and not because of a
    // hidden parent.
    EXPECT_FALSE(marker->isVisible());
}

} // namespace
