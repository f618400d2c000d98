/*
 * Pins down how TXmlDocument reads, edits and writes XML, and which errors it raises. Text comes
 * in through LoadFromXml or LoadFromFile, and the nodes handed out then read or change the
 * document they belong to. Several tests save and load again, which checks reader and writer
 * against each other as well as against literal text. A compact load is compared with an editable
 * load of the same file.
 */
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_error.h"
#include "support/qstring_print.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives full names with their prefix, so c:A and A count as different in a comparison.
QStringList NamesOf(const std::vector<TXmlNode> &nodes)
{
    QStringList names;
    for (const TXmlNode &node : nodes)
        names << node.NodeName();
    return names;
}

} // namespace

TEST(XmlDocument, ReadsElementsInDocumentOrderWithLocalNamesAndText)
{
    TXmlDocument document;
    // The prefix c is bound to no namespace here, so the load has to accept a prefix that was not
    // declared.
    document.LoadFromXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                        "<c:Root a=\"1\"><B>b &amp; c</B><!-- note --><c:A/><B>second</B>"
                                        "<M>x<E/>y</M><T><![CDATA[<raw>]]></T>\u00e5</c:Root>"));
    const TXmlNode root = document.DocumentElement();
    EXPECT_EQ(root.NodeName(), QStringLiteral("c:Root"));
    EXPECT_EQ(root.LocalName(), QStringLiteral("Root"));
    EXPECT_EQ(root.GetAttribute(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_FALSE(root.HasAttribute(QStringLiteral("b")));
    // A missing attribute reads as an empty text; HasAttribute is what tells it from one that is
    // present but empty.
    EXPECT_EQ(root.GetAttribute(QStringLiteral("b")), QString());
    EXPECT_EQ(NamesOf(root.ChildElements()), (QStringList{"B", "c:A", "B", "M", "T"}));
    EXPECT_EQ(root.ChildElements()[1].LocalName(), QStringLiteral("A"));

    const TXmlNode b = root.ChildNode(QStringLiteral("B"));
    EXPECT_EQ(b.Text(), QStringLiteral("b & c")) << "the first of two";
    EXPECT_EQ(b.NextSiblingElement().NodeName(), QStringLiteral("c:A")) << "the comment is no element";
    EXPECT_EQ(root.FindNode(QStringLiteral("T")).Text(), QStringLiteral("<raw>"));
    // The pieces on both sides of a child element are joined: x, then E, then y gives "xy".
    EXPECT_EQ(root.FindNode(QStringLiteral("M")).Text(), QStringLiteral("xy"));
    // Only the root's own text counts. The texts of B, M and T are not gathered, which leaves the
    // one letter after T.
    EXPECT_EQ(root.Text(), QStringLiteral("\u00e5"));
    // T is the last element; the letter behind it is text and so no sibling element.
    EXPECT_FALSE(root.FindNode(QStringLiteral("T")).NextSiblingElement());

    // The same texts as UTF-8, and the names compared without making a text.
    EXPECT_EQ(b.Utf8Text(), QByteArray("b & c"));
    EXPECT_EQ(root.FindNode(QStringLiteral("M")).Utf8Text(), QByteArray("xy"));
    // U+00E5 takes two bytes in UTF-8, c3 a5.
    EXPECT_EQ(root.Utf8Text(), QByteArray("\xc3\xa5"));
    EXPECT_EQ(root.ChildElements()[1].Utf8Text(), QByteArray());
    // HasName wants the name with its prefix, so "Root" alone fails although it is the LocalName.
    EXPECT_TRUE(root.HasName("c:Root"));
    EXPECT_FALSE(root.HasName("Root"));
}

TEST(XmlDocument, TellsPureTextElements)
{
    TXmlDocument document;
    // The fourth element mixes text with a child and the sixth holds a child alone, so neither is
    // pure. The fifth is: a CDATA section counts as text and may stand beside plain text.
    document.LoadFromXml(QStringLiteral("<R><Text>a</Text><Text/><Text> </Text><Text>a<b/></Text>"
                                        "<Text><![CDATA[c]]>d</Text><Text><b/></Text></R>"));
    std::vector<bool> pure;
    for (const TXmlNode &child : document.DocumentElement().ChildElements())
        pure.push_back(child.IsTextElement());
    EXPECT_EQ(pure, (std::vector<bool>{true, false, false, false, true, false}))
        << "an empty element and one of blanks alone hold no text";
}

TEST(XmlDocument, RequiredChildIsAnErrorNamingItAndCreatesNothing)
{
    TXmlDocument document;
    document.LoadFromXml(QStringLiteral("<Category><CategoryName>n</CategoryName></Category>"));
    const TXmlNode root = document.DocumentElement();
    try {
        root.ChildNode(QStringLiteral("DataArray"));
        FAIL() << "no error";
    } catch (const EXmlNodeNotFound &e) {
        EXPECT_EQ(e.NodeName(), QStringLiteral("DataArray"));
        EXPECT_EQ(e.Message(), QStringLiteral("Node \"DataArray\" not found"));
    }
    // FindNode is the lenient counterpart of ChildNode: for a missing child it gives a null node
    // where ChildNode throws.
    EXPECT_TRUE(root.FindNode(QStringLiteral("DataArray")).IsNull());
    EXPECT_EQ(root.ChildElements().size(), 1u) << "nothing was added";
    EXPECT_TRUE(root.FindNode(QStringLiteral("categoryname")).IsNull()) << "names match exactly";
}

TEST(XmlDocument, MalformedOrMissingInputRaisesAClearError)
{
    TXmlDocument document;
    // In turn: nothing at all, an element left open, a wrong end tag, text outside any element,
    // and an attribute value without quotes.
    for (const char *text : {"", "<a>", "<a></b>", "text", "<a x=1/>"}) {
        try {
            document.LoadFromXml(QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const EXmlError &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The XML text is malformed: "))) << text;
        }
        // A root read before the error, such as the a of "<a>", must not stay in the document.
        EXPECT_TRUE(document.DocumentElement().IsNull()) << text;
    }
    // A text without any element is told apart from a broken one.
    for (const char *text : {"", "<?xml version=\"1.0\"?>\r\n", "<!-- only a comment -->"})
        EXPECT_THROW(document.LoadFromXml(QString::fromLatin1(text)), EXmlNoDocumentElement) << text;
    for (const char *text : {"<a>", "<a></b>"}) {
        try {
            // The empty text raises EXmlNoDocumentElement and was also caught as EXmlError above,
            // so the former derives from the latter. Its handler must come first, or the general
            // one would take both. That these two texts throw at all is checked by the first loop.
            document.LoadFromXml(QString::fromLatin1(text));
        } catch (const EXmlNoDocumentElement &) {
            ADD_FAILURE() << text;
        } catch (const EXmlError &) {
        }
    }
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.xml"));
    try {
        document.LoadFromFile(missing);
        ADD_FAILURE();
    } catch (const EXmlError &e) {
        // The message has to name the file that could not be loaded.
        EXPECT_TRUE(e.Message().contains(missing));
    }
}

TEST(XmlDocument, BuildsAndSavesWithVersionAndEncodingDeclared)
{
    TXmlDocument document;
    const TXmlNode root = document.CreateDocumentElement(QStringLiteral("TCategory"));
    root.SetAttribute(QStringLiteral("Assembly"), QStringLiteral("a\"b"));
    root.AddChildWithText(QStringLiteral("CategoryName"), QStringLiteral("x < y \u00e5"));
    // AddChild returns the new child, so the chained call nests DefaultVisualizer inside
    // Visualizers.
    root.AddChild(QStringLiteral("Visualizers")).AddChild(QStringLiteral("DefaultVisualizer"));
    // An empty text leaves no content behind: the element is written as <Empty/>.
    root.AddChildWithText(QStringLiteral("Empty"), QString());
    // SaveToXml writes everything on one line, while SaveToFile below puts elements on lines of
    // their own, indented with tabs and ended by CR LF. Code that compares the two outputs has to
    // allow for that.
    EXPECT_EQ(document.SaveToXml(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TCategory Assembly=\"a&quot;b\">"
                             "<CategoryName>x &lt; y \u00e5</CategoryName><Visualizers><DefaultVisualizer/>"
                             "</Visualizers><Empty/></TCategory>"));

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("c.xml"));
    document.SaveToFile(fileName);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TCategory"));
    EXPECT_TRUE(bytes.contains("\r\n\t<CategoryName>x &lt; y \xc3\xa5</CategoryName>\r\n"));
    // Two CRs in a row would mean that a line end already written as CR LF had its LF expanded
    // once more.
    EXPECT_FALSE(bytes.contains("\r\r"));

    TXmlDocument reread;
    reread.LoadFromFile(fileName);
    EXPECT_EQ(reread.DocumentElement().ChildNode(QStringLiteral("CategoryName")).Text(),
              QStringLiteral("x < y \u00e5"));
    // Equal only if the line ends and tabs added by SaveToFile are dropped on loading and do not
    // come back as texts.
    EXPECT_EQ(reread.SaveToXml(), document.SaveToXml());
}

TEST(XmlDocument, AFileLoadedOverAnotherAndAUtf16FileReadWhole)
{
    QTemporaryDir dir;
    const auto write = [&dir](const char *Name, const QByteArray &Bytes) {
        QFile file(dir.filePath(QString::fromLatin1(Name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
        // The QFile is destroyed as the lambda returns, which flushes and closes it, so the file
        // is complete before anything loads it.
        return file.fileName();
    };
    const QString first = write("a.xml", "<R><A>first</A></R>");
    const QString second =
        write("b.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<S><A>second \xc3\xa5</A></S>");
    // ff fe is the byte order mark of little-endian UTF-16. This text has no XML declaration, so
    // the mark is what announces the encoding.
    QByteArray utf16("\xff\xfe");
    // The low byte goes first: U+00E5 becomes e5 00. The high byte is added as a QByteArray of
    // length 1, so that a zero is kept as data and not taken for the end of a string.
    for (const QChar c : QStringLiteral("<U><A>wide \u00e5</A></U>"))
        utf16 += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
    const QString wide = write("c.xml", utf16);

    TXmlDocument document;
    document.LoadFromFile(first);
    EXPECT_EQ(document.DocumentElement().ChildNode(QStringLiteral("A")).Text(), QStringLiteral("first"));
    document.LoadFromFile(second);
    EXPECT_EQ(document.DocumentElement().NodeName(), QStringLiteral("S"));
    EXPECT_EQ(document.DocumentElement().ChildNode(QStringLiteral("A")).Text(), QStringLiteral("second \u00e5"));
    document.LoadFromFile(wide);
    EXPECT_EQ(document.DocumentElement().ChildNode(QStringLiteral("A")).Text(), QStringLiteral("wide \u00e5"));
    // The document still holds the wide text here, so the null root below shows that a failed load
    // also drops the earlier content.
    EXPECT_THROW(document.LoadFromFile(write("d.xml", "<R><A>")), EXmlError);
    EXPECT_TRUE(document.DocumentElement().IsNull()) << "a failed load leaves no half document";
}

TEST(XmlDocument, SetTextReplacesTheContent)
{
    TXmlDocument document;
    document.LoadFromXml(QStringLiteral("<R><A>old<B/></A></R>"));
    const TXmlNode a = document.DocumentElement().ChildNode(QStringLiteral("A"));
    // Child elements go together with the text: both "old" and B are replaced.
    a.SetText(QStringLiteral("new"));
    EXPECT_EQ(document.SaveToXml(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><A>new</A></R>"));
    // The node stays usable after its content was replaced, and setting the same attribute again
    // overwrites its value.
    a.SetAttribute(QStringLiteral("k"), QStringLiteral("1"));
    a.SetAttribute(QStringLiteral("k"), QStringLiteral("2"));
    EXPECT_EQ(a.GetAttribute(QStringLiteral("k")), QStringLiteral("2"));
}

TEST(XmlDocument, InsertsAChildBeforeAnotherOrAtTheEnd)
{
    TXmlDocument document;
    document.LoadFromXml(QStringLiteral("<R><A/><C/></R>"));
    const TXmlNode root = document.DocumentElement();
    root.InsertChildBefore(QStringLiteral("B"), root.ChildNode(QStringLiteral("C")));
    // A null node as the reference means there is nothing to insert before, so D goes to the end.
    root.InsertChildBefore(QStringLiteral("D"), TXmlNode());
    EXPECT_EQ(document.SaveToXml(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><A/><B/><C/><D/></R>"));
}

// A compact document reads every text as an editable one does: texts alone, mixed with
// elements, CDATA, entities, blanks and empty elements.
TEST(XmlDocument, ACompactDocumentReadsTheSameTextsAndRefusesToChangeThem)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("c.xml"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<R>lead<A>a &amp; b</A><A/><A> </A><A>x<E/>y</A><A><![CDATA[<c>]]>d</A><A>e<![CDATA[f]]></A>"
               "<A><E/></A><A>\xc3\xa5</A>tail</R>");
    file.close();

    TXmlDocument editable;
    editable.LoadFromFile(fileName);
    TXmlDocument compact;
    compact.LoadFromFile(fileName, TXmlDocument::lmCompact);
    const std::vector<TXmlNode> expected = editable.DocumentElement().ChildElements();
    const std::vector<TXmlNode> read = compact.DocumentElement().ChildElements();
    // The loop indexes both vectors by the size of read, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].Utf8Text(), expected[i].Utf8Text()) << i;
        EXPECT_EQ(read[i].Text(), expected[i].Text()) << i;
        EXPECT_EQ(read[i].IsTextElement(), expected[i].IsTextElement()) << i;
    }
    EXPECT_EQ(read[0].Text(), QStringLiteral("a & b"));
    EXPECT_EQ(read[3].Text(), QStringLiteral("xy"));
    // Text on both sides of the children is joined in a compact document too: "lead" and "tail".
    EXPECT_EQ(compact.DocumentElement().Text(), QStringLiteral("leadtail"));
    EXPECT_EQ(compact.SaveToXml(), editable.SaveToXml());

    // What decides is whether the element already has text: read[0] holds "a & b" and refuses,
    // while read[1] is the empty <A/> and accepts.
    EXPECT_THROW(read[0].SetText(QStringLiteral("new")), EXmlError);
    EXPECT_EQ(read[0].Text(), QStringLiteral("a & b")) << "the refused change leaves the text";
    read[1].SetText(QStringLiteral("filled"));
    EXPECT_EQ(read[1].Text(), QStringLiteral("filled")) << "an element without text takes one";
}

TEST(XmlDocument, LineBreaksInsideATextComeBackAsTheyWere)
{
    // A CR of a text goes as a character reference: written raw, the file's own CR LF line ends
    // would double it, and a reader would turn it into a second line break.
    struct Case
    {
        const char *Name;
        QString Text;
        QByteArray Element;
    };
    // For "one\r\ntwo" the CR is written as &#13; and the LF as CR LF. On reading, the raw CR LF
    // folds into one LF and the reference gives the CR back, so the text is CR LF again. A lone LF
    // is written as CR LF and folds back the same way.
    const Case cases[] = {
        {"CR LF", QStringLiteral("one\r\ntwo"), "<Note>one&#13;\r\ntwo</Note>"},
        {"LF alone", QStringLiteral("one\ntwo"), "<Note>one\r\ntwo</Note>"},
        {"CR alone", QStringLiteral("one\rtwo"), "<Note>one&#13;two</Note>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TXmlDocument document;
        document.CreateDocumentElement(QStringLiteral("R")).AddChildWithText(QStringLiteral("Note"), c.Text);
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("n.xml"));
        document.SaveToFile(fileName);
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(),
                  QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n\t") + c.Element + "\r\n</R>\r\n");
        TXmlDocument reread;
        reread.LoadFromFile(fileName);
        EXPECT_EQ(reread.DocumentElement().ChildNode(QStringLiteral("Note")).Text(), c.Text);
        // The one-line form needs the character reference as well, since an XML reader would turn
        // a raw CR into an LF.
        TXmlDocument fromText;
        fromText.LoadFromXml(document.SaveToXml());
        EXPECT_EQ(fromText.DocumentElement().ChildNode(QStringLiteral("Note")).Text(), c.Text);
    }
}
