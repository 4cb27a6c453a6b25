/*
 * Turns a caught exception into report text, packs it with the user's description, the project and
 * its backup into a zip held in memory, and posts that zip over https. MakeBugReport comes first;
 * ProjectForReport and BackupForReport supply the optional bytes, both filtered by
 * RemoveConnectionSecrets; SendErrorReport then chains BuildErrorReport and UploadErrorReport. A
 * project or backup that cannot be had travels on as an empty array, while a failed archive or
 * upload raises Exception. The functions keep no state between calls.
 */
#include "app/QxExceptions/ErrorReport.h"

#include "app/QxProj/Backups.h"
#include "app/QxProj/Project.h"
#include "app/QxProj/ProjectFile.h"
#include "app/VerInfo.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cxxabi.h>
#include <zip.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Quorix {

namespace {

// Gives the readable form of a type's name: "N6Quorix9ExceptionE" becomes "Quorix::Exception". A
// name that cannot be demangled is returned raw, and a null type gives an empty string.
QString DemangledName(const std::type_info* type)
{
    if (!type)
        return {};
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free, not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type->name());
}

// Rethrows the exception to learn its type, so the pointer must not be null. Catching by reference
// keeps the dynamic type: typeid names the derived class that was thrown, not std::exception.
QString ExceptionClassName(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return DemangledName(&typeid(e));
    } catch (...) {
        return DemangledName(abi::__cxa_current_exception_type());
    }
}

// Closes an archive that was not written, and frees the memory source an archive writes into.
struct TZipDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TZipSourceFree
{
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Takes the message out before zip_error_fini, because the string belongs to the error object and
// goes with it.
[[noreturn]] void RaiseArchiveError(zip_error_t* error)
{
    const QString message = QString::fromLocal8Bit(zip_error_strerror(error));
    zip_error_fini(error);
    throw Exception(Format(Tr("QxExceptions", "The error report cannot be made: %s"), {message}));
}

// Learns the size by seeking to the end, then reads everything in one call from the start. A
// source that does not open, is empty or reads short gives an empty array, never part of an
// archive.
QByteArray ReadSource(zip_source_t* source)
{
    QByteArray bytes;
    if (zip_source_open(source) < 0)
        return bytes;
    zip_source_seek(source, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(source);
    zip_source_seek(source, 0, SEEK_SET);
    if (size > 0) {
        bytes.resize(qsizetype(size));
        if (zip_source_read(source, bytes.data(), zip_uint64_t(size)) != size)
            bytes.clear();
    }
    zip_source_close(source);
    return bytes;
}

} // namespace

// Needs a non-null pointer. The handler for Exception has to stand before the one for
// std::exception, which would otherwise take it and lose Message().
QString ExceptionMessage(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return Tr("QxExceptions", "Unknown exception");
    }
}

// Must run on a caught exception but may run on any thread; the thread's name is passed in because
// the report may be handled on another one.
TBugReport MakeBugReport(const std::exception_ptr& exception, const QString& threadName)
{
    TBugReport report;
    report.ExceptionMessage = ExceptionMessage(exception);
    const QStringList lines{
        QStringLiteral("date/time         : %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate)),
        QStringLiteral("version           : %1").arg(TVersionInfo(QCoreApplication::applicationFilePath()).FileVersion()),
        QStringLiteral("operating system  : %1").arg(QSysInfo::prettyProductName()),
        QStringLiteral("Qt version        : %1").arg(QString::fromLatin1(qVersion())),
        QStringLiteral("thread            : %1").arg(threadName),
        QStringLiteral("exception class   : %1").arg(ExceptionClassName(exception)),
        QStringLiteral("exception message : %1").arg(report.ExceptionMessage),
    };
    // The join puts line ends only between the lines, so the last one gets its own.
    report.Text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return report;
}

// Copies the document token by token and leaves out the two password elements. Names are compared
// without their namespace prefix and with case. The whole document has to be read before the
// result can be trusted to be complete, so an error found late discards what was already copied.
QByteArray RemoveConnectionSecrets(const QByteArray& projectDocument)
{
    QXmlStreamReader reader(projectDocument);
    QByteArray clean;
    QXmlStreamWriter writer(&clean);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()
            && (reader.name() == QLatin1String("DomastraPassword") || reader.name() == QLatin1String("NetworkPassword"))) {
            // Moves to the matching end tag, past any children; the continue then keeps that end
            // tag from being written without its start.
            reader.skipCurrentElement();
            continue;
        }
        if (!reader.hasError())
            writer.writeCurrentToken(reader);
    }
    return reader.hasError() ? QByteArray() : clean;
}

QByteArray ProjectForReport(TProject* project)
{
    if (!project)
        return {};
    // The project is an extra: whatever goes wrong while writing it, the report can still be sent
    // without it.
    try {
        return RemoveConnectionSecrets(WriteProjectDocument(*project));
    } catch (...) {
        return {};
    }
}

