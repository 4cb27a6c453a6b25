/*
 * Builds the error that GetInterface raises for a missing capability, turning the mangled type
 * name into the short interface name for the message.
 */
#include "Quorix/Interfaces/Capabilities.h"

#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Quorix {

namespace {

// The interface's name without its namespace ("IPrograms").
QString InterfaceName(const std::type_info& intf)
{
    int status = 0;
    // Demangling allocates with malloc, hence free as the deleter; when it fails, the raw type
    // name is shown instead.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(intf.name(), nullptr, nullptr, &status), &std::free);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : intf.name());
    const int separator = name.lastIndexOf(QLatin1String("::"));
    return separator < 0 ? name : name.mid(separator + 2);
}

} // namespace

void RaiseInterfaceNotSupported(const std::type_info& intf)
{
    throw EIntfCastError(
        Format(Tr("Quorix.Core", "Interface not supported: %s"), {InterfaceName(intf)}));
}

} // namespace Quorix
