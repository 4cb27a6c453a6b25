#include "ProjectFixture.h"

#include "app/QxProj/ProjectErrors.h"
#include "app/QxProj/ProjectFile.h"

#include <QFile>

using namespace Quorix;
using QuorixTest::ProjectFixture;

namespace {

using ProjectWriterTest = ProjectFixture;

// The writer's output is the file format: a project that reaches its texts that need escaping,
// full, partly verified and unverified images of several sizes, and both connections must give
// the bytes that the writer has always given for it.
TEST_F(ProjectWriterTest, WritesTheBytesItAlwaysWrote)
{
    for (const char* caption : {"Ground & first floor", "<Garden>"})
        Project.Layers().Add(QString::fromLatin1(caption));
    Project.Layers().Layer(1)->SetVisible(false);
    const struct
    {
        TModuleType Type;
        int Build;
        uint8_t Address;
    } modules[] = {{TModuleType::KMQ16_20, 0x2501, 0x10}, {TModuleType::KMQ16, 0x1409, 0x11}, {TModuleType::KMQ07, 0x0819, 0x12}};
    for (const auto& m : modules)
        ASSERT_NE(AddModule(Project, m.Type, m.Build, m.Address), nullptr);
    TModuleMemory& large = Project.Modules().GetByAddress(0x10)->Memory();
    for (int addr = 0; addr < large.Size(); ++addr)
        large.SetData(addr, uint8_t(addr * 31 + 7));
    Project.Modules().GetByAddress(0x11)->SetCaption(QStringLiteral("Hall \"A\" & <B>\r\nnext"));
    Project.SetName(QStringLiteral("House & garden"));
    Project.SetComments(QStringLiteral("Two floors\r\nand a 'garden' < 100 m\xB2"));
    Project.SetDateModified(QStringLiteral("14/12/2026 20:00:00"));
    Project.SetVersion(QStringLiteral("1.2.3.4"));
    Project.Customer().Name = QStringLiteral("Customer");
    Project.Installer().Email = QStringLiteral("installer@example.invalid");
    Project.Connection().DomastraHost = QStringLiteral("gateway.example.invalid");
    Project.Connection().DomastraPort = 8443;
    Project.Connection().DomastraUsername = QStringLiteral("installer");
    Project.Connection().DomastraPassword = QStringLiteral("secret");
    Project.Connection().NetworkHost = QStringLiteral("127.0.0.1");
    Project.Connection().NetworkPort = 27015;
    Project.Connection().NetworkPassword = QStringLiteral("key");

    const QByteArray written = WriteProjectDocument(Project);
    QFile reference(QStringLiteral(QUORIX_SOURCE_DIR "/tests/app/QxProj/WrittenProject.qzp"));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    const QByteArray expected = reference.readAll();
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << "the document differs from the one the writer wrote before";

    // The reference is a project the reader takes, with what was written; the modules' captions
    // and layers come from their images, which the fixture filled at random.
    TProject read;
    read.SetFileName(reference.fileName());
    ASSERT_TRUE(read.Open());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(read.Name(), Project.Name());
    EXPECT_TRUE(read.Customer().IsEqualTo(Project.Customer()));
    EXPECT_TRUE(read.Installer().IsEqualTo(Project.Installer()));
    EXPECT_TRUE(read.Connection().IsEqualTo(Project.Connection()));
    ASSERT_EQ(read.Layers().Count(), 2);
    EXPECT_EQ(read.Layers().Layer(1)->Caption(), QStringLiteral("<Garden>"));
    ASSERT_EQ(read.Modules().Count(), Project.Modules().Count());
    for (int i = 0; i < read.Modules().Count(); ++i) {
        const TModule& module = *read.Modules().Item(i);
        EXPECT_EQ(module.TypeId(), modules[i].Type);
        EXPECT_EQ(module.Build(), modules[i].Build);
        EXPECT_EQ(module.MainAddress(), modules[i].Address);
        EXPECT_EQ(module.Serial(), Project.Modules().Item(i)->Serial());
    }
}

// The ciphers of the connection's texts take them through the single-byte code page: a text it
// cannot hold stops the document, naming the field and what it cannot hold.
TEST_F(ProjectWriterTest, AConnectionTextTheCodePageCannotHoldIsRefusedNamingItsField)
{
    const QString refused = QString::fromUtf16(u"€☃");
    const struct
    {
        QString TConnection::*Field;
        const char* Message;
    } cases[] = {
        {&TConnection::DomastraHost, "The Domastra address in Project Information (tab Connection) holds \"€☃\""},
        {&TConnection::DomastraUsername, "The Domastra username in Project Information (tab Connection) holds \"€☃\""},
        {&TConnection::DomastraPassword, "The Domastra password in Project Information (tab Connection) holds \"€☃\""},
        {&TConnection::NetworkPassword, "The remembered authentication key of the network connection holds \"€☃\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        TConnection& connection = Project.Connection();
        connection.Reset();
        connection.DomastraHost = QStringLiteral("127.0.0.1");
        connection.NetworkHost = QStringLiteral("127.0.0.1");
        EXPECT_FALSE(WriteProjectDocument(Project).isEmpty());
        connection.*c.Field += QStringLiteral("pass") + refused;
        try {
            WriteProjectDocument(Project);
            ADD_FAILURE() << "written";
        } catch (const EProjectTextError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message) + QStringLiteral(", which the project file cannot store."));
        }
    }
}

} // namespace
