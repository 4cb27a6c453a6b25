#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace Quorix {

class TProject;

// The project file: a UTF-8 XML document with the root element "Project".

// The document of the project as it stands (DateModified and Version as set by the caller).
QByteArray WriteProjectDocument(TProject& project);

// Called with the message for a module whose image its model cannot read; the module has been
// set to its factory defaults and reading goes on.
using TInvalidModuleEvent = std::function<void(const QString& message)>;
// Reads a document into a reset project: document fields, layers, modules with their images,
// each module then deserialised and serialised. Raises EXmlFormatError for text that is not XML
// or whose root is not "Project", and Exception for a value the project cannot take; the project is then partly filled and the
// caller resets it.
void ReadProjectDocument(TProject& project, const QByteArray& xml, const TInvalidModuleEvent& onInvalidModule);

} // namespace Quorix
