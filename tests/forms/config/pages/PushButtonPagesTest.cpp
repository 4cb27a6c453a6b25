// The push-button, button-mode, NO/NC, LED feedback and backlight pages, the mode dialog and the
// windows built from them, through their widgets on modules of the project.
#include "forms/config/dialogs/ButtonModeDialogs.h"
#include "forms/config/factory/WindowFactory.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/pages/PushButtonPages.h"
#include "forms/config/windows/PushButtonWindows.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/KeypadInputs.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/PushButtonsV2.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/LedConnectionType.h"
#include "support/Catalogues.h"
#include "support/MarkedTranslation.h"
#include "support/Screenshots.h"
#include "support/WindowLook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Fixture for the page and window tests. Each test starts with an empty project and its own
// settings files in a temporary folder, adds modules through Add(), and hands them to a page or
// window. The helpers then find widgets by object name, act on them as a user would, and read the
// lists back as text. Dialogs and message boxes get their answers from callbacks that a test
// installs before it triggers the command that opens them. A change that a test makes directly on
// a module has to come before the page's Load(), or be followed by a refresh.
class PushButtonPagesTest : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite, so the catalogues and model classes are in
    // place when Add() creates a module.
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    ~PushButtonPagesTest() override
    {
        // The answerers are set through free functions and outlive the test, while their lambdas
        // hold references to its locals. Clearing them keeps a later test from calling into
        // variables that no longer exist.
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

    // A build the models know (a fresh model has none, and reads no image without one).
    TModule* Add(TModuleType type, int build = 0x1409)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        // The count is read before the module joins the project, so addresses follow one another:
        // the first module gets 0x20, the second 0x21.
        module->Addresses().SetMainAddress(uint8_t(0x20 + Project.Modules().Count()));
        module->SetBuild(build);
        // The build must be set by now, as the models read no image without one. Deserialize()
        // comes after the defaults, so that the models start from those.
        module->FactoryDefaults();
        module->Deserialize();
        // The project takes over ownership. The returned pointer is for use only as long as the
        // module stays in the project.
        return Project.Modules().Add(std::move(module));
    }
    // The window the factory makes for the module, created; nullptr when it could not be created.
    std::unique_ptr<TConfigForm> OpenWindowOf(TModule& module)
    {
        // The window class depends on the build as well as on the type, so a test for a
        // build-dependent window has to pass that build to Add().
        std::unique_ptr<TConfigForm> window =
            ConfigWindowClassOf(module.TypeId(), module.Build())->Make(nullptr, module, Settings);
        // When FormCreate() refuses, the half-made window is destroyed on return, and the caller
        // sees only nullptr.
        return window->FormCreate() ? std::move(window) : nullptr;
    }
    // Searches the whole tree below the parent, not just its direct children. A missing widget
    // fails the test but still returns nullptr, because the fatal ASSERT macros cannot be used in
    // a function that returns a value.
    template <typename T>
    static T* Child(QWidget& parent, const QString& name)
    {
        T* child = parent.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    // The texts of a top-level row, one for each column. Column 0 holds the caption, which is why
    // many tests compare from mid(1) on.
    static QStringList Row(QTreeWidget& list, int row)
    {
        QStringList texts;
        for (int column = 0; column < list.columnCount(); ++column)
            texts << list.topLevelItem(row)->text(column);
        return texts;
    }
    // Picks an entry as a user does. setCurrentIndex() alone does not emit activated(), which Qt
    // keeps for user actions, so the signal is sent by hand. A missing text leaves this helper
    // with a failure, but the calling test goes on.
    static void Choose(QComboBox& combo, const QString& text)
    {
        const int index = combo.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo.setCurrentIndex(index);
        Q_EMIT combo.activated(index);
    }
    // Makes the row the whole selection. Rows count from 0 and buttons from 1, so row 1 is button
    // 2. Tests that need several rows selected call setSelected() themselves.
    static void Select(QTreeWidget& list, int row)
    {
        list.clearSelection();
        list.topLevelItem(row)->setSelected(true);
    }

    // Members are built in the order they are declared, and Settings takes its paths from Folder,
    // so Folder has to stay first. Destruction runs the other way: the project goes before the
    // settings, and the folder last.
    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
    TProject Project;
};

// Gives every text that ends in ":" as French writes it, with a no-break space before the colon.
class TFrenchColons : public QTranslator
{
public:
    // The translator works from construction to the end of its scope, so a test creates it before
    // the window whose texts it should change.
    TFrenchColons() { QCoreApplication::installTranslator(this); }
    ~TFrenchColons() override { QCoreApplication::removeTranslator(this); }
    // "Tamper alarm:" loses its last character and gets a no-break space and a colon instead. For
    // other texts the null string tells Qt that there is no translation here, and the source text
    // is shown.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        const QString text = QString::fromUtf8(source);
        return text.endsWith(u':') ? text.chopped(1) + QStringLiteral("\u00a0:") : QString();
    }
    // A QTranslator counts as empty until it has loaded a catalogue, and this one loads none. Qt
    // announces no language change for an empty translator.
    bool isEmpty() const override { return false; }
};

