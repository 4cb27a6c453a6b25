#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace Quorix {

// A masked edit box with the small button "Toggle reveal password" beside it.
class TPasswordEdit : public QWidget
{
public:
    // The edit box is named editName, its button editName + "Reveal".
    TPasswordEdit(const QString& editName, QWidget* parent);

    QLineEdit* Edit() const { return FEdit; }
    QString Text() const;
    void SetText(const QString& text);

private:
    QLineEdit* FEdit;
    QToolButton* FReveal;
};

} // namespace Quorix
