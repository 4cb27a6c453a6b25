#pragma once

#include "Quorix/Exception.h"

namespace Quorix {

// A project file that is not well-formed XML; the message names the parser's finding.
class EXmlFormatError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace Quorix
