/*
 * Writes the remarks of an edge-lit panel's palette colours into its XML and reads them back.
 * Writer and reader share one layout: a ColorPalettes element with one Color per palette entry,
 * found again by its zero-based Number and not by its place in the file. Both leave at once for a
 * module that is not a TEdgeLit.
 */
#include "app/QxProj/ModelElements.h"
#include "app/QxProj/ProjectNumbers.h"
#include "app/QxProj/ProjectRecords.h"
#include "app/QxProj/XmlTree.h"

#include "Quorix/ColorPalette.h"
#include "Quorix/Core/Models/EdgeLit.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QXmlStreamWriter>

namespace Quorix {

void WritePaletteRemarks(TModule& module, QXmlStreamWriter& writer)
{
    auto* panel = dynamic_cast<TEdgeLit*>(&module);
    if (!panel)
        return;
    const TColorPalettes& palettes = panel->GetColorPalettes();
    writer.writeStartElement(QStringLiteral("ColorPalettes"));
    for (int i = 0; i < palettes.Count(); ++i) {
        writer.writeStartElement(QStringLiteral("Color"));
        writer.writeAttribute(QStringLiteral("Number"), QString::number(i));
        WriteStrippedText(writer, QStringLiteral("Remark"), palettes.Item(i).Remark());
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void ReadPaletteRemarks(TModule& module, const TXmlElement& element)
{
    auto* panel = dynamic_cast<TEdgeLit*>(&module);
    const TXmlElement* colors = element.Child(u"ColorPalettes");
    if (!panel || !colors)
        return;
    TColorPalettes& palettes = panel->GetColorPalettes();
    int count = 0;
    for (const TXmlElement& color : colors->Children) {
        if (color.Name != u"Color")
            continue;
        // The elements are counted before their numbers are read, so with 4 palette colours the
        // fifth Color raises even if its Number repeats an earlier one. Within the limit, a
        // repeated Number overwrites the remark set before.
        if (++count > palettes.Count())
            throw Exception(Format(Tr("QxProj", "An edge-lit panel has %d palette colours, but the file holds more."),
                                   {palettes.Count()}));
        const int number = ReadDecimal(color.Attribute(u"Number"));
        if (number < 0 || number >= palettes.Count())
            throw Exception(Format(Tr("QxProj", "An edge-lit panel has no palette colour %d."), {number}));
        palettes.Item(number).SetRemark(color.ChildText(u"Remark"));
    }
}

} // namespace Quorix
