/*
 * Checks the XML writers against exact bytes. Elements are opened, filled and closed through calls
 * shared by both writers, so WriteSampleDocument can drive either one and be compared with the
 * same expected text. The memory writer is used for layout, escaping, name checks and closing
 * order. The file writer is used for what concerns the file: the byte order mark, replacing an old
 * file only once the root element is closed, and the errors raised afterwards.
 */
#include "core/text/simple_xml_writer.h"

#include "core/text/xml_convert.h"
#include "platform/base/exception.h"
#include "support/file_bytes.h"
#include "support/raised_message.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>

namespace {

// Nested elements, an attribute needing every escape, numbers of both paths and a time.
void WriteSampleDocument(TSimpleXmlWriterAbstract &w)
{
    w.WriteXmlHeader();
    w.AppendChild(QStringLiteral("Export"));
    // Leaves Sample open, so the elements that follow nest inside it until CloseLevel.
    // AppendChildAndText, in contrast, writes its end tag at once.
    w.AppendChildAndAttribute(QStringLiteral("Sample"), QStringLiteral("Note"), QStringLiteral("a<b & \"c\" 'd'>"));
    w.AppendChildAndText(QStringLiteral("Value"), TXmlConvert::FloatToXmlString(12.5));
    w.AppendChildAndText(QStringLiteral("Count"), TXmlConvert::FloatToXmlString(3.0));
    w.AppendChildAndText(QStringLiteral("Time"),
                         TXmlConvert::DateTimeToXmlString(EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0)));
    w.CloseLevel(QStringLiteral("Sample"));
    w.AppendChildAndText(QStringLiteral("Text"), QStringLiteral("x&y \u00C5\u20AC"));
    // Closing the root completes the document. The file test relies on this, as it reads the file
    // while the writer still exists.
    w.CloseLevel(QStringLiteral("Export"));
}

// Written out by hand: the attribute's start tag has no line end of its own.
const QByteArray kSampleDocument = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                              "<Export>\r\n"
                                              "\t<Sample Note=\"a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;\">"
                                              "\t\t<Value>12.5</Value>\r\n"
                                              "\t\t<Count>3</Count>\r\n"
                                              "\t\t<Time>2024-03-05T07:08:09</Time>\r\n"
                                              "\t</Sample>\r\n"
                                              "\t<Text>x&amp;y \xC3\x85\xE2\x82\xAC</Text>\r\n"
                                              "</Export>\r\n");

TEST(TSimpleXmlMemoryWriter, WritesTheDocumentByteForByte)
{
    TSimpleXmlMemoryWriter w;
    EXPECT_TRUE(w.GetPrettyPrint());
    WriteSampleDocument(w);
    EXPECT_EQ(w.GettheStream().data(), kSampleDocument);
}

TEST(TSimpleXmlMemoryWriter, IndentsOneTabPerOpenElement)
{
    TSimpleXmlMemoryWriter w;
    w.AppendChild(QStringLiteral("a"));
    w.AppendChildAndText(QStringLiteral("b"), QStringLiteral("x&y"));
    w.CloseLevel(QStringLiteral("a"));
    EXPECT_EQ(w.GettheStream().data(), QByteArray("<a>\r\n\t<b>x&amp;y</b>\r\n</a>\r\n"));
}

TEST(TSimpleXmlMemoryWriter, WithoutPrettyPrintWritesOneLine)
{
    TSimpleXmlMemoryWriter w;
    // Set before the first write, so that the header too is written without a line end.
    w.SetPrettyPrint(false);
    w.WriteXmlHeader();
    w.AppendChildAndAttribute(QStringLiteral("JUXvorel"), QStringLiteral("Message"), QStringLiteral("3"));
    w.AppendChild(QStringLiteral("Patient"));
    w.AppendChildAndText(QStringLiteral("PatientID"), QStringLiteral("<1>"));
    // Closes Patient and then JUXvorel, innermost first.
    w.CloseAllLevels();
    EXPECT_EQ(w.GettheStream().data(), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><JUXvorel Message=\"3\">"
                                                  "<Patient><PatientID>&lt;1&gt;</PatientID></Patient></JUXvorel>"));
}

