/*
 * Compares the tree that ReadXmlDocument builds with expected lists of elements, and its failures
 * with those of Qt's QXmlStreamReader. Elements parses a document and Flatten turns the tree into
 * lines, so one list comparison covers names, texts and order at once. The malformed documents are
 * read twice: by the stream reader for the expected message, and by ReadXmlDocument for the
 * exception that must carry it.
 */
#include "app/QxProj/ProjectErrors.h"
#include "app/QxProj/XmlTree.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QXmlStreamReader>

using namespace Quorix;

namespace {

// Every element below the root in document order as "Name=Text".
void Flatten(const TXmlElement& element, QStringList& out)
{
    // A parent's line goes out before those of its children, so a Memory that holds only another
    // Memory with AB gives "Memory=" and then "Memory=AB". Depth is not recorded, and the root has
    // no line.
    for (const TXmlElement& child : element.Children) {
        out << child.Name + u'=' + child.Text;
        Flatten(child, out);
    }
}

QStringList Elements(const QByteArray& xml)
{
    QStringList out;
    Flatten(ReadXmlDocument(xml), out);
    return out;
}

} // namespace

// The hexadecimal texts of Memory and Snapshot elements are taken from the bytes directly; every
// other way of writing them, and every place where such a text is not an element's, reads as the
// XML reader reads it.
TEST(XmlTree, MemoryTextsReadAsTheXmlReaderReadsThem)
{
    const struct
    {
        const char* Name;
        QByteArray Xml;
        QStringList Expected;
    } cases[] = {
        {"hexadecimal texts", "<R><Memory>0aFF</Memory><Snapshot>00</Snapshot><X>1</X></R>",
         {"Memory=0aFF", "Snapshot=00", "X=1"}},
        {"markup inside character data",
         "<R><Remark><![CDATA[<Memory>AB</Memory>]]></Remark><Memory>CD</Memory></R>",
         {"Remark=<Memory>AB</Memory>", "Memory=CD"}},
        {"markup inside a comment", "<R><!-- <Memory>AB</Memory> --><Memory>CD</Memory></R>", {"Memory=CD"}},
        {"an attribute with a closing bracket", "<R><Memory a=\"x>y\">AB</Memory><Snapshot b='>'>EF</Snapshot><Memory>01</Memory></R>",
         {"Memory=AB", "Snapshot=EF", "Memory=01"}},
        {"a character reference", "<R><Memory>A&#66;</Memory><Snapshot>EF</Snapshot></R>", {"Memory=AB", "Snapshot=EF"}},
        {"a prefixed name", "<R xmlns:q=\"urn:q\"><q:Memory>AB</q:Memory><Memory>CD</Memory></R>", {"Memory=AB", "Memory=CD"}},
        {"empty elements", "<R><Memory/><Memory></Memory><Snapshot>12</Snapshot></R>", {"Memory=", "Memory=", "Snapshot=12"}},
        {"white space around the digits", "<R><Memory> AB </Memory><Snapshot>C\nD</Snapshot></R>", {"Memory= AB ", "Snapshot=C\nD"}},
        {"nested elements", "<R><Memory><Memory>AB</Memory></Memory></R>", {"Memory=", "Memory=AB"}},
        {"a document type", "<!DOCTYPE R><R><Memory>AB</Memory></R>", {"Memory=AB"}},
        {"a declared single-byte encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><C>\xE9</C><Memory>AB</Memory></R>",
         {QString::fromUtf8("C=\u00E9"), "Memory=AB"}},
    };
    for (const auto& c : cases) {
        // A mismatch does not stop the loop, so the trace is what ties a failure to its document.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Elements(c.Xml), c.Expected);
    }
}

TEST(XmlTree, ABrokenDocumentGivesTheReadersOwnMessage)
{
    // In turn: a root that is never closed, an end tag of the wrong name, and a bare less-than
    // sign inside a text.
    for (const QByteArray& xml : {QByteArray("<R><Memory>AB</Memory><Snapshot>CD</Snapshot>"),
                                 QByteArray("<R><Memory>AB</Memory><Snapshot>CD</Memory></R>"),
                                 QByteArray("<R><Memory>AB</Memory><Snapshot>C<D</Snapshot></R>")}) {
        SCOPED_TRACE(xml.toStdString());
        QXmlStreamReader reader(xml);
        // atEnd() also turns true once an error is raised, so the loop stops there with
        // errorString() set.
        while (!reader.atEnd())
            reader.readNext();
        ASSERT_TRUE(reader.hasError());
        try {
            ReadXmlDocument(xml);
            ADD_FAILURE() << "read";
        } catch (const EXmlFormatError& e) {
            EXPECT_EQ(e.Message(), reader.errorString());
        }
    }
}
