#pragma once

#include <QDialog>
#include <QPersistentModelIndex>

#include <functional>

class QCheckBox;
class QLineEdit;
class QTreeView;

namespace Quorix {

// A caption matches the keyword: it contains it (with or without case), and with whole word it is
// exactly as long, so it equals it. An empty keyword matches nothing.
bool SearchMatches(const QString& caption, const QString& keyword, bool matchCase, bool wholeWord);

// "Search": finds the next module or channel of the module tree whose caption matches, from the
// selected node on, wrapping at the end, stopping after a full round. Modeless, kept by the main
// window, on top of it.
class TSearchDialog : public QDialog
{
public:
    // caption gives the caption of a module or channel node of the tree, empty for other nodes.
    TSearchDialog(QWidget* owner, QTreeView& tree, std::function<QString(const QModelIndex&)> caption);

    void ResetSearch();
    void FindNext();

protected:
    bool event(QEvent* event) override;

private:
    QTreeView& FTree;
    std::function<QString(const QModelIndex&)> FCaption;
    QLineEdit* FKeyword;
    QCheckBox* FMatchCase;
    QCheckBox* FWholeWord;
    QPersistentModelIndex FOrigin;
    QPersistentModelIndex FCurrent;
};

} // namespace Quorix