// Finds an input by its channel number, not by its place in the list. Channels without a response
// time are passed over even if the number matches. A missing number throws, which fails the test
// at once instead of handing out a null reference.
TChannel& Input(TModule* module, int number)
{
    for (TChannel* channel : module->Channels())
        if (channel->ChannelIdx() == number && dynamic_cast<IResponseTime*>(channel))
            return *channel;
    throw Exception(QStringLiteral("no input %1").arg(number));
}

// Puts a channel in dual mode directly on the model: the range starts at the channel itself and
// ends at the partner. The partner's own settings stay as they are. A channel without modes makes
// the cast throw std::bad_cast.
void SetDual(TChannel& channel, int partner)
{
    auto& mode = dynamic_cast<IButtonMode&>(channel);
    mode.SetMode(TPushButtonMode::pbmDual);
    mode.SetMultiModeFrom(channel.ChannelIdx());
    mode.SetMultiModeTo(partner);
}

// The page owns MaxButtons rows and hides those the module lacks: for KMQ05, rows 1 to 6 stay and
// the rest are hidden. The long-press widgets appear for KMIN alone among the three types.
TEST_F(PushButtonPagesTest, ThePushButtonPageShowsOneRowPerButtonAndTheLongPressOnlyWhereTheModuleHasIt)
{
    struct TCase
    {
        TModuleType Type;
        int Rows;
        bool LongPress;
    };
    for (const TCase& c : {TCase{TModuleType::KMQ01, 8, false}, TCase{TModuleType::KMQ05, 6, false},
                           TCase{TModuleType::KMIN, 8, true}}) {
        SCOPED_TRACE(int(c.Type));
        TModule* module = Add(c.Type);
        TPushButtonConfigForm page;
        page.SetModule(module);
        page.Load();
        // The page itself is never shown, so isVisible() would be false for every row.
        // isVisibleTo() tells whether a row would appear if the page did.
        for (int row = 1; row <= TPushButtonConfigForm::MaxButtons; ++row)
            EXPECT_EQ(Child<QLineEdit>(page, QStringLiteral("txtButton%1").arg(row))->isVisibleTo(&page), row <= c.Rows);
        EXPECT_EQ(Child<QComboBox>(page, "cbLongPressedDelay")->isVisibleTo(&page), c.LongPress);
        EXPECT_EQ(Child<QLabel>(page, "lblLongPressedWarning")->isVisibleTo(&page), c.LongPress);
        EXPECT_TRUE(Child<QLabel>(page, "lblNameHint")->text().contains(QString::number(Input(module, 1).CaptionSize())));
        // The first-generation modules never switch a button off.
        EXPECT_EQ(Child<QComboBox>(page, "cbResponseTime1")->findText("Disabled") >= 0, c.Type == TModuleType::KMIN);
    }
}

// Covers three kinds of button on one module: button 2 in dual mode has its time locked, its
// partner 3 may have any time but "Disabled", and button 7 knows just two states.
TEST_F(PushButtonPagesTest, ResponseTimesFollowTheButtonModesAndAVirtualButtonOnlyReactsOrNot)
{
    TModule* module = Add(TModuleType::KMQ23);
    // Set before SetModule() and Load(), so the page meets the dual mode when it first fills its
    // rows.
    SetDual(Input(module, 2), 3);
    TPushButtonConfigForm page;
    page.SetModule(module);
    page.Load();
    QComboBox& dual = *Child<QComboBox>(page, "cbResponseTime2");
    QComboBox& partner = *Child<QComboBox>(page, "cbResponseTime3");
    EXPECT_FALSE(dual.isEnabled());
    EXPECT_TRUE(Child<QLabel>(page, "imgResponseTime2")->toolTip().contains("configured with dual mode"));
    EXPECT_TRUE(partner.isEnabled());
    // A partner that is switched off could not take part in the dual mode, so the entry is missing
    // from its list instead of being refused later.
    EXPECT_EQ(partner.findText("Disabled"), -1);
    EXPECT_TRUE(Child<QLabel>(page, "imgResponseTime3")->toolTip().contains("used in a dual or multi button mode"));

    // Choosing a time for a button in dual mode snaps back to "Immediately".
    dynamic_cast<IResponseTime&>(Input(module, 2)).SetResponseTime(TResponseTime::rt1s);
    // The box is disabled, but Choose() drives its handler all the same. The model held 1s just
    // before, so reading rt65ms afterwards proves that the page wrote the value and did not merely
    // redraw the text. "Immediately" stands for rt65ms.
    Choose(dual, "2s");
    EXPECT_EQ(dual.currentText(), "Immediately");
    EXPECT_EQ(dynamic_cast<IResponseTime&>(Input(module, 2)).GetResponseTime(), TResponseTime::rt65ms);

    // Button 7 is virtual: "Immediately" or "Disabled", and a stored 1s reads as "Disabled".
    QComboBox& virtualButton = *Child<QComboBox>(page, "cbResponseTime7");
    EXPECT_EQ(virtualButton.count(), 2);
    dynamic_cast<IResponseTime&>(Input(module, 7)).SetResponseTime(TResponseTime::rt1s);
    // The model was changed behind the page's back, so the page has to be told to read it again.
    // 1s has no entry in the two-entry list and falls to "Disabled".
    page.RefreshResponseTimes();
    EXPECT_EQ(virtualButton.currentText(), "Disabled");
    Choose(virtualButton, "Immediately");
    EXPECT_EQ(dynamic_cast<IResponseTime&>(Input(module, 7)).GetResponseTime(), TResponseTime::rt65ms);
    Choose(virtualButton, "Disabled");
    EXPECT_EQ(dynamic_cast<IResponseTime&>(Input(module, 7)).GetResponseTime(), TResponseTime::rtDisabled);
}

