/*
 * Saves and restores the pages of an OLED glass panel: colours and flags as attributes, texts and
 * corner icons as child elements. Two tables pair the element names with positions in the picture
 * and serve both directions, so a name changed there changes the format for writing and reading
 * alike. Colours pass through a pair of packing functions that undo each other. The reader works
 * directly on the panel's pictures, so pages read before an exception keep their new content.
 */
#include "app/QxProj/ModelElements.h"
#include "app/QxProj/ProjectNumbers.h"
#include "app/QxProj/ProjectRecords.h"
#include "app/QxProj/XmlTree.h"

#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Oled/OledPicture.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QXmlStreamWriter>

#include <array>
#include <utility>

namespace Quorix {

namespace {

// The picture texts and corner icons in the order of the file.
const std::array<std::pair<const char16_t*, TTextPosition>, TextPositionCount> GlassPageTexts{{
    {u"TextTopLeft", TTextPosition::tpTopLeft},
    {u"TextTopCenter", TTextPosition::tpTopCenter},
    {u"TextTopRight", TTextPosition::tpTopRight},
    {u"TextCenterLeft", TTextPosition::tpCenterLeft},
    {u"TextCenter", TTextPosition::tpCenter},
    {u"TextCenterRight", TTextPosition::tpCenterRight},
    {u"TextBottomLeft", TTextPosition::tpBottomLeft},
    {u"TextBottomCenter", TTextPosition::tpBottomCenter},
    {u"TextBottomRight", TTextPosition::tpBottomRight},
}};
// Icons exist only for the four corners, unlike the texts, which have nine positions.
const std::array<std::pair<const char16_t*, TImagePosition>, 4> GlassPageIcons{{
    {u"LcdTopLeft", TImagePosition::ipTopLeft},
    {u"LcdTopRight", TImagePosition::ipTopRight},
    {u"LcdBottomLeft", TImagePosition::ipBottomLeft},
    {u"LcdBottomRight", TImagePosition::ipBottomRight},
}};

// Colours are kept as red in bits 0-7, green in 8-15 and blue in 16-23.
int GlassColorValue(const QColor& color)
{
    // The shifts bind tighter than the |, so each component lands in its own byte: red 255, green
    // 128 and blue 0 give 255 + 128 * 256 = 33023. The alpha value is not kept.
    return color.red() | color.green() << 8 | color.blue() << 16;
}

// Reverses GlassColorValue: 33023 gives red 255, green 128 and blue 0. Bits above 23 are masked
// off, and the colour comes out opaque.
QColor GlassColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

void WriteOledGlassPages(TModule& module, QXmlStreamWriter& writer)
{
    auto* panel = dynamic_cast<TOledGlassPanel*>(&module);
    if (!panel)
        return;
    writer.writeStartElement(QStringLiteral("OledPages"));
    // A page is written without its number, so its position among the Page elements is its index.
    // That is why all pages are written, even empty ones.
    for (int p = 0; p < TOledGlassPanel::PageCount; ++p) {
        const TOledPicture& picture = panel->PagePicture(p);
        writer.writeStartElement(QStringLiteral("Page"));
        // The attributes have to come before the texts and icons, because the writer closes the
        // start tag with the first child element.
        writer.writeAttribute(QStringLiteral("ForeColor"), QString::number(GlassColorValue(picture.ForeColor())));
        writer.writeAttribute(QStringLiteral("BackColor"), QString::number(GlassColorValue(picture.BackColor())));
        writer.writeAttribute(QStringLiteral("Bold"), FlagText(picture.Bold()));
        writer.writeAttribute(QStringLiteral("HorizontalDivider"), FlagText(picture.HorizontalDivider()));
        writer.writeAttribute(QStringLiteral("VerticalDivider"), FlagText(picture.VerticalDivider()));
        // Texts go through WriteStrippedText, whereas the icons below are written as the string
        // the picture itself produces.
        for (const auto& [name, position] : GlassPageTexts)
            WriteStrippedText(writer, QString::fromUtf16(name), picture.GetText(position));
        for (const auto& [name, position] : GlassPageIcons)
            writer.writeTextElement(QString::fromUtf16(name), picture.LcdIconToString(position));
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void ReadOledGlassPages(TModule& module, const TXmlElement& element)
{
    auto* panel = dynamic_cast<TOledGlassPanel*>(&module);
    const TXmlElement* pages = element.Child(u"OledPages");
    if (!panel || !pages)
        return;
    // Counts only the Page elements; an element with another name is skipped without using up an
    // index.
    int p = 0;
    for (const TXmlElement& page : pages->Children) {
        if (page.Name != u"Page")
            continue;
        // Stops a surplus page before PagePicture is asked for an index past the last one. Fewer
        // pages than the panel has are accepted, and the rest stay as they were.
        if (p == TOledGlassPanel::PageCount)
            throw Exception(Format(Tr("QxProj", "An OLED glass panel has %d pages, but the file holds more."),
                                   {TOledGlassPanel::PageCount}));
        TOledPicture& picture = panel->PagePicture(p);
        // The attribute holds the packed decimal number, which GlassColor splits into its three
        // components again.
        picture.SetForeColor(GlassColor(ReadDecimal(page.Attribute(u"ForeColor"))));
        picture.SetBackColor(GlassColor(ReadDecimal(page.Attribute(u"BackColor"))));
        // Each flag is on only for the value 1; the two dividers below follow the same rule.
        picture.SetBold(ReadDecimal(page.Attribute(u"Bold")) == 1);
        picture.SetHorizontalDivider(ReadDecimal(page.Attribute(u"HorizontalDivider")) == 1);
        picture.SetVerticalDivider(ReadDecimal(page.Attribute(u"VerticalDivider")) == 1);
        // All nine positions are set from the file, so a text the page held before is replaced.
        for (const auto& [name, position] : GlassPageTexts)
            picture.SetText(position, page.ChildText(name));
        for (const auto& [name, position] : GlassPageIcons) {
            // A string the picture cannot take as an icon ends the reading, unlike on the edge-lit
            // panels, where it is logged. The message counts pages from 1, so p = 0 is reported as
            // page 1.
            if (!picture.StringToLcdIcon(page.ChildText(name), position))
                throw Exception(Format(Tr("QxProj", "A module of type %s at address %s has a damaged icon %s on page %d."),
                                       {QString(ModuleTypeInfo(module.TypeId()).Name), FormatAddress(module.MainAddress()),
                                        QString::fromUtf16(name), p + 1}));
        }
        ++p;
    }
}

} // namespace Quorix
