/*
 * These tests follow a template file into the engine and back out. Loading turns a file into a
 * root, records its save file name and hands its categorizations to the shared pool, where equal
 * definitions become one object. A load that fails must leave roots, names and the once-only flag
 * as they were. Saving goes the other way and writes the options of all roots into one template.
 * The files are written to a temporary folder by the fixture's helpers.
 */
#include "care/options/option_item.h"
#include "engine_fixture.h"
#include "platform/xml/xml_error.h"
#include "support/raised_message.h"
#include "support/xml_check.h"

namespace {

// Loads nothing itself, so each test starts with an engine without roots and an empty pool.
class EngineTemplates : public CareEngineTest
{};

} // namespace

// The options are nested on purpose: "Sed" sits inside a group and "Pos" beside that group, which
// shows in what order the loader walks the tree.
TEST_F(EngineTemplates, ATemplateBecomesARootWhoseCategorizationsArePooled)
{
    const QString options = QStringLiteral("<CompositeOptionItem><ShortName>Drugs</ShortName><HintText>h</HintText>"
                                           "<SubOptions>%1<UnknownOption/></SubOptions></CompositeOptionItem>%2")
                                .arg(OptionXml(QStringLiteral("Sed")), OptionXml(QStringLiteral("Pos")));
    // The last argument writes OnceOnlyData as true, and the engine is expected to take that flag
    // over.
    LoadTemplate(QStringLiteral("a.xml"), TemplateXml(QStringLiteral("sed.vrl"), options, true));

    ASSERT_EQ(Engine->TopRootCount(), 1);
    TOptionTreeRoot *root = Engine->GetTopRoots(0);
    EXPECT_EQ(root->LocalSaveFileName, QStringLiteral("sed.vrl"));
    EXPECT_EQ(root->TreeDisplayName, QStringLiteral("sed.vrl data"));
    EXPECT_EQ(Engine->GetLocalFileNames(), QStringList{QStringLiteral("sed.vrl")});
    EXPECT_TRUE(Engine->GetOnceOnlyData()) << "the template's flag wins";
    ASSERT_EQ(root->GetTopLevelOption()->Count(), 2);
    auto *drugs = dynamic_cast<TCompositeOption *>(root->GetTopLevelOption()->GetOption(0));
    ASSERT_NE(drugs, nullptr);
    ASSERT_EQ(drugs->Count(), 1) << "an unknown element is skipped";
    auto *sed = dynamic_cast<TOptionItem *>(drugs->GetOption(0));
    ASSERT_NE(sed, nullptr);
    // "Sed" is reached first although it lies one level deeper, because the group comes before
    // "Pos". It therefore takes place 0 in the pool and "Pos" takes place 1.
    ASSERT_EQ(Pool->GetCategories_ObjectList().size(), 2u);
    EXPECT_EQ(sed->GetCategory(), Pool->GetCategory(0)) << "pooled depth-first, in option order";
    // The group takes option 0 of the root, so "Pos" is option 1.
    EXPECT_EQ(OfferedCategory(0, 1), Pool->GetCategory(1));
}

// Both roots end up pointing at one pooled categorization. A lookup by address can then no longer
// tell the roots apart and answers with the one loaded first.
TEST_F(EngineTemplates, EqualDefinitionsOfTwoTemplatesAreOneObject)
{
    LoadTemplate(QStringLiteral("a.xml"), TemplateXml(QStringLiteral("a.vrl"), OptionXml(QStringLiteral("Sed"))));
    LoadTemplate(QStringLiteral("b.xml"), TemplateXml(QStringLiteral("b.vrl"), OptionXml(QStringLiteral("Sed"))));
    ASSERT_EQ(Engine->TopRootCount(), 2);
    EXPECT_EQ(OfferedCategory(0, 0), OfferedCategory(1, 0));
    EXPECT_EQ(Pool->GetCategories_ObjectList().size(), 1u);
    EXPECT_EQ(Engine->GetTopRootForCat(OfferedCategory(1, 0)), Engine->GetTopRoots(0)) << "the first root offering it";
}

