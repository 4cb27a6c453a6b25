#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace Quorix {

// The line under an edit that says what the edit left out or changed (EditRules): just under the
// edit, above it where the window ends below it, at least as wide as the edit and inside the
// window. It lies over the widgets below, and a click there reaches them. A later word takes the
// same line.
class TNoticeLine
{
public:
    explicit TNoticeLine(QWidget& edit) : FEdit(edit) {}
    ~TNoticeLine();
    TNoticeLine(const TNoticeLine&) = delete;
    TNoticeLine& operator=(const TNoticeLine&) = delete;

    // Shows the text; a text set before the edit shows needs no word.
    void Show(const QString& text);
    void Hide();
    // Follows the edit when it moves or changes its size.
    void Place();
    // The line while it shows, null otherwise.
    const QWidget* Shown() const;

private:
    QWidget& FEdit;
    QPointer<QLabel> FLabel;
};

} // namespace Quorix
