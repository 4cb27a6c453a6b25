/*
 * Edits a remark in a plain text box, converting its line breaks on the way in through SetRemark
 * and on the way out through Remark.
 */
#include "forms/project/RemarkDialog.h"

#include "forms/common/DialogButtons.h"

#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quorix {

QString RemarkToEditText(const QString& remark)
{
    QString text = remark;
    // Pairs go first: replacing lone CRs first would turn one CR LF into two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString RemarkFromEditText(const QString& text)
{
    // Normalising first keeps an existing CR LF from becoming CR CR LF: "a\r\nb\nc" gives
    // "a\r\nb\r\nc".
    QString remark = RemarkToEditText(text);
    remark.replace(u'\n', QStringLiteral("\r\n"));
    return remark;
}

TRemarkDialog::TRemarkDialog(QWidget* owner) : QDialog(owner), FRemark(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("RemarkDialog"));
    setWindowTitle(Tr("QxProject", "Add a remark"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(Tr("QxProject", "Remark"), this);
    caption->setBuddy(FRemark);
    layout->addWidget(caption);
    FRemark->setObjectName(QStringLiteral("memRemark"));
    layout->addWidget(FRemark, 1);
    QHBoxLayout* buttons = CreateOkCancelRow(*this);
    auto* clear = new QPushButton(Tr("QxProject", "&Clear"), this);
    clear->setObjectName(QStringLiteral("btnClear"));
    // Push buttons in a dialog are auto-default unless told otherwise; this keeps Enter from
    // pressing Clear.
    clear->setAutoDefault(false);
    buttons->insertWidget(0, clear);
    layout->addLayout(buttons);
    connect(clear, &QPushButton::clicked, FRemark, &QPlainTextEdit::clear);
    resize(380, 240);
}

QString TRemarkDialog::Remark() const
{
    return RemarkFromEditText(FRemark->toPlainText());
}

void TRemarkDialog::SetRemark(const QString& value)
{
    FRemark->setPlainText(RemarkToEditText(value));
    // With everything selected, typing replaces the old remark.
    FRemark->selectAll();
}

} // namespace Quorix
