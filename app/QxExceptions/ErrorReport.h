#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <exception>

namespace Quorix {

class TProject;

// One unhandled exception as the crash reporter keeps it: the message shown to the user and the
// report text that goes into the archive. The text names no computer, user or owner and lists no
// processes.
struct TBugReport
{
    QString ExceptionMessage;
    QString Text;
};

// The report of an exception caught on the named thread: time, program version, system, Qt
// version, thread, exception class and message.
TBugReport MakeBugReport(const std::exception_ptr& exception, const QString& threadName);
// The message of the exception: Exception's own text, what() of any other standard exception,
// "Unknown exception" for anything else.
QString ExceptionMessage(const std::exception_ptr& exception);

// The project file's bytes as they stand, with the connection passwords left out; the project's
// reference copy is not touched, so unsaved work still counts as unsaved. Empty when writing
// fails or there is no project.
QByteArray ProjectForReport(TProject* project);
// The bytes of the project's last backup with the connection passwords left out; empty when there
// is none, it cannot be read or it is no XML document.
QByteArray BackupForReport(const QString& projectFileName);
// The project document without its "DomastraPassword" and "NetworkPassword" elements, wherever
// they stand; empty for text that is not a well-formed document.
QByteArray RemoveConnectionSecrets(const QByteArray& projectDocument);

// The entries of the archive, in their order.
inline const QStringList& ErrorReportEntries()
{
    static const QStringList entries{QStringLiteral("bugreport.txt"), QStringLiteral("description.txt"),
                                     QStringLiteral("project.qzp"), QStringLiteral("backup.qzp")};
    return entries;
}

// The report archive: a zip whose entries are all deflated, the two texts in the single-byte code
// page. Raises when the archive cannot be made.
QByteArray BuildErrorReport(const TBugReport& report, const QString& description, const QByteArray& project,
                            const QByteArray& backup);

// Where and how a report is uploaded. Tests shorten the time-out and trust their own certificate.
struct TErrorReportUpload
{
    QString Endpoint; // an https address
    QString Key;
    int TimeoutMs = 60000;
    // Trusted besides the system's certificate authorities.
    QList<QSslCertificate> CaCertificates;

    // Both the endpoint and the key are set.
    bool IsSet() const { return !Endpoint.isEmpty() && !Key.isEmpty(); }
};

// POSTs the archive to "<endpoint>/prod/<new GUID>.zip" as "application/zip" with the header
// "x-api-key", over TLS with a verified certificate, and blocks until the request ends. Raises
// when the upload is not set up or fails (no connection, TLS error, time-out, an answer other
// than 2xx); the message never holds the key.
void UploadErrorReport(const QByteArray& archive, const TErrorReportUpload& upload);

// Builds the archive and uploads it.
void SendErrorReport(const TBugReport& report, const QString& description, const QByteArray& project,
                     const QByteArray& backup, const TErrorReportUpload& upload);

} // namespace Quorix