// The save file name must be unique among the loaded templates. The message gives the name as the
// refused template spells it, followed by that template's path.
TEST_F(EngineTemplates, ASecondTemplateWithTheSameSaveFileNameConflicts)
{
    LoadTemplate(QStringLiteral("a.xml"), TemplateXml(QStringLiteral("x.vrl"), OptionXml(QStringLiteral("Sed"))));
    // Written outside MessageOf, so that a raised message can come only from the load.
    WriteFileBytes(TemplateFile(QStringLiteral("b.xml")),
                   TemplateXml(QStringLiteral("x.vrl"), OptionXml(QStringLiteral("Pos"))));
    EXPECT_EQ(MessageOf([&] { Engine->LoadTemplate(TemplateFile(QStringLiteral("b.xml"))); }),
              QStringLiteral("x.vrl conflict in care event template ") + TemplateFile(QStringLiteral("b.xml")));
    WriteFileBytes(TemplateFile(QStringLiteral("c.xml")),
                   TemplateXml(QStringLiteral("X.VRL"), OptionXml(QStringLiteral("Pos"))));
    EXPECT_EQ(MessageOf([&] { Engine->LoadTemplate(TemplateFile(QStringLiteral("c.xml"))); }),
              QStringLiteral("X.VRL conflict in care event template ") + TemplateFile(QStringLiteral("c.xml")))
        << "letter case does not count";
    ASSERT_EQ(Engine->TopRootCount(), 1) << "the first stays loaded";
    EXPECT_EQ(Engine->GetTopRoots(0)->LocalSaveFileName, QStringLiteral("x.vrl"));
    EXPECT_EQ(Engine->GetLocalFileNames(), QStringList{QStringLiteral("x.vrl")});
}

// The save file name is later joined to a patient folder, so it has to be a bare file name. Each
// refused load must leave no root, no recorded name and no pooled categorization.
TEST_F(EngineTemplates, ASaveFileNameThatLeavesThePatientFolderDoesNotLoad)
{
    // The names go up a level, into a subfolder with either kind of slash, to an absolute path, or
    // name a folder itself, as "." and ".." do.
    for (const QString &name : {QStringLiteral("../x.vrl"), QStringLiteral(".."), QStringLiteral("sub/x.vrl"),
                                QStringLiteral("sub\\x.vrl"), QStringLiteral("/tmp/x.vrl"), QStringLiteral(".")})
    {
        // The same file is overwritten in each round. As no round loads, no name is taken and no
        // conflict can hide the expected message.
        WriteFileBytes(TemplateFile(QStringLiteral("bad.xml")), TemplateXml(name, OptionXml(QStringLiteral("Sed"))));
        const QString message = MessageOf([&] { Engine->LoadTemplate(TemplateFile(QStringLiteral("bad.xml"))); });
        EXPECT_TRUE(message.contains(QStringLiteral("is not a plain file name"))) << qPrintable(message);
        EXPECT_EQ(Engine->TopRootCount(), 0) << qPrintable(name);
        EXPECT_TRUE(Engine->GetLocalFileNames().isEmpty()) << qPrintable(name);
    }
    EXPECT_TRUE(Pool->GetCategories_ObjectList().empty()) << "nothing is pooled from a refused template";
}

// Each case fails at another point of the load, from the parser down to a single option, and the
// same state is checked after each one.
TEST_F(EngineTemplates, BrokenTemplatesFailWithTheXmlErrorAndChangeNothing)
{
    struct Case
    {
        const char *what;
        QByteArray xml;
        QString message; // empty: any XML error
    };
    // The cases without a node are cut from a valid template. With no options its text holds
    // exactly "<Options></Options>", which replace removes. Renaming TreeDisplayName changes both
    // the start and the end tag, so the XML stays well-formed and only the lookup of the node
    // fails.
    const Case cases[] = {
        {"no document element", QByteArray("<?xml version=\"1.0\"?>\r\n<!-- nothing -->"), QString()},
        {"malformed", QByteArray("<CareInputEngine><MetaDataStructure>"), QString()},
        {"no Options", TemplateXml(QStringLiteral("x.vrl"), QString()).replace("<Options></Options>", ""),
         QStringLiteral("Node \"Options\" not found")},
        {"no TreeDisplayName", TemplateXml(QStringLiteral("x.vrl"), QString()).replace("TreeDisplayName", "Other"),
         QStringLiteral("Node \"TreeDisplayName\" not found")},
        {"option without Category",
         TemplateXml(QStringLiteral("x.vrl"),
                     QStringLiteral("<OptionItem><ShortName>S</ShortName><HintText>h</HintText></OptionItem>")),
         QStringLiteral("Node \"Category\" not found")},
    };
    // The templates below that carry the flag say false. Starting from true makes it visible if a
    // failed load has already applied its own value.
    Engine->SetOnceOnlyData(true);
    for (const Case &c : cases) {
        WriteFileBytes(TemplateFile(QStringLiteral("broken.xml")), c.xml);
        const QString message =
            MessageOf<EXmlError>([&] { Engine->LoadTemplate(TemplateFile(QStringLiteral("broken.xml"))); });
        // MessageOf gives "<nothing raised>" when the call succeeds, so a case without a fixed
        // text only has to differ from that.
        if (c.message.isEmpty())
            EXPECT_NE(message, QStringLiteral("<nothing raised>")) << c.what;
        else
            EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(Engine->TopRootCount(), 0) << c.what;
        // The last case has a valid save file name and fails later, in its option. Its name must
        // not stay behind as taken.
        EXPECT_TRUE(Engine->GetLocalFileNames().isEmpty()) << c.what << ": a later template may use the name";
        EXPECT_TRUE(Engine->GetOnceOnlyData()) << c.what;
    }
}

