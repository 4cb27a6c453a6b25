/*
 * Saves and restores the pages of an edge-lit OLED panel, each with its style, size and lines. One
 * table ties the element names of a line's three places to the matching getters and setters, so
 * the writer and the reader loop over the same entries. The reader walks the pages in file order
 * and hands each line to ReadEdgeLitLine, which changes the panel's picture directly. Too many
 * pages or lines raise an exception, whereas a damaged icon is only logged.
 */
#include "app/QxProj/ModelElements.h"
#include "app/QxProj/ProjectNumbers.h"
#include "app/QxProj/ProjectRecords.h"
#include "app/QxProj/XmlTree.h"

#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Oled/EdgeLitOledPicture.h"
#include "Quorix/Oled/OledPicture.h"
#include "Quorix/Translate.h"

#include <QXmlStreamWriter>

#include <array>
#include <optional>

namespace Quorix {

namespace {

// The three places of a line in the order of the file.
struct TEdgeLitLinePlace
{
    // Text and Icon are element names of the file format. They stay UTF-16 literals, used directly
    // for the lookup on reading and turned into a QString for the writer.
    const char16_t* Text;
    const char16_t* Icon;
    // Member function pointers, to be called on a particular line as (line.*place.GetText)().
    const QString& (TEdgeLitOledLine::*GetText)() const;
    void (TEdgeLitOledLine::*SetText)(const QString&);
    const QImage& (TEdgeLitOledLine::*GetPicture)() const;
    void (TEdgeLitOledLine::*SetPicture)(QImage);
};

// The file says "Center" where the line class says "Middle". The names must stay as they are, or
// the texts and icons of existing files are no longer found.
const std::array<TEdgeLitLinePlace, 3> EdgeLitLinePlaces{{
    {u"TextLeft", u"IconLeft", &TEdgeLitOledLine::TextLeft, &TEdgeLitOledLine::SetTextLeft, &TEdgeLitOledLine::PictureLeft,
     &TEdgeLitOledLine::SetPictureLeft},
    {u"TextCenter", u"IconCenter", &TEdgeLitOledLine::TextMiddle, &TEdgeLitOledLine::SetTextMiddle,
     &TEdgeLitOledLine::PictureMiddle, &TEdgeLitOledLine::SetPictureMiddle},
    {u"TextRight", u"IconRight", &TEdgeLitOledLine::TextRight, &TEdgeLitOledLine::SetTextRight,
     &TEdgeLitOledLine::PictureRight, &TEdgeLitOledLine::SetPictureRight},
}};

// The indexes p and m count from 0 and must already be checked by the caller.
void ReadEdgeLitLine(TEdgeLitOled& panel, int p, int m, const TXmlElement& element)
{
    TEdgeLitOledLine& line = panel.Page(p).Picture().Lines(m);
    for (const TEdgeLitLinePlace& place : EdgeLitLinePlaces) {
        (line.*place.SetText)(element.ChildText(place.Text));
        // An empty icon text leaves the picture of this place unchanged, while the text above is
        // set in any case.
        const QString icon = element.ChildText(place.Icon);
        if (icon.isEmpty())
            continue;
        std::optional<QImage> picture = HexTextToBitmap(icon);
        if (!picture)
            panel.LogWrite(QStringLiteral("OledPages"), Tr("QxProj", "The icon %s of line %d of page %d is damaged and was left empty"),
                           {QString::fromUtf16(place.Icon), m + 1, p + 1});
        (line.*place.SetPicture)(picture ? std::move(*picture) : QImage());
    }
}

} // namespace

void WriteEdgeLitOledPages(TModule& module, QXmlStreamWriter& writer)
{
    auto* panel = dynamic_cast<TEdgeLitOled*>(&module);
    if (!panel)
        return;
    writer.writeStartElement(QStringLiteral("OledPages"));
    for (int p = 0; p < int(panel->Pages().size()); ++p) {
        const TEdgeLitOledPicture& picture = panel->Page(p).Picture();
        writer.writeStartElement(QStringLiteral("Page"));
        // Num is informative for this reader, which goes by the order of the elements; writing
        // pages or lines in another order would swap them on reading.
        writer.writeAttribute(QStringLiteral("Num"), QString::number(p));
        writer.writeAttribute(QStringLiteral("Bold"), FlagText(picture.Bold()));
        writer.writeAttribute(QStringLiteral("Size"), QString::number(picture.Size()));
        for (int m = 0; m < TEdgeLitOledPicture::LineCount; ++m) {
            const TEdgeLitOledLine& line = picture.Lines(m);
            writer.writeStartElement(QStringLiteral("Line"));
            writer.writeAttribute(QStringLiteral("Num"), QString::number(m));
            // The three texts are written before the three icons, which takes two passes over the
            // table.
            for (const TEdgeLitLinePlace& place : EdgeLitLinePlaces)
                WriteStrippedText(writer, QString::fromUtf16(place.Text), (line.*place.GetText)());
            for (const TEdgeLitLinePlace& place : EdgeLitLinePlaces)
                writer.writeTextElement(QString::fromUtf16(place.Icon), BitmapToHexText((line.*place.GetPicture)()));
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void ReadEdgeLitOledPages(TModule& module, const TXmlElement& element)
{
    auto* panel = dynamic_cast<TEdgeLitOled*>(&module);
    if (!panel)
        return;
    // The glass panels' element has the same name; an edge-lit panel is no glass panel, so the
    // first OledPages element is its own.
    const TXmlElement* pages = element.Child(u"OledPages");
    if (!pages)
        return;
    // The number of pages comes from the panel itself. A file with fewer pages leaves the
    // remaining ones untouched.
    const int pageCount = int(panel->Pages().size());
    int p = 0;
    for (const TXmlElement& page : pages->Children) {
        if (page.Name != u"Page")
            continue;
        // Tested before the page is accessed: with pageCount 4, the pages 0 to 3 are read and a
        // fifth Page element raises the exception. Elements with other names do not count.
        if (p == pageCount)
            throw Exception(Format(Tr("QxProj", "An edge-lit OLED panel has %d pages, but the file holds more."), {pageCount}));
        TEdgeLitOledPicture& picture = panel->Page(p).Picture();
        // Only the value 1 switches bold on; another number switches it off.
        picture.SetBold(ReadDecimal(page.Attribute(u"Bold")) == 1);
        picture.SetSize(ReadDecimal(page.Attribute(u"Size")));
        int m = 0;
        for (const TXmlElement& line : page.Children) {
            if (line.Name != u"Line")
                continue;
            // The line index restarts with each page and is tested before ReadEdgeLitLine uses it
            // to fetch the line.
            if (m == TEdgeLitOledPicture::LineCount)
                throw Exception(Format(Tr("QxProj", "A page of an edge-lit OLED panel has %d lines, but the file holds more."),
                                       {TEdgeLitOledPicture::LineCount}));
            ReadEdgeLitLine(*panel, p, m++, line);
        }
        ++p;
    }
}

} // namespace Quorix
