#pragma once

class QXmlStreamWriter;

namespace Quorix {

class TModule;
class TXmlElement;

// What some models keep in the project file beside their memory image: an attribute and elements
// of the Module element, each written and read by one pair of routines.

// The attributes that follow the common ones ("touch_print_revision").
void WriteModelAttributes(TModule& module, QXmlStreamWriter& writer);
// The elements that follow SnapshotVerification, in the file's order.
void WriteModelElements(TModule& module, QXmlStreamWriter& writer);
// Reads them back into a model whose memory image is read but not yet deserialised. A reference
// to a part the model does not have raises Exception.
void ReadModelElements(TModule& module, const TXmlElement& element);

// The OLED glass panels' "OledPages": colours, flags, texts and corner icons of each page. An
// icon text that holds no icon raises Exception naming the module, the element and the page.
void WriteOledGlassPages(TModule& module, QXmlStreamWriter& writer);
void ReadOledGlassPages(TModule& module, const TXmlElement& element);

// "ColorPalettes": the remark and the name of each palette colour, of every module that keeps a
// palette (the edge-lit panels and the LED controller). Only the project keeps what the installer
// noted beside a colour, and the LED controller's module keeps no names; an edge-lit panel's image
// holds them and wins when it is deserialised. A file of an earlier version holds remarks only.
void WritePaletteTexts(TModule& module, QXmlStreamWriter& writer);
void ReadPaletteTexts(TModule& module, const TXmlElement& element);

// The analog module's "Sensors": the calibration values of its four inputs, written once every
// input has reported them; reading marks each value received.
void WriteAnalogSensors(TModule& module, QXmlStreamWriter& writer);
void ReadAnalogSensors(TModule& module, const TXmlElement& element);

// The edge-lit OLED panels' "OledPages": style, size, and the texts and icons of the nine lines
// of each page. A damaged icon is logged and left empty.
void WriteEdgeLitOledPages(TModule& module, QXmlStreamWriter& writer);
void ReadEdgeLitOledPages(TModule& module, const TXmlElement& element);

} // namespace Quorix
