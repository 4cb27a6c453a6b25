#include "app/QxApp/PlainTexts.h"

#include <QTextDocument>

namespace Quorix {

QString PlainToolTip(const QString& text)
{
    // A text that Qt would not read as markup stays as it is, so that it keeps its plain lines.
    if (!Qt::mightBeRichText(text))
        return text;
    // Qt wraps a rich tooltip at a width of its own choosing, inside a word that is wider: the
    // lines stay the text's own, as in a plain tooltip.
    QString lines = text.toHtmlEscaped();
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style=\"white-space:pre\">") + lines + QStringLiteral("</p>");
}

QString PlainCaption(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString PlainWindowTitle(const QString& text)
{
    // Qt shows each "[*][*]" as one "[*]".
    return QString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace Quorix