TEST(TSimpleXmlMemoryWriter, LeavesOutWhatXmlDoesNotAllowAndOnOneLineWritesBreaksAsReferences)
{
    // Mixes characters that XML 1.0 forbids with line breaks that it allows. The last surrogate is
    // followed by "!" and so has no partner, which makes it invalid, while the "!" itself must
    // survive.
    const QString text = QStringLiteral("x\x01y\r\nz\x1F\n") + QChar(0xFFFF) + QChar(0xD800) + u'!';
    TSimpleXmlMemoryWriter pretty;
    pretty.AppendChild(QStringLiteral("a"));
    pretty.AppendChildAndText(QStringLiteral("b"), text);
    pretty.CloseLevel(QStringLiteral("a"));
    EXPECT_EQ(pretty.GettheStream().data(), QByteArray("<a>\r\n\t<b>xy\r\nz\n!</b>\r\n</a>\r\n"));

    TSimpleXmlMemoryWriter line;
    line.SetPrettyPrint(false);
    // The digit is added separately because a hex escape takes in every hex digit after it:
    // "\x022" would be one character, not a control character and a 2.
    line.AppendChildAndAttribute(QStringLiteral("a"), QStringLiteral("n"), QStringLiteral("1\n\x02") + u'2');
    line.AppendChildAndText(QStringLiteral("b"), text);
    line.CloseAllLevels();
    // The same breaks that pretty printing leaves as they are become references here, which keeps
    // the output on one line and the breaks in the data.
    EXPECT_EQ(line.GettheStream().data(), QByteArray("<a n=\"1&#10;2\"><b>xy&#13;&#10;z&#10;!</b></a>"));
}

TEST(TSimpleXmlMemoryWriter, ClosingAnOuterElementClosesTheInnerOnes)
{
    TSimpleXmlMemoryWriter w;
    // Opens a, b, a, c inside each other, so the name "a" is open twice when it is closed.
    for (const char *name : {"a", "b", "a", "c"})
        w.AppendChild(QString::fromUtf8(name));
    w.CloseLevel(QStringLiteral("a")); // the innermost "a"
    // Lands inside "b" with two tabs, as c and the inner a are closed by now. An empty text still
    // gives a start and an end tag on one line.
    w.AppendChildAndText(QStringLiteral("d"), QString());
    w.CloseAllLevels();
    EXPECT_EQ(w.GettheStream().data(), QByteArray("<a>\r\n\t<b>\r\n\t\t<a>\r\n\t\t\t<c>\r\n"
                                                  "\t\t\t</c>\r\n\t\t</a>\r\n"
                                                  "\t\t<d></d>\r\n"
                                                  "\t</b>\r\n</a>\r\n"));
}

TEST(TSimpleXmlMemoryWriter, ClosingANameThatIsNotOpenWritesNothing)
{
    TSimpleXmlMemoryWriter w;
    w.AppendChild(QStringLiteral("a"));
    const QByteArray before = w.GettheStream().data();
    // The name is looked for before anything is closed. Otherwise the search for "b" would have
    // closed "a" on its way and changed the stream.
    EXPECT_EQ(MessageOf([&w] { w.CloseLevel(QStringLiteral("b")); }),
              QStringLiteral("No such node to close! Error code: nrm1498xd46"));
    EXPECT_EQ(w.GettheStream().data(), before);
    w.CloseLevel(QStringLiteral("a"));
    // With nothing open the memory writer gives the same message, while the file writer reports
    // that it is closed.
    EXPECT_EQ(MessageOf([&w] { w.CloseLevel(QStringLiteral("a")); }),
              QStringLiteral("No such node to close! Error code: nrm1498xd46"));
}

TEST(TSimpleXmlMemoryWriter, RefusesNamesThatAreNoXmlNames)
{
    TSimpleXmlMemoryWriter w;
    for (const char *name : {"", "1abc", "a b", "a<b", "x/y", "-a", "a&b"}) {
        const QString n = QString::fromUtf8(name);
        const QString message = QStringLiteral("\"%1\" is not a valid XML name").arg(n);
        EXPECT_EQ(MessageOf([&] { w.AppendChild(n); }), message);
        EXPECT_EQ(MessageOf([&] { w.AppendChildAndText(n, QStringLiteral("t")); }), message);
        EXPECT_EQ(MessageOf([&] { w.AppendChildAndAttribute(n, QStringLiteral("v"), QStringLiteral("1")); }), message);
        // Here the element name is valid and the attribute name is not. The stream must still be
        // empty afterwards, so both are checked before the start tag is written.
        EXPECT_EQ(MessageOf([&] { w.AppendChildAndAttribute(QStringLiteral("e"), n, QStringLiteral("1")); }), message);
    }
    EXPECT_TRUE(w.GettheStream().data().isEmpty());
    for (const char *name : {"_a", "a-b.c9", "ns:tag", "Gr\u00F6\u00DFe", "\u65E5\u672C"})
        EXPECT_TRUE(TSimpleXmlWriterAbstract::IsValidXmlName(QString::fromUtf8(name))) << name;
    // Half a surrogate pair is no character, and the letter after it does not complete one.
    EXPECT_FALSE(TSimpleXmlWriterAbstract::IsValidXmlName(QString(QChar(0xD800)) + u'a'));
}

