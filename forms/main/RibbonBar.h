#pragma once

#include <QWidget>

#include <vector>

class QTabWidget;
class QToolButton;

namespace Quorix {

class TRibbonPage;

// The ribbon: its pages and, on their right, the corner (help buttons, program-update panel,
// traffic meter). Where the page shown lacks room, what gives way is decided in one order: first
// the corner shrinks (its buttons show only their pictures, its texts hide; their words stay in
// the tooltips); then the page's labels wrap onto two lines, and last its commands leave for its
// overflow menu by rank (TRibbonPage).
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
    void SetShrunk(bool shrunk);

    QTabWidget* FPages;
    QWidget* FCorner = nullptr;
    std::vector<QToolButton*> FCornerButtons;
    std::vector<QWidget*> FCornerTexts;
    bool FShrunk = false;
    // The corner's width just before it shrank and just after.
    int FWholeCorner = 0;
    int FShrunkCorner = 0;
};

} // namespace Quorix
