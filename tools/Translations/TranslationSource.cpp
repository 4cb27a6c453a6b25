/*
 * Reads a Qt Linguist .ts file into a flat list of entries, in one forward pass over its XML. The
 * name of the current context is remembered and copied into each message that follows, and the
 * elements inside a message then fill the entry pushed last. A text element is consumed up to its
 * own end tag, so the main loop goes on right behind it. A failure lands in the result's error
 * text, while the entries read before it stay in the list.
 */
#include "Translations/TranslationSource.h"

#include <QFile>
#include <QXmlStreamReader>

namespace QuorixTools {

namespace {

// The text of the current element. lupdate writes characters that XML cannot hold as
// <byte value="x0d"/> (hexadecimal after "x", else decimal).
QString ElementText(QXmlStreamReader& xml)
{
    QString text;
    // Child elements are consumed whole below, so the first end tag met here is the element's own.
    while (xml.readNext() != QXmlStreamReader::EndElement && !xml.atEnd()) {
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("byte")) {
            const QStringView value = xml.attributes().value(QStringLiteral("value"));
            bool ok = false;
            // "x0d" is read as hexadecimal 0d, which is 13; "13" without the x gives the same
            // character.
            const uint code = value.startsWith(u'x') ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok);
            // The code becomes a single UTF-16 unit, so anything above 0xFFFF would be cut short.
            if (!ok || code > 0xFFFF) {
                // The raised error also ends the caller's loop, which reports it with the line
                // number.
                xml.raiseError(QStringLiteral("Invalid byte value \"%1\"").arg(value));
                break;
            }
            text += QChar(char16_t(code));
            // Moves past the end tag of the byte element; otherwise that tag would end the loop
            // and lose the rest of the text.
            xml.skipCurrentElement();
        } else if (xml.isStartElement()) {
            xml.skipCurrentElement();
        }
    }
    return text;
}

} // namespace

TTranslationSource ReadTranslationSource(const QString& fileName)
{
    TTranslationSource result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Error = fileName + QStringLiteral(": ") + file.errorString();
        return result;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("context")) {
            context.clear();
        } else if (xml.name() == QLatin1String("name")) {
            context = ElementText(xml);
        } else if (xml.name() == QLatin1String("message")) {
            // An entry counts as current until a translation marked vanished or obsolete says
            // otherwise, so an unfinished one stays current.
            result.Entries.push_back({context, QString(), QString(), QString(), true});
            result.Entries.back().Numerus = xml.attributes().value(QStringLiteral("numerus")) == QLatin1String("yes");
        } else if (xml.name() == QLatin1String("source") && !result.Entries.empty()) {
            result.Entries.back().Source = ElementText(xml);
        } else if (xml.name() == QLatin1String("comment") && !result.Entries.empty()) {
            result.Entries.back().Comment = ElementText(xml);
        } else if (xml.name() == QLatin1String("translation") && !result.Entries.empty()) {
            const QStringView type = xml.attributes().value(QStringLiteral("type"));
            result.Entries.back().Current = type != QLatin1String("vanished") && type != QLatin1String("obsolete");
            // With a count, the translation element is left unread, so that the main loop comes to
            // the numerusform elements inside it.
            if (!result.Entries.back().Numerus)
                result.Entries.back().Translation = ElementText(xml);
        } else if (xml.name() == QLatin1String("numerusform") && !result.Entries.empty()) {
            result.Entries.back().Forms << ElementText(xml);
        }
    }
    if (xml.hasError())
        result.Error = QStringLiteral("%1:%2: %3").arg(fileName).arg(xml.lineNumber()).arg(xml.errorString());
    return result;
}

} // namespace QuorixTools
