/*
 * Writes the remark and the name of each palette colour of a module and reads them back, for every
 * module class that implements IColorPalettes. The zero-based Number of a Color element ties it to
 * its palette entry, so the order in the file does not matter. A raise half-way through reading
 * leaves the colours already read with their new texts; the caller has to discard them.
 */
#include "app/QxProj/ModelElements.h"
#include "app/QxProj/ProjectNumbers.h"
#include "app/QxProj/ProjectRecords.h"
#include "app/QxProj/XmlTree.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QXmlStreamWriter>

namespace Quorix {

void WritePaletteTexts(TModule& module, QXmlStreamWriter& writer)
{
    auto* owner = dynamic_cast<IColorPalettes*>(&module);
    if (!owner)
        return;
    const TColorPalettes& palettes = owner->GetColorPalettes();
    writer.writeStartElement(QStringLiteral("ColorPalettes"));
    for (int i = 0; i < palettes.Count(); ++i) {
        writer.writeStartElement(QStringLiteral("Color"));
        writer.writeAttribute(QStringLiteral("Number"), QString::number(i));
        WriteStrippedText(writer, QStringLiteral("Remark"), palettes.Item(i).Remark());
        WriteStrippedText(writer, QStringLiteral("Name"), palettes.Item(i).Name());
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void ReadPaletteTexts(TModule& module, const TXmlElement& element)
{
    auto* owner = dynamic_cast<IColorPalettes*>(&module);
    const TXmlElement* colors = element.Child(u"ColorPalettes");
    if (!owner || !colors)
        return;
    TColorPalettes& palettes = owner->GetColorPalettes();
    // Type and address are used only in the two error texts below; they tell the user which of the
    // many modules in a file is meant.
    const QString type = QString(ModuleTypeInfo(module.TypeId()).Name);
    const QString address = FormatAddress(module.MainAddress());
    int count = 0;
    for (const TXmlElement& color : colors->Children) {
        if (color.Name != u"Color")
            continue;
        if (++count > palettes.Count())
            throw Exception(Format(
                Tr("QxProj", "A module of type %s at address %s has %d palette colours, but the file holds more."),
                {type, address, palettes.Count()}));
        const int number = ReadDecimal(color.Attribute(u"Number"));
        // With 4 palette colours the numbers 0 to 3 pass and 4 raises. The check has to come
        // before Item(number), which gets the number as its index.
        if (number < 0 || number >= palettes.Count())
            throw Exception(Format(Tr("QxProj", "A module of type %s at address %s has no palette colour %d."),
                                   {type, address, number}));
        TColorPalette& palette = palettes.Item(number);
        palette.SetRemark(color.ChildText(u"Remark"));
        // A file of an earlier version holds no names: the model's stay.
        if (const TXmlElement* name = color.Child(u"Name"))
            palette.SetName(name->Text);
    }
}

} // namespace Quorix
