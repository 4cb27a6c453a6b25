#pragma once

#include <QLabel>
#include <QMargins>

#include <array>

namespace Quorix {

// A label whose text wraps at its width, shown as written (never read as markup). While a window
// takes its size, its layouts ask a wrapped text's height for a width again and again, and a plain
// label lays the text out each time; this one remembers the heights of the last widths it measured
// until what they depend on changes.
class TWrappedLabel : public QLabel
{
public:
    explicit TWrappedLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What a height depends on besides font and style: the label's setters are not virtual, so
    // these are compared at each question.
    struct TLayout
    {
        QString Text;
        Qt::TextFormat Format = Qt::AutoText;
        bool Wrapped = false;
        QMargins Contents;
        int Margin = 0;
        int Indent = 0;

        bool operator==(const TLayout&) const = default;
    };
    struct TMeasured
    {
        int Width = -1;
        int Height = 0;
    };

    TLayout Layout() const;
    void Forget() const;

    mutable TLayout FMeasuredFor;
    mutable std::array<TMeasured, 4> FHeights;
    mutable std::size_t FNext = 0;
};

} // namespace Quorix
