/*
 * Checks the items that a browser tree shows for care files, groups, categorizations and
 * orthogonal care events, and the wrapper that holds summary text. The tests cover type numbers
 * and display data, the template form, copying with Assign and the ownership of categorizations.
 * An item can merely refer to a categorization or own it, and an owned one passes to the pool
 * singleton when the item ends. The singleton is therefore released around each test of the
 * fixture.
 */
#include "care_reader_fixture.h"

#include "care/browse/rich_text_wrapper.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/pool/category_pool_singleton.h"
#include "support/core/stream_bytes.h"

namespace {

class CareBrowseItemsTest : public CareTest
{
protected:
    void SetUp() override
    {
        CareTest::SetUp();
        // The pool outlives a single test. A categorization left in it would upset the pool test,
        // which starts from an empty pool.
        TSingleton::ReleaseInstance();
    }
    void TearDown() override
    {
        TSingleton::ReleaseInstance();
        CareTest::TearDown();
    }

    // Builds a categorization of one set with one simple care event. Two calls with the same name
    // give equal but separate objects, which the pool test relies on.
    static std::unique_ptr<TCategorization> NewCategory(const QString &name)
    {
        auto set = std::make_unique<TCareEventSet>();
        auto careEvent = std::make_unique<TFixedSimpleCareEvent>();
        careEvent->SetShortName(QStringLiteral("x"));
        set->AddItem(std::move(careEvent));
        auto category = std::make_unique<TCategorization>(std::move(set));
        category->SetCategoryName(name);
        return category;
    }
};

} // namespace

TEST_F(CareBrowseItemsTest, NamesImagesAndLevels)
{
    // The folder kinds share image 41 and level 10. The once-only summary has their level too but
    // is no folder.
    const struct
    {
        std::unique_ptr<TBrowseItem> Item;
        int32_t RecordType;
        const char *SuitableName;
        int32_t Image;
        int32_t Level;
        bool Folder;
    } kinds[] = {
        {std::make_unique<TCareEventFile>(), -20, "Care", 41, 10, true},
        {std::make_unique<TCareEventGroup>(), -34, "Care", 41, 10, true},
        {std::make_unique<TCareEventGroupOrthogonal>(), -35, "Care", 41, 10, true},
        {std::make_unique<TCareEventCategory>(), -19, "Kategori XXX", 8, 1, false},
        {std::make_unique<TCareEventOrthogonalCategory>(), -36, "Orthogonal Kategori XXX", 8, 1, false},
        {std::make_unique<TOnceOnlySummary>(), -39, "Care", 17, 10, false},
        {std::make_unique<TManualEntries>(), -22, "Care", 41, 10, true},
        {std::make_unique<TManualEntry>(), -21, "Input X", 8, 1, false},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.Item->ClassName().toStdString());
        EXPECT_EQ(kind.Item->RecordType(), kind.RecordType);
        EXPECT_EQ(kind.Item->GetSuitableName(), QString::fromLatin1(kind.SuitableName));
        EXPECT_EQ(kind.Item->GetImageNumber(), kind.Image);
        EXPECT_EQ(kind.Item->GetLevel(), kind.Level);
        EXPECT_EQ(kind.Item->GetIsFolder(), kind.Folder);
        // A kind that left this method to a base class would create the wrong class here.
        EXPECT_EQ(kind.Item->CreateEmptyObject()->ClassName(), kind.Item->ClassName());
    }
}

TEST_F(CareBrowseItemsTest, SaveTemplateDataWritesTheDefinitionFold)
{
    std::unique_ptr<TCategorization> category = NewCategory(QStringLiteral("Moves"));
    TCareEventCategory item;
    item.SetCategory(category.get());
    // The expected bytes come from saving the definition itself, so the item has to write the same
    // fold with nothing added. The fold begins with -6 for a categorization and, further down,
    // with -7 for a set.
    const QByteArray fold = Written(false, [&](TVeltWriter &w) { category->SaveToStream(w); });
    EXPECT_TRUE(fold.startsWith(Le32(-6)));
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { item.SaveTemplateData(w); }), fold);

    TCareEventOrthogonalCategory orthogonal;
    TCareEventSet *set = category->GetCareEventSet(0);
    orthogonal.SetCareEventSet(set);
    orthogonal.SetSelectedIndex(3);
    const QByteArray setFold = Written(false, [&](TVeltWriter &w) { set->SaveToStream(w); });
    EXPECT_TRUE(setFold.startsWith(Le32(-7)));
    // The set alone does not tell which care event is meant, so more numbers follow its fold, the
    // last being the selected index 3.
    EXPECT_EQ(Written(false, [&](TVeltWriter &w) { orthogonal.SaveTemplateData(w); }),
              setFold + Le32(2069) + Le32(4) + Le32(3));
}

