#pragma once

#include <QLabel>

namespace Quorix {

// The small help marker on pages and dialogs: its hint is the help text of the item beside it. It
// shows while the setting ShowHintMarkers is on; the main window's "Show hint markers" command
// shows or hides every marker of every open window.
class THintImageFrame : public QLabel
{
public:
    // visible: the setting ShowHintMarkers; message: the help text the marker shows.
    THintImageFrame(QWidget* parent, bool visible, const QString& message = QString());

    void UpdateVisibility(bool visible);
    void SetHintMessage(const QString& message);
    QString HintMessage() const { return toolTip(); }
};

} // namespace Quorix