// Follows an edit from the list through the dialog to the model and back to the list, first for
// dual mode, then for multi mode, and at the end resets all buttons.
TEST_F(PushButtonPagesTest, TheModeDialogSetsDualAndMultiAndFreesTheButtonsItCovers)
{
    TModule* module = Add(TModuleType::KMQ22);
    auto& partner = dynamic_cast<IResponseTime&>(Input(module, 3));
    // The future partner starts switched off, so the later check can show that accepting the
    // dialog turned it on again.
    partner.SetResponseTime(TResponseTime::rtDisabled);
    TButtonModeFrame page;
    page.SetModule(module);
    page.Load();
    QTreeWidget& list = *Child<QTreeWidget>(page, "VT");
    ASSERT_EQ(list.topLevelItemCount(), 8);
    // Two fixed columns, caption and mode, come before one column for each of the eight buttons.
    // Button n therefore stands in column n + 1.
    ASSERT_EQ(list.columnCount(), 2 + 8);
    int notified = 0;
    page.OnNotify = [&notified] { ++notified; };

    // Plays the user inside the dialog that actEdit opens. It must be installed before the
    // trigger, and it stays in force until another answerer replaces it.
    SetDialogAnswerer([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Mode Configuration");
        dialog.findChild<QRadioButton*>("chkModeDual")->setChecked(true);
        auto* time = dialog.findChild<QComboBox*>("cbLongPressedTime");
        time->setCurrentIndex(time->findText("3s"));
        auto* button = dialog.findChild<QComboBox*>("cbLongPressedButton");
        button->setCurrentIndex(button->findText(Input(module, 3).GetFullCaption()));
        dialog.accept();
    });
    Select(list, 1);
    page.findChild<QAction*>("actEdit")->trigger();
    EXPECT_EQ(dynamic_cast<IButtonMode&>(Input(module, 2)).GetMode(), TPushButtonMode::pbmDual);
    EXPECT_EQ(dynamic_cast<IButtonMode&>(Input(module, 2)).GetMultiModeTo(), 3);
    EXPECT_EQ(dynamic_cast<IDualModeLongPressedTime&>(*module).GetDualModeLongPressedTime(), TLongPressedTime::lpr3s);
    EXPECT_EQ(partner.GetResponseTime(), TResponseTime::rt65ms) << "the partner must react";
    // mid(1, 4) covers the mode and buttons 1 to 3. Button 1 is not involved and stays blank, "S"
    // stands under button 2 itself, and the long-press time stands under its partner 3.
    EXPECT_EQ(Row(list, 1).mid(1, 4), (QStringList{"Dual", "", "S", "3s"}));
    EXPECT_EQ(notified, 1);

    // Multi from button 4 to 6 with auto reset.
    SetDialogAnswerer([&](QDialog& dialog) {
        dialog.findChild<QRadioButton*>("chkModeMulti")->setChecked(true);
        auto* start = dialog.findChild<QComboBox*>("cbStartButton");
        start->setCurrentIndex(start->findText(Input(module, 4).GetFullCaption()));
        auto* end = dialog.findChild<QComboBox*>("cbEndButton");
        EXPECT_EQ(end->itemText(0), Input(module, 5).GetFullCaption()) << "the ends start above the start";
        end->setCurrentIndex(end->findText(Input(module, 6).GetFullCaption()));
        dialog.findChild<QCheckBox*>("chkAutoReset")->setChecked(true);
        dialog.accept();
    });
    Select(list, 3);
    page.findChild<QAction*>("actEdit")->trigger();
    // After the mode text come the columns of buttons 1 to 8: three blanks, then "4>", "5>" and
    // "6>" for the range, then two blanks for buttons 7 and 8.
    EXPECT_EQ(Row(list, 3).mid(1), (QStringList{"MULTI (RST)", "", "", "", "4>", "5>", "6>", "", ""}));
    EXPECT_EQ(Row(list, 0).mid(1, 3), (QStringList{"Single", "1", ""}));
    EXPECT_TRUE(SaveScreenshot(page, "ButtonModeFrame"));

    // "Reset all" on Yes: every button single again.
    SetMessageBoxAnswerer([](QMessageBox& box) {
        EXPECT_EQ(box.text(), "Reset all button modes to factory defaults?");
        return QMessageBox::Yes;
    });
    page.findChild<QAction*>("actResetAll")->trigger();
    for (int number = 1; number <= 8; ++number)
        EXPECT_EQ(dynamic_cast<IButtonMode&>(Input(module, number)).GetMode(), TPushButtonMode::pbmSingle) << number;
}

