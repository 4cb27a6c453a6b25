/*
 * Joins a line edit and a checkable button in one widget. The edit's echo mode is the sole record
 * of whether the text is masked: the button's toggling sets it and Revealed() reads it back.
 */
#include "forms/common/PasswordBox.h"

#include "app/QxMod/WindowPictures.h"

#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace Quorix {

TPasswordBox::TPasswordBox(QWidget* parent, const QString& editName)
    : QWidget(parent), FEdit(new QLineEdit(this)), FReveal(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    FEdit->setObjectName(editName);
    FEdit->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*"; the style sheet replaces the style's own mask character.
    FEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    FReveal->setObjectName(editName + QStringLiteral("Reveal"));
    FReveal->setCheckable(true);
    FReveal->setAutoRaise(true);
    FReveal->setToolTip(Tr("QxCommon", "Toggle reveal password"));
    FReveal->setIcon(WindowIcon(WindowPicture::Reveal));
    // Clicking the button leaves the keyboard focus in the edit, and Tab passes the button by.
    FReveal->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FEdit, 1);
    layout->addWidget(FReveal);
    // Focus given to the box as a whole lands in the edit.
    setFocusProxy(FEdit);
    connect(FReveal, &QToolButton::toggled, this,
            [this](bool revealed) { FEdit->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password); });
}

QString TPasswordBox::Text() const
{
    return FEdit->text();
}

void TPasswordBox::SetText(const QString& text)
{
    FEdit->setText(text);
}

bool TPasswordBox::Revealed() const
{
    return FEdit->echoMode() == QLineEdit::Normal;
}

} // namespace Quorix
