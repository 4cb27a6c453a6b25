/*
 * Shows a packet's checksum calculation as right-aligned lines of text in a read-only window.
 * SetPacket gets the lines from ChecksumCalculation, turns each into an HTML paragraph and
 * replaces the whole content, so the form can be used again for another packet.
 */
#include "forms/packetlog/ChecksumCalculatorForm.h"

#include "forms/packetlog/PacketCreatorTexts.h"

#include "Quorix/IO/Packet.h"
#include "Quorix/Translate.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Quorix {

TChecksumCalculatorForm::TChecksumCalculatorForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChecksumCalculatorForm"));
    setWindowTitle(Tr("QxPacketLog", "Checksum Calculator"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    FText = new QTextEdit(this);
    FText->setObjectName(QStringLiteral("memCalculation"));
    FText->setReadOnly(true);
    FText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    FText->setFont(font);
    // Stands until the first SetPacket.
    FText->setPlainText(Tr("QxPacketLog", "Please wait..."));
    layout->addWidget(FText);
    auto* close = new QPushButton(Tr("QxPacketLog", "&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(300, 420);
}

void TChecksumCalculatorForm::SetPacket(const TPacket& packet)
{
    TPacket copy;
    copy.CopyFrom(packet);
    QString html;
    for (const TChecksumLine& line : ChecksumCalculation(copy)) {
        // A non-breaking space gives an empty line visible height. Other text is escaped before
        // the tags are added, so that only the tags act as markup: a bold, underlined "A<B"
        // becomes <u><b>A&lt;B</b></u>.
        QString text = line.Text.isEmpty() ? QStringLiteral("&nbsp;") : line.Text.toHtmlEscaped();
        if (line.Bold)
            text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
        if (line.Underline)
            text = QStringLiteral("<u>") + text + QStringLiteral("</u>");
        // Zero margins keep the paragraphs as close as the lines of a written sum.
        html += QStringLiteral("<p align=\"right\" style=\"margin:0\">") + text + QStringLiteral("</p>");
    }
    FText->setHtml(html);
}

// Returns the text without its formatting; before SetPacket this is the waiting message.
QString TChecksumCalculatorForm::Text() const
{
    return FText->toPlainText();
}

} // namespace Quorix