// The dialog is used directly, without a page. Its check runs inside accept(): a refused range
// shows a message, leaves the dialog unaccepted and leaves the channel's mode alone.
TEST_F(PushButtonPagesTest, TheModeDialogRefusesAMultiRangeWithoutAnEndAndKeepsTheMode)
{
    TModule* module = Add(TModuleType::KMQ22);
    QStringList told;
    SetMessageBoxAnswerer([&told](QMessageBox& box) {
        told << box.text();
        return QMessageBox::Ok;
    });
    TMultiFunctionDialog dialog(nullptr, Input(module, 7));
    SaveScreenshot(dialog, "MultiFunctionDialog");
    dialog.findChild<QRadioButton*>("chkModeMulti")->setChecked(true);
    // Index -1 leaves the box without a choice. The missing end then counts as channel 0, and
    // since 7 is not lower than 0, the message names CH7 and CH0.
    dialog.findChild<QComboBox*>("cbEndButton")->setCurrentIndex(-1);
    dialog.accept();
    EXPECT_EQ(told, QStringList{"The index of the first button (CH7) must be lower than that of the last button (CH0)"});
    // A QDialog's result is Rejected until the dialog is accepted, so this shows that accept()
    // returned without closing it as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dynamic_cast<IButtonMode&>(Input(module, 7)).GetMode(), TPushButtonMode::pbmSingle);

    // A channel without modes has no dialog.
    TModule* first = Add(TModuleType::KMQ01);
    // The constructor itself refuses the channel, so a caller never holds a dialog that has no
    // mode to edit.
    EXPECT_THROW(TMultiFunctionDialog(nullptr, Input(first, 1)), Exception);
}

// The mode dialog as its user sees it: each mode's explanation and fields show whole.
TEST_F(PushButtonPagesTest, TheModeDialogShowsEachModesTextsWhole)
{
    TModule* module = Add(TModuleType::KMQ22);
    const TUnknownTextsSince since;
    TMultiFunctionDialog dialog(nullptr, Input(module, 2));
    dialog.show();
    // The mode is switched while the dialog is on screen, so the check looks at the layout after
    // the change and not at the one the dialog opened with.
    dialog.findChild<QRadioButton*>("chkModeDual")->setChecked(true);
    ExpectWindowLooksRight(dialog, "MultiFunctionDialog_Modes", since);
}

// Button 2 is switched off before the page loads, so its row is locked and the warning appears.
// The commands then act on the selected rows and leave the others alone.
TEST_F(PushButtonPagesTest, TheNoNcPageLocksDisabledButtonsAndSetsTheSelectedOnes)
{
    TModule* module = Add(TModuleType::KMQ22);
    dynamic_cast<IResponseTime&>(Input(module, 2)).SetResponseTime(TResponseTime::rtDisabled);
    TInvertedFrame page;
    page.SetModule(module);
    page.Load();
    QTreeWidget& list = *Child<QTreeWidget>(page, "VT");
    ASSERT_EQ(list.topLevelItemCount(), 8);
    EXPECT_TRUE(list.topLevelItem(1)->isDisabled());
    EXPECT_TRUE(Child<QLabel>(page, "pnlWarning")->isVisibleTo(&page));
    // Two rows with one between them are selected directly, as Select() would clear the first. Row
    // 3 stays out of the selection and shows that the command does not touch it.
    list.topLevelItem(0)->setSelected(true);
    list.topLevelItem(2)->setSelected(true);
    page.findChild<QAction*>("actNormallyClosed")->trigger();
    EXPECT_EQ(Row(list, 0)[1], "Normally closed (NC)");
    EXPECT_EQ(Row(list, 2)[1], "Normally closed (NC)");
    EXPECT_EQ(Row(list, 3)[1], "Normally open (NO)");
    // Rows 0 and 2 are still selected and normally closed, so inverting brings buttons 1 and 3
    // back to normally open.
    page.findChild<QAction*>("actInvert")->trigger();
    EXPECT_FALSE(dynamic_cast<IInverted&>(Input(module, 1)).GetInverted());
    EXPECT_FALSE(dynamic_cast<IInverted&>(Input(module, 3)).GetInverted());
}

