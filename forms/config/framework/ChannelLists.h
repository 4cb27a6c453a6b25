#pragma once

#include <QAbstractItemView>
#include <QStringList>

#include <initializer_list>
#include <vector>

class QAction;
class QIcon;
class QPushButton;
class QSize;
class QToolBar;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

class TChannel;
class TModResource;
class TModule;

// The quick bar of a page: text-only buttons of its actions.
QToolBar* CreateActionBar(std::initializer_list<QAction*> actions);
QAction* CreateNamedAction(QObject* owner, const QString& caption, const char* objectName);
// A push button that triggers the action and follows its enabling; caption: the action's text by default.
QPushButton* CreateActionButton(QAction* action, const char* objectName, const QString& caption = {});
// Lines between the list's rows and between its columns.
void ShowGridLines(QTreeView& list);
// The column draws its pictures at that size (the other columns at the list's icon size); its rows
// grow to fit them.
void ShowPicturesAtSize(QTreeView& list, int column, QSize size);
// A flat list of full rows, one row per channel.
QTreeWidget* CreateChannelList(const char* objectName, const QStringList& columns,
                               QAbstractItemView::SelectionMode selection);
// The channel's or module's picture, as every tree shows it; null without the shared pictures.
QIcon ChannelPicture(const TModResource* resources, const TChannel& channel);
QIcon ModulePicture(const TModResource* resources, const TModule& module);
// A row of the list that carries channel, with the channel's picture in its first column.
QTreeWidgetItem* AddChannelRow(QTreeWidget& list, TChannel* channel, const TModResource* resources);
TChannel* ChannelOfRow(const QTreeWidgetItem& item);
std::vector<TChannel*> SelectedChannels(const QTreeWidget& list);
// The one selected channel, or nullptr.
TChannel* SingleSelectedChannel(const QTreeWidget& list);
// Selects the rows of these channels again after a refill.
void ReselectChannels(QTreeWidget& list, const std::vector<TChannel*>& channels);

} // namespace Quorix