QByteArray BackupForReport(const QString& projectFileName)
{
    if (projectFileName.isEmpty())
        return {};
    const QString backup = GetLastProjectBackup(projectFileName);
    QFile file(backup);
    if (backup.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // A backup that is cut off in the middle is an XML error and comes back empty, like a missing
    // one.
    return RemoveConnectionSecrets(file.readAll());
}

QByteArray BuildErrorReport(const TBugReport& report, const QString& description, const QByteArray& project,
                            const QByteArray& backup)
{
    zip_error_t error;
    zip_error_init(&error);
    // The archive is written into this growing memory buffer, so no temporary file is made.
    std::unique_ptr<zip_source_t, TZipSourceFree> target(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target)
        RaiseArchiveError(&error);
    // The archive takes a reference of its own; ours keeps the written bytes after it closes.
    zip_source_keep(target.get());
    std::unique_ptr<zip_t, TZipDiscard> archive(zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        // No archive took over the extra reference from zip_source_keep, so it is given back here;
        // the unique_ptr releases the other one.
        zip_source_free(target.get());
        RaiseArchiveError(&error);
    }
    // The archive reads the entries' bytes when it closes: they stay here until then.
    const QByteArray contents[] = {report.Text.toLatin1(), description.toLatin1(), project, backup};
    // Index i pairs a name with its bytes, so contents must have the same order and length as
    // ErrorReportEntries(). Empty bytes still make an entry, so the archive has the same four
    // names with or without a project.
    for (int i = 0; i < ErrorReportEntries().size(); ++i) {
        const QByteArray& bytes = contents[i];
        zip_source_t* entry = zip_source_buffer(archive.get(), bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index =
            entry ? zip_file_add(archive.get(), ErrorReportEntries()[i].toUtf8().constData(), entry, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the entry only when it succeeds; after a failure it is still
            // ours to free.
            zip_source_free(entry);
            throw Exception(Format(Tr("QxExceptions", "The error report cannot be made: %s"),
                                   {QString::fromLocal8Bit(zip_strerror(archive.get()))}));
        }
        zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive.get()) < 0)
        throw Exception(Format(Tr("QxExceptions", "The error report cannot be made: %s"),
                               {QString::fromLocal8Bit(zip_strerror(archive.get()))}));
    // A successful zip_close has already freed the archive, so the pointer is let go without
    // zip_discard. After a failed close the archive still exists and the deleter discards it.
    archive.release();
    return ReadSource(target.get());
}

// Runs the request in a local event loop on the calling thread, so other events, among them
// reports queued by other threads, can be delivered before it returns.
void UploadErrorReport(const QByteArray& archive, const TErrorReportUpload& upload)
{
    // Surrounding blanks and trailing slashes are dropped: an endpoint ending in "/api//" leads to
    // "/api/prod/" and the file name. The new GUID gives each upload a name of its own.
    QString endpoint = upload.Endpoint.trimmed();
    while (endpoint.endsWith(QLatin1Char('/')))
        endpoint.chop(1);
    const QUrl address(endpoint + QStringLiteral("/prod/") + QUuid::createUuid().toString(QUuid::WithoutBraces)
                       + QStringLiteral(".zip"));
    // IsSet() looks at the untrimmed endpoint, so one made only of blanks passes it; what is left
    // then has no scheme and is refused by the https test.
    if (!upload.IsSet() || !address.isValid() || address.scheme() != QLatin1String("https"))
        throw Exception(Tr("QxExceptions", "No crash-report address and key are set: the error report was not sent."));

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/zip"));
    request.setRawHeader("x-api-key", upload.Key.toUtf8());
    // Redirects are not followed, so the key goes to no other host; a 302 ends up in the status
    // check below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!upload.CaCertificates.isEmpty())
        tls.addCaCertificates(upload.CaCertificates);
    request.setSslConfiguration(tls);

    QNetworkAccessManager manager;
    // Declared after the manager, its parent, so that the reply is destroyed first.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, archive));
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&timedOut, &reply] {
        // Set before abort(), which emits finished at once and leaves a "cancelled" error; the
        // flag lets the message speak of time instead.
        timedOut = true;
        reply->abort();
    });
    deadline.start(upload.TimeoutMs);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished emits no further signal, and the loop would never quit.
    // Clicks and keys wait until the loop ends.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Stays 0 when no HTTP answer came.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString failure;
    if (timedOut)
        failure = Tr("QxExceptions", "no answer in time");
    else if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    else if (status < 200 || status > 299)
        failure = Format(Tr("QxExceptions", "the service answered %d"), {status});
    if (!failure.isEmpty())
        throw Exception(Format(Tr("QxExceptions", "The error report could not be sent: %s"), {failure}));
}

// A failed archive raises before any connection is opened.
void SendErrorReport(const TBugReport& report, const QString& description, const QByteArray& project,
                     const QByteArray& backup, const TErrorReportUpload& upload)
{
    UploadErrorReport(BuildErrorReport(report, description, project, backup), upload);
}

} // namespace Quorix
