/*
 * Checks the error report from the caught exception to the upload. A bug report, a description,
 * the open project and its backup are packed by BuildErrorReport, and ReadZipEntries opens the
 * archive again to inspect its entries. The upload tests send an archive to a local TLS service
 * that records the request and answers with a chosen status. Both halves also check that secrets
 * stay out: passwords in the project entries and the service key in error messages.
 */
#include "app/QxExceptions/ErrorReport.h"
#include "app/QxProj/ProjectFile.h"

#include "../QxProj/ProjectFixture.h"
#include "ZipEntries.h"

#include "Quorix/Exception.h"
#include "support/StreamPeer.h"
#include "support/TestCertificate.h"

#include <QRegularExpression>

#include <zip.h>

using namespace Quorix;
using QuorixTest::ReadZipEntries;

namespace {

// Throws for real because std::current_exception returns an exception only while one is being
// handled, so the report is made inside the catch block.
TBugReport ReportOfTestException()
{
    try {
        throw Exception(QStringLiteral("Test exception"));
    } catch (...) {
        return MakeBugReport(std::current_exception(), QStringLiteral("main"));
    }
}

class ErrorReport : public QuorixTest::ProjectFixture
{
protected:
    // An open project, saved with a backup, then changed.
    void OpenChangedProject()
    {
        ASSERT_TRUE(Project.CreateNew());
        FillProject(Project);
        ASSERT_TRUE(Project.Save(true));
        // This text is the mark that tells the two project entries apart: the open project has it,
        // the backup made by the save before it does not.
        Project.SetComments(QStringLiteral("not saved yet"));
        ASSERT_TRUE(Project.HasChanges());
    }
};

} // namespace

TEST_F(ErrorReport, ArchiveOfATestExceptionHoldsTheFourEntriesWithoutSecrets)
{
    OpenChangedProject();
    const TBugReport report = ReportOfTestException();
    const QByteArray archive = BuildErrorReport(report, QStringLiteral("Zoeken in caf\u00e9"), ProjectForReport(&Project),
                                                BackupForReport(Project.FileName()));
    // Writing the report is no save: the work still counts as unsaved.
    EXPECT_TRUE(Project.HasChanges());

    const auto entries = ReadZipEntries(archive);
    ASSERT_EQ(entries.size(), 4u);
    // The order of the entries is fixed, and the checks below rely on it: 0 is the bug report, 1
    // the description, 2 the open project and 3 the backup.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i].Name, ErrorReportEntries()[i]);
        EXPECT_EQ(entries[i].Method, ZIP_CM_DEFLATE) << entries[i].Name.toStdString();
    }
    const QString text = QString::fromLatin1(entries[0].Bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("exception message : Test exception"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("exception class   : Quorix::Exception"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QSysInfo::machineHostName(), Qt::CaseInsensitive));
    // The description is stored in one byte per character: the accented letter U+00E9 becomes the
    // byte E9, where UTF-8 would give the two bytes C3 A9.
    EXPECT_EQ(entries[1].Bytes, QByteArray("Zoeken in caf\xe9"));

    for (int i : {2, 3}) {
        const QByteArray& project = entries[i].Bytes;
        EXPECT_TRUE(project.contains("<DomastraHost>")) << i;
        // Not even the element names may occur, so the passwords must be taken out with their
        // elements and not just emptied.
        EXPECT_FALSE(project.contains("Password")) << i;
        // The rest of the project comes back whole.
        TProject reread;
        // Parsing the entry shows that the removal left a well-formed project.
        ReadProjectDocument(reread, project, [](const QString&) {});
        EXPECT_EQ(reread.Modules().Count(), Project.Modules().Count());
        EXPECT_TRUE(reread.Connection().DomastraPassword.isEmpty());
        EXPECT_TRUE(reread.Connection().NetworkPassword.isEmpty());
        EXPECT_EQ(reread.Connection().NetworkHost, Project.Connection().NetworkHost);
    }
    EXPECT_TRUE(entries[2].Bytes.contains("not saved yet"));
    EXPECT_FALSE(entries[3].Bytes.contains("not saved yet"));
}

TEST_F(ErrorReport, MissingOrUnreadablePartsGiveEmptyEntries)
{
    // The backup folder is shared: a name no other test saves.
    EXPECT_TRUE(BackupForReport(Path(QStringLiteral("Never saved.qzp"))).isEmpty());
    EXPECT_TRUE(BackupForReport(QString()).isEmpty());
    EXPECT_TRUE(ProjectForReport(nullptr).isEmpty());
    // The Name element is never closed. What cannot be parsed is dropped whole, since secrets in
    // it could not be found reliably.
    EXPECT_TRUE(RemoveConnectionSecrets("<Project><Name>x</Project>").isEmpty());

    // Missing parts still get an entry, so the positions stay the same for whoever reads the
    // archive.
    const auto entries = ReadZipEntries(BuildErrorReport(ReportOfTestException(), QString(), QByteArray(), QByteArray()));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[3].Bytes.isEmpty());
    EXPECT_TRUE(entries[2].Bytes.isEmpty());
}

