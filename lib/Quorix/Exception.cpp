/*
 * Keeps the message beside its UTF-8 bytes, which back the pointer from what().
 */
#include "Quorix/Exception.h"

namespace Quorix {

Exception::Exception(QString message)
    : FMessage(std::move(message))
    , FUtf8(FMessage.toUtf8())
{
}

} // namespace Quorix
