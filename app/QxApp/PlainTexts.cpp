#include "app/QxApp/PlainTexts.h"

#include <QTextDocument>

namespace Quorix {

QString PlainToolTip(const QString& text)
{
    // A text that Qt would not read as markup stays as it is, so that it keeps its plain lines.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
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