namespace {

// A loopback HTTPS service that answers every complete request with the given status.
struct TReportService
{
    explicit TReportService(int status) : Certificate(QuorixTest::TTestCertificate::Make()), Peer(Certificate)
    {
        // The status is captured by value, as the callback runs long after the constructor has
        // returned.
        Peer.OnData = [status](QuorixTest::TStreamPeer& peer) {
            const QByteArray& received = peer.Received();
            const qsizetype end = received.indexOf("\r\n\r\n");
            const QRegularExpression length(QStringLiteral("Content-Length: (\\d+)"), QRegularExpression::CaseInsensitiveOption);
            const auto match = length.match(QString::fromLatin1(received.left(end)));
            // A request may arrive in pieces, so the answer waits for the full body. With the
            // blank line at offset 200 and a Content-Length of 50, 200 + 4 + 50 = 254 bytes must
            // be in.
            if (end < 0 || !match.hasMatch() || received.size() < end + 4 + match.captured(1).toLongLong())
                return;
            peer.Write(QStringLiteral("HTTP/1.1 %1 X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n").arg(status).toLatin1());
        };
    }

    // With trusted false the service's certificate is not handed to the upload, which must then
    // refuse the connection.
    TErrorReportUpload Upload(bool trusted = true) const
    {
        TErrorReportUpload upload;
        upload.Endpoint = QStringLiteral("https://127.0.0.1:%1/").arg(Peer.Port());
        upload.Key = QStringLiteral("k3y0fTheServ1ce");
        upload.TimeoutMs = 20000;
        if (trusted)
            upload.CaCertificates = {Certificate.Certificate};
        return upload;
    }

    // Declared before Peer, which is constructed from it: members are initialised in the order of
    // their declaration.
    QuorixTest::TTestCertificate Certificate;
    QuorixTest::TStreamPeer Peer;
};

} // namespace

TEST(ErrorReportUpload, PostsTheArchiveWithTheKeyOverVerifiedTls)
{
    TReportService service(200);
    const QByteArray archive = BuildErrorReport(ReportOfTestException(), QStringLiteral("d"), "p", "b");
    UploadErrorReport(archive, service.Upload());

    // Read straight after the upload: the service answers only a complete request, so the body is
    // all here.
    const QByteArray& request = service.Peer.Received();
    // The object name is a fresh UUID in lower case with the ending .zip, below the endpoint's
    // address.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^POST /prod/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.zip HTTP/1\\.1\r\n"))
                    .match(QString::fromLatin1(request))
                    .hasMatch())
        << request.left(80).toStdString();
    EXPECT_TRUE(request.contains("\r\nx-api-key: k3y0fTheServ1ce\r\n"));
    EXPECT_TRUE(request.contains("\r\nContent-Type: application/zip\r\n"));
    // The body is the archive's raw bytes, with no form encoding around them and nothing after
    // them.
    EXPECT_TRUE(request.endsWith(archive));
}

TEST(ErrorReportUpload, FailuresRaiseWithoutTheKey)
{
    struct Case
    {
        const char* Name;
        int Status;
        bool Trusted;
        QString Endpoint; // empty: the service's
    };
    // A single space stands for an endpoint that is set but blank. An empty string already means
    // the service's own address, so the space is trimmed away only after that choice.
    const std::vector<Case> cases{
        {"server error", 500, true, {}},
        {"untrusted certificate", 200, false, {}},
        {"no endpoint", 200, true, QStringLiteral(" ")},
        {"plain http", 200, true, QStringLiteral("http://127.0.0.1:1")},
    };
    for (const Case& c : cases) {
        TReportService service(c.Status);
        TErrorReportUpload upload = service.Upload(c.Trusted);
        if (!c.Endpoint.isEmpty())
            upload.Endpoint = c.Endpoint.trimmed();
        try {
            UploadErrorReport("zip", upload);
            // Reached only if the upload raised nothing, which is the failure here.
            ADD_FAILURE() << c.Name;
        } catch (const Exception& e) {
            EXPECT_FALSE(e.Message().contains(upload.Key)) << c.Name;
        }
        // A blank or plain http endpoint must be refused before anything is sent. The other cases
        // use the service's own address and are not held to this.
        if (!c.Endpoint.isEmpty()) {
            EXPECT_EQ(service.Peer.Connections(), 0) << c.Name;
        }
    }
}
