#pragma once

#include <QLabel>

#include <array>

namespace Quorix {

// A label whose text wraps at its width. While a window takes its size, its layouts ask a wrapped
// text's height for a width again and again, and a plain label lays the text out each time; this
// one remembers the heights of the last widths it measured until its text or font changes.
class TWrappedLabel : public QLabel
{
public:
    explicit TWrappedLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct TMeasured
    {
        int Width = -1;
        int Height = 0;
    };

    // What the heights were measured for.
    mutable QString FText;
    mutable int FMargins = -1;
    mutable std::array<TMeasured, 4> FHeights;
    mutable std::size_t FNext = 0;
};

} // namespace Quorix
