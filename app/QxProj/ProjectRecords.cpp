/*
 * Filters text on its way into the project file and compares the records kept with a project. The
 * comparisons tie the fields of both records into tuples of references and compare those, so no
 * text is copied.
 */
#include "app/QxProj/ProjectRecords.h"

#include <QXmlStreamWriter>

#include <tuple>

namespace Quorix {

QString StripControlChars(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Tab, line feed and carriage return are the only characters below 32 that XML 1.0 allows.
        if (code >= 32 || code == u'\t' || code == u'\n' || code == u'\r')
            result.append(c);
    }
    return result;
}

void WriteStrippedText(QXmlStreamWriter& writer, const QString& name, const QString& text)
{
    writer.writeTextElement(name, StripControlChars(text));
}

bool TCustomer::IsEqualTo(const TCustomer& other) const
{
    // A field added to the class must be added here too, or a change to it goes unnoticed.
    const auto fields = [](const TCustomer& c) {
        return std::tie(c.Name, c.Address, c.City, c.Phone, c.Fax, c.Email, c.Email2, c.Zip, c.Country);
    };
    return fields(*this) == fields(other);
}

bool TConnection::IsEqualTo(const TConnection& other) const
{
    const auto fields = [](const TConnection& c) {
        return std::tie(c.DomastraHost, c.DomastraPort, c.DomastraUsername, c.DomastraPassword, c.NetworkHost, c.NetworkPort,
                        c.NetworkHostname, c.NetworkSSL, c.NetworkPassword, c.NetworkRequiresAuthentication);
    };
    return fields(*this) == fields(other);
}

} // namespace Quorix