TEST(TSimpleXmlMemoryWriter, AppendNodeCopiesChildElementsWithoutAttributes)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<r q=\"1\"><a>1 &amp; 2</a><b x=\"1\"><c>t</c><d/></b><!-- note --></r>"));
    TSimpleXmlMemoryWriter w;
    w.AppendChild(QStringLiteral("Root"));
    // Writes the children of r but not r itself. Attributes and the comment are left out, "&amp;"
    // is decoded by pugixml and escaped again, and the empty d comes out as a start and an end tag
    // on separate lines.
    w.AppendNode(doc.child("r"));
    w.CloseLevel(QStringLiteral("Root"));
    EXPECT_EQ(w.GettheStream().data(), QByteArray("<Root>\r\n"
                                                  "\t<a>1 &amp; 2</a>\r\n"
                                                  "\t<b>\r\n"
                                                  "\t\t<c>t</c>\r\n"
                                                  "\t\t<d>\r\n"
                                                  "\t\t</d>\r\n"
                                                  "\t</b>\r\n"
                                                  "</Root>\r\n"));
}

class TSimpleXmlWriterTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so each gets its own directory, which is
    // removed with the fixture.
    QTemporaryDir FDir;
    QString FileName() const { return FDir.filePath(QStringLiteral("out.xml")); }
};

TEST_F(TSimpleXmlWriterTest, WritesTheByteOrderMarkAndTheDocument)
{
    TSimpleXmlWriter w(FileName());
    WriteSampleDocument(w);
    // The file starts with the UTF-8 byte order mark, which the memory writer does not produce;
    // the rest is the same.
    EXPECT_EQ(ReadFileBytes(FileName()), QByteArray("\xEF\xBB\xBF") + kSampleDocument);
}

TEST_F(TSimpleXmlWriterTest, ReplacesAnExistingFileOnlyWhenTheDocumentIsComplete)
{
    {
        // The inner scope closes the file, so the old content is on disk before a writer is
        // created for the same name.
        QFile old(FileName());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content that is longer than the new one");
    }
    {
        // Neither creating the writer, nor writing to it, nor destroying it with an open element
        // touches the old file.
        TSimpleXmlWriter w(FileName());
        w.AppendChild(QStringLiteral("a"));
        EXPECT_EQ(ReadFileBytes(FileName()), QByteArray("old content that is longer than the new one"));
    } // destroyed with "a" still open
    EXPECT_EQ(ReadFileBytes(FileName()), QByteArray("old content that is longer than the new one"));

    TSimpleXmlWriter w(FileName());
    // A root written with its text is complete at once, so the file is replaced without a
    // CloseLevel. The new content is shorter, and nothing of the old may remain behind it.
    w.AppendChildAndText(QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_EQ(ReadFileBytes(FileName()), QByteArray("\xEF\xBB\xBF<a>1</a>\r\n"));
}

TEST_F(TSimpleXmlWriterTest, WritesAfterTheLastElementRaiseWriterIsClosed)
{
    TSimpleXmlWriter w(FileName());
    w.AppendChild(QStringLiteral("a"));
    // Closes the root and with it the writer. Each call below has to raise without changing the
    // finished file, which the last line confirms.
    w.CloseLevel(QStringLiteral("a"));
    const QString closed = QStringLiteral("writer is closed");
    EXPECT_EQ(MessageOf([&w] { w.AppendChild(QStringLiteral("b")); }), closed);
    EXPECT_EQ(MessageOf([&w] { w.AppendChildAndText(QStringLiteral("b"), QStringLiteral("t")); }), closed);
    EXPECT_EQ(MessageOf([&w] { w.WriteXmlHeader(); }), closed);
    EXPECT_EQ(MessageOf([&w] { w.CloseLevel(QStringLiteral("a")); }), closed);
    EXPECT_EQ(ReadFileBytes(FileName()), QByteArray("\xEF\xBB\xBF<a>\r\n</a>\r\n"));
}

TEST_F(TSimpleXmlWriterTest, AFileThatCannotBeCreatedRaisesAnInOutError)
{
    // A plain file stands where the path needs a directory, so creating anything below it fails
    // without depending on access rights.
    QFile blocker(FDir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString name = FDir.filePath(QStringLiteral("plain/out.xml"));
    try {
        TSimpleXmlWriter w(name);
        // Reached only if the constructor raised nothing; the error is expected there, before any
        // element is written.
        ADD_FAILURE();
    } catch (const EInOutError &e) {
        // Only the beginning is compared, so the test does not depend on what the message says
        // after the file name.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"%1\"").arg(name)))
            << e.Message().toStdString();
    }
}

} // namespace