TEST_F(CareBrowseItemsTest, CopiesTheDiscFieldsAndTheSameDefinitions)
{
    // Declared before the items that point into it, so it is destroyed after them.
    std::unique_ptr<TCategorization> category = NewCategory(QStringLiteral("Moves"));
    TCareEventOrthogonalCategory orthogonal;
    orthogonal.SetPath(QStringLiteral("/data/"));
    orthogonal.SetFileName(QStringLiteral("care.vrl"));
    orthogonal.SetCareEventSet(category->GetCareEventSet(0));
    orthogonal.SetSelectedIndex(2);
    TCareEventOrthogonalCategory orthogonalCopy;
    orthogonalCopy.Assign(orthogonal);
    EXPECT_EQ(orthogonalCopy.GetFileName(), QStringLiteral("care.vrl"));
    // Compares addresses: Assign shares the definition and does not clone it.
    EXPECT_EQ(orthogonalCopy.GetCareEventSet(), category->GetCareEventSet(0));
    EXPECT_EQ(orthogonalCopy.GetSelectedIndex(), 2);
    EXPECT_TRUE(orthogonalCopy.Equals(&orthogonal));

    TCareEventGroupOrthogonal group;
    group.SetGroupLevel(2);
    group.SetCareEventSet(category->GetCareEventSet(0));
    TCareEventGroupOrthogonal groupCopy;
    groupCopy.Assign(group);
    EXPECT_EQ(groupCopy.GetGroupLevel(), 2);
    EXPECT_EQ(groupCopy.GetCareEventSet(), category->GetCareEventSet(0));

    TCareEventCategory item;
    item.SetPath(QStringLiteral("/data/"));
    item.SetCategory(category.get());
    TCareEventCategory itemCopy;
    itemCopy.Assign(item);
    EXPECT_EQ(itemCopy.GetCategory(), category.get());
    EXPECT_EQ(itemCopy.GetPath(), QStringLiteral("/data/"));
}

TEST_F(CareBrowseItemsTest, AnUnpooledCategorizationGoesToThePoolWithItsItem)
{
    TCategoryPoolSingleton &pool = *TCategoryPoolSingleton::Instance();
    TCategorization *adopted = nullptr;
    {
        TCareEventCategory item;
        std::unique_ptr<TCategorization> category = NewCategory(QStringLiteral("Moves"));
        adopted = category.get();
        // Ownership moves to the item, and the pool stays empty until the item is destroyed at the
        // end of this scope. The pool then takes the object itself, so the raw pointer noted
        // before the move stays valid.
        item.AttachObject(std::move(category));
        EXPECT_EQ(item.GetCategory(), adopted);
        EXPECT_TRUE(pool.GetCategories_ObjectList().empty());
    }
    ASSERT_EQ(pool.GetCategories_ObjectList().size(), 1u);
    EXPECT_EQ(pool.GetCategory(0), adopted);

    // A copy pools it first, so that both items refer to the pooled object.
    TCategorization *pooledTwin = nullptr;
    {
        TCareEventCategory item;
        // A new object with the same content as the one pooled above. Assign finds that equal one,
        // so item and copy both end up with the first object and the count stays at 1.
        item.AdoptCategory(NewCategory(QStringLiteral("Moves")));
        TCareEventCategory copy;
        copy.Assign(item);
        pooledTwin = copy.GetCategory();
        EXPECT_EQ(item.GetCategory(), pooledTwin);
    }
    EXPECT_EQ(pooledTwin, adopted) << "an equal categorization pooled before takes its place";
    EXPECT_EQ(pool.GetCategories_ObjectList().size(), 1u);

    // A pooled categorization is only referred to.
    {
        TCareEventCategory item;
        // SetCategory takes no ownership, so the end of this item adds nothing to the pool.
        item.SetCategory(adopted);
    }
    EXPECT_EQ(pool.GetCategories_ObjectList().size(), 1u);
}

TEST(RichTextWrapper, GivesBackExactlyTheTextAppended)
{
    TRichTextWrapper wrapper;
    const QString text = QStringLiteral("Category \u00e5\u00e4\u00f6 (x) \r\n\r\n   \u20ac 5");
    // The cut falls between two accented letters, so a separator added by Append or a damaged
    // character would show in the comparison.
    wrapper.Append(text.left(10));
    wrapper.Append(text.mid(10));
    EXPECT_EQ(wrapper.GetAsString(), text);
    EXPECT_EQ(wrapper.ToString(), text);

    TRichTextWrapper destination;
    destination.Append(QStringLiteral("before "));
    destination.Assign(wrapper);
    EXPECT_EQ(destination.GetAsString(), QStringLiteral("before ") + text) << "copying appends";
    EXPECT_EQ(wrapper.GetAsString(), text);
}
