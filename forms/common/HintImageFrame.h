#pragma once

#include <QLabel>

namespace Quorix {

// The small help marker on pages and dialogs. It shows while the setting ShowHintMarkers is on;
// the main window's "Show hint markers" command shows or hides every marker of every open window.
class THintImageFrame : public QLabel
{
public:
    // visible: the setting ShowHintMarkers; designHint: the hint the marker was designed with.
    THintImageFrame(QWidget* parent, bool visible, const QString& designHint = QString());

    void UpdateVisibility(bool visible);
    // Turns the marker into a plain message marker with this hint.
    void SetHintMessage(const QString& message);
    // 1 for a help marker, 0 for a message marker.
    int Type() const { return FType; }
    QString HintMessage() const { return FHintMessage; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int FType = 1;
    bool FHintSet = false;
    QString FHintMessage;
};

} // namespace Quorix
