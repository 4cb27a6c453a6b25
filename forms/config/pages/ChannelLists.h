#pragma once

#include <QAbstractItemView>
#include <QStringList>

#include <initializer_list>
#include <vector>

class QAction;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

class TChannel;

// The quick bar of a page: text-only buttons of its actions.
QToolBar* CreateActionBar(std::initializer_list<QAction*> actions);
QAction* CreateNamedAction(QObject* owner, const QString& caption, const char* objectName);
// A push button that triggers the action and follows its enabling; caption: the action's text by default.
QPushButton* CreateActionButton(QAction* action, const char* objectName, const QString& caption = {});
// A flat list of full rows, one row per channel.
QTreeWidget* CreateChannelList(const char* objectName, const QStringList& columns,
                               QAbstractItemView::SelectionMode selection);
// A row of the list that carries channel.
QTreeWidgetItem* AddChannelRow(QTreeWidget& list, TChannel* channel);
TChannel* ChannelOfRow(const QTreeWidgetItem& item);
std::vector<TChannel*> SelectedChannels(const QTreeWidget& list);
// The one selected channel, or nullptr.
TChannel* SingleSelectedChannel(const QTreeWidget& list);
// Selects the rows of these channels again after a refill.
void ReselectChannels(QTreeWidget& list, const std::vector<TChannel*>& channels);

} // namespace Quorix