// An empty name and a missing file are quietly passed over, while a readable template without a
// pool to hold its categorizations is an error.
TEST_F(EngineTemplates, NoNameOrNoFileDoesNothingAndNoPoolFailsClearly)
{
    Engine->LoadTemplate(QString());
    Engine->LoadTemplate(TemplateFile(QStringLiteral("missing.xml")));
    EXPECT_EQ(Engine->TopRootCount(), 0);

    WriteFileBytes(TemplateFile(QStringLiteral("a.xml")),
                   TemplateXml(QStringLiteral("a.vrl"), OptionXml(QStringLiteral("Sed"))));
    // A second engine is used because the fixture's engine already has a pool.
    TCareInputEngine withoutPool;
    EXPECT_EQ(MessageOf([&] { withoutPool.LoadTemplate(TemplateFile(QStringLiteral("a.xml"))); }),
              QStringLiteral("Exception:No category pool is set to load the care event template ") +
                  TemplateFile(QStringLiteral("a.xml")));
    EXPECT_EQ(withoutPool.TopRootCount(), 0);

    // A pool component that goes is forgotten.
    Engine->SetCategoryPool(new TCategoryPool(nullptr));
    // The engine is not the owner of its pool, so the test deletes the pool it made. The getter
    // must then give null instead of a pointer to a deleted object. The fixture's own pool still
    // belongs to its unique_ptr.
    delete Engine->GetCategoryPool();
    EXPECT_EQ(Engine->GetCategoryPool(), nullptr);
}

// Two roots are saved as one template: their options follow each other in root order, while the
// save file name and the tree name come from the arguments and not from the roots.
TEST_F(EngineTemplates, SaveTemplateWritesTheOptionsOfEveryRoot)
{
    LoadTemplate(QStringLiteral("a.xml"), TemplateXml(QStringLiteral("a.vrl"), OptionXml(QStringLiteral("Sed"))));
    LoadTemplate(QStringLiteral("b.xml"),
                 TemplateXml(QStringLiteral("b.vrl"), OptionXml(QStringLiteral("Pos"), {QStringLiteral("L")})));
    // Set after both loads, since a loaded template brings its own flag, which is false here.
    Engine->SetOnceOnlyData(true);
    const QString saved = Folder.filePath(QStringLiteral("saved.xml"));
    Engine->SaveTemplate(saved, QStringLiteral("all.vrl"), QStringLiteral("All"));

    // The options are expected as they were read, except that the empty "Visualizers" element
    // comes back with the default visualizer, which a categorization has when none is given.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<CareInputEngine><MetaDataStructure><SaveFileName>all.vrl</SaveFileName>"
        "<TreeDisplayName>All</TreeDisplayName><OnceOnlyData>true</OnceOnlyData></MetaDataStructure><Options>" +
        QString(OptionXml(QStringLiteral("Sed")) + OptionXml(QStringLiteral("Pos"), {QStringLiteral("L")}))
            .replace(QStringLiteral("<Visualizers/>"),
                     QStringLiteral("<Visualizers><DefaultVisualizer/></Visualizers>"))
            .toUtf8() +
        "</Options></CareInputEngine>";
    QByteArray written = ReadFileBytes(saved);
    // Removes line breaks, tabs and the blank before "/>", so only the content is compared and not
    // the layout. The texts used here contain none of these.
    written.replace("\r\n", "").replace("\t", "").replace(" />", "/>");
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Engine->GetSaveFileNameFromTemplate(saved), QStringLiteral("all.vrl"));
}

