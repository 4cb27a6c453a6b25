/*
 * Turns modules and channels into the texts, hints and image numbers of the tree's cells, and
 * holds the visibility rules of its nodes. The functions keep no state: the online state, layer
 * count and suffix switches come in as parameters. CheckAddresses finds what is wrong with a
 * module's addresses, and ModuleCellHint words its result. ModuleCellTextForms builds its type
 * names with the same suffix helpers as ModuleCellText, so a new suffix has to be added to both.
 */
#include "forms/models/ModuleTreeTexts.h"

#include "app/QxApp/ChannelStatusTexts.h"
#include "app/QxApp/ModuleChecks.h"
#include "app/QxApp/Texts.h"
#include "app/QxMod/OptionIcons.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"
#include "Quorix/Utils/Text.h"

namespace Quorix {

QString TreeColumnTitle(TTreeColumn column)
{
    switch (column) {
    case TTreeColumn::tcName: return Tr("QxMain", "Name");
    case TTreeColumn::tcAddress:
        return UseDecimalAddresses ? Tr("QxMain", "Addr. (dec)") : Tr("QxMain", "Addr. (hex)");
    case TTreeColumn::tcType: return Tr("QxMain", "Type");
    case TTreeColumn::tcBuild: return Tr("QxMain", "Build");
    case TTreeColumn::tcSerial: return Tr("QxMain", "Serial");
    case TTreeColumn::tcLayer: return Tr("QxMain", "L");
    }
    return {};
}

TAddressCheck CheckAddresses(const TModule& module, const TModules& modules)
{
    TAddressCheck r;
    const TBusAddresses& addresses = module.Addresses();
    // The order of the tests decides what is reported: a main address of 0xFF counts as unassigned
    // and hides the later problems, so such a module is not called a duplicate.
    if (module.MainAddress() == 0xFF) {
        r.Problem = TAddressProblem::apNoAddress;
    } else if (addresses.Contains(0)) {
        // Zero is looked for among all addresses of the module, not just the main one.
        r.Problem = TAddressProblem::apAddressZero;
    } else if (!module.DynamicAddress() &&
               ModuleTypeInfo(module.TypeId()).ReservedAddresses.Contains(module.MainAddress())) {
        // Modules with a dynamic address skip this test and may use a reserved address.
        r.Problem = TAddressProblem::apReservedForLearning;
    } else if (modules.Contains(&module) && modules.HasCollisions(addresses)) {
        // A module that is not in the list gets no duplicate report, even if its addresses are
        // taken there.
        r.Problem = TAddressProblem::apDuplicate;
        r.Collisions = modules.GetCollisions(addresses);
    }
    return r;
}

namespace {

QString WithRevision(const QString& name, int revision)
{
    return Format(Tr("QxMain", "%s (rev %d)"), {name, revision});
}

QString WithTouchEdition(const QString& name, bool newPcb)
{
    // A new board gives "touch ed4", any other "touch ed3".
    return Format(Tr("QxMain", "%s (touch ed%d)"), {name, newPcb ? 4 : 3});
}

QString ModuleTypeText(const TModule& module, const TTypeSuffixes& suffixes)
{
    QString name(ModuleTypeInfo(module.TypeId()).Name);
    // The capability queries are not const; asking them changes nothing.
    auto& queried = const_cast<TModule&>(module);
    // Suffixes stack in this order. With both switches on, a KMQ31 that reports revision 2 and a
    // new board reads as its name followed by "(rev 2) (touch ed4)".
    if (suffixes.TouchPrintRevision)
        if (auto* revision = dynamic_cast<ITouchPrintRevision*>(&queried))
            name = WithRevision(name, revision->GetTouchPrintRevision());
    if (suffixes.TouchEdition && module.TypeId() == TModuleType::KMQ31) {
        auto* pcb = dynamic_cast<IPcbRevision*>(&queried);
        // A module without the board interface is treated as the older board and gets edition 3.
        name = WithTouchEdition(name, pcb && pcb->IsNewPcb());
    }
    return name;
}

} // namespace

QString ModuleCellText(const TModule& module, TTreeColumn column, const TTreeTextOptions& options)
{
    switch (column) {
    case TTreeColumn::tcName: return module.Caption();
    case TTreeColumn::tcAddress: return module.Addresses().ToString(true);
    case TTreeColumn::tcType: return ModuleTypeText(module, options.Suffixes);
    // Keeps the last four characters of the formatted word, so anything in front of them is cut
    // off.
    case TTreeColumn::tcBuild: return FormatHexWord(module.Build()).right(4);
    case TTreeColumn::tcSerial:
        // Without a dynamic address the cell stays empty; with one, a serial of 0 reads "None".
        if (!module.DynamicAddress())
            return {};
        return module.Serial() == 0 ? Tr("QxMain", "None") : FormatHexWord(module.Serial());
    case TTreeColumn::tcLayer: return options.LayerCount > 0 ? QString::number(module.Layer()) : QString();
    }
    return {};
}

QStringList ModuleCellTextForms(TTreeColumn column, const TTypeSuffixes& suffixes)
{
    QStringList texts;
    switch (column) {
    case TTreeColumn::tcType:
        // The position in the table serves as the type's number in the cast below, so the table
        // must keep the order of TModuleType.
        for (std::size_t type = 0; type < ModuleTypeTable().size(); ++type) {
            QString name(ModuleTypeTable()[type].Name);
            // Every type gets the revision here, though ModuleTypeText adds it only to modules
            // that have the interface. For measuring a column an extra text does no harm.
            if (suffixes.TouchPrintRevision)
                name = WithRevision(name, 7);
            if (suffixes.TouchEdition && TModuleType(type) == TModuleType::KMQ31)
                name = WithTouchEdition(name, true);
            texts << name;
        }
        break;
    case TTreeColumn::tcBuild: texts << FormatHexWord(0xFFFF); break;
    case TTreeColumn::tcSerial: texts << FormatHexWord(0xFFFF) << Tr("QxMain", "None"); break;
    default: break;
    }
    return texts;
}

QString ChannelCellText(TChannel& channel, TTreeColumn column, const TTreeTextOptions& options)
{
    switch (column) {
    case TTreeColumn::tcName: return channel.GetCaption();
    // The channel's number, as its caption and the other windows give it (not its id, which is a
    // bit of a mask on many modules).
    case TTreeColumn::tcAddress: return Format(QStringLiteral("CH%d"), {channel.ChannelIdx()});
    // A channel's status is known only while the bus is connected.
    case TTreeColumn::tcType: return options.Online ? GetChannelStatusText(channel) : QString();
    // Build, serial and layer have no meaning of their own in a channel row and stay blank.
    default: return {};
    }
}

int BuildCellImage(const TModule& module, const TFirmwareHistoryTable& histories, bool criticalUpgrade)
{
    // The first match wins: an unsupported module gets this image even when a critical upgrade
    // exists.
    if (!IsModuleSupported(module, histories))
        return OptionIcon::NewerProgramRequired;
    // The type's number is the index into the histories, and the build is compared by its low 16
    // bits.
    if (!histories[std::size_t(module.TypeId())].ContainsBuild(uint16_t(module.Build())))
        return OptionIcon::BuildNotSupported;
    return criticalUpgrade ? OptionIcon::ImportantUpdate : -1;
}

QString BuildCellHint(const std::vector<const TFirmwareHistory*>& criticalUpgrades)
{
    if (criticalUpgrades.empty())
        return {};
    QString hint = Tr("QxMain", "Firmware update recommended") + QLatin1Char('\n');
    for (const TFirmwareHistory* upgrade : criticalUpgrades)
        hint += upgrade->Information() + QLatin1Char('\n');
    // Each upgrade line already ends in a line break, so the one added here leaves a blank line
    // before the menu path.
    return hint + QLatin1Char('\n') + Tr("QxMain", "In the menu bar select Tools > Firmware updates");
}

QString ModuleCellHint(const TModule& module, TTreeColumn column, const TModules& modules)
{
    if (column == TTreeColumn::tcName)
        return QuotedPiece(module.Remark());
    if (column != TTreeColumn::tcAddress)
        return {};
    // The check runs anew for each hint, so the text follows the current addresses and module
    // list.
    const TAddressCheck check = CheckAddresses(module, modules);
    switch (check.Problem) {
    case TAddressProblem::apNone: return {};
    case TAddressProblem::apNoAddress:
        return Tr("QxMain", "Module has no address assigned, assign an address to use it");
    case TAddressProblem::apAddressZero: return Format(Tr("QxMain", "Address %d is not allowed"), {0});
    case TAddressProblem::apReservedForLearning: return Tr("QxMain", "Address reserved for manual learning mode");
    case TAddressProblem::apDuplicate:
        return Format(Tr("QxMain", "Duplicate address(es) (%s)"), {AddressesToText(check.Collisions)});
    }
    return {};
}

bool IsChannelNodeVisible(bool hideDisabledChannels, bool disabled, bool visible)
{
    return visible && !(hideDisabledChannels && disabled);
}

bool IsModuleNodeVisible(int layer, int layerCount, bool layerVisible)
{
    // With 8 layers, a module on layer 8 or -1 is shown whatever layerVisible says, while one on
    // layer 3 follows it.
    return layer >= layerCount || layer < 0 || layerVisible;
}

} // namespace Quorix
