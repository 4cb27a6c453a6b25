#pragma once

#include <QWidget>

#include <vector>

class QTabWidget;
class QToolButton;

namespace Quorix {

class TRibbonPage;

// The ribbon: its pages and, on their right, the corner (help buttons, program-update panel,
// traffic meter). Where the page shown lacks room, what gives way is decided in one order: first
// the corner shrinks where that saves room (its buttons show only their pictures, its texts hide;
// their words stay in the tooltips); then the page's labels wrap onto two lines, and last its commands leave for its
// overflow menu by rank (TRibbonPage). Where the labels wrap even beside the shrunk corner, the
// corner is whole again as long as it fits beside the wrapped page.
class TRibbonBar : public QWidget
{
public:
    explicit TRibbonBar(QWidget* parent);

    QTabWidget& Pages() const { return *FPages; }
    TRibbonPage* AddPage(const QString& title, const char* name);
    // The corner, with the buttons that keep only their pictures and the texts that hide when it
    // shrinks.
    void SetCorner(QWidget* corner, std::vector<QToolButton*> buttons, std::vector<QWidget*> texts);
    bool CornerShrunk() const { return FShrunk; }

protected:
    bool event(QEvent* event) override;

private:
    void Arrange();
    // The width the corner gives up when it shrinks, measured again whenever the corner changed.
    int Saving();
    // The corner's width as it shows and the widths of the texts that hide when it shrinks.
    std::vector<int> CornerWidths() const;
    // Shows the corner whole or shrunk and lays out the ribbon at once.
    void ShowCorner(bool shrunk);

    QTabWidget* FPages;
    QWidget* FCorner = nullptr;
    std::vector<QToolButton*> FCornerButtons;
    std::vector<QWidget*> FCornerTexts;
    bool FShrunk = false;
    int FSaving = 0;
    // The CornerWidths that FSaving was measured for.
    std::vector<int> FSavingFor;
};

} // namespace Quorix
