/*
 * Checks a pool that keeps one object for equal categorizations and equal care event sets. Tests
 * build loose definitions with Set, Sets and Category and hand them to AddCategory, which takes
 * them over and returns the object that stays in the pool. Comparing those pointers, and counting
 * freed sets in gFreedSets, tells which copy survived. Load and Save move the content through an
 * XML file in a temporary folder. The content lives in a singleton behind the TCategoryPool
 * components, so the fixture has to release it between tests.
 */
#include "care/events/fixed_simple_care_event.h"
#include "care/pool/category_pool.h"
#include "care/visualizers/plain_category_visualizers.h"
#include "care/visualizers/text_category_visualizer.h"
#include "platform/xml/xml_error.h"
#include "support/care/care_test_support.h"
#include "support/file_bytes.h"
#include "support/raised_message.h"

#include <QTemporaryDir>

namespace {

// Counts the sets that are freed, so that a test sees which copies the pool let go.
int gFreedSets = 0;
// Only sets made by Set below are counted; those that Load creates from a file are of another
// class and leave the counter alone.
class TCountedSet : public TCareEventSet
{
public:
    ~TCountedSet() override { ++gFreedSets; }
};

// A set of simple care events with these short names.
std::unique_ptr<TCareEventSet> Set(std::initializer_list<const char *> names, const char *setName = "s")
{
    auto set = std::make_unique<TCountedSet>();
    // The set name can differ between two sets with the same events, which lets tests show that
    // the pool ignores it when it looks for an equal set.
    set->SetName(QString::fromLatin1(setName));
    for (const char *name : names) {
        auto event = std::make_unique<TFixedSimpleCareEvent>();
        event->SetShortName(QString::fromLatin1(name));
        set->AddItem(std::move(event));
    }
    return set;
}

// Without a visualizer argument the category is handed a null one, and it is then up to the pool
// to supply its shared default.
std::unique_ptr<TCategorization> Category(const char *name, std::vector<std::unique_ptr<TCareEventSet>> sets,
                                          std::unique_ptr<TAbstractCategoryVisualizer> visualizer = nullptr)
{
    auto category = std::make_unique<TCategorization>();
    category->SetCategoryName(QString::fromLatin1(name));
    for (auto &set : sets)
        category->AddCareEventSet(std::move(set));
    category->SetCategoryVisualizer(std::move(visualizer));
    return category;
}

// Built with push_back because a braced list can only be copied from, and unique_ptr cannot be
// copied. A null second argument means one set, not a null entry.
std::vector<std::unique_ptr<TCareEventSet>> Sets(std::unique_ptr<TCareEventSet> a,
                                                 std::unique_ptr<TCareEventSet> b = nullptr)
{
    std::vector<std::unique_ptr<TCareEventSet>> sets;
    sets.push_back(std::move(a));
    if (b)
        sets.push_back(std::move(b));
    return sets;
}

std::unique_ptr<TTextCategoryVisualizer> TextVisualizer(const char *text)
{
    auto visualizer = std::make_unique<TTextCategoryVisualizer>();
    visualizer->AddItem(QString::fromLatin1(text));
    return visualizer;
}

// A pool file as the program writes it: two categorizations, the shared default visualizer and
// a text visualizer.
const QByteArray kPoolFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<CategoryPool>"
    "<Categories>"
    "<Category><CategoryName>Sedation</CategoryName><CategoryDescription>S</CategoryDescription>"
    "<DataArray>false</DataArray><CareEventSets><CareEventSet>"
    "<Composite>false</Composite><Orthogonal>false</Orthogonal><StoredUnit/>"
    "<Items><SimpleCareEvent><ShortName>P</ShortName><Description>Propofol</Description><ExportAs>p</ExportAs>"
    "</SimpleCareEvent></Items></CareEventSet></CareEventSets>"
    "<Visualizers><TextVisualizer><Text>p</Text></TextVisualizer></Visualizers>"
    "<ExportNodeName>sed</ExportNodeName></Category>"
    "<Category><CategoryName>Position</CategoryName><CategoryDescription>P</CategoryDescription>"
    "<DataArray>false</DataArray><CareEventSets><CareEventSet>"
    "<Composite>false</Composite><Orthogonal>false</Orthogonal><StoredUnit/>"
    "<Items><SimpleCareEvent><ShortName>L</ShortName><Description>Left</Description><ExportAs>l</ExportAs>"
    "</SimpleCareEvent></Items></CareEventSet></CareEventSets>"
    "<Visualizers/><ExportNodeName>pos</ExportNodeName></Category>"
    "</Categories>"
    "<Visualizers><DefaultVisualizer/><TextVisualizer><Text>p</Text></TextVisualizer>"
    "<UnknownVisualizer/></Visualizers>"
    "</CategoryPool>";

// Keeps the order of the pool's list, so comparing the result checks order as well as content.
QStringList CategoryNames(const TCategoryPool &pool)
{
    QStringList names;
    for (const auto &category : pool.GetCategories_ObjectList())
        names << category->GetCategoryName();
    return names;
}

// Every test starts with a new, empty pool, which its own component frees at the end.
class CategoryPool : public CareTest
{
protected:
    void SetUp() override
    {
        CareTest::SetUp();
        // Drops any instance still around before the new component is made, so that no test starts
        // with the content of another.
        TSingleton::ReleaseInstance();
        Pool = std::make_unique<TCategoryPool>();
        // Makes the later reset of Pool free the shared content too; a component without this flag
        // leaves it in place.
        Pool->SetOwnsPool(true);
        Pool->SetFileName(Folder.filePath(QStringLiteral("CategoryPool.xml")));
        gFreedSets = 0;
    }
    void TearDown() override
    {
        // Frees the pool while the base fixture is still set up. Left to the member's destructor,
        // this would happen only after CareTest::TearDown.
        Pool.reset();
        CareTest::TearDown();
    }

