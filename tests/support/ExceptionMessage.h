#pragma once

#include "Quorix/Exception.h"

#include <QString>

#include <functional>

namespace QuorixTest {

// The message of the Exception the call raises; empty when it raises none.
inline QString MessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Quorix::Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace QuorixTest
