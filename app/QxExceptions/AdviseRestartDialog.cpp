/*
 * Builds a dialog that advises a restart and offers two choices. It neither saves nor restarts
 * anything itself: the restart button closes it as accepted, the other as rejected, and acting on
 * that result is left to the caller.
 */
#include "app/QxExceptions/AdviseRestartDialog.h"

#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quorix {

TAdviseRestartDialog::TAdviseRestartDialog(QWidget* parent) : QDialog(parent)
{
    const QString caption = Tr("QxExceptions", "QuorixLink restart advised");
    setWindowTitle(caption);
    auto* title = new QLabel(caption, this);
    QFont bold = title->font();
    bold.setBold(true);
    // Scales the inherited size, so a 10 point font gives a 12 point heading.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    auto* text = new QLabel(Tr("QxExceptions", "QuorixLink is encountering many errors. It is advised to restart QuorixLink. "
                                               "\r\n\r\nPressing Save && Restart will save your current project and restart "
                                               "QuorixLink. \r\nPressing Continue may leave QuorixLink in an unstable state."),
                            this);
    // The text names the button by its caption, where "&&" stands for one "&".
    text->setText(text->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    text->setWordWrap(true);
    // The doubled "&" must stay in this caption: a button shows it as one "&", while a single one
    // would mark a shortcut key.
    auto* btnRestart = new QPushButton(Tr("QxExceptions", "Save && Restart"), this);
    btnRestart->setObjectName(QStringLiteral("btnRestart"));
    auto* btnContinue = new QPushButton(Tr("QxExceptions", "Continue"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    // Enter chooses the restart by default; Escape rejects the dialog, the same as Continue.
    btnRestart->setDefault(true);
    connect(btnRestart, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnContinue, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRestart);
    buttons->addWidget(btnContinue);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(text);
    // Takes up the spare height, which keeps the buttons at the bottom edge.
    layout->addStretch();
    layout->addLayout(buttons);
    resize(480, 220);
}

} // namespace Quorix