    // A new directory for each test, so the pool file does not exist until the test writes or
    // saves it.
    QTemporaryDir Folder;
    std::unique_ptr<TCategoryPool> Pool;
};

} // namespace

TEST_F(CategoryPool, EqualDefinitionsFromTwoSourcesBecomeTheFirstObject)
{
    // The pool owns the result, so first is a plain pointer that stays usable as long as the pool
    // keeps the category.
    TCategorization *first = Pool->AddCategory(Category("Sed", Sets(Set({"a", "b"})), TextVisualizer("x")));
    ASSERT_EQ(Pool->GetVisualizers_ObjectList().size(), 2u) << "the shared default and the first one's";
    EXPECT_TRUE(first->GetOwnedByPool());
    EXPECT_TRUE(first->GetCareEventSet(0)->GetOwnedByPool());
    EXPECT_EQ(first->GetCategoryVisualizer(), Pool->GetVisualizer(1));

    // This copy differs in set name, visualizer and localized name, yet counts as equal: the
    // category name and the events match, and that is enough here.
    auto second = Category("Sed", Sets(Set({"a", "b"}, "other name")), TextVisualizer("y"));
    second->SetLocalizedCategoryName(QStringLiteral("Sedering"));
    EXPECT_EQ(Pool->AddCategory(std::move(second)), first);
    EXPECT_EQ(gFreedSets, 1) << "the second copy's set is freed with it";
    EXPECT_EQ(Pool->GetCategories_ObjectList().size(), 1u);
    EXPECT_EQ(Pool->GetCareEventSets_ObjectList().size(), 1u);
    EXPECT_EQ(Pool->GetVisualizers_ObjectList().size(), 2u) << "the second visualizer is not pooled";
    EXPECT_EQ(first->GetLocalizedCategoryName(), QStringLiteral("Sed")) << "the first one's texts win";

    // Handing in what the pool holds already changes nothing and frees nothing.
    EXPECT_EQ(Pool->AddCategory(std::unique_ptr<TCategorization>(first)), first);
    // The temporary unique_ptr claims a set that the pool owns already. The pool has to recognize
    // its own object and let go of that claim, or the set would be deleted while first still
    // points to it. The unchanged count of 1 below confirms that nothing was freed.
    EXPECT_EQ(Pool->AddCareEventSet(std::unique_ptr<TCareEventSet>(first->GetCareEventSet(0))),
              first->GetCareEventSet(0));
    EXPECT_EQ(Pool->GetCategories_ObjectList().size(), 1u);
    EXPECT_EQ(gFreedSets, 1);
}

