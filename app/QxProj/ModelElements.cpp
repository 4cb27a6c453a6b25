/*
 * Runs the model-specific element routines one after another on a module. The OLED page and sensor
 * routines test the model themselves and return when it is not theirs, so no selection by type is
 * needed here.
 */
#include "app/QxProj/ModelElements.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <QXmlStreamWriter>

namespace Quorix {

// Must be called while the module's start tag is still open, since QXmlStreamWriter accepts
// attributes only before any content.
void WriteModelAttributes(TModule& module, QXmlStreamWriter& writer)
{
    // Kept for other tools; the reader takes the revision from the module itself.
    if (auto* revision = dynamic_cast<ITouchPrintRevision*>(&module))
        writer.writeAttribute(QStringLiteral("touch_print_revision"), QString::number(revision->GetTouchPrintRevision()));
}

void WriteModelElements(TModule& module, QXmlStreamWriter& writer)
{
    WriteOledGlassPages(module, writer);
    WritePaletteTexts(module, writer);
    WriteAnalogSensors(module, writer);
    WriteEdgeLitOledPages(module, writer);
}

// An element added to WriteModelElements needs its counterpart here.
void ReadModelElements(TModule& module, const TXmlElement& element)
{
    ReadOledGlassPages(module, element);
    ReadPaletteTexts(module, element);
    ReadAnalogSensors(module, element);
    ReadEdgeLitOledPages(module, element);
}

} // namespace Quorix
