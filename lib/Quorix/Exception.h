#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace Quorix {

// The general exception class of the system: every error class of the library derives from it.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// An index or address outside the range that holds it.
class ERangeError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace Quorix
