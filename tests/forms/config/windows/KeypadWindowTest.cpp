// The keypad window through its widgets: the push-button rows it relabels, and the key sequences
// its generator shows, which reach neither the model nor the settings.
#include "../ChannelWindowFixture.h"

#include "forms/config/windows/KeypadWindow.h"

#include "support/ClippedTexts.h"
#include "support/TestLanguage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Stands in a sequence at the point where the card is presented. The spaces belong to the text,
// since the results are compared exactly.
const QString KeypadCard = QStringLiteral(" - USE CARD - ");

class KeypadWindowTest : public ChannelWindowFixture
{
protected:
    // Returns the window with the generator page in front, and the caller owns it. The page must
    // be current because isVisible is false for widgets on a covered tab. Pass a keypad if the
    // test needs the module afterwards; otherwise a new one is added.
    std::unique_ptr<TConfigFormKP> OpenGenerator(TModule* keypad = nullptr)
    {
        auto window = Open<TConfigFormKP>(keypad ? *keypad : Add<TModule>(TModuleType::KMKP));
        auto& pages = Find<QTabWidget>(*window, "PageControl");
        pages.setCurrentWidget(&Find<QWidget>(*window, "tsCodeGenerator"));
        return window;
    }
    // Chooses the item as the user does.
    static void Choose(QComboBox& combo, int index)
    {
        // Here the index is the position in the list. Setting it does not emit activated, so the
        // signal follows by hand.
        combo.setCurrentIndex(index);
        Q_EMIT combo.activated(index);
    }
    static void Type(QLineEdit& edit, const QString& keys)
    {
        // Clearing first makes an empty string a valid input: the field simply stays empty. The
        // keys then arrive one by one, so the field's own limits on characters and length apply.
        edit.clear();
        QTest::keyClicks(&edit, keys);
    }
};

TEST_F(KeypadWindowTest, NamesTheUserGroupsAndTamperAlarmAndHidesTheirResponseTimes)
{
    auto window = Open<TConfigFormKP>(Add<TModule>(TModuleType::KMKP));
    EXPECT_EQ(TabTexts(Find<QTabWidget>(*window, "PageControl")),
              (QStringList{"General", "NO/NC", "Keypad programming code generator", "Program steps"}));
    auto& page = Find<QWidget>(*window, "TPushButtonConfigForm");
    QStringList labels;
    for (QLabel* label : page.findChildren<QLabel*>())
        labels << label->text();
    for (const char* caption : {"User group 1:", "User group 2:", "Tamper alarm:"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(caption))) << caption;
    // isVisible would also be false if the whole page were covered. The visible fourth row below
    // rules that out and shows that the hiding stops after the keypad's own inputs.
    for (int i = 1; i <= TConfigFormKP::KeypadInputs; ++i)
        EXPECT_FALSE(Find<QComboBox>(page, QStringLiteral("cbResponseTime%1").arg(i)).isVisible()) << i;
    EXPECT_TRUE(Find<QComboBox>(page, QStringLiteral("cbResponseTime4")).isVisible());
    EXPECT_TRUE(Find<QLineEdit>(page, "txtButton1").isVisible());
}

