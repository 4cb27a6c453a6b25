#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace Quorix {

// A password or key box: masked with "*", with a small button ("Toggle reveal password") that
// takes the mask off and puts it on again. It starts masked. The edit box is named editName, its
// button editName + "Reveal".
class TPasswordBox : public QWidget
{
public:
    explicit TPasswordBox(QWidget* parent = nullptr, const QString& editName = QStringLiteral("edtPassword"));

    QLineEdit& Edit() const { return *FEdit; }
    QToolButton& RevealButton() const { return *FReveal; }
    QString Text() const;
    void SetText(const QString& text);
    bool Revealed() const;

private:
    QLineEdit* FEdit;
    QToolButton* FReveal;
};

} // namespace Quorix
