/*
 * Builds the bytes of a project file in memory and returns them. WriteProjectDocument opens the
 * root element and writes the sections in turn through one QXmlStreamWriter, using helpers for
 * customers, the connection and modules. The memory images go past the writer into the same
 * buffer, so both must keep working on one device and in step. Element names, key numbers and
 * number forms have to agree with what ReadProjectDocument expects. A connection text that the
 * ciphers cannot take ends the save with an exception, and no bytes are returned.
 */
#include "app/QxProj/EnergyElement.h"
#include "app/QxProj/ModelElements.h"
#include "app/QxProj/Project.h"
#include "app/QxProj/ProjectErrors.h"
#include "app/QxProj/ProjectFile.h"
#include "app/QxProj/ProjectNumbers.h"
#include "app/QxProj/XmlTree.h"

#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Format.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Ciphers.h"
#include "Quorix/Utils/Text.h"

#include <QBuffer>
#include <QXmlStreamWriter>

namespace Quorix {

namespace {

// Serves both Customer and Installer. Empty fields are written as well, so that reading the file
// clears them in the record instead of leaving older values.
void WriteCustomer(QXmlStreamWriter& writer, const QString& element, const TCustomer& customer)
{
    writer.writeStartElement(element);
    WriteStrippedText(writer, QStringLiteral("Name"), customer.Name);
    WriteStrippedText(writer, QStringLiteral("Address"), customer.Address);
    WriteStrippedText(writer, QStringLiteral("City"), customer.City);
    WriteStrippedText(writer, QStringLiteral("Zip"), customer.Zip);
    WriteStrippedText(writer, QStringLiteral("Phone"), customer.Phone);
    WriteStrippedText(writer, QStringLiteral("Fax"), customer.Fax);
    WriteStrippedText(writer, QStringLiteral("Email"), customer.Email);
    WriteStrippedText(writer, QStringLiteral("Email2"), customer.Email2);
    WriteStrippedText(writer, QStringLiteral("Country"), customer.Country);
    writer.writeEndElement();
}

// The ciphers take a text through the single-byte code page: one it cannot hold stops the save
// with the field named, before anything is written.
const QString& CodePageField(const QString& text, const char* refusedText)
{
    // NonAnsiChars gives the characters the code page lacks, and the message quotes just these,
    // not the whole field, which may be a password. The result is the reference passed in, so it
    // is valid only as long as the caller's text.
    const QString refused = NonAnsiChars(text);
    if (!refused.isEmpty())
        throw EProjectTextError(Format(Tr("QxProj", refusedText), {QuotedPiece(refused)}));
    return text;
}

// The gateway fields under the radix-64 cipher with keys 0 to 3, the network password under the
// Base64 form with key 4; the passwords go nowhere else.
void WriteConnection(QXmlStreamWriter& writer, const TConnection& connection)
{
    // Written even when both groups below are left out. Its presence keeps ReadProjectDocument
    // from looking for the gateway fields in Customer.
    writer.writeStartElement(QStringLiteral("Connection"));
    // Without a host the port, username and password are not stored either, even if they are set.
    if (!connection.DomastraHost.isEmpty()) {
        // QT_TRANSLATE_NOOP marks the literal for the translation tools, which could not find it
        // in CodePageField, where the text arrives as a pointer.
        const QString& host = CodePageField(
            connection.DomastraHost, QT_TRANSLATE_NOOP("QxProj", "The Domastra address in Project Information (tab Connection) "
                                                                 "holds \"%s\", which the project file cannot store."));
        const QString& username = CodePageField(
            connection.DomastraUsername, QT_TRANSLATE_NOOP("QxProj", "The Domastra username in Project Information (tab "
                                                                     "Connection) holds \"%s\", which the project file "
                                                                     "cannot store."));
        const QString& password = CodePageField(
            connection.DomastraPassword, QT_TRANSLATE_NOOP("QxProj", "The Domastra password in Project Information (tab "
                                                                     "Connection) holds \"%s\", which the project file "
                                                                     "cannot store."));
        writer.writeTextElement(QStringLiteral("DomastraHost"), EncryptStoredStringRadix64(host, 2));
        // The port is text made from a number, so it needs no CodePageField check.
        writer.writeTextElement(QStringLiteral("DomastraPort"),
                                EncryptStoredStringRadix64(QString::number(connection.DomastraPort), 3));
        writer.writeTextElement(QStringLiteral("DomastraUsername"), EncryptStoredStringRadix64(username, 0));
        writer.writeTextElement(QStringLiteral("DomastraPassword"), EncryptStoredStringRadix64(password, 1));
    }
    if (!connection.NetworkHost.isEmpty()) {
        // Checked ahead of the group's first element, like the gateway fields above.
        const QString& key = CodePageField(
            connection.NetworkPassword, QT_TRANSLATE_NOOP("QxProj", "The remembered authentication key of the network "
                                                                    "connection holds \"%s\", which the project file "
                                                                    "cannot store."));
        // Of this group only the password is enciphered. The other values are stored as plain
        // text, and ReadNetwork takes them that way.
        WriteStrippedText(writer, QStringLiteral("NetworkHost"), connection.NetworkHost);
        writer.writeTextElement(QStringLiteral("NetworkPort"), QString::number(connection.NetworkPort));
        WriteStrippedText(writer, QStringLiteral("NetworkHostname"), connection.NetworkHostname);
        writer.writeTextElement(QStringLiteral("NetworkSsl"), BoolText(connection.NetworkSSL));
        writer.writeTextElement(QStringLiteral("NetworkPassword"), EncryptStoredString(key, 4));
        writer.writeTextElement(QStringLiteral("NetworkRequireAuth"), BoolText(connection.NetworkRequiresAuthentication));
    }
    writer.writeEndElement();
}

// The image texts go into the output as they are: hexadecimal digits need no escaping, and the
// writer's escaping per character would take most of the time of a save.
void WriteHexElement(QXmlStreamWriter& writer, QIODevice& output, const QString& name, const QString& hexText)
{
    // The output must be the device the writer itself writes to, or the digits would end up
    // outside their element.
    writer.writeStartElement(name);
    // Closes the start tag as the text would; the writer passes everything on to the output at once.
    writer.writeCharacters(QString());
    // Latin-1 gives one byte per hexadecimal digit, which is also valid UTF-8. A text with "<" or
    // "&" must not take this way, since nothing escapes it. No white space is added around the
    // digits either: LiftHexTexts lifts a text only if it consists of hexadecimal digits alone.
    output.write(hexText.toLatin1());
    writer.writeEndElement();
}

void WriteModule(QXmlStreamWriter& writer, QIODevice& output, TModule& module)
{
    writer.writeStartElement(QStringLiteral("Module"));
    // Build and serial number go out in hexadecimal, because ReadHexWord reads them so. The layer
    // below is decimal.
    writer.writeAttribute(QStringLiteral("build"), FormatHexWord(module.Build()));
    writer.writeAttribute(QStringLiteral("address"), module.Addresses().Serialize());
    writer.writeAttribute(QStringLiteral("type"), ModuleTypeInfo(module.TypeId()).Name);
    writer.writeAttribute(QStringLiteral("serial"), FormatHexWord(module.Serial()));
    // ReadModule tests this attribute and the terminator for the number 1. The "-1" of
    // MasterClockBoolText would read as not locked, and the "True" of BoolText would raise
    // Exception.
    writer.writeAttribute(QStringLiteral("locked"), FlagText(module.WriteProtected()));
    writer.writeAttribute(QStringLiteral("layer"), QString::number(module.Layer()));
    writer.writeAttribute(QStringLiteral("terminator"), FlagText(module.Terminator()));
    // The writer accepts attributes only until the element gets content, so this call has to stay
    // ahead of Caption.
    WriteModelAttributes(module, writer);
    WriteStrippedText(writer, QStringLiteral("Caption"), module.Caption());
    WriteStrippedText(writer, QStringLiteral("Remark"), module.Remark());
    const TModuleMemory& memory = module.Memory();
    WriteHexElement(writer, output, QStringLiteral("Memory"), memory.Serialize());
    WriteHexElement(writer, output, QStringLiteral("Snapshot"), memory.SerializeSnapshot());
    // ReadMemoryImage decides by this element: without it the snapshot just written would be
    // ignored and the project marked as unverified.
    WriteHexElement(writer, output, QStringLiteral("SnapshotVerification"), memory.SerializeSnapshotVerification());
    WriteModelElements(module, writer);
    writer.writeEndElement();
}

} // namespace

QByteArray WriteProjectDocument(TProject& project)
{
    QByteArray bytes;
    // The buffer writes straight into the byte array, which must therefore outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer begins the root element on a line of its own.
    buffer.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartElement(QStringLiteral("Project"));

    writer.writeStartElement(QStringLiteral("Settings"));
    WriteStrippedText(writer, QStringLiteral("Name"), project.Name());
    WriteStrippedText(writer, QStringLiteral("Comments"), project.Comments());
    writer.writeTextElement(QStringLiteral("DateModified"), project.DateModified());
    writer.writeTextElement(QStringLiteral("Version"), project.Version());
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("Preferences"));
    writer.writeStartElement(QStringLiteral("MasterClock"));
    // ReadBooleanText takes any number but 0 as true, so the "-1" written here comes back as true.
    writer.writeTextElement(QStringLiteral("IgnoreMultipleClocks"), MasterClockBoolText(project.IgnoreMultipleMasterClocks()));
    writer.writeTextElement(QStringLiteral("IgnoreNoSarnikClock"), MasterClockBoolText(project.IgnoreNoSarnikMasterClock()));
    writer.writeTextElement(QStringLiteral("IgnoreNoMasterClock"), MasterClockBoolText(project.IgnoreNoMasterClock()));
    writer.writeEndElement();
    writer.writeEndElement();