// The relay window holds only the NO/NC page: it is still wide enough for its title and for both
// columns whole, whichever state a channel is in.
TEST_F(PushButtonPagesTest, TheRelayWindowShowsItsTitleAndBothColumnsWhole)
{
    TModule* module = Add(TModuleType::KMQ16);
    // One channel is made normally closed, so that the width of the second column is measured
    // against that text too.
    dynamic_cast<IInverted&>(*module->Channels().Item(1)).SetInverted(true);
    TConfigFormRY_V2 window(nullptr, *module, Settings);
    ASSERT_TRUE(window.FormCreate());
    window.show();
    // Lets pending show and layout events run, so the widths read below are the ones the user
    // would see.
    QCoreApplication::processEvents();
    QTreeWidget& list = *Child<QTreeWidget>(window, "VT");
    // Copied now, because resizeColumnToContents() below overwrites the widths the window chose.
    const int widths[] = {list.columnWidth(0), list.columnWidth(1)};
    // Both columns together fit the visible area, so no sideways scrolling is needed to read them.
    EXPECT_LE(widths[0] + widths[1], list.viewport()->width());
    SaveScreenshot(window, "TConfigFormRY_V2");
    // What the view finds the header and every row need.
    list.header()->setStretchLastSection(false);
    // With stretching off, the last column no longer fills the spare room, and each resize gives
    // the width that the contents really need. The window passes if its own width was at least
    // that.
    for (int column = 0; column < 2; ++column) {
        list.resizeColumnToContents(column);
        EXPECT_GE(widths[column], list.columnWidth(column)) << column;
    }
    // The title shares its bar with the window's icon and close box.
    QFont bold = window.font();
    bold.setBold(true);
    // Two title bar heights are allowed on top of the bold text, about one square for the icon and
    // one for the close box.
    EXPECT_GT(window.width(), QFontMetrics(bold).horizontalAdvance(window.windowTitle()) +
                                  2 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
}

// A relay's NO/NC page is set by keyboard alone: the buttons of its bar are in the Tab chain, Space
// presses them, and Alt with their letters presses them from the list.
TEST_F(PushButtonPagesTest, TheNoNcButtonsAreReachedByTabAndAnswerTheirLetters)
{
    TModule* module = Add(TModuleType::KMQ16);
    TConfigFormRY_V2 window(nullptr, *module, Settings);
    ASSERT_TRUE(window.FormCreate());
    window.show();
    window.activateWindow();
    // Keyboard focus and Alt shortcuts work only in the active window, so nothing can be typed
    // before this has succeeded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTreeWidget& list = *Child<QTreeWidget>(window, "VT");
    // Walks the Tab chain from wherever the focus is. The limit of 30 presses makes a widget
    // outside the chain fail the test instead of looping forever.
    const auto focusOn = [&](const QWidget* target) {
        for (int presses = 0; presses < 30 && QApplication::focusWidget() != target; ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    };
    // Takes the key from the action's own text, so the test holds whatever letter is marked with
    // "&". An action without a marked letter gives an empty sequence and fails. The key goes to
    // the widget that has the focus, which is the list in both calls.
    const auto press = [](const QAction& command) {
        const QKeySequence key = QKeySequence::mnemonic(command.text());
        ASSERT_FALSE(key.isEmpty());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key[0].key(), key[0].keyboardModifiers());
    };
    ASSERT_TRUE(focusOn(&list));
    // Home goes to the first row and Down to the second, so a single row is selected by keyboard
    // alone. The first row stays unselected and is the control at the end.
    QTest::keyClick(&list, Qt::Key_Home);
    QTest::keyClick(&list, Qt::Key_Down);
    const std::vector<TChannel*> selected = SelectedChannels(list);
    ASSERT_EQ(selected.size(), 1u);
    const auto inverted = [](TChannel* channel) { return dynamic_cast<IInverted&>(*channel).GetInverted(); };
    press(*window.findChild<QAction*>("actNormallyClosed"));
    // Qt answers a button's Alt letter with an animated click, which takes effect a moment later.
    // The state is therefore waited for, up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inverted(selected[0]); }, 5000));
    press(*window.findChild<QAction*>("actNormallyOpen"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inverted(selected[0]); }, 5000));
    QToolButton* invert = nullptr;
    // The bar's buttons are found through the action they carry, so no object name is needed for
    // the button itself.
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->defaultAction() == window.findChild<QAction*>("actInvert"))
            invert = button;
    ASSERT_TRUE(invert && focusOn(invert));
    // Space clicks as soon as the key is released, so the result can be checked without waiting.
    QTest::keyClick(invert, Qt::Key_Space);
    EXPECT_TRUE(inverted(selected[0]));
    EXPECT_FALSE(inverted(ChannelOfRow(*list.topLevelItem(0))));
}