TEST_F(CategoryPool, AnEqualSetPooledEarlierTakesTheSetsPlace)
{
    TCategorization *first = Pool->AddCategory(Category("A", Sets(Set({"x", "y"}))));
    // "B" brings two sets. {"p"} is new and stays; {"x", "y"} equals the set of "A" and is
    // replaced by it at the same index. The pool then holds two sets for three handed in, and one
    // copy is freed.
    TCategorization *second = Pool->AddCategory(Category("B", Sets(Set({"p"}), Set({"x", "y"}, "renamed"))));
    ASSERT_NE(first, second);
    EXPECT_EQ(second->GetCareEventSet(1), first->GetCareEventSet(0));
    EXPECT_NE(second->GetCareEventSet(0), first->GetCareEventSet(0));
    EXPECT_EQ(Pool->GetCareEventSets_ObjectList().size(), 2u);
    EXPECT_EQ(gFreedSets, 1) << "the categorization's own copy of the equal set";

    // A set pooled on its own finds its equal too.
    EXPECT_EQ(Pool->AddCareEventSet(Set({"p"})), second->GetCareEventSet(0));
    EXPECT_EQ(gFreedSets, 2);
}

TEST_F(CategoryPool, CategorizationsWithoutVisualizerShareTheDefault)
{
    // A new pool already has its default visualizer at index 0, before any category is added.
    TDefaultCategoryVisualizer *shared = dynamic_cast<TDefaultCategoryVisualizer *>(Pool->GetVisualizer(0));
    ASSERT_NE(shared, nullptr) << "made with the pool";
    EXPECT_EQ(Pool->AddCategory(Category("A", Sets(Set({"a"}))))->GetCategoryVisualizer(), shared);
    EXPECT_EQ(Pool->GetVisualizers_ObjectList().size(), 1u);

    // Clear removes the default visualizer as well. The next category without one therefore brings
    // a new default, which takes index 0 and is given to "C" in turn.
    Pool->Clear();
    EXPECT_TRUE(Pool->GetCategories_ObjectList().empty());
    EXPECT_TRUE(Pool->GetCareEventSets_ObjectList().empty());
    EXPECT_TRUE(Pool->GetVisualizers_ObjectList().empty());

    TCategorization *b = Pool->AddCategory(Category("B", Sets(Set({"b"}))));
    ASSERT_NE(dynamic_cast<TDefaultCategoryVisualizer *>(b->GetCategoryVisualizer()), nullptr);
    ASSERT_EQ(Pool->GetVisualizers_ObjectList().size(), 1u);
    EXPECT_EQ(Pool->GetVisualizer(0), b->GetCategoryVisualizer()) << "the new default is pooled";
    EXPECT_EQ(Pool->AddCategory(Category("C", Sets(Set({"c"}))))->GetCategoryVisualizer(), b->GetCategoryVisualizer())
        << "and shared from then on";
}

TEST_F(CategoryPool, AddCategoryOfNilRaises)
{
    EXPECT_EQ(MessageOf([&] { Pool->AddCategory(nullptr); }), QStringLiteral("aCategory not assigned"));
}