    WriteCustomer(writer, QStringLiteral("Customer"), project.Customer());
    WriteCustomer(writer, QStringLiteral("Installer"), project.Installer());
    WriteConnection(writer, project.Connection());

    writer.writeStartElement(QStringLiteral("Modules"));
    for (TModule* module : project.Modules())
        WriteModule(writer, buffer, *module);
    // The kept elements follow all known modules, so a save can change their place in the list,
    // though not their order among themselves.
    for (const TXmlElement& element : project.UnknownModules())
        WriteXmlElement(writer, element);
    writer.writeEndElement();

    // Layers stand behind the modules that refer to them by number. This does no harm, as
    // ReadProjectDocument looks elements up by name and reads the layers first.
    writer.writeStartElement(QStringLiteral("Layers"));
    // A layer is stored as its caption alone. Its number is its position, so the order written
    // here is what the layer attributes of the modules rely on.
    for (int i = 0; i < project.Layers().Count(); ++i)
        WriteStrippedText(writer, QStringLiteral("Layer"), project.Layers().Layer(i)->Caption());
    writer.writeEndElement();

    WriteEnergyMonitoring(project.EnergyMonitoringBuilder(), writer);

    writer.writeEndElement();
    // After this the byte array is complete, since neither the writer nor the buffer holds
    // anything back.
    writer.writeEndDocument();
    return bytes;
}

} // namespace Quorix
