// Names and texts typed into configuration windows that a module's image holds: a bound row, a
// page's own row, an in-place editor of a list, an LCD line and a palette colour's name keep to
// what the image can hold, tell the user so in the user's language, and read back as they were
// shown.
#include "../ChannelWindowFixture.h"

#include "forms/config/windows/BlindModuleWindow.h"
#include "forms/config/windows/PowerSupplyWindow.h"
#include "forms/config/windows/PushButtonWindows.h"

#include "app/QxApp/EditRules.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Core/Models/LcdPanel.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"
#include "Quorix/Core/Models/PushButtons.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace Quorix;
using QuorixTest::TInterfaceLanguage;

namespace {

class NameEditors : public ChannelWindowFixture
{
protected:
    // Brings the tabs that hold the widget to the front, as the user does to reach it.
    static void ShowTabsOf(QWidget& widget)
    {
        for (QWidget* w = &widget; w && !w->isWindow(); w = w->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
            if (!stack)
                continue;
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
    }
    // The in-place editor that the action opens on the list's row; it commits with Enter (the view
    // commits in a queued call and then drops the editor).
    static void EditInPlace(QWidget& window, const char* list, int row, const std::function<void(QLineEdit&)>& enter)
    {
        auto& view = Find<QTreeWidget>(window, QString::fromLatin1(list));
        ShowTabsOf(view);
        view.clearSelection();
        view.topLevelItem(row)->setSelected(true);
        Find<QAction>(window, "actEditName").trigger();
        QPointer<QLineEdit> editor = view.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        enter(*editor);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }, 5000));
    }
};

QString ChannelCaption(TModule& module, int channelIdx)
{
    for (TChannel* channel : module.Channels())
        if (channel->ChannelIdx() == channelIdx)
            return channel->GetCaption();
    return {};
}

} // namespace