// Button 1 is set to monitoring and button 2 to one blink type before the page loads, which gives
// the list two different rows to show.
TEST_F(PushButtonPagesTest, TheLedFeedbackPageListsButtonsWithAnLedAndResets)
{
    TModule* module = Add(TModuleType::KMQ23);
    auto& feedback = dynamic_cast<IButtonFeedback&>(Input(module, 1));
    feedback.SetFeedbackMode(TFeedbackMode::pfMonitoring);
    dynamic_cast<IButtonFeedback&>(Input(module, 2)).SetFeedbackTypes(TFeedbackTypes{TFeedbackType::pftSlow});
    TLedFeedbackFrame page;
    page.SetModule(module);
    page.Load();
    QTreeWidget& list = *Child<QTreeWidget>(page, "VT");
    EXPECT_EQ(list.topLevelItemCount(), 6) << "the virtual buttons 7 and 8 have no LED";
    // In monitoring mode the blink types do not apply, so their three columns show dashes.
    EXPECT_EQ(Row(list, 0).mid(1), (QStringList{"Monitoring", "-", "-", "-"}));
    // The type that was set reads "Normal" and the two that are absent read "Continuous". After
    // the reset below, row 0 reads "Normal" in all three.
    EXPECT_EQ(Row(list, 1).mid(1), (QStringList{"Feedback", "Continuous", "Normal", "Continuous"}));

    // Says Yes to any message box, so a question from the reset command does not stop it.
    SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Yes; });
    Select(list, 0);
    page.findChild<QAction*>("actReset")->trigger();
    EXPECT_EQ(Row(list, 0).mid(1), (QStringList{"Feedback", "Normal", "Normal", "Normal"}));

    // The dialog: the blink boxes only while "LED behavior:" is checked.
    SetDialogAnswerer([](QDialog& dialog) {
        auto* monitoring = dialog.findChild<QRadioButton*>("rbMonitoring");
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("chkSlow")->isEnabled());
        monitoring->setChecked(true);
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("chkSlow")->isEnabled());
        EXPECT_TRUE(dialog.findChild<QLabel*>("lblLinkHint")->text().startsWith("Don't forget to link"));
        SaveScreenshot(dialog, "LedFeedbackDialog");
        dialog.accept();
    });
    // Row 2 is button 3, which nothing has changed so far, so monitoring on it can come only from
    // the dialog.
    Select(list, 2);
    page.findChild<QAction*>("actEdit")->trigger();
    EXPECT_EQ(dynamic_cast<IButtonFeedback&>(Input(module, 3)).GetFeedbackMode(), TFeedbackMode::pfMonitoring);
    page.resize(700, 420);
    EXPECT_TRUE(SaveScreenshot(page, "LedFeedbackFrame"));
}

TEST_F(PushButtonPagesTest, TheLedIntensityExistsFromBuild1204AndAHiddenOneIsSavedUnchanged)
{
    // The two builds lie on either side of the limit: 0x1203 must hide the intensity panel and
    // 0x1204 must show it.
    for (const int build : {0x1203, 0x1204}) {
        SCOPED_TRACE(build);
        TModule* module = Add(TModuleType::KMQ22, build);
        TFeedbackIntensity& intensity = dynamic_cast<IFeedbackIntensity&>(*module).GetFeedbackIntensity();
        // Below the slider's range: the slider cannot show it.
        intensity.SetValue(0);
        TLedFeedbackFrame page;
        page.SetModule(module);
        page.Load();
        EXPECT_EQ(Child<QWidget>(page, "pnlIntensity")->isVisibleTo(&page), build >= 0x1204);
        page.Save();
        // Holds for both builds. A hidden or untouched slider must not write its own nearest value
        // over the stored 0 when the page is saved.
        EXPECT_EQ(intensity.Value(), 0);
        if (build >= 0x1204) {
            // Moving the slider counts as an edit, so this time Save() stores the new value.
            Child<QSlider>(page, "trackbarIntensity")->setValue(20);
            page.Save();
            EXPECT_EQ(intensity.Value(), 20);
        }
    }
}

