/*
 * Moves the calibration values of an analog module's inputs between the module and the "Sensors"
 * element. Both directions cast the module first and do nothing for another model, so a caller can
 * pass in whatever module it has. A value is placed by the Id of its sensor and the Index of its
 * calibration entry, not by its position in the file.
 */
#include "app/QxProj/ModelElements.h"
#include "app/QxProj/ProjectNumbers.h"
#include "app/QxProj/XmlTree.h"

#include "Quorix/Core/Models/AnalogInputs.h"
#include "Quorix/Core/Models/AnalogModule.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QXmlStreamWriter>

namespace Quorix {

void WriteAnalogSensors(TModule& module, QXmlStreamWriter& writer)
{
    auto* analog = dynamic_cast<TKMQ46*>(&module);
    // Until the calibration data has been received no element is written, and the reader leaves
    // the inputs as they are when the element is absent.
    if (!analog || !analog->HasReceivedCalibrationData())
        return;
    writer.writeStartElement(QStringLiteral("Sensors"));
    for (int id = 0; id < analog->AnalogInputs().Count(); ++id) {
        const TAnalogInChannel* input = analog->AnalogInputs().GetChannelBySubIdx(id);
        writer.writeStartElement(QStringLiteral("Sensor"));
        writer.writeAttribute(QStringLiteral("Id"), QString::number(id));
        for (int i = 0; i < TAnalogInChannel::CalibrationCount; ++i) {
            writer.writeStartElement(QStringLiteral("CalibrationData"));
            writer.writeAttribute(QStringLiteral("Index"), QString::number(i));
            writer.writeCharacters(QString::number(input->CalibrationData()[std::size_t(i)].Value));
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void ReadAnalogSensors(TModule& module, const TXmlElement& element)
{
    auto* analog = dynamic_cast<TKMQ46*>(&module);
    const TXmlElement* sensors = element.Child(u"Sensors");
    if (!analog || !sensors)
        return;
    for (const TXmlElement& sensor : sensors->Children) {
        const int id = ReadDecimal(sensor.Attribute(u"Id"));
        // Checked before the channel is fetched. Ids count from 0, so four inputs accept 0 to 3.
        if (id < 0 || id >= analog->AnalogInputs().Count())
            throw Exception(Format(Tr("QxProj", "The analog module has no input %d."), {id}));
        TAnalogInChannel* input = analog->AnalogInputs().GetChannelBySubIdx(id);
        // Runs over the expected indexes and searches the entries for each one. The order in the
        // file does not matter, the first of two entries with the same Index counts, and an Index
        // beyond the range is ignored.
        for (int i = 0; i < TAnalogInChannel::CalibrationCount; ++i) {
            QString text;
            for (const TXmlElement& data : sensor.Children)
                if (data.Name == u"CalibrationData" && ReadDecimal(data.Attribute(u"Index")) == i) {
                    text = data.Text;
                    break;
                }
            const int value = ReadDecimal(text);
            // The cast below keeps 16 bits: 65535 passes, while 65536 would turn into 0 if it were
            // not refused here.
            if (value < 0 || value > 0xFFFF)
                throw Exception(Format(Tr("QxProj", "The calibration value %d of an analog input is out of range."), {value}));
            input->SetCalibrationValue(i, uint16_t(value));
        }
    }
}

} // namespace Quorix