TEST_F(CategoryPool, GettersRaiseOutsideTheLists)
{
    // A new pool has no categories and no sets but one visualizer, so 0 is already too high for
    // the first getter while 1 is the first bad index for the last. The -1 covers the lower end.
    EXPECT_EQ(MessageOf([&] { Pool->GetCategory(0); }), QStringLiteral("List index out of bounds (0)"));
    EXPECT_EQ(MessageOf([&] { Pool->GetCareEventSet(-1); }), QStringLiteral("List index out of bounds (-1)"));
    EXPECT_EQ(MessageOf([&] { Pool->GetVisualizer(1); }), QStringLiteral("List index out of bounds (1)"));
}

TEST_F(CategoryPool, LoadOfAMissingFileChangesNothing)
{
    Pool->AddCategory(Category("A", Sets(Set({"a"}))));
    // No file has been written to the new folder yet, so this takes the path for a missing file:
    // no error, and the pooled objects stay.
    Pool->Load();
    EXPECT_EQ(CategoryNames(*Pool), QStringList{"A"});
    EXPECT_EQ(Pool->GetCareEventSets_ObjectList().size(), 1u);
    EXPECT_EQ(Pool->GetVisualizers_ObjectList().size(), 1u);
}

TEST_F(CategoryPool, LoadingAFileTwiceAppendsOnlyItsVisualizersAgain)
{
    WriteFileBytes(Pool->GetFileName(), kPoolFile);
    Pool->Load();
    EXPECT_EQ(CategoryNames(*Pool), (QStringList{"Sedation", "Position"}));
    // The shared default, the first categorization's own, then the file's two known ones.
    ASSERT_EQ(Pool->GetVisualizers_ObjectList().size(), 4u);
    // "Position" has an empty Visualizers element in the file and so gets the shared default,
    // while "Sedation" keeps its own text visualizer.
    EXPECT_EQ(Pool->GetCategory(1)->GetCategoryVisualizer(), Pool->GetVisualizer(0));
    EXPECT_EQ(Pool->GetCategory(0)->GetCategoryVisualizer(), Pool->GetVisualizer(1));
    EXPECT_NE(dynamic_cast<TDefaultCategoryVisualizer *>(Pool->GetVisualizer(2)), nullptr);
    EXPECT_NE(dynamic_cast<TTextCategoryVisualizer *>(Pool->GetVisualizer(3)), nullptr);

    Pool->Load();
    EXPECT_EQ(CategoryNames(*Pool), (QStringList{"Sedation", "Position"}));
    EXPECT_EQ(Pool->GetCareEventSets_ObjectList().size(), 2u);
    // Both categories are found equal to pooled ones, so neither they nor their own visualizers
    // are added. The two known entries in the file's outer Visualizers element are appended
    // without such a comparison: 4 + 2 = 6.
    EXPECT_EQ(Pool->GetVisualizers_ObjectList().size(), 6u);
}

TEST_F(CategoryPool, LoadFailsWithoutARequiredElementKeepingWhatWasPooled)
{
    QByteArray withoutVisualizers = kPoolFile;
    // The search text includes DefaultVisualizer because the categories have Visualizers elements
    // of their own further up. The closing tag added next keeps the XML well formed, so the
    // failure comes from the missing node and not from the parser.
    withoutVisualizers.truncate(withoutVisualizers.indexOf("<Visualizers><DefaultVisualizer/>"));
    withoutVisualizers += "</CategoryPool>";
    WriteFileBytes(Pool->GetFileName(), withoutVisualizers);
    EXPECT_EQ(MessageOf<EXmlNodeNotFound>([&] { Pool->Load(); }), QStringLiteral("Node \"Visualizers\" not found"));
    // The categories are read before the missing node is noticed, and a failed load does not take
    // them back.
    EXPECT_EQ(CategoryNames(*Pool), (QStringList{"Sedation", "Position"}));

    WriteFileBytes(Pool->GetFileName(), "<CategoryPool><Visualizers/></CategoryPool>");
    EXPECT_EQ(MessageOf<EXmlNodeNotFound>([&] { Pool->Load(); }), QStringLiteral("Node \"Categories\" not found"));
    // The tags are left open here, so the document itself cannot be parsed. Only the kind of error
    // is checked, not its text.
    WriteFileBytes(Pool->GetFileName(), "<CategoryPool><Categories>");
    EXPECT_NE(MessageOf<EXmlError>([&] { Pool->Load(); }), QStringLiteral("<nothing raised>"));
}

