/*
 * Pairs a line edit that starts masked with a checkable button that switches its echo mode; the
 * text itself lives in the line edit alone, so revealing changes only how it is shown.
 */
#include "forms/connect/PasswordEdit.h"

#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace Quorix {

TPasswordEdit::TPasswordEdit(const QString& editName, QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit(this)), FReveal(new QToolButton(this))
{
    FEdit->setObjectName(editName);
    FEdit->setEchoMode(QLineEdit::Password);
    FReveal->setObjectName(editName + QStringLiteral("Reveal"));
    FReveal->setText(QStringLiteral("*"));
    FReveal->setToolTip(Tr("QxConnect", "Toggle reveal password"));
    FReveal->setCheckable(true);
    // FEdit is the context object, so the connection ends together with the edit box that the
    // lambda changes.
    connect(FReveal, &QToolButton::toggled, FEdit, [this](bool reveal) {
        FEdit->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password);
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(FEdit, 1);
    layout->addWidget(FReveal);
}

QString TPasswordEdit::Text() const
{
    return FEdit->text();
}

void TPasswordEdit::SetText(const QString& text)
{
    FEdit->setText(text);
}

} // namespace Quorix
