/*
 * Fills a project in place from the bytes of an XML document. ReadProjectDocument parses the bytes
 * into a tree, then passes the sections by element name to the helpers, which copy them into the
 * project's own objects. The layers must be read before the modules, because a module's layer is
 * checked against their count, and the energy data comes last, because it is given the finished
 * module list. Most values the document lacks keep what the project or the model already has. An
 * exception ends the reading and leaves the values set up to then.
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
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"
#include "Quorix/Utils/Ciphers.h"

#include <optional>
#include <vector>

namespace Quorix {

namespace {

// Without the element the record stays as it was. With it all nine fields are overwritten, and a
// missing child gives an empty text.
void ReadCustomer(const TXmlElement* element, TCustomer& customer)
{
    if (!element)
        return;
    customer.Name = element->ChildText(u"Name");
    customer.Address = element->ChildText(u"Address");
    customer.City = element->ChildText(u"City");
    customer.Zip = element->ChildText(u"Zip");
    customer.Phone = element->ChildText(u"Phone");
    customer.Fax = element->ChildText(u"Fax");
    customer.Email = element->ChildText(u"Email");
    customer.Email2 = element->ChildText(u"Email2");
    customer.Country = element->ChildText(u"Country");
}

// The gateway fields; older files keep them in the Customer element.
void ReadDomastra(const TXmlElement& element, TConnection& connection)
{
    // DomastraHost stands for the whole group, as WriteConnection writes the four elements
    // together or not at all. Without it the connection keeps its values.
    if (!element.Child(u"DomastraHost"))
        return;
    // The second argument is the key number of the field. It must be the one WriteConnection uses:
    // 2 for the host, 0 for the username, 1 for the password and 3 for the port.
    connection.DomastraHost = DecryptStoredStringRadix64(element.ChildText(u"DomastraHost"), 2);
    connection.DomastraUsername = DecryptStoredStringRadix64(element.ChildText(u"DomastraUsername"), 0);
    connection.DomastraPassword = DecryptStoredStringRadix64(element.ChildText(u"DomastraPassword"), 1);
    const QString port = DecryptStoredStringRadix64(element.ChildText(u"DomastraPort"), 3);
    // ReadDecimal would turn an empty text into 0, so an empty port is passed over and the current
    // one stays.
    if (!port.isEmpty())
        connection.DomastraPort = ReadDecimal(port);
}

void ReadNetwork(const TXmlElement& element, TConnection& connection)
{
    // NetworkHost marks the group here in the same way as DomastraHost does above.
    if (!element.Child(u"NetworkHost"))
        return;
    connection.NetworkHost = element.ChildText(u"NetworkHost");
    const QString port = element.ChildText(u"NetworkPort");
    if (!port.isEmpty())
        connection.NetworkPort = ReadDecimal(port);
    connection.NetworkHostname = element.ChildText(u"NetworkHostname");
    // This element and the two tested below may be absent on their own, and the current value then
    // stays. An element that is there but empty gives false.
    if (element.Child(u"NetworkSsl"))
        connection.NetworkSSL = ReadBooleanText(element.ChildText(u"NetworkSsl"), false);
    if (element.Child(u"NetworkPassword"))
        connection.NetworkPassword = DecryptStoredString(element.ChildText(u"NetworkPassword"), 4);
    if (element.Child(u"NetworkRequireAuth"))
        connection.NetworkRequiresAuthentication = ReadBooleanText(element.ChildText(u"NetworkRequireAuth"), false);
}

// The elements from the first one of that name on, with the siblings that follow it.
template <typename Visit>
void ForEachFrom(const TXmlElement* parent, QStringView firstName, Visit visit)
{
    if (!parent)
        return;
    // The flag stays set once the name has matched. For the children Info, Layer, Note and the
    // name Layer, the visit gets Layer and Note, so it must cope with elements of other names.
    bool started = false;
    for (const TXmlElement& child : parent->Children) {
        started = started || child.Name == firstName;
        if (started)
            visit(child);
    }
}

void ReadLayers(const TXmlElement& root, TLayers& layers)
{
    layers.Clear();
    layers.BeginUpdate();
    // EndUpdate has to match BeginUpdate on both ways out, so an exception is passed on only after
    // the update has been closed.
    try {
        ForEachFrom(root.Child(u"Layers"), u"Layer", [&](const TXmlElement& layer) { layers.Add(layer.Text); });
    } catch (...) {
        layers.EndUpdate();
        throw;
    }
    layers.EndUpdate();
}

// The module's slots from the stored list; a model keeps its own number of slots, so a list
// with more addresses than the model has slots is refused.
void ReadAddresses(TModule& module, const QString& text)
{
    const int slots = module.Addresses().Count();
    // One more than the commas: "5,6,7" counts as 3, and an empty text counts as 1.
    const int parts = int(text.count(u',')) + 1;
    if (parts > slots)
        throw Exception(Format(Tr("QxProj", "A module of type %s lists %d addresses, but it has %d."),
                               {QString(ModuleTypeInfo(module.TypeId()).Name), parts, slots}));
    try {
        module.Addresses().Deserialize(text);
    } catch (const Exception& e) {
        // Raised again with the module type and the stored text, which the inner message is not
        // relied on to name.
        throw Exception(Format(Tr("QxProj", "A module of type %s has a damaged address list \"%s\": %s"),
                               {QString(ModuleTypeInfo(module.TypeId()).Name), QuotedPiece(text), e.Message()}));
    }
    // A list shorter than the model passes the check above, so the count is set to the model's own
    // number again after reading.
    module.Addresses().SetCount(slots);
}

void ReadMemoryImage(TProject& project, TModule& module, const TXmlElement& element)
{
    TModuleMemory& memory = module.Memory();
    try {
        // Without the verification text the Snapshot element is not read at all, and the project
        // as a whole is marked: one such module is enough.
        if (element.Child(u"SnapshotVerification")) {
            memory.Deserialize(element.ChildText(u"Memory"), element.ChildText(u"Snapshot"),
                               element.ChildText(u"SnapshotVerification"));
        } else {
            memory.Deserialize(element.ChildText(u"Memory"));
            project.SetSnapshotUnverified(true);
        }
    } catch (const Exception& e) {
        throw Exception(Format(Tr("QxProj", "A module of type %s at address %s has a damaged memory image. %s"),
                               {QString(ModuleTypeInfo(module.TypeId()).Name), FormatAddress(module.MainAddress()),
                                e.Message()}));
    }
}

// A hexadecimal attribute of 16 bits; an absent or empty one gives the current value.
std::optional<int> ReadHexWord(const QString& text, int current)
{
    const std::optional<int> value = ReadHexadecimal(text, current);
    // "FFFF" gives 65535 and passes, while "10000" gives 65536 and is refused. The current value
    // comes back through the same check.
    if (value && (*value < 0 || *value > 0xFFFF))
        return std::nullopt;
    return value;
}

// A new model for the element, or nullptr for a type the program does not know or has no model for.
std::unique_ptr<TModule> ReadModule(TProject& project, const TXmlElement& element)
{
    TModuleType typeId{};
    if (!FindModuleTypeByName(element.Attribute(u"type"), typeId))
        return nullptr;
    std::unique_ptr<TModule> module = TModuleFactory::CreateModule(typeId);
    if (!module)
        return nullptr;
    // The defaults come first, so that the stored values overwrite them and the attributes the
    // element lacks fall back on them.
    module->FactoryDefaults();
    module->SetCaption(element.ChildText(u"Caption"));
    QString remark = element.ChildText(u"Remark");
    // An XML reader delivers line ends as single line feeds, and the remark is kept with pairs.
    // Existing pairs are reduced first, since the second step alone would turn "\r\n" into
    // "\r\r\n".
    remark.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    remark.replace(u'\n', QStringLiteral("\r\n"));
    module->SetRemark(remark);
    // Read ahead of the attributes below, because their error messages name the module by its
    // address.
    ReadAddresses(*module, element.Attribute(u"address"));
    // An older file without the attribute keeps the model's value; text that is not a 16-bit
    // number would read the image with another build's layout, or name another module on the bus.
    const std::optional<int> build = ReadHexWord(element.Attribute(u"build"), module->Build());
    if (!build)
        throw Exception(Format(Tr("QxProj", "A module of type %s at address %s has the build %s, which is not a firmware "
                                            "build."),
                               {QString(ModuleTypeInfo(typeId).Name), FormatAddress(module->MainAddress()),
                                QuotedPiece(element.Attribute(u"build"))}));
    module->SetBuild(*build);
    const std::optional<int> serial = ReadHexWord(element.Attribute(u"serial"), module->Serial());
    if (!serial)
        throw Exception(Format(Tr("QxProj", "A module of type %s at address %s has the serial number %s, which is not a "
                                            "hexadecimal number from 0 to FFFF."),
                               {QString(ModuleTypeInfo(typeId).Name), FormatAddress(module->MainAddress()),
                                QuotedPiece(element.Attribute(u"serial"))}));
    module->SetSerial(*serial);
    // Only the number 1 locks the module. An absent or empty attribute reads as 0 and unlocks it,
    // and text that is not a number raises Exception.
    module->SetWriteProtected(ReadDecimal(element.Attribute(u"locked")) == 1);
    // Unlike the lock, an absent terminator attribute leaves the model's own status alone.
    if (element.HasAttribute(u"terminator"))
        module->SetTerminatorStatus(ReadDecimal(element.Attribute(u"terminator")) == 1);
    if (element.HasAttribute(u"layer")) {
        const int layer = ReadDecimal(element.Attribute(u"layer"));
        // With three layers the numbers 0 to 2 pass. Layer 0 also passes when the project has no
        // layers, hence the separate test for numbers above 0.
        if (layer < 0 || (layer > 0 && layer >= project.Layers().Count()))
            throw Exception(Format(Tr("QxProj", "A module of type %s is on layer %d, but the project has %n layers.",
                                      nullptr, project.Layers().Count()),
                                   {QString(ModuleTypeInfo(typeId).Name), layer}));
        module->SetLayer(layer);
    }
    // This puts the stored texts into the module's memory. The model itself is deserialized later,
    // in ReadProjectDocument, with the build set above.
    ReadMemoryImage(project, *module, element);
    ReadModelElements(*module, element);
    return module;
}

} // namespace

void ReadProjectDocument(TProject& project, const QByteArray& xml, const TInvalidModuleEvent& onInvalidModule)
{
    const TXmlElement root = ReadXmlDocument(xml);
    // Another program's XML file is not taken for an empty project: a save would overwrite it.
    if (root.Name != u"Project")
        throw EXmlFormatError(QStringLiteral("the root element is not Project"));

    if (const TXmlElement* settings = root.Child(u"Settings")) {
        project.SetName(settings->ChildText(u"Name"));
        project.SetComments(settings->ChildText(u"Comments"));
        // An absent Name or Comments becomes an empty text, whereas an absent Version or
        // DateModified keeps the project's value.
        if (settings->Child(u"Version"))
            project.SetVersion(settings->ChildText(u"Version"));
        if (settings->Child(u"DateModified"))
            project.SetDateModified(settings->ChildText(u"DateModified"));
    }
    const TXmlElement* preferences = root.Child(u"Preferences");
    // Either level may be missing, and the three flags then stay as they are. Once MasterClock is
    // there, a missing child reads as an empty text and gives false.
    if (const TXmlElement* clock = preferences ? preferences->Child(u"MasterClock") : nullptr) {
        project.SetIgnoreMultipleMasterClocks(ReadBooleanText(clock->ChildText(u"IgnoreMultipleClocks"), false));
        project.SetIgnoreNoSarnikMasterClock(ReadBooleanText(clock->ChildText(u"IgnoreNoSarnikClock"), false));
        project.SetIgnoreNoMasterClock(ReadBooleanText(clock->ChildText(u"IgnoreNoMasterClock"), false));
    }
    ReadCustomer(root.Child(u"Customer"), project.Customer());
    ReadCustomer(root.Child(u"Installer"), project.Installer());
    if (const TXmlElement* connection = root.Child(u"Connection")) {
        ReadDomastra(*connection, project.Connection());
        ReadNetwork(*connection, project.Connection());
    } else if (const TXmlElement* customer = root.Child(u"Customer")) {
        ReadDomastra(*customer, project.Connection());
    }
    ReadLayers(root, project.Layers());

    // Borrowed pointers to the modules added from this document, in document order. The project's
    // module list owns them.
    std::vector<TModule*> modules;
    // An element without a model is kept whole, and WriteProjectDocument writes it back, so
    // opening and saving does not lose it.
    ForEachFrom(root.Child(u"Modules"), u"Module", [&](const TXmlElement& element) {
        if (std::unique_ptr<TModule> module = ReadModule(project, element))
            modules.push_back(project.Modules().Add(std::move(module)));
        else
            project.KeepUnknownModule(element);
    });
    // Starts when the whole list has been read, so each module is already in the project when its
    // model is deserialized.
    for (TModule* module : modules) {
        if (module->Deserialize(module->Build(), true))
            continue;
        // Refused data does not stop the loading: the module stays in the project with default
        // settings, and the callback, if there is one, gets the message.
        module->FactoryDefaults();
        if (onInvalidModule)
            onInvalidModule(Format(Tr("QxProj", "A module of type %s at address %s contains invalid data. To prevent incorrect "
                                                "configuration, the module has been set to factory defaults.\r\n\r\nPlease "
                                                "reconfigure the module."),
                                   {QString(ModuleTypeInfo(module->TypeId()).Name), FormatAddress(module->MainAddress())}));
    }
    // A pass of its own, so that every module has been settled before the first is serialized,
    // those set to factory defaults included.
    for (TModule* module : modules)
        module->Serialize();
    if (const TXmlElement* energy = root.Child(u"EnergyMonitoring"))
        ReadEnergyMonitoring(project.EnergyMonitoringBuilder(), project.Modules(), *energy);
}

} // namespace Quorix
