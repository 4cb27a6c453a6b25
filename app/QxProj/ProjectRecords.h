#pragma once

#include <QString>

class QXmlStreamWriter;

namespace Quorix {

// Drops the characters 0 to 31 except tab, line feed and carriage return; every text the project
// file stores goes through it.
QString StripControlChars(const QString& text);
// A text element whose text went through StripControlChars.
void WriteStrippedText(QXmlStreamWriter& writer, const QString& name, const QString& text);

// A postal and contact record: the project's customer and installer.
class TCustomer
{
public:
    QString Name;
    QString Address;
    QString City;
    QString Phone;
    QString Fax;
    QString Email;
    QString Email2;
    QString Zip;
    QString Country;

    void AssignTo(TCustomer& dest) const { dest = *this; }
    // All nine fields equal, case-sensitive.
    bool IsEqualTo(const TCustomer& other) const;
    void Reset() { *this = TCustomer(); }
};

// The connection data kept with a project. In memory every value is plain text; only the project
// file holds the enciphered forms.
class TConnection
{
public:
    QString DomastraHost;
    int DomastraPort = 0;
    QString DomastraUsername;
    QString DomastraPassword;
    QString NetworkHost;
    int NetworkPort = 0;
    QString NetworkHostname;
    bool NetworkSSL = false;
    QString NetworkPassword;
    bool NetworkRequiresAuthentication = false;

    void AssignTo(TConnection& dest) const { dest = *this; }
    bool IsEqualTo(const TConnection& other) const;
    void Reset() { *this = TConnection(); }
};

} // namespace Quorix
