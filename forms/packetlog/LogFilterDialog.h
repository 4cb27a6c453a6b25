#pragma once

#include <QWidget>

#include <span>

namespace Quorix {

// One line of the filter help: a term or example and what it means (translated when shown).
struct TFilterHelpEntry
{
    const char* Term;
    const char* Meaning;
};

// The examples that the help shows, each a filter that the packet log accepts.
std::span<const TFilterHelpEntry> FilterHelpExamples();

// The help window of the packet log's display filter: static texts only.
class TLogFilterDialog : public QWidget
{
public:
    explicit TLogFilterDialog(QWidget* parent = nullptr);

    // Shows the window in front; one that was hidden comes whole onto the screen of the given
    // window, centred there.
    void ShowOver(const QWidget& window);
};

} // namespace Quorix
