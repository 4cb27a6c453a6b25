#include "app/QxProj/ModelElements.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <QXmlStreamWriter>

namespace Quorix {

void WriteModelAttributes(TModule& module, QXmlStreamWriter& writer)
{
    // Kept for other tools; the reader takes the revision from the module itself.
    if (auto* revision = dynamic_cast<ITouchPrintRevision*>(&module))
        writer.writeAttribute(QStringLiteral("touch_print_revision"), QString::number(revision->GetTouchPrintRevision()));
}

void WriteModelElements(TModule& module, QXmlStreamWriter& writer)
{
    WriteAnalogSensors(module, writer);
}

void ReadModelElements(TModule& module, const TXmlElement& element)
{
    ReadAnalogSensors(module, element);
}

} // namespace Quorix
