/*
 * Runs the server search dialog against a UDP responder on the local machine, first alone and then
 * opened from the connection wizard. Showing the dialog sends a query to the port set in
 * Discovery; a test waits for that query, sends its answers and waits again until the row is
 * there, since both directions pass through the event loop. The chosen host is then read from the
 * dialog or from the wizard's field.
 */
#include "forms/connect/ConnectFixture.h"
#include "forms/connect/DomastraDiscoveryDialog.h"

#include "support/UdpResponder.h"

#include "Quorix/Translate.h"

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A server's answer: 16 bytes, its version in bytes 8 to 11.
QByteArray ServerAnswer(char major)
{
    QByteArray answer(16, '\0');
    answer[8] = major;
    answer[9] = 2;
    answer[10] = 3;
    answer[11] = 4;
    return answer;
}

class DomastraDiscoveryDialogTest : public ConnectFixture
{
protected:
    // Server is constructed before this body runs, so its port is known; it must be in Discovery
    // before a dialog is made from it.
    DomastraDiscoveryDialogTest() { Discovery.DomastraPort = Server.Port(); }

    std::unique_ptr<TDomastraDiscoveryDialog> ShowDialog()
    {
        auto dialog = std::make_unique<TDomastraDiscoveryDialog>(nullptr, Discovery);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    // Waits for the dialog's query and answers it.
    void Answer(const std::vector<QByteArray>& answers, std::size_t queries = 1)
    {
        // The count covers the requests of earlier dialogs too, so a later dialog needs the old
        // count plus one, or the wait would end before its own query. On a time-out only this
        // helper returns, without answering.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Server.Requests().size() >= queries; }, 5000));
        Server.Answer(answers);
    }
    static QTableWidget* Servers(const QWidget& dialog) { return Find<QTableWidget>(dialog, "lstServers"); }

    TUdpResponder Server;
};

} // namespace

TEST_F(DomastraDiscoveryDialogTest, ListsEachServerOnceAndOpensItsPageByItsAddress)
{
    auto dialog = ShowDialog();
    EXPECT_EQ(dialog->windowTitle(), Tr("QxConnect", "Find Domastra servers"));
    EXPECT_FALSE(Find(*dialog, "btnOk")->isEnabled());
    EXPECT_FALSE(Find(*dialog, "btnOpen")->isEnabled());
    EXPECT_EQ(dialog->Host(), "127.0.0.1");

    Answer({ServerAnswer(1), ServerAnswer(5)});
    // Both answers come from one address and share a row, which ends with the later version. The
    // text is part of the wait because the row may already exist with version 1.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Servers(*dialog)->rowCount() == 1 && Servers(*dialog)->item(0, 1)->text() == "Domastra v5.2.3.4"; },
        5000));
    // Refresh asks again; the rows stay.
    Click(*dialog, "btnRefresh");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Server.Requests().size() == 2; }, 5000));
    // The second query gets no answer, so this row is still the one from the first.
    EXPECT_EQ(Servers(*dialog)->rowCount(), 1);

    Servers(*dialog)->selectRow(0);
    EXPECT_TRUE(Find(*dialog, "btnOk")->isEnabled());
    EXPECT_TRUE(Find(*dialog, "btnOpen")->isEnabled());
    EXPECT_TRUE(SaveScreenshot(*dialog, "DomastraDiscoveryDialog"));
    Click(*dialog, "btnOpen");
    EXPECT_EQ(Urls.Urls, QList<QUrl>{QUrl("http://127.0.0.1")});
    EXPECT_TRUE(dialog->isVisible());
    Servers(*dialog)->clearSelection();
    EXPECT_FALSE(Find(*dialog, "btnOk")->isEnabled());
    EXPECT_FALSE(Find(*dialog, "btnOpen")->isEnabled());

    // A double click on the empty part of the list confirms with the loopback host.
    QWidget* viewport = Servers(*dialog)->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 5));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Host(), "127.0.0.1");
}

TEST_F(DomastraDiscoveryDialogTest, TheWizardTakesTheConfirmedHostAndKeepsItsOwnOnCancel)
{
    auto wizard = MakeWizard();
    wizard->show();
    Check(*wizard, "rbDomastra", true);
    Click(*wizard, "btnNext");
    for (const bool confirm : {false, true}) {
        Type(*wizard, "edtDomastraHost", "10.9.9.9");
        // With one query per dialog this is 1 in the first round and 2 in the second.
        const std::size_t queries = Server.Requests().size() + 1;
        // Set up before the click, because the field is checked as soon as the click returns.
        WhenShown<TDomastraDiscoveryDialog>([&](TDomastraDiscoveryDialog& dialog) {
            Answer({ServerAnswer(2)}, queries);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Servers(dialog)->rowCount() == 1; }, 5000));
            Servers(dialog)->selectRow(0);
            Click(dialog, confirm ? "btnOk" : "btnCancel");
        });
        Click(*wizard, "btnSearch");
        EXPECT_EQ(Text(*wizard, "edtDomastraHost"), confirm ? "127.0.0.1" : "10.9.9.9");
    }
}

// The list of servers is used by keyboard: the arrows choose a row, Tab leaves the list for the
// buttons (the rows' cells do not take Tab), and Enter on a row confirms it.
TEST_F(DomastraDiscoveryDialogTest, TheListIsLeftByTabAndEnterConfirmsTheServer)
{
    auto dialog = ShowDialog();
    dialog->activateWindow();
    // Qt gives keyboard focus only within the active window, so the key steps below depend on
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    Answer({ServerAnswer(5)});
    QTableWidget& list = *Servers(*dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.rowCount() == 1; }, 5000));
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Home);
    ASSERT_EQ(list.selectionModel()->selectedRows().size(), 1);
    QTest::keyClick(&list, Qt::Key_Tab);
    EXPECT_NE(dialog->focusWidget(), &list);
    // Sent to the widget that Tab reached, which proves that the way back into the list works as
    // well.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(dialog->focusWidget(), &list);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Host(), "127.0.0.1");
}