// Reads just the name and is lenient where loading is strict: an empty argument, a missing file
// and a file of zero bytes all give an empty string and raise nothing.
TEST_F(EngineTemplates, SaveFileNameFromTemplate)
{
    WriteFileBytes(TemplateFile(QStringLiteral("a.xml")),
                   TemplateXml(QStringLiteral("a.vrl"), OptionXml(QStringLiteral("Sed"))));
    WriteFileBytes(TemplateFile(QStringLiteral("empty.xml")), QByteArray());
    EXPECT_EQ(Engine->GetSaveFileNameFromTemplate(TemplateFile(QStringLiteral("a.xml"))), QStringLiteral("a.vrl"));
    EXPECT_EQ(Engine->GetSaveFileNameFromTemplate(QString()), QString());
    EXPECT_EQ(Engine->GetSaveFileNameFromTemplate(TemplateFile(QStringLiteral("missing.xml"))), QString());
    EXPECT_EQ(Engine->GetSaveFileNameFromTemplate(TemplateFile(QStringLiteral("empty.xml"))), QString());
    EXPECT_EQ(Engine->TopRootCount(), 0) << "reading the name loads nothing";
}

// A blank template drops the roots and the recorded names, but the pool keeps its definitions. A
// root made by hand carries a save file name without adding it to the recorded ones.
TEST_F(EngineTemplates, BlankTemplateForgetsEverythingAndNewRootsAreEmpty)
{
    LoadTemplate(QStringLiteral("a.xml"), TemplateXml(QStringLiteral("a.vrl"), OptionXml(QStringLiteral("Sed"))));
    // Makes a list in the root, so the blank template has entries to drop as well as options.
    ASSERT_NE(Engine->GetSelection(OfferedCategory(0, 0)), nullptr);
    Engine->CreateBlankTemplate();
    EXPECT_EQ(Engine->TopRootCount(), 0);
    EXPECT_TRUE(Engine->GetLocalFileNames().isEmpty());
    EXPECT_EQ(Pool->GetCategories_ObjectList().size(), 1u) << "the definitions stay with the pool";

    TOptionTreeRoot *root = Engine->CreateNewRoot(QStringLiteral("n.vrl"), QStringLiteral("New"));
    ASSERT_EQ(Engine->TopRootCount(), 1);
    EXPECT_EQ(Engine->GetTopRoots(0), root);
    EXPECT_EQ(root->LocalSaveFileName, QStringLiteral("n.vrl"));
    EXPECT_EQ(root->TreeDisplayName, QStringLiteral("New"));
    EXPECT_EQ(root->GetTopLevelOption()->Count(), 0);
    EXPECT_TRUE(Engine->GetLocalFileNames().isEmpty());
    // The template loaded again is no conflict.
    Engine->LoadTemplate(TemplateFile(QStringLiteral("a.xml")));
    // One root made by hand plus the one loaded again. The load works only because "a.vrl" was
    // released by CreateBlankTemplate.
    EXPECT_EQ(Engine->TopRootCount(), 2);
}

// Each text holds something XML does not allow. It is used both as save file name and as tree
// name, so the part that may stay must turn up exactly twice in a file that is still well-formed.
TEST_F(EngineTemplates, CharactersXmlDoesNotAllowAreLeftOutOfASavedTemplate)
{
    LoadTemplate(QStringLiteral("a.xml"), TemplateXml(QStringLiteral("a.vrl"), OptionXml(QStringLiteral("Sed"))));
    const QString saved = Folder.filePath(QStringLiteral("saved.xml"));
    for (const NonXmlText &c : NonXmlTexts()) {
        // Names the case in every failure message of this round.
        SCOPED_TRACE(c.What);
        Engine->SaveTemplate(saved, c.Text, c.Text);
        const QByteArray written = ReadFileBytes(saved);
        EXPECT_EQ(XmlLintComplaint(written), QString());
        // The save file's name and the tree's.
        EXPECT_EQ(XmlTextsOf(written).count(c.Kept), 2) << XmlTextsOf(written).join('|').toStdString();
    }
}
