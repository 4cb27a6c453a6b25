// Makes the pseudo-translation: a translation source (.ts) in the language "xx" in which every
// current entry of the given source is translated as its English text marked "[[...]]".
// Placeholders and the accelerator stay as they are; rich text keeps its first tag in front, so
// that it is still taken for rich text. Run under it, a window shows every text that does not
// come from the translation files unmarked.
//
//   quorix_pseudo_translation <source .ts> <pseudo .ts>

#include "Translations/TranslationSource.h"

#include "Quorix/Exception.h"
#include "Quorix/SaveFile.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QXmlStreamWriter>

using namespace QuorixTools;

namespace {

QString Marked(const QString& source)
{
    if (source.startsWith(u'<')) {
        const qsizetype tagEnd = source.indexOf(u'>');
        if (tagEnd > 0)
            return source.left(tagEnd + 1) + QStringLiteral("[[") + source.mid(tagEnd + 1) + QStringLiteral("]]");
    }
    return QStringLiteral("[[") + source + QStringLiteral("]]");
}

// XML readers take a written carriage return for a line end; as a character reference it stays.
void WriteTextElement(QXmlStreamWriter& xml, const QString& name, const QString& text)
{
    xml.writeStartElement(name);
    const QStringList lines = text.split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#xd"));
        xml.writeCharacters(lines[i]);
    }
    xml.writeEndElement();
}

void WritePseudoTranslation(const std::vector<TTranslationEntry>& entries, QXmlStreamWriter& xml)
{
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    xml.writeAttribute(QStringLiteral("language"), QStringLiteral("xx"));
    xml.writeAttribute(QStringLiteral("sourcelanguage"), QStringLiteral("en"));
    QString context;
    bool open = false;
    for (const TTranslationEntry& entry : entries) {
        if (!entry.Current)
            continue;
        if (!open || entry.Context != context) {
            if (open)
                xml.writeEndElement();
            xml.writeStartElement(QStringLiteral("context"));
            WriteTextElement(xml, QStringLiteral("name"), entry.Context);
            context = entry.Context;
            open = true;
        }
        xml.writeStartElement(QStringLiteral("message"));
        if (entry.Numerus)
            xml.writeAttribute(QStringLiteral("numerus"), QStringLiteral("yes"));
        WriteTextElement(xml, QStringLiteral("source"), entry.Source);
        if (!entry.Comment.isEmpty())
            WriteTextElement(xml, QStringLiteral("comment"), entry.Comment);
        if (entry.Numerus) {
            // The pseudo-language has one form for every count.
            xml.writeStartElement(QStringLiteral("translation"));
            WriteTextElement(xml, QStringLiteral("numerusform"), Marked(entry.Source));
            xml.writeEndElement();
        } else {
            WriteTextElement(xml, QStringLiteral("translation"), Marked(entry.Source));
        }
        xml.writeEndElement();
    }
    if (open)
        xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: quorix_pseudo_translation <source .ts> <pseudo .ts>\n";
        return 2;
    }
    const TTranslationSource source = ReadTranslationSource(args[1]);
    if (!source.Error.isEmpty()) {
        err << source.Error << '\n';
        return 1;
    }
    try {
        Quorix::SaveWholeFile(args[2], [&](QIODevice& out) {
            QXmlStreamWriter xml(&out);
            WritePseudoTranslation(source.Entries, xml);
            if (xml.hasError())
                throw Quorix::Exception(args[2] + QStringLiteral(": cannot be written"));
        });
    } catch (const Quorix::Exception& e) {
        err << e.Message() << '\n';
        return 1;
    }
    return 0;
}