TEST_F(PushButtonPagesTest, TheBacklightPageLeavesOutHiddenButtonsAndNeedsAnIntensity)
{
    TModule* module = Add(TModuleType::KMQ23);
    TBacklightFrame page;
    page.SetModule(module);
    page.Load();
    QTreeWidget& list = *Child<QTreeWidget>(page, "VT");
    EXPECT_EQ(list.topLevelItemCount(), 6);
    // Switching all off works without a selection and gives a known start. Then only row 1, button
    // 2, is selected and toggled, and row 0 shows that its neighbour stays off.
    page.findChild<QAction*>("actAllOff")->trigger();
    list.topLevelItem(1)->setSelected(true);
    page.findChild<QAction*>("actToggle")->trigger();
    EXPECT_EQ(Row(list, 0)[1], "OFF");
    EXPECT_EQ(Row(list, 1)[1], "ON");
    EXPECT_EQ(dynamic_cast<IButtonBacklight&>(Input(module, 2)).GetBacklight(), 1);

    TBacklightFrame other;
    // The message is compared as well as the exception, so the call is caught by hand. SetModule()
    // already refuses the module, before any Load().
    try {
        other.SetModule(Add(TModuleType::KMQ01));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Module does not support Backlight Intensity");
    }
}

TEST_F(PushButtonPagesTest, LedModeAndAdvancedTabsFollowTheLedConnection)
{
    struct TCase
    {
        TModuleType Type;
        bool LedMode;
        bool Advanced;
    };
    // One module for each case: neither tab, the LED mode tab alone, and both tabs.
    for (const TCase& c : {TCase{TModuleType::KMQ22, false, false}, TCase{TModuleType::KMQ59_20, true, false},
                           TCase{TModuleType::KMQ56, true, true}}) {
        SCOPED_TRACE(int(c.Type));
        TConfigFormPB_V2 window(nullptr, *Add(c.Type), Settings);
        ASSERT_TRUE(window.FormCreate());
        auto* pages = Child<QTabWidget>(window, "PageControl");
        // Finds a tab by the object name of its page, so the order of the tabs does not matter.
        // Hidden tabs stay in the widget and keep their index. A name that is not found gives
        // index -1, which reads as not visible.
        const auto visible = [pages](const char* name) {
            return pages->isTabVisible(pages->indexOf(pages->findChild<QWidget*>(name)));
        };
        EXPECT_EQ(visible("tsLedMode"), c.LedMode);
        EXPECT_EQ(visible("tsAdvanced"), c.Advanced);
    }
}

TEST_F(PushButtonPagesTest, TheIoModuleChoiceLocksTheLedDriverAndIsStored)
{
    TModule* module = Add(TModuleType::KMQ56);
    TLedConnection& connection = dynamic_cast<ILedConnectionType&>(*module).GetLedConnection();
    // Both passes use the same module. The second window opens on the output type stored by the
    // first, and has to unlock the driver choice again.
    for (const bool io : {true, false}) {
        TConfigFormPB_V2 window(nullptr, *module, Settings);
        ASSERT_TRUE(window.FormCreate());
        // click() is used instead of setChecked(), because the window stores the connection only
        // after a user's click.
        Child<QRadioButton>(window, io ? "rbIoModule" : "rbPushButtonInterface")->click();
        EXPECT_EQ(Child<QRadioButton>(window, "rbCommonAnode")->isEnabled(), !io);
        EXPECT_EQ(Child<QRadioButton>(window, "rbCommonCathode")->isEnabled(), !io);
        // In the first pass the driver buttons are locked, so a click on them would have no
        // effect.
        if (!io)
            Child<QRadioButton>(window, "rbCommonCathode")->click();
        window.accept();
        EXPECT_EQ(connection.Value(), io ? TLedConnectionType::lctOutput : TLedConnectionType::lctCommonCathode);
    }
}

TEST_F(PushButtonPagesTest, TheLedConnectionIsSavedOnlyWhenTheUserClickedIt)
{
    TModule* module = Add(TModuleType::KMQ56);
    TLedConnection& connection = dynamic_cast<ILedConnectionType&>(*module).GetLedConnection();
    TConfigFormPB_V2 window(nullptr, *module, Settings);
    ASSERT_TRUE(window.FormCreate());
    // The module's memory is read while the window is open.
    connection.SetValue(TLedConnectionType::lctOutput);
    // Nothing was clicked, so accepting must not write back the choice the window showed when it
    // opened. Otherwise it would overwrite the newer value.
    window.accept();
    EXPECT_EQ(connection.Value(), TLedConnectionType::lctOutput);
}

