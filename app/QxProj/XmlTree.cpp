#include "app/QxProj/XmlTree.h"

#include "app/QxProj/ProjectErrors.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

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

TXmlElement ReadXmlDocument(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    TXmlElement document;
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
    if (document.Children.size() != 1)
        throw EXmlFormatError(QStringLiteral("no root element"));
    return std::move(document.Children.front());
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