TEST_F(NameEditors, EveryKindOfNameEditorStoresWhatItShows)
{
    using TEnter = std::function<void(QLineEdit&)>;
    struct TCase
    {
        const char* Name;
        TModuleType Type;
        int Build;
        std::function<std::unique_ptr<TConfigForm>(TModule&)> Open;
        // Reaches the editor as the user does, lets enter type into it, and ends the edit.
        std::function<void(TConfigForm&, const TEnter&)> Edit;
        std::function<QString(TModule&)> Stored;
    };
    const auto factoryWindow = [this](TModule& m) { return OpenWindowOf(m); };
    const auto edit = [](const char* name) {
        return [name](TConfigForm& w, const TEnter& enter) { enter(Find<QLineEdit>(w, QString::fromLatin1(name))); };
    };
    const TCase cases[] = {
        {"bound row", TModuleType::KMQ28, 0x1934,
         [this](TModule& m) -> std::unique_ptr<TConfigForm> { return Open<TConfigFormQ76>(m); }, edit("txtBlind"),
         [](TModule& m) { return ChannelCaption(m, 1); }},
        {"page row", TModuleType::KMQ22, 0x1409,
         [this](TModule& m) -> std::unique_ptr<TConfigForm> { return Open<TConfigFormPB_V2>(m); }, edit("txtButton1"),
         [](TModule& m) { return ChannelCaption(m, 1); }},
        {"list in place", TModuleType::KMQ04_20, 0x2448,
         [this](TModule& m) -> std::unique_ptr<TConfigForm> { return Open<TConfigFormQ77_20>(m); },
         [](TConfigForm& w, const TEnter& enter) { EditInPlace(w, "lvAlarms", 1, enter); },
         [](TModule& m) { return dynamic_cast<TKMQ04_20&>(m).Alarms().GetChannelBySubIdx(1)->GetCaption(); }},
        // The module pads a line with blanks.
        {"LCD page line", TModuleType::KMQ19, 0x1409, factoryWindow, edit("txtLine1"),
         [](TModule& m) { return dynamic_cast<TKMQ19&>(m).LcdPages()[0].Line1.trimmed(); }},
        {"display line", TModuleType::KMQ11, 0x1409, factoryWindow, edit("txtLine1"),
         [](TModule& m) { return dynamic_cast<TKMQ11&>(m).LcdLine(0).trimmed(); }},
        {"palette name in place", TModuleType::KMQ49, 0x2310, factoryWindow,
         [](TConfigForm& w, const TEnter& enter) { EditInPlace(w, "lvPalette", 1, enter); },
         [](TModule& m) { return dynamic_cast<TEdgeLit&>(m).GetColorPalettes().Item(1).Name(); }},
        {"colour dialog name", TModuleType::KMQ49, 0x2310, factoryWindow,
         [](TConfigForm& w, const TEnter& enter) {
             auto& palette = Find<QTreeWidget>(w, "lvPalette");
             ShowTabsOf(palette);
             palette.setCurrentItem(palette.topLevelItem(2));
             SetDialogAnswerer([&enter](QDialog& dialog) {
                 enter(Find<QLineEdit>(dialog, "edtColorName"));
                 dialog.accept();
             });
             Find<QAction>(w, "actEditColor").trigger();
             SetDialogAnswerer({});
         },
         [](TModule& m) { return dynamic_cast<TEdgeLit&>(m).GetColorPalettes().Item(2).Name(); }},
    };
    // Typed characters that a module cannot store are refused, and the edit's one notice line says
    // so in the user's language.
    const struct
    {
        const char* Language;
        const char16_t* Notice;
    } refusals[] = {
        {"en", u"A module cannot store \"☃\": it was left out."},
        {"nl", u"Een module kan \"☃\" niet opslaan: het is weggelaten."},
        {"fr", u"«\u00A0☃\u00A0» a été omis\u00A0: un module ne peut pas l'enregistrer."},
    };
    const QString stored = QString::fromUtf16(u"Küche ? ??");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TModule& module = Add<TModule>(c.Type, c.Build);
        std::unique_ptr<TConfigForm> window = c.Open(module);
        c.Edit(*window, [&](QLineEdit& editor) {
            ShowTabsOf(editor);
            editor.setFocus();
            editor.selectAll();
            const QString before = editor.text();
            for (const auto& refusal : refusals) {
                SCOPED_TRACE(refusal.Language);
                const TInterfaceLanguage language(QString::fromLatin1(refusal.Language));
                ASSERT_EQ(language.Error(), QString());
                QTest::keyClicks(&editor, QString::fromUtf16(u"ÿ"));
                // Keys of the user's layout that give these (QTest has none).
                for (const char16_t* typed : {u"€", u"☃"})
                    QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, QString::fromUtf16(typed),
                                        Qt::NoModifier);
                EXPECT_EQ(editor.text(), before);
                const QList<QLabel*> notices = editor.window()->findChildren<QLabel*>("lblEditNotice");
                ASSERT_EQ(notices.size(), 1);
                EXPECT_EQ(EditNotice(editor), notices.first());
                EXPECT_EQ(notices.first()->text(), QString::fromUtf16(refusal.Notice));
                QuorixTest::SaveScreenshot(*editor.window(), QStringLiteral("NameRefusal_%1_%2")
                                                                  .arg(QString::fromLatin1(c.Name).replace(u' ', u'_'),
                                                                       QString::fromLatin1(refusal.Language)));
            }
            QGuiApplication::clipboard()->setText(QString::fromUtf16(u"Küche ☃ 温度"));
            QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(editor.text().trimmed(), stored);
            EXPECT_NE(EditNotice(editor), nullptr) << "the user is told";
            const QString shot = QStringLiteral("NameNotice_") + QString::fromLatin1(c.Name).replace(u' ', u'_');
            QuorixTest::SaveScreenshot(*editor.window(), shot);
        });
        // A page's edit is saved when the window closes.
        ASSERT_TRUE(Close(*window));
        EXPECT_EQ(c.Stored(module), stored);
        module.Deserialize();
        EXPECT_EQ(c.Stored(module), stored) << "read back from the image";
    }
}
