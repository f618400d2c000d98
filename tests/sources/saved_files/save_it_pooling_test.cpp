/*
 * Checks that a category series saved to a file and read back is tied to the categorization
 * already standing in the category pool, not to a second one built from the file. The fixture
 * registers the care unit's stream classes and releases the singletons around each test. The test
 * fills the pool, saves a series whose points come from the pooled categorization, lets that
 * series go, and compares pointers after the read.
 */
#include "saved_files_fixture.h"

#include "care/category_series/category_series.h"
#include "care/events/categorization.h"
#include "care/events/fixed_simple_care_event.h"
#include "care/occurrences/care_event_occurrence_point.h"
#include "care/pool/category_pool_singleton.h"
#include "support/care/care_test_support.h"

namespace {

// The categorization "C" of one set "S" with the simple events A and B.
std::unique_ptr<TCategorization> CategoryC()
{
    auto set = std::make_unique<TCareEventSet>();
    set->SetName(QStringLiteral("S"));
    for (const char *shortName : {"A", "B"}) {
        auto event = std::make_unique<TFixedSimpleCareEvent>();
        event->SetShortName(QString::fromLatin1(shortName));
        set->AddItem(std::move(event));
    }
    auto categorization = std::make_unique<TCategorization>();
    categorization->SetCategoryName(QStringLiteral("C"));
    categorization->AddCareEventSet(std::move(set));
    return categorization;
}

} // namespace

class SavedCareFilesTest : public SavedFilesTest
{
protected:
    SavedCareFilesTest()
    {
        // The registry and the singletons outlive a single test, so both are emptied here; the
        // destructor takes the registration back in reverse order.
        TVeltStreamParser::ClearRegistry();
        ResetCareUnitRegistration();
        RegisterCareUnit();
        TSingleton::ReleaseInstance();
    }
    ~SavedCareFilesTest() override
    {
        TSingleton::ReleaseInstance();
        ResetCareUnitRegistration();
        TVeltStreamParser::ClearRegistry();
    }
};

TEST_F(SavedCareFilesTest, ACategorySeriesReadBackUsesThePooledDefinitionEverywhere)
{
    TCategorization *pooled = TCategoryPoolSingleton::Instance()->AddCategory(CategoryC());
    {
        // Lives only for the save, so the series found after the read cannot be this one.
        TCategorySeries serie(nullptr);
        serie.SetCategory(pooled);
        for (const double x : {45100.0, 45100.5}) {
            // The categorization prepares the point itself, which leaves only the time to set.
            std::unique_ptr<TCareEventOccurrencePoint> point = pooled->PrepareCareEventOccurrence();
            point->XValue = x;
            serie.GetDataSet()->AppendPoint(std::move(point));
        }
        SaveIt.FileName = PathOf("care.vrl");
        SaveIt.FileType = ftSingleSerie;
        SaveIt.SaveObject = &serie;
        SaveIt.Save();
    }
    SaveIt.Open();
    EXPECT_TRUE(UI->Texts().isEmpty());
    ASSERT_EQ(SaveIt.ResultList.size(), 1u);
    const auto *read = ResultAt<TCategorySeries>(0);
    ASSERT_NE(read, nullptr);
    // Compares addresses: an equal categorization elsewhere in memory would fail.
    EXPECT_EQ(read->GetCategory(), pooled);
    ASSERT_EQ(read->GetDataSet()->Count(), 2);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(dynamic_cast<const TCareEventOccurrencePoint &>(*read->GetDataSet()->Get(i)).Categorization, pooled);
    // Still one entry, so the read added no second definition beside the pooled one.
    EXPECT_EQ(TCategoryPoolSingleton::Instance()->GetCategories_ObjectList().size(), 1u);
}
