/*
 * Searches a tree by flattening its model into a list and walking that list in a circle. FOrigin
 * marks where the round began and FCurrent the node to test next; both are persistent indexes, so
 * they follow their nodes when rows move. ResetSearch sets both from the tree's selection, on
 * construction, when the keyword changes and when the window becomes active. FindNext moves only
 * FCurrent, so repeated presses carry on with the same round.
 */
#include "forms/main/SearchDialog.h"

#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <vector>

namespace Quorix {

namespace {
// Every node of the view's model in tree order, collapsed or not.
void CollectSearchNodes(const QAbstractItemModel& model, const QModelIndex& parent, std::vector<QModelIndex>& nodes)
{
    // A node goes in before its children, which gives the order of a fully expanded tree.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        nodes.push_back(node);
        CollectSearchNodes(model, node, nodes);
    }
}
} // namespace

bool SearchMatches(const QString& caption, const QString& keyword, bool matchCase, bool wholeWord)
{
    if (keyword.isEmpty())
        return false;
    if (!caption.contains(keyword, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive))
        return false;
    // Keyword "dim" without case finds "Dimmer", but not as a whole word, since 6 characters are
    // not 3.
    return !wholeWord || caption.size() == keyword.size();
}

// tree must already have its model, which ResetSearch reads at the end of the constructor, and
// must outlive the dialog, which keeps a reference to it.
TSearchDialog::TSearchDialog(QWidget* owner, QTreeView& tree, std::function<QString(const QModelIndex&)> caption)
    : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), FTree(tree), FCaption(std::move(caption))
{
    setObjectName(QStringLiteral("SearchDialog"));
    setWindowTitle(Tr("QxMain", "Search"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FKeyword = new QLineEdit(this);
    FKeyword->setObjectName(QStringLiteral("edtKeyword"));
    form->addRow(Tr("QxMain", "Keyword:"), FKeyword);
    layout->addLayout(form);
    auto* options = new QGroupBox(Tr("QxMain", "Search options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    FMatchCase = new QCheckBox(Tr("QxMain", "Match case"), options);
    FMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    FWholeWord = new QCheckBox(Tr("QxMain", "Match whole word"), options);
    FWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    optionsLayout->addWidget(FMatchCase);
    optionsLayout->addWidget(FWholeWord);
    layout->addWidget(options);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* find = new QPushButton(Tr("QxMain", "&Find Next"), this);
    find->setObjectName(QStringLiteral("btnFindNext"));
    find->setDefault(true);
    auto* closeButton = new QPushButton(Tr("QxMain", "&Close"), this);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(find);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    connect(find, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
    // Only the keyword restarts the round; changing an option lets the next press continue from
    // FCurrent.
    connect(FKeyword, &QLineEdit::textChanged, this, [this] { ResetSearch(); });
    ResetSearch();
}

bool TSearchDialog::event(QEvent* event)
{
    // The selection may have changed in the tree while another window was active, so the search
    // starts from it afresh.
    if (event->type() == QEvent::WindowActivate)
        ResetSearch();
    return QDialog::event(event);
}

void TSearchDialog::ResetSearch()
{
    // selectedRows gives indexes of column 0, the same column CollectSearchNodes gathers, so
    // FindNext can find them by comparison.
    const QModelIndexList selected = FTree.selectionModel() ? FTree.selectionModel()->selectedRows() : QModelIndexList();
    FOrigin = selected.isEmpty() ? FTree.model()->index(0, 0) : selected.constFirst();
    FCurrent = FOrigin;
}

void TSearchDialog::FindNext()
{
    std::vector<QModelIndex> nodes;
    CollectSearchNodes(*FTree.model(), {}, nodes);
    if (nodes.empty())
        return;
    // A node that has left the model is no longer found, and the search falls back to the first
    // node.
    const auto position = [&nodes](const QModelIndex& node) {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == node)
                return i;
        return std::size_t(0);
    };
    const std::size_t origin = position(FOrigin);
    std::size_t current = position(FCurrent);
    // The test comes last so that the origin itself is tried. With 5 nodes and origin 3 the round
    // is 3, 4, 0, 1, 2; after a match at 4 the next press tries 0, 1, 2 and stops on reaching 3.
    do {
        const QModelIndex node = nodes[current];
        const bool match = SearchMatches(FCaption(node), FKeyword->text(), FMatchCase->isChecked(), FWholeWord->isChecked());
        if (match) {
            FTree.selectionModel()->clearSelection();
            FTree.setCurrentIndex(node);
            FTree.selectionModel()->select(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            FTree.scrollTo(node);
        }
        // Moves on before leaving the loop, so that the next press starts behind the match instead
        // of finding it again.
        current = (current + 1) % nodes.size();
        if (match)
            break;
    } while (current != origin);
    FCurrent = nodes[current];
}

} // namespace Quorix