TEST_F(KeypadWindowTest, UserCodeAndCardSequences)
{
    struct TCase
    {
        int Group;  // index of "Group:"
        int Media;  // index of "Media:"
        int UserId; // -1: as the group sets it
        const char* UserCode;
        QString Expected;
        bool IdShown;
        bool CodeShown;
    };
    // A sequence is the group digit, two media digits, a three-digit user id, then card and code
    // if the media uses them, and "#". Group 0, media 1, id 12 and code 1234 give 1, 02, 012,
    // 1234#. Media 5 is written as 00 with the fixed id 999 and hides both fields. A code of fewer
    // than four digits gives no sequence at all.
    const TCase cases[] = {
        {0, 0, 7, "", "101007" + KeypadCard + "#", true, false},
        {1, 4, -1, "", "205001#", true, false},
        {0, 1, 12, "123", "", true, true},
        {0, 1, 12, "1234", "102012" "1234#", true, true},
        {0, 1, 999, "12345678", "102999" "12345678#", true, true},
        {1, 2, 100, "4321", "203100" + KeypadCard + "4321#", true, true},
        {1, 2, 100, "432", "", true, true},
        {0, 3, 0, "", "104000" + KeypadCard + "#", true, false},
        {0, 5, -1, "", "100999#", false, false},
        {1, 5, -1, "", "200999#", false, false},
    };
    auto window = OpenGenerator();
    // Brings up the user code panel; without it the visibility checks on the id and code fields
    // would fail.
    Choose(Find<QComboBox>(*window, "cbCode"), 3);
    auto& group = Find<QComboBox>(*window, "cbGroup");
    auto& media = Find<QComboBox>(*window, "cbMedia");
    auto& id = Find<QSpinBox>(*window, "seUserId");
    auto& code = Find<QLineEdit>(*window, "txtUserCode");
    auto& result = Find<QLineEdit>(*window, "txtUserSequence");
    EXPECT_TRUE(result.isReadOnly());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected.toStdString());
        // Group goes first because changing it resets the user id; an id set earlier would be
        // lost. Rows with -1 rely on that reset, as in 205001#, where group 1 supplies the 001.
        Choose(group, c.Group);
        Choose(media, c.Media);
        if (c.UserId >= 0)
            id.setValue(c.UserId);
        // When the field is hidden, the code of an earlier row stays in it. The row with media 3
        // follows one that typed 432 and still expects no code in its sequence.
        if (code.isVisible())
            Type(code, QString::fromLatin1(c.UserCode));
        EXPECT_EQ(result.text(), c.Expected);
        EXPECT_EQ(id.isVisible(), c.IdShown);
        EXPECT_EQ(code.isVisible(), c.CodeShown);
    }
}

TEST_F(KeypadWindowTest, GroupChangeSetsTheUserIdRangeAndItsMinimum)
{
    auto window = OpenGenerator();
    auto& group = Find<QComboBox>(*window, "cbGroup");
    auto& id = Find<QSpinBox>(*window, "seUserId");
    EXPECT_EQ(std::pair(id.minimum(), id.maximum()), std::pair(0, 999));
    // 500 lies outside 1 to 100, and clamping alone would give 100. The expected 1 shows that the
    // group sets its minimum, as does the way back, where 1 would be valid but 0 is expected.
    id.setValue(500);
    Choose(group, 1);
    EXPECT_EQ(std::pair(id.minimum(), id.maximum()), std::pair(1, 100));
    EXPECT_EQ(id.value(), 1);
    Choose(group, 0);
    EXPECT_EQ(id.value(), 0);
}

// The enter sequence starts with the master code: nothing until the code is whole (an empty one
// read as the exit sequence "**").
TEST_F(KeypadWindowTest, ProgrammingAndMasterCodeSequencesWaitForFourDigitsAndTakeOnlyDigits)
{
    auto window = OpenGenerator();
    auto& chooser = Find<QComboBox>(*window, "cbCode");
    auto& panels = Find<QStackedWidget>(*window, "pnlCodes");
    EXPECT_EQ(chooser.currentIndex(), 0);
    EXPECT_EQ(panels.currentWidget()->objectName(), "pnlEnterProgramming");
    auto& master = Find<QLineEdit>(*window, "txtMasterCode");
    auto& enter = Find<QLineEdit>(*window, "txtEnterSequence");
    auto& newMaster = Find<QLineEdit>(*window, "txtNewMasterCode");
    auto& change = Find<QLineEdit>(*window, "txtNewMasterSequence");
    EXPECT_EQ(enter.text(), "");
    // Four digits are the least that gives a result: 4827 becomes 4827** for entering and 01,
    // 4827, # for changing the code. Letters, dashes and spaces are dropped while typing, so
    // "4a8-2 7" counts as 4827.
    const struct
    {
        const char* Keys;
        const char* Enter;
        const char* Change;
    } cases[] = {
        {"", "", ""},
        {"482", "", ""},
        {"4827", "4827**", "014827#"},
        {"4a8-2 7", "4827**", "014827#"},
        {"12345678", "12345678**", "0112345678#"},
        {"123456789", "123456789**", "0112345678#"}, // the new code takes at most 8 digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Keys);
        Type(master, QString::fromLatin1(c.Keys));
        // This field is on a panel that is not in front yet; its sequence has to follow the typing
        // all the same.
        Type(newMaster, QString::fromLatin1(c.Keys));
        EXPECT_EQ(enter.text(), c.Enter);
        EXPECT_EQ(change.text(), c.Change);
    }
    Choose(chooser, 1);
    EXPECT_EQ(panels.currentWidget()->objectName(), "pnlExitProgramming");
    EXPECT_EQ(Find<QLineEdit>(*window, "txtExitSequence").text(), "**");
    Choose(chooser, 2);
    EXPECT_TRUE(newMaster.isVisible());
    EXPECT_FALSE(master.isVisible());
}

