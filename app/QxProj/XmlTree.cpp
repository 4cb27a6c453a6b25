#include "app/QxProj/XmlTree.h"

#include "app/QxProj/ProjectErrors.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Quorix {

const TXmlElement* TXmlElement::Child(QStringView name) const
{
    for (const TXmlElement& child : Children)
        if (child.Name == name)
            return &child;
    return nullptr;
}

QString TXmlElement::ChildText(QStringView name) const
{
    const TXmlElement* child = Child(name);
    return child ? child->Text : QString();
}

namespace {

// The memory images make up most of a project file: long texts of hexadecimal digits in Memory
// and Snapshot elements. The XML reader spends most of its time on them, so they are lifted out of
// the document first and taken from the bytes as they are; the reader sees those elements empty.

// One Memory or Snapshot element of the document, in document order: the text lifted out of it,
// or none (Length < 0) when its text was left for the reader.
struct TLiftedText
{
    qsizetype From = 0;
    qsizetype Length = -1;
};

bool IsLiftedName(QByteArrayView name)
{
    return name == "Memory" || name == "Snapshot";
}

bool IsLiftedName(QStringView name)
{
    return name == u"Memory" || name == u"Snapshot";
}

bool IsHexText(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

// The position after the markup that starts at `at` ('<'), or -1 when the lexer cannot tell (the
// reader then reads the document as it is). Sets `name` for a start tag.
qsizetype SkipMarkup(QByteArrayView xml, qsizetype at, QByteArrayView& name, bool& plainStartTag)
{
    name = {};
    plainStartTag = false;
    const auto skipTo = [&](QByteArrayView end) {
        const qsizetype found = xml.indexOf(end, at);
        return found < 0 ? -1 : found + end.size();
    };
    const QByteArrayView rest = xml.sliced(at);
    if (rest.startsWith("<!--"))
        return skipTo("-->");
    if (rest.startsWith("<![CDATA["))
        return skipTo("]]>");
    if (rest.startsWith("<?"))
        return skipTo("?>");
    if (rest.startsWith("<!")) // a document type can declare entities: not lifted
        return -1;
    if (rest.startsWith("</"))
        return skipTo(">");
    qsizetype end = at + 1;
    while (end < xml.size() && !QByteArrayView(" \t\r\n/>").contains(xml[end]))
        ++end;
    name = xml.sliced(at + 1, end - at - 1);
    plainStartTag = end < xml.size() && xml[end] == '>';
    char quote = 0;
    for (; end < xml.size(); ++end) {
        const char c = xml[end];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return end + 1;
    }
    return -1;
}

// The document without the hexadecimal texts of its Memory and Snapshot elements, and every such
// element in document order; false when nothing was lifted.
bool LiftHexTexts(const QByteArray& xml, QByteArray& light, std::vector<TLiftedText>& lifted)
{
    // Only documents in an encoding that keeps ASCII as it is.
    if (xml.size() < 2 || xml[0] == 0 || xml[1] == 0 || uchar(xml[0]) >= 0xFE)
        return false;
    const QByteArrayView bytes(xml);
    light.reserve(xml.size() / 4);
    qsizetype copied = 0;
    qsizetype at = bytes.indexOf('<');
    while (at >= 0) {
        QByteArrayView name;
        bool plainStartTag = false;
        const qsizetype next = SkipMarkup(bytes, at, name, plainStartTag);
        if (next < 0)
            return false;
        if (!name.isEmpty() && IsLiftedName(name)) {
            TLiftedText& text = lifted.emplace_back();
            const qsizetype end = bytes.indexOf('<', next);
            if (plainStartTag && end > next && IsHexText(bytes.sliced(next, end - next))
                && bytes.sliced(end).startsWith(QByteArray("</" + name.toByteArray() + '>'))) {
                text = {next, end - next};
                light.append(bytes.sliced(copied, next - copied));
                copied = end;
            }
        }
        at = bytes.indexOf('<', next);
    }
    if (copied == 0)
        return false;
    light.append(bytes.sliced(copied));
    return true;
}

// Thrown when the reader and the lexer disagree about the lifted elements.
struct TLiftMismatch
{
};

TXmlElement ReadTree(const QByteArray& xml, const QByteArray& original, const std::vector<TLiftedText>* lifted)
{
    QXmlStreamReader reader(xml);
    TXmlElement document;
    std::size_t nextLifted = 0;
    // The open elements, innermost last; each points into its parent's children, which do not
    // move while the element is open because only the innermost element gets children.
    std::vector<TXmlElement*> open{&document};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (int(open.size()) > TXmlElement::MaxDepth)
                throw EXmlFormatError(QStringLiteral("elements nested too deeply"));
            TXmlElement& element = open.back()->Children.emplace_back();
            element.Name = reader.name().toString();
            element.Attributes = reader.attributes();
            if (lifted && IsLiftedName(reader.qualifiedName())) {
                if (nextLifted >= lifted->size())
                    throw TLiftMismatch();
                const TLiftedText& text = (*lifted)[nextLifted++];
                if (text.Length >= 0)
                    element.Text = QString::fromLatin1(original.constData() + text.From, text.Length);
            }
            open.push_back(&element);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace() || open.size() > 1)
                open.back()->Text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw EXmlFormatError(reader.errorString());
    if (lifted && nextLifted != lifted->size())
        throw TLiftMismatch();
    if (document.Children.size() != 1)
        throw EXmlFormatError(QStringLiteral("no root element"));
    return std::move(document.Children.front());
}

} // namespace

TXmlElement ReadXmlDocument(const QByteArray& xml)
{
    QByteArray light;
    std::vector<TLiftedText> lifted;
    if (LiftHexTexts(xml, light, lifted)) {
        // A document that is refused, or read otherwise than the lexer expected, is read again as
        // it is, so that the answer and its message are always the reader's own.
        try {
            return ReadTree(light, xml, &lifted);
        } catch (const EXmlFormatError&) {
        } catch (const TLiftMismatch&) {
        }
    }
    return ReadTree(xml, xml, nullptr);
}

void WriteXmlElement(QXmlStreamWriter& writer, const TXmlElement& element)
{
    writer.writeStartElement(element.Name);
    writer.writeAttributes(element.Attributes);
    if (element.Children.empty() || !element.Text.trimmed().isEmpty())
        writer.writeCharacters(element.Text);
    for (const TXmlElement& child : element.Children)
        WriteXmlElement(writer, child);
    writer.writeEndElement();
}

} // namespace Quorix