// Changes made on one tab must reach the others while the window is still open: a mode reaches the
// response times, and a name reaches the NO/NC list.
TEST_F(PushButtonPagesTest, ADualModeOnTheButtonModeTabLocksTheResponseTimeOnGeneralAtOnce)
{
    TModule* module = Add(TModuleType::KMQ22);
    TConfigFormPB_V2 window(nullptr, *module, Settings);
    ASSERT_TRUE(window.FormCreate());
    auto* modes = Child<TButtonModeFrame>(window, "TButtonModeFrame");
    // Several pages name their list "VT", so the search starts at the page and not at the window.
    auto* list = Child<QTreeWidget>(*modes, "VT");
    SetDialogAnswerer([](QDialog& dialog) {
        dialog.findChild<QRadioButton*>("chkModeDual")->setChecked(true);
        dialog.accept();
    });
    Select(*list, 0);
    modes->findChild<QAction*>("actEdit")->trigger();
    EXPECT_FALSE(Child<QComboBox>(window, "cbResponseTime1")->isEnabled());
    // The name typed on "General" reaches the NO/NC list.
    auto* name = Child<QLineEdit>(window, "txtButton2");
    name->selectAll();
    QTest::keyClicks(name, "Hall");
    // The window is never shown, so the field does not lose the focus as it would for a user. The
    // signal that ends the edit is sent by hand.
    Q_EMIT name->editingFinished();
    auto* noNc = Child<TInvertedFrame>(window, "TInvertedFrame");
    EXPECT_TRUE(Child<QTreeWidget>(*noNc, "VT")->topLevelItem(1)->text(0).startsWith("Hall"));
}

} // namespace

// "Button" names a push button wired to an interface module and a key of a panel; each window asks
// for the meaning its buttons have, so that a translation can tell them apart.
TEST_F(PushButtonPagesTest, WindowsNameTheirButtonsAsPushButtonsOrAsPanelKeys)
{
    // Must exist before the windows are built. It turns a text into "~text|meaning", which makes
    // the meaning each window asked for readable in its widgets.
    const TMarkedTranslation translation;
    const struct
    {
        TModuleType Type;
        const char* Meaning;
    } cases[] = {
        {TModuleType::KMQ22, "push-button input"}, {TModuleType::KMIN, "push-button input"},
        {TModuleType::KMQ32, "panel key"},         {TModuleType::KMQ33, "panel key"},
        {TModuleType::KMQ50, "panel key"},         {TModuleType::KMQ51, "panel key"},
        {TModuleType::KMQ19, "panel key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        const std::unique_ptr<TConfigForm> window = OpenWindowOf(*Add(c.Type));
        ASSERT_TRUE(window);
        QStringList buttons;
        for (QTreeWidget* list : window->findChildren<QTreeWidget*>())
            buttons << list->headerItem()->text(0);
        for (QLabel* label : window->findChildren<QLabel*>())
            buttons << label->text();
        // Keeps list headers such as "~Button|panel key" and labels such as "~Button
        // 1:|push-button input". The number with its colon is optional in the pattern, and other
        // texts drop out.
        buttons = buttons.filter(QRegularExpression(QStringLiteral("^~Button( \\d+:)?\\|")));
        // Without this check, a window where the pattern matches nothing would pass, as the loop
        // below would have nothing to compare.
        EXPECT_FALSE(buttons.isEmpty());
        for (const QString& text : buttons)
            EXPECT_TRUE(text.endsWith(QLatin1Char('|') + QLatin1String(c.Meaning))) << text.toStdString();
    }
}

// A label with a number and a colon is translated whole, so that French keeps its space before the
// colon.
TEST_F(PushButtonPagesTest, ButtonLabelsAreTranslatedWholeWithTheirColon)
{
    // Installed before the windows are built, because their labels are translated while they are
    // created.
    const TFrenchColons french;
    // The module types cover different windows. KMKP comes twice, once for a label with a number
    // and once for one without.
    const struct
    {
        TModuleType Type;
        const char* Label;
    } cases[] = {
        {TModuleType::KMQ22, "Button 1\u00a0:"}, {TModuleType::KMQ33, "Button 1\u00a0:"},
        {TModuleType::KMQ51, "Button 1\u00a0:"}, {TModuleType::KMKP, "User group 2\u00a0:"},
        {TModuleType::KMKP, "Tamper alarm\u00a0:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const std::unique_ptr<TConfigForm> window = OpenWindowOf(*Add(c.Type));
        ASSERT_TRUE(window);
        QStringList labels;
        for (QLabel* label : window->findChildren<QLabel*>())
            labels << label->text();
        // The comparison is exact. A label put together from a translated "Button 1" and a
        // separate ":" would never reach the translator with its colon, and so would lack the
        // no-break space. On failure all labels of the window are printed.
        EXPECT_TRUE(labels.contains(QString::fromUtf8(c.Label))) << labels.join(u'|').toStdString();
    }
}
