// The edit rules of text fields: a line edit with a name's, the code page's or its own rules, and
// the line under it that says what it left out or changed.
#include "app/QxApp/EditRules.h"
#include "app/QxApp/NoticeLine.h"

#include "support/Screenshots.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Quorix;

namespace {
QString Utf16(const char16_t* text)
{
    return QString::fromUtf16(text);
}
const QString Kitchen = Utf16(u"Küche ☃ 温度");

// Types each character as a key that carries it (a keyboard layout or compose key gives it).
void Type(QWidget& widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&widget, &release);
    }
}
const QString Smiley = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units

// Shows the window active and types into its edit, which takes the code page's rules, a character
// that the code page lacks; gives the notice.
const QWidget* TypeARefusedCharacter(QWidget& window, QLineEdit& edit)
{
    AttachCodePageRules(edit);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    edit.setFocus();
    Type(edit, Utf16(u"€"));
    return EditNotice(edit);
}
} // namespace

// A name's rules, a code-page text's, and a name whose edit also leaves out "#" (as a file's
// separator): each typed, composed or pasted entry is fixed and said on the edit's one line.
TEST(EditRules, TypedCharactersAreRefusedPastedOnesFixedAndEachChangeSaidUnderTheEdit)
{
    enum TInput { Typed, Composed, Pasted };
    enum TRules { Name, CodePage, NameWithoutHash };
    struct
    {
        TRules Rules;
        TInput How;
        int MaxLength;
        QString Before;
        int Cursor;
        QString Input;
        QString After;
        QString Notice;
    } const cases[] = {
        {Name, Typed, 16, {}, 0, Kitchen, Utf16(u"Küche  "), Utf16(u"A module cannot store \"度\": it was left out.")},
        {Name, Composed, 16, {}, 0, Utf16(u"K温ü"), Utf16(u"Kü"),
         Utf16(u"A module cannot store \"温\": it was left out.")},
        {Name, Pasted, 16, {}, 0, Kitchen, Utf16(u"Küche ? ??"), "Characters that a module cannot store were replaced by \"?\"."},
        {Name, Pasted, 8, Utf16(u"Kitchen"), 3, Utf16(u"XYZ"), Utf16(u"KitXchen"), "The name was cut to 8 characters."},
        {Name, Typed, 8, Utf16(u"Bathroom"), 8, Utf16(u"s"), Utf16(u"Bathroom"), "The name was cut to 8 characters."},
        // The code page holds "ÿ", which a module cannot store; there is no length.
        {CodePage, Typed, 0, {}, 0, Utf16(u"pÿ€ss"), Utf16(u"pÿss"), Utf16(u"This field cannot store \"€\": it was left out.")},
        {CodePage, Composed, 0, {}, 0, Utf16(u"K温ü"), Utf16(u"Kü"), Utf16(u"This field cannot store \"温\": it was left out.")},
        {CodePage, Pasted, 0, Utf16(u"ab"), 1, Kitchen + Smiley, Utf16(u"aKüche  b"),
         Utf16(u"This field cannot store \"☃温度") + Smiley + Utf16(u"\": it was left out.")},
        {NameWithoutHash, Typed, 16, {}, 0, Utf16(u"a☃#b"), Utf16(u"ab"), Utf16(u"No \"#\" here: it was left out.")},
        {NameWithoutHash, Pasted, 16, {}, 0, Utf16(u"a#☃b"), Utf16(u"a?b"),
         Utf16(u"No \"#\" here: it was left out. Characters that a module cannot store were replaced by \"?\".")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input.toStdString());
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addStretch();
        window.resize(320, 120);
        if (c.Rules == CodePage)
            AttachCodePageRules(*edit);
        else
            AttachNameRules(*edit, c.MaxLength);
        if (c.Rules == NameWithoutHash)
            AttachRefusedChars(
                *edit, [](char32_t ch) { return ch == U'#'; },
                [](const QString& refused) { return QStringLiteral("No \"%1\" here: it was left out.").arg(refused); });
        edit->setText(c.Before);
        window.show();
        edit->setCursorPosition(c.Cursor);
        if (c.How == Typed) {
            Type(*edit, c.Input);
        } else if (c.How == Composed) {
            // What an input method gives when the user ends a composition.
            QInputMethodEvent composed;
            composed.setCommitString(c.Input);
            QCoreApplication::sendEvent(edit, &composed);
        } else {
            QGuiApplication::clipboard()->setText(c.Input);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(edit->text(), c.After);
        EXPECT_TRUE(edit->isModified()) << "a fixed entry is still the user's edit";
        const auto* notice = qobject_cast<const QLabel*>(EditNotice(*edit));
        EXPECT_EQ(notice ? notice->text() : QString(), c.Notice);
        if (!notice)
            continue;
        EXPECT_GE(notice->y(), edit->geometry().bottom()) << "under the edit";
        if (c.How == Pasted && c.Before.isEmpty())
            QuorixTest::SaveScreenshot(window, "EditRulesNotice");
        QFocusEvent focusOut(QEvent::FocusOut);
        QCoreApplication::sendEvent(edit, &focusOut);
        EXPECT_EQ(EditNotice(*edit), nullptr);
    }
}

// The notice hides no field: with no free room beside the edit it takes a row of its own under it,
// the field below moves down and a click reaches it, and the focus that leaves the edit ends the
// notice.
TEST(EditRules, TheNoticeLeavesTheFieldBelowInViewAndAClickReachesIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* below = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(below);
    layout->addStretch();
    window.resize(320, 120);
    const QWidget* notice = TypeARefusedCharacter(window, *edit);
    ASSERT_NE(notice, nullptr);
    EXPECT_GE(notice->y(), edit->geometry().bottom()) << "under the edit";
    EXPECT_FALSE(notice->geometry().intersects(below->geometry()));
    QTest::mouseClick(below, Qt::LeftButton);
    EXPECT_TRUE(below->hasFocus());
    EXPECT_EQ(EditNotice(*edit), nullptr);
}

// An edit at the foot of its window has the notice above it, where the window shows it whole.
TEST(EditRules, TheNoticeOfAnEditAtTheFootOfItsWindowLiesAboveIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    layout->addStretch();
    layout->addWidget(edit);
    window.resize(320, 120);
    AttachCodePageRules(*edit);
    window.show();
    Type(*edit, Utf16(u"€"));
    const QWidget* notice = EditNotice(*edit);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(window.rect().contains(notice->geometry()));
    EXPECT_LE(notice->geometry().bottom(), edit->geometry().top());
}

// In a grid the notice takes a row of its own between the edit's row and the next, from the edit's
// column to the grid's last column in use: a picture beside both rows spans the new row too, and a
// column that nothing uses stays out of it. Once the notice goes, every item stands in its cell
// again and the stretch keeps below the rows.
TEST(EditRules, TheNoticeOfAnEditInAGridTakesARowUnderItsRowAndTheGridIsAsBeforeOnceItGoes)
{
    QWidget window;
    auto* grid = new QGridLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* below = new QLineEdit(&window);
    auto* picture = new QLabel(QStringLiteral("[picture]"), &window);
    grid->addWidget(new QLabel(QStringLiteral("Name"), &window), 0, 0);
    grid->addWidget(edit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Remark"), &window), 1, 0);
    grid->addWidget(below, 1, 1);
    grid->addWidget(picture, 0, 2, 2, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(4, 1);
    const auto cells = [grid] {
        QList<QList<int>> cells;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0;
            int column = 0;
            int rows = 0;
            int columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            cells << QList<int>{row, column, rows, columns};
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    };
    const QList<QList<int>> before = cells();
    // No room beside the picture; the edit's columns are wide enough for the notice.
    edit->setMinimumWidth(240);
    window.resize(400, 160);
    const QWidget* notice = TypeARefusedCharacter(window, *edit);
    ASSERT_NE(notice, nullptr);
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid->getItemPosition(grid->indexOf(notice), &row, &column, &rows, &columns);
    EXPECT_EQ(QList<int>({row, column, rows, columns}), QList<int>({1, 1, 1, 2}));
    grid->getItemPosition(grid->indexOf(picture), &row, &column, &rows, &columns);
    EXPECT_EQ(rows, 3) << "the picture beside both rows";
    EXPECT_GT(notice->y(), edit->geometry().bottom());
    EXPECT_LT(notice->geometry().bottom(), below->y());
    EXPECT_EQ(grid->rowStretch(3), 1);
    QTest::mouseClick(below, Qt::LeftButton);
    EXPECT_EQ(EditNotice(*edit), nullptr);
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(grid->rowStretch(2), 1);
    EXPECT_EQ(grid->rowStretch(3), 0);
}

// Lines of several fields in one grid: each takes a row under its field's row, lines under one row
// in the order of their fields from left to right, and closing one leaves every other under its
// field, whichever opened first.
TEST(EditRules, LinesOfSeveralFieldsInAGridStandUnderTheirFieldsInTheirOrder)
{
    enum TField { Left, Right, Wide };
    struct
    {
        const char* Name;
        TField First;
        TField Second;
        // The grid rows of the two lines once both show, and of the second once the first went.
        int FirstRow;
        int SecondRow;
        int SecondRowAlone;
    } const cases[] = {
        {"right then left in one row", Right, Left, 2, 1, 1},
        {"left then right in one row", Left, Right, 1, 2, 1},
        {"the second in a row above", Wide, Left, 3, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget window;
        auto* grid = new QGridLayout(&window);
        grid->setSizeConstraint(QLayout::SetFixedSize);
        QLineEdit* fields[] = {new QLineEdit(&window), new QLineEdit(&window), new QLineEdit(&window)};
        grid->addWidget(fields[Left], 0, 0);
        grid->addWidget(fields[Right], 0, 1);
        grid->addWidget(fields[Wide], 1, 0, 1, 2);
        grid->addWidget(new QLineEdit(&window), 2, 0, 1, 2);
        window.show();
        const auto rowOf = [grid](const QWidget* widget) {
            int row = -1;
            int column = 0;
            int rows = 0;
            int columns = 0;
            if (const int index = widget ? grid->indexOf(widget) : -1; index >= 0)
                grid->getItemPosition(index, &row, &column, &rows, &columns);
            return row;
        };
        const auto placeOf = [&window](const QWidget& widget) {
            return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
        };
        QList<QRect> before;
        for (const QLineEdit* field : fields)
            before << placeOf(*field);
        auto first = std::make_unique<TNoticeLine>(*fields[c.First]);
        TNoticeLine second(*fields[c.Second]);
        first->Show(QStringLiteral("The first line"));
        second.Show(QStringLiteral("The second line"));
        EXPECT_EQ(rowOf(first->Shown()), c.FirstRow);
        EXPECT_EQ(rowOf(second.Shown()), c.SecondRow);
        first->Hide();
        EXPECT_EQ(rowOf(second.Shown()), c.SecondRowAlone);
        QCoreApplication::processEvents();
        EXPECT_GT(second.Shown()->y(), placeOf(*fields[c.Second]).bottom());
        EXPECT_LT(second.Shown()->geometry().bottom(), placeOf(*fields[Wide]).y());
        first.reset();
        second.Hide();
        QCoreApplication::processEvents();
        QList<QRect> after;
        for (const QLineEdit* field : fields)
            after << placeOf(*field);
        EXPECT_EQ(after, before);
    }
}