TEST_F(KeypadWindowTest, NothingOfTheGeneratorReachesTheModel)
{
    TModule& keypad = Add<TModule>(TModuleType::KMKP);
    // A copy of the whole memory, taken before the window exists, to compare with at the end.
    const std::vector<uint8_t> before = keypad.Memory().ReadArray(0, keypad.Memory().Size());
    auto window = OpenGenerator(&keypad);
    Type(Find<QLineEdit>(*window, "txtMasterCode"), "4827");
    Type(Find<QLineEdit>(*window, "txtNewMasterCode"), "13579");
    // Media 1 takes a user code, so this choice comes before the code is typed.
    Choose(Find<QComboBox>(*window, "cbMedia"), 1);
    Type(Find<QLineEdit>(*window, "txtUserCode"), "2468");
    for (int i = 0; i < 4; ++i) {
        Choose(Find<QComboBox>(*window, "cbCode"), i);
        QCoreApplication::processEvents();
        EXPECT_TRUE(SaveScreenshot(*window, QStringLiteral("TConfigFormKP_generator_%1").arg(i)));
    }
    ASSERT_TRUE(Close(*window));
    // Writes the model's fields to memory first, so a value that had reached only the model would
    // show in the comparison too.
    keypad.Serialize();
    EXPECT_EQ(keypad.Memory().ReadArray(0, keypad.Memory().Size()), before);
    // Runs after Close, so settings written while closing are searched as well for the master code
    // typed above.
    for (const QFileInfo& file : QDir(Folder.path()).entryInfoList(QDir::Files)) {
        QFile settings(file.filePath());
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_FALSE(settings.readAll().contains("4827")) << file.fileName().toStdString();
    }
}

} // namespace

// The program steps show every column whole, without scrolling sideways, in each language.
TEST_F(KeypadWindowTest, TheProgramStepTableShowsEveryColumnInEveryLanguage)
{
    TModule& keypad = Add<TModule>(TModuleType::KMKP);
    for (const char* language : {"en", "nl", "fr"}) {
        SCOPED_TRACE(language);
        // Declared before the window, so it is destroyed after it and the language stays installed
        // for the window's whole life.
        const TInterfaceLanguage installed(QString::fromLatin1(language));
        ASSERT_EQ(installed.Error(), QString());
        auto window = Open<TConfigFormKP>(keypad);
        auto& pages = Find<QTabWidget>(*window, "PageControl");
        QWidget& steps = Find<QWidget>(*window, "TProgramStepFrame");
        // Finds the page by what it contains, since the tab titles change with the language.
        for (int i = 0; i < pages.count(); ++i)
            if (pages.widget(i)->isAncestorOf(&steps))
                pages.setCurrentIndex(i);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTreeView* table = nullptr;
        // Several tables can share this name, so the visible one is taken.
        for (QTreeView* list : steps.findChildren<QTreeView*>(QStringLiteral("VTP")))
            if (list->isVisible())
                table = list;
        ASSERT_NE(table, nullptr);
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        const QStringList clipped = ClippedTexts(steps);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
        // EXPECT lets the next language run even if this window does not close.
        EXPECT_TRUE(Close(*window));
    }
}
