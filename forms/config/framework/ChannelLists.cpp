/*
 * Builds the action bars, buttons and channel lists that configuration windows share. A list row
 * carries its TChannel pointer in the user data of column 0: AddChannelRow stores it, ChannelOfRow
 * reads it back, and the selection functions work through that. The rows do not own the channels,
 * which must outlive them.
 */
#include "forms/config/framework/ChannelLists.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/TreeIcons.h"

#include <QAction>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

namespace Quorix {

namespace {

class TPictureSizeDelegate : public QStyledItemDelegate
{
public:
    TPictureSizeDelegate(QSize size, QObject* parent) : QStyledItemDelegate(parent), FSize(size) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class sets decorationSize from the icon itself, so the fixed size must be
        // written after it or it would be lost.
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationSize = FSize;
    }

private:
    QSize FSize;
};

} // namespace

QToolBar* CreateActionBar(std::initializer_list<QAction*> actions)
{
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : actions)
        bar->addAction(action);
    return bar;
}

QAction* CreateNamedAction(QObject* owner, const QString& caption, const char* objectName)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

// The button follows the action's enabled state through its changed signal, but the caption is
// taken once: a later change of the action's text does not reach the button.
QPushButton* CreateActionButton(QAction* action, const char* objectName, const QString& caption)
{
    auto* button = new QPushButton(caption.isEmpty() ? action->text() : caption);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

// Replaces any style sheet the list already has.
void ShowGridLines(QTreeView& list)
{
    // An item drawn by a style sheet leaves out the style's selection: the selected rule draws it.
    list.setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                                      "border-bottom: 1px solid #d0d0d0; }"
                                      "QTreeView::item:selected { background: palette(highlight); "
                                      "color: palette(highlighted-text); }"));
}

void ShowPicturesAtSize(QTreeView& list, int column, QSize size)
{
    // A view does not take ownership of its delegate; the list as parent frees it.
    list.setItemDelegateForColumn(column, new TPictureSizeDelegate(size, &list));
}

QTreeWidget* CreateChannelList(const char* objectName, const QStringList& columns,
                               QAbstractItemView::SelectionMode selection)
{
    auto* list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(objectName));
    list->setRootIsDecorated(false);
    list->setSelectionMode(selection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels(columns);
    return list;
}

QIcon ChannelPicture(const TModResource* resources, const TChannel& channel)
{
    return resources ? resources->Icon(GetChannelImageIndex(TImageKind::ikNormal, channel)) : QIcon();
}

QIcon ModulePicture(const TModResource* resources, const TModule& module)
{
    return resources ? resources->Icon(GetModuleImageIndex(TImageKind::ikNormal, module)) : QIcon();
}

QTreeWidgetItem* AddChannelRow(QTreeWidget& list, TChannel* channel, const TModResource* resources)
{
    auto* item = new QTreeWidgetItem(&list);
    // Stored as void*, so ChannelOfRow must read the same type back before casting. The channel
    // must not be null, as its picture is looked up next.
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(channel));
    item->setIcon(0, ChannelPicture(resources, *channel));
    return item;
}

TChannel* ChannelOfRow(const QTreeWidgetItem& item)
{
    return static_cast<TChannel*>(item.data(0, Qt::UserRole).value<void*>());
}

std::vector<TChannel*> SelectedChannels(const QTreeWidget& list)
{
    std::vector<TChannel*> channels;
    for (QTreeWidgetItem* item : list.selectedItems())
        channels.push_back(ChannelOfRow(*item));
    return channels;
}

// No selection and several selected rows both give nullptr.
TChannel* SingleSelectedChannel(const QTreeWidget& list)
{
    const std::vector<TChannel*> selected = SelectedChannels(list);
    return selected.size() == 1 ? selected.front() : nullptr;
}

// Matches rows by channel pointer, not by position, so a selection can be restored after the list
// was refilled in another order. Disabled rows are skipped, and rows already selected are not
// cleared first.
void ReselectChannels(QTreeWidget& list, const std::vector<TChannel*>& channels)
{
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem& item = *list.topLevelItem(i);
        if (!item.isDisabled() && std::find(channels.begin(), channels.end(), ChannelOfRow(item)) != channels.end())
            item.setSelected(true);
    }
}

} // namespace Quorix
