/*
 * Explains the tree's icons in two tabs, one for module rows and one for channel rows. Each tab's
 * content is a constant table of groups, and each entry pairs an untranslated text with an icon
 * number. LegendTree() turns either table into a widget, translating the texts and fetching the
 * icons at that moment. After construction the content stays fixed; only the tab widths are worked
 * out again, on every resize.
 */
#include "forms/info/TreeLegendForm.h"

#include "app/QxMod/ImageIndexes.h"
#include "app/QxMod/ModResource.h"

#include "Quorix/Translate.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Quorix {

namespace {
// One legend row. Entries are written as text, then icon number, in the member order used by the
// brace initialisers below.
struct TLegendItem
{
    // Untranslated source text. Only the pointer is kept, so it must refer to something that
    // outlives the table, as the string literals here do.
    const char* Text;
    int Icon; // in the shared option icons
};

// A heading and its rows, shown in the order in which they are listed.
struct TLegendGroup
{
    const char* Title;
    std::vector<TLegendItem> Items;
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// QT_TRANSLATE_NOOP only marks a text for extraction and leaves it unchanged; LegendTree() does
// the lookup, which means the table does not freeze the language in use at the first call. The
// "QxLegend" context here must match the one passed to Tr() there, or the translation is not
// found.
const std::vector<TLegendGroup>& ModuleLegend()
{
    // The icon numbers follow no pattern that could be computed: clock alarm 1 uses 26 for enabled
    // and 1 for disabled, while sunrise uses 3 for enabled and 29 for disabled. When entries are
    // moved, text and number have to move together.
    static const std::vector<TLegendGroup> groups{
        {QT_TRANSLATE_NOOP("QxLegend", "Clock alarms"),
         {{QT_TRANSLATE_NOOP("QxLegend", "Module contains clock alarm 1 programs and are enabled"), 26},
          {QT_TRANSLATE_NOOP("QxLegend", "Module contains clock alarm 1 programs but are disabled"), 1},
          {QT_TRANSLATE_NOOP("QxLegend", "Module contains clock alarm 2 programs and are enabled"), 27},
          {QT_TRANSLATE_NOOP("QxLegend", "Module contains clock alarm 2 programs but are disabled"), 2},
          {QT_TRANSLATE_NOOP("QxLegend",
                             "Module contains both clock alarm 1 and clock alarm 2 programs and are enabled"),
           28},
          {QT_TRANSLATE_NOOP("QxLegend",
                             "Module contains both clock alarm 1 and clock alarm 2 programs but are disabled"),
           14}}},
        {QT_TRANSLATE_NOOP("QxLegend", "Other"),
         {{QT_TRANSLATE_NOOP("QxLegend", "Terminator symbol added by user"), 16},
          {QT_TRANSLATE_NOOP("QxLegend", "The terminator on this module is closed (scanned by QuorixLink)"), 41},
          {QT_TRANSLATE_NOOP("QxLegend", "This module requires a newer version of QuorixLink"), 54},
          {QT_TRANSLATE_NOOP("QxLegend",
                             "An important firmware update is available for this module (contains bugfixes, "
                             "update recommended)"),
           53},
          {QT_TRANSLATE_NOOP("QxLegend", "The firmware for this module is not completely supported in QuorixLink, a "
                                         "firmware update is recommended"),
           63},
          {QT_TRANSLATE_NOOP("QxLegend", "This module is currently in test mode"), 19},
          {QT_TRANSLATE_NOOP("QxLegend", "Edge-lighting on this module is inhibited (and therefore off)"), 42},
          {QT_TRANSLATE_NOOP("QxLegend",
                             "DALI devices are being configured, no further action on the module is possible "
                             "until it is complete"),
           48},
          {QT_TRANSLATE_NOOP("QxLegend", "This module has actions on module level"), 25},
          {QT_TRANSLATE_NOOP("QxLegend", "A remark has been left"), 15},
          {QT_TRANSLATE_NOOP("QxLegend", "This module has an address error, it is either unassigned or duplicate"),
           52}}},
        {QT_TRANSLATE_NOOP("QxLegend", "Overlays"),
         {{QT_TRANSLATE_NOOP("QxLegend", "This module was not found during scanning"), 56},
          {QT_TRANSLATE_NOOP("QxLegend", "This module is virtual"), 57},
          {QT_TRANSLATE_NOOP("QxLegend",
                             "This module is in bootloader and requires a firmware upgrade before it can be "
                             "used"),
           55},
          {QT_TRANSLATE_NOOP("QxLegend", "The module cannot be written as write protection is enabled"), 62}}},
        {QT_TRANSLATE_NOOP("QxLegend", "Program steps"),
         {{QT_TRANSLATE_NOOP("QxLegend", "No program is selected"), 9},
          {QT_TRANSLATE_NOOP("QxLegend", "Program 1 is enabled"), 10},
          {QT_TRANSLATE_NOOP("QxLegend", "Program 2 is enabled"), 11},
          {QT_TRANSLATE_NOOP("QxLegend", "Program 3 is enabled"), 12}}},
        {QT_TRANSLATE_NOOP("QxLegend", "Sunrise and sunset program steps"),
         {{QT_TRANSLATE_NOOP("QxLegend", "Module contains sunrise programs and are enabled"), 3},
          {QT_TRANSLATE_NOOP("QxLegend", "Module contains sunrise programs but are disabled"), 29},
          {QT_TRANSLATE_NOOP("QxLegend", "Module contains sunset programs and are enabled"), 4},
          {QT_TRANSLATE_NOOP("QxLegend", "Module contains sunset programs but are disabled"), 30},
          {QT_TRANSLATE_NOOP("QxLegend", "Module contains both sunrise and sunset programs and are enabled"), 13},
          {QT_TRANSLATE_NOOP("QxLegend", "Module contains both sunrise and sunset programs but are disabled"), 31}}},
    };
    return groups;
}

// The counterpart for channel rows, with the same lifetime and translation rules. Its numbers
// index the same icon list as the module table, and no number occurs in both tables.
const std::vector<TLegendGroup>& ChannelLegend()
{
    // The English text is also the translation key, so changing even one character of an entry
    // detaches it from its existing translations. Titles used in both tables, such as "Overlays"
    // and "Program steps", share one key and therefore one translation. Neighbouring numbers are
    // not guaranteed within a group: modes 1 to 4 use 20, 21, 22 and 32.
    static const std::vector<TLegendGroup> groups{
        {QT_TRANSLATE_NOOP("QxLegend", "Actions"),
         {{QT_TRANSLATE_NOOP("QxLegend", "This channel is an initiator for actions"), 6},
          {QT_TRANSLATE_NOOP("QxLegend", "This channel is subjected to actions"), 23},
          {QT_TRANSLATE_NOOP("QxLegend", "This channel is both initiator for and subjected to actions"), 24}}},
        {QT_TRANSLATE_NOOP("QxLegend", "Behaviour"),
         {{QT_TRANSLATE_NOOP("QxLegend", "This channel is locked"), 8},
          {QT_TRANSLATE_NOOP("QxLegend", "This channel is inverted (normally closed)"), 17},
          {QT_TRANSLATE_NOOP("QxLegend", "This channel is configured with dual mode"), 43},
          {QT_TRANSLATE_NOOP("QxLegend", "This channel is configured with multi mode"), 44},
          {QT_TRANSLATE_NOOP("QxLegend", "This channel is part of a dual or multi mode config"), 47},
          {QT_TRANSLATE_NOOP("QxLegend", "This channel is configured as pulse counter"), 45},
          {QT_TRANSLATE_NOOP("QxLegend", "This channel is configured with status monitoring"), 46},
          {QT_TRANSLATE_NOOP("QxLegend", "One button mode (KMQ42, KMQ42-20)"), 18}}},
        {QT_TRANSLATE_NOOP("QxLegend", "Mode selection"),
         {{QT_TRANSLATE_NOOP("QxLegend", "Mode 1 is enabled"), 20},
          {QT_TRANSLATE_NOOP("QxLegend", "Mode 2 is enabled"), 21},
          {QT_TRANSLATE_NOOP("QxLegend", "Mode 3 is enabled"), 22},
          {QT_TRANSLATE_NOOP("QxLegend", "Mode 4 is enabled"), 32}}},
        {QT_TRANSLATE_NOOP("QxLegend", "Program steps"),
         {{QT_TRANSLATE_NOOP("QxLegend", "Channel program steps are disabled"), 7},
          {QT_TRANSLATE_NOOP("QxLegend", "Channel contains program steps"), 0},
          {QT_TRANSLATE_NOOP("QxLegend", "Channel contains thermostat program steps"), 5}}},
        {QT_TRANSLATE_NOOP("QxLegend", "Thermostat heating and cooling modes"),
         {{QT_TRANSLATE_NOOP("QxLegend", "Thermostat is in comfort heating mode"), 33},
          {QT_TRANSLATE_NOOP("QxLegend", "Thermostat is in day heating mode"), 34},
          {QT_TRANSLATE_NOOP("QxLegend", "Thermostat is in night heating mode"), 35},
          {QT_TRANSLATE_NOOP("QxLegend", "Thermostat is in safe heating mode"), 36},
          {QT_TRANSLATE_NOOP("QxLegend", "Thermostat is in cooling mode 1"), 37},
          {QT_TRANSLATE_NOOP("QxLegend", "Thermostat is in cooling mode 2"), 38},
          {QT_TRANSLATE_NOOP("QxLegend", "Thermostat is in cooling mode 3"), 39},
          {QT_TRANSLATE_NOOP("QxLegend", "Thermostat is in standby cooling mode"), 40}}},
        {QT_TRANSLATE_NOOP("QxLegend", "Overlays"),
         {{QT_TRANSLATE_NOOP("QxLegend", "Channel response time is one second"), 58},
          {QT_TRANSLATE_NOOP("QxLegend", "Channel response time is two seconds"), 59},
          {QT_TRANSLATE_NOOP("QxLegend", "Channel response time is three seconds"), 60},
          {QT_TRANSLATE_NOOP("QxLegend", "Channel is disabled and will not respond"), 61},
          {QT_TRANSLATE_NOOP("QxLegend", "Channel has an error and requires resolving in its configuration dialog"),
           64}}},
    };
    return groups;
}

// A read-only tree of the groups; every group but the last ends with an empty row.
QTreeWidget* LegendTree(QWidget* parent, const char* name, const std::vector<TLegendGroup>& groups,
                        const TModResource* resources)
{
    // The parent owns the tree, and the tree owns the rows created below, so nothing here is
    // deleted by hand.
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    // With selection, editing and focus all off, the rows act as plain text, though groups can
    // still be folded with the mouse.
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setFocusPolicy(Qt::NoFocus);
    tree->setIconSize(QSize(16, 16));
    // Long texts are shown whole; the tree scrolls sideways instead.
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The single column is also the last one, and stretching the last section would override the
    // resize-to-contents mode set just before.
    tree->header()->setStretchLastSection(false);
    // Counts the groups still to come, to recognise the last one. The module table has five
    // groups, so the value after each decrement is 4, 3, 2, 1 and 0, and the spacer is left out at
    // 0.
    int left = int(groups.size());
    for (const TLegendGroup& group : groups) {
        // Passing the tree as parent appends the row at top level, so groups appear in table
        // order. The same happens one level down for the entries.
        auto* groupRow = new QTreeWidgetItem(tree, {Tr("QxLegend", group.Title)});
        for (const TLegendItem& item : group.Items) {
            auto* row = new QTreeWidgetItem(groupRow, {Tr("QxLegend", item.Text)});
            // Without resources the legend still lists its texts, only without pictures.
            if (resources)
                row->setIcon(0, resources->Icon({TImageListId::Options, item.Icon}));
        }
        // The spacer is a child of the group, added after its entries, so it sits below them and
        // disappears with them when the group is folded.
        if (--left > 0)
            new QTreeWidgetItem(groupRow, {QString()});
        // Groups start open. setExpanded() has an effect only on an item that already belongs to a
        // tree, which the constructor call above has seen to.
        groupRow->setExpanded(true);
    }
    return tree;
}
} // namespace

// The resources pointer may be null and is used only while the trees are built; the form does not
// keep it.
TTreeLegendForm::TTreeLegendForm(QWidget* owner, const TModResource* resources) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("TreeLegendForm"));
    setWindowTitle(Tr("QxLegend", "Navigation Tree Legend"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(Tr("QxLegend", "Below is a list of icons that can be seen in the Navigation Tree.") +
                                 QLatin1Char('\n') +
                                 Tr("QxLegend", "Each icon indicates a frequently used configuration setting to make "
                                                "it easier to spot your current configuration."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* tabs = new QTabWidget(this);
    // Kept as a member because resizeEvent() needs the tab widget later.
    FTabs = tabs;
    tabs->setObjectName(QStringLiteral("pcLegend"));
    // Both trees are created with the tab widget as parent and handed to it as pages below. The
    // members are plain pointers for the accessors and do not own them.
    FModuleIcons = LegendTree(tabs, "tvModuleIcons", ModuleLegend(), resources);
    FChannelIcons = LegendTree(tabs, "tvChannelIcons", ChannelLegend(), resources);
    tabs->addTab(FModuleIcons, Tr("QxLegend", "Module icons"));
    tabs->addTab(FChannelIcons, Tr("QxLegend", "Channel icons"));
    layout->addWidget(tabs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(Tr("QxLegend", "Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog is not visible yet, so Qt delivers the resize event before it is first shown. By
    // then FTabs is set, and resizeEvent() can use it without a null check.
    resize(780, 600);
}

// Sets the tab width through a style sheet, since it depends on the current width of the tab
// widget. At 758 pixels each tab gets 758 / 2 - 2 = 377, which leaves 4 pixels spare in total. The
// lower bound of 40 keeps the value usable when the widget is very narrow: at 60 pixels the
// formula gives 28, and 40 is used.
void TTreeLegendForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Two tabs of half the window's width each.
    FTabs->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(std::max(FTabs->width() / 2 - 2, 40)));
}

} // namespace Quorix
