#pragma once

#include "Quorix/Exception.h"

namespace Quorix {

// A project file that is not well-formed XML; the message names the parser's finding.
class EXmlFormatError : public Exception
{
public:
    using Exception::Exception;
};

// A text of the project that its file cannot hold; the message names the field. Nothing was written.
class EProjectTextError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace Quorix
