// Names typed into configuration windows: a bound row, a page's own row and an in-place editor of a
// list keep to what the module's image can hold, read back as they were shown.
#include "../ChannelWindowFixture.h"

#include "forms/config/windows/BlindModuleWindow.h"
#include "forms/config/windows/PowerSupplyWindow.h"
#include "forms/config/windows/PushButtonWindows.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Channel/SubChannels.h"
#include "Quorix/Core/Models/PowerSupplyManager.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace Quorix;

namespace {

class NameEditors : public ChannelWindowFixture
{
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
    struct TCase
    {
        const char* Name;
        TModuleType Type;
        int Build;
        std::function<std::unique_ptr<TConfigForm>(TModule&)> Open;
        std::function<QLineEdit*(TConfigForm&)> Editor;
        std::function<QString(TModule&)> Stored;
    };
    const TCase cases[] = {
        {"bound row", TModuleType::KMQ28, 0x1934, [this](TModule& m) -> std::unique_ptr<TConfigForm> { return Open<TConfigFormQ76>(m); },
         [](TConfigForm& w) { return &Find<QLineEdit>(w, "txtBlind"); }, [](TModule& m) { return ChannelCaption(m, 1); }},
        {"page row", TModuleType::KMQ22, 0x1409,
         [this](TModule& m) -> std::unique_ptr<TConfigForm> { return Open<TConfigFormPB_V2>(m); },
         [](TConfigForm& w) { return &Find<QLineEdit>(w, "txtButton1"); }, [](TModule& m) { return ChannelCaption(m, 1); }},
        {"list in place", TModuleType::KMQ04_20, 0x2448,
         [this](TModule& m) -> std::unique_ptr<TConfigForm> { return Open<TConfigFormQ77_20>(m); },
         [](TConfigForm& w) {
             auto& list = Find<QTreeWidget>(w, "lvAlarms");
             list.topLevelItem(1)->setSelected(true);
             Find<QAction>(w, "actEditName").trigger();
             return list.viewport()->findChild<QLineEdit*>();
         },
         [](TModule& m) {
             return dynamic_cast<TKMQ04_20&>(m).Alarms().GetChannelBySubIdx(1)->GetCaption();
         }},
    };
    const QString stored = QString::fromUtf16(u"Küche ? ??");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TModule& module = Add<TModule>(c.Type, c.Build);
        std::unique_ptr<TConfigForm> window = c.Open(module);
        QLineEdit* editor = c.Editor(*window);
        ASSERT_NE(editor, nullptr);
        QGuiApplication::clipboard()->setText(QString::fromUtf16(u"Küche ☃ 温度"));
        editor->setFocus();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), stored);
        // An in-place editor ends with Enter (the view commits in a queued call); a page's edit is
        // saved when the window closes.
        if (qobject_cast<QAbstractItemView*>(editor->parentWidget()->parentWidget())) {
            QTest::keyClick(editor, Qt::Key_Return);
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.Stored(module) == stored; }, 5000));
        }
        ASSERT_TRUE(Close(*window));
        EXPECT_EQ(c.Stored(module), stored);
        module.Deserialize();
        EXPECT_EQ(c.Stored(module), stored) << "read back from the image";
    }
}
