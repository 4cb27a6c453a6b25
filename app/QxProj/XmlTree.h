#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamAttributes>

#include <vector>

class QXmlStreamWriter;

namespace Quorix {

// One element of a small XML document read whole: its name, attributes, the text directly inside
// it and its child elements in document order.
class TXmlElement
{
public:
    // Deeper documents are refused: no project file nests this far.
    static constexpr int MaxDepth = 32;

    QString Name;
    QString Text;
    QXmlStreamAttributes Attributes;
    std::vector<TXmlElement> Children;

    // The first child of that name, or nullptr.
    const TXmlElement* Child(QStringView name) const;
    // The text of the first child of that name; empty when there is none.
    QString ChildText(QStringView name) const;
    bool HasAttribute(QAnyStringView name) const { return Attributes.hasAttribute(name.toString()); }
    QString Attribute(QAnyStringView name) const { return Attributes.value(name.toString()).toString(); }
};

// Reads a whole document and returns its root element; raises EXmlFormatError for text that is not
// well-formed XML or nests deeper than MaxDepth.
TXmlElement ReadXmlDocument(const QByteArray& xml);
// Writes an element as it was read: its attributes in their order, its text, its children. The
// white space between child elements is the writer's own.
void WriteXmlElement(QXmlStreamWriter& writer, const TXmlElement& element);

} // namespace Quorix