TEST_F(CategoryPool, SaveThenLoadIntoAnEmptyPoolKeepsTheCategorizationsInOrder)
{
    // The names go in as B, A, C, which is not alphabetical, so a sorted result would fail. The
    // set {"x"} appears in both B and A to see whether sharing survives the file.
    Pool->AddCategory(Category("B", Sets(Set({"b1", "b2"}), Set({"x"})), TextVisualizer("t")));
    Pool->AddCategory(Category("A", Sets(Set({"x"}))));
    Pool->AddCategory(Category("C", Sets(Set({"c"}))));
    Pool->Save();

    // Reads the file with the plain XML classes, so what Save wrote is judged without help from
    // Load.
    TXmlDocument saved;
    saved.LoadFromFile(Pool->GetFileName());
    const TXmlNode root = saved.DocumentElement();
    EXPECT_EQ(root.NodeName(), QStringLiteral("CategoryPool"));
    EXPECT_EQ(root.ChildNode(QStringLiteral("Categories")).ChildElements().size(), 3u);
    const std::vector<TXmlNode> visualizers = root.ChildNode(QStringLiteral("Visualizers")).ChildElements();
    // Three categories but two visualizers: A and C share the default, and B has its own.
    ASSERT_EQ(visualizers.size(), 2u);
    EXPECT_EQ(visualizers[0].NodeName(), QStringLiteral("DefaultVisualizer")) << "the shared default first";
    EXPECT_EQ(visualizers[1].NodeName(), QStringLiteral("TextVisualizer"));

    // Copied first, because the component that answers for the name is freed on the next line.
    const QString fileName = Pool->GetFileName();
    Pool.reset(); // frees the pool
    Pool = std::make_unique<TCategoryPool>();
    Pool->SetOwnsPool(true);
    ASSERT_TRUE(Pool->GetCategories_ObjectList().empty());
    Pool->SetFileName(fileName);
    Pool->Load();
    EXPECT_EQ(CategoryNames(*Pool), (QStringList{"B", "A", "C"}));
    ASSERT_EQ(Pool->GetCategory(0)->CareEventSetCount(), 2);
    // The file holds the set once under each category; loading makes them one object again,
    // because equal sets are pooled.
    EXPECT_EQ(Pool->GetCategory(0)->GetCareEventSet(1), Pool->GetCategory(1)->GetCareEventSet(0));
    const auto *text = dynamic_cast<TTextCategoryVisualizer *>(Pool->GetCategory(0)->GetCategoryVisualizer());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), QStringList{"t"});
}

TEST_F(CategoryPool, EveryComponentShowsThePoolAndOnlyItsOwnerFreesIt)
{
    TCategorization *pooled = Pool->AddCategory(Category("A", Sets(Set({"a"}))));
    {
        // The second component never sets the owner flag. It sees the same file name and content,
        // and leaving the block must not free them.
        TCategoryPool other;
        EXPECT_EQ(other.GetFileName(), Pool->GetFileName());
        EXPECT_EQ(other.GetCategory(0), pooled);
    }
    EXPECT_EQ(Pool->GetCategory(0), pooled) << "a component that does not own the pool leaves it";
    EXPECT_EQ(TCategoryPoolSingleton::Instance()->GetCategory(0), pooled);

    // TearDown resets Pool once more after this, which does nothing on an empty unique_ptr.
    Pool.reset();
    EXPECT_EQ(TSingleton::AccessInstance(0), nullptr) << "the owner frees the pool";
}
