#pragma once

#include <QToolButton>

#include <cstdint>

namespace Quorix {

// How readily a command leaves its ribbon page for the page's overflow menu.
enum class TRibbonRank : uint8_t {
    rrKept,   // last, where the page cannot show even these: the installer's main commands, and those
              // that messages send him to
    rrUsual,  // once the seldom ones have left
    rrSeldom, // first
};

// A large button of a ribbon page: its command's picture above its label, always with room for a
// label of two lines; the label wraps onto the second line when the page asks. Alt and the label's
// underlined letter press it.
class TRibbonButton : public QToolButton
{
public:
    TRibbonButton(QAction* action, TRibbonRank rank, QWidget* parent);

    TRibbonRank Rank() const { return FRank; }
    bool Wrapped() const { return FWrapped; }
    void SetWrapped(bool wrapped);
    // The button's size with its label on one line or wrapped.
    QSize SizeFor(bool wrapped) const;
    QSize sizeHint() const override { return SizeFor(FWrapped); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void actionEvent(QActionEvent* event) override;

private:
    void ShowLabel();

    // The label on one line with its accelerator, as the button takes it from its command.
    QString FLine;
    TRibbonRank FRank;
    bool FWrapped = false;
};

} // namespace Quorix
