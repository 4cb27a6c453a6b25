#pragma once

#include "Quorix/Core/Channel/Channel.h"

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace Quorix {

// The base of every operation frame of the Operate window: a title bar that folds the frame open
// and shut, a hint icon with the frame's description, and the operation panel that each frame
// fills. A frame that operates channels raises OnOperate from Operated; the window then passes it
// the checked channels it supports.
class TBaseOperationDialog : public QFrame
{
public:
    TBaseOperationDialog(QWidget* parent, const QString& title, const QString& description);

    // Sends the frame's command to the channels; the module frames act at once and leave it empty.
    virtual void ExecuteOperation(const TChannelArray& channels);
    virtual bool ChannelSupported(TChannel& channel) const;

    std::function<void(TBaseOperationDialog* sender)> OnOperate;
    // The frame and its new height.
    std::function<void(TBaseOperationDialog* sender, int height)> OnExpandCollapse;

    void DoExpand(bool expanded);
    bool Expanded() const { return FExpanded; }
    QWidget* OperationPanel() const { return FOperationPanel; }
    QString Title() const;
    static constexpr int TitleHeight = 25;

protected:
    void Operated();
    QVBoxLayout* PanelLayout() const { return FPanelLayout; }
    // The title bar folds the frame.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FTitlePanel;
    QLabel* FTitle;
    QLabel* FHint;
    QToolButton* FArrowDown;
    QToolButton* FArrowUp;
    QWidget* FOperationPanel;
    QVBoxLayout* FPanelLayout;
    bool FExpanded = true;
};

} // namespace Quorix
