/*
 * Enters care events through Motor.EnterNewCareEventToDataSet and checks which loaded series
 * receive a point. The tests build entries of the categorization Sedation, hand them over as a
 * unique_ptr, and read the outcome from the return value, the data sets and the motor's work list.
 * Plain category series are matched by patient and category, orthogonal ones by the event picked
 * in one set. SetUp fills a fresh category pool that series and entries refer to, so TearDown
 * empties the motor before it lets that pool go.
 */
#include "online_motor_fixture.h"

#include "care/category_series/category_data_set_orthogonal.h"
#include "care/category_series/category_series.h"
#include "care/category_series/orthogonal_category_series.h"
#include "care/pool/category_pool_singleton.h"
#include "core/model/singleton.h"
#include "support/care/care_event_definitions.h"

namespace {

// Care events entered into category series, with the category pool empty before and after.
class OnlineCareEventsTest : public OnlineMotorTest
{
protected:
    void SetUp() override
    {
        OnlineMotorTest::SetUp();
        // A pool left by an earlier test would still hold its categories, so it goes before the
        // first call of Pool().
        TSingleton::ReleaseInstance();
        // "Sed": a single-choice set "S" (a, b) and a composite set "M" (x, y); "Other": "M" alone.
        Sedation = Pool().AddCategory(
            Categorization(QStringLiteral("Sed"), SetList(SimpleSet(QStringLiteral("S"), {"a", "b"}),
                                                          SimpleSet(QStringLiteral("M"), {"x", "y"}, true))));
        // Differs from the name "Sed" so that the caption check can tell which of the two names is
        // shown.
        Sedation->SetLocalizedCategoryName(QStringLiteral("Sedering"));
        Other = Pool().AddCategory(
            Categorization(QStringLiteral("Other"), SetList(SimpleSet(QStringLiteral("M"), {"x", "y"}, true))));
    }
    void TearDown() override
    {
        // The category data sets hand their definitions to the pool while they go.
        while (Motor.GetCount() > 0)
            Motor.DeleteDataSet(Motor.GetSerieList().front()->GetDataSet());
        // Has to follow the loop: a data set deleted later would no longer find this test's pool
        // to hand its definitions to.
        TSingleton::ReleaseInstance();
    }
    static TCategoryPoolSingleton &Pool() { return *TCategoryPoolSingleton::Instance(); }

    // The source names "Sed" whatever Category is, so a series of Other differs from one of
    // Sedation in its category alone.
    TCategorySeries *LoadCategorySeries(TCategorization *Category, const QString &PatientID = kOnlinePatient)
    {
        TCategorySeries *serie = Load<TCategorySeries>({"Sed", PatientID, "", ""});
        serie->SetCategory(Category);
        return serie;
    }
    // Groups by the set "M" and shows its event SelectedIndex.
    TOrthogonalCategorySeries *LoadOrthogonalSeries(int32_t SelectedIndex)
    {
        auto *serie = Load<TOrthogonalCategorySeries>({"M", kOnlinePatient, "", ""});
        // The set comes from Other, where M is set 0, while the entries are made from Sedation,
        // where M is set 1: a match has to reach across categorizations.
        serie->SetCareEventSet(Other->GetCareEventSet(0));
        serie->SetSelectedIndex(SelectedIndex);
        return serie;
    }
    // An entry of Sed at time 2: b in S, then the picks in M.
    std::unique_ptr<TCareEventOccurrencePoint> SedationEntry(const std::vector<int32_t> &InM)
    {
        std::unique_ptr<TCareEventOccurrencePoint> point = Sedation->PrepareCareEventOccurrence();
        point->XValue = 2;
        Pick(*point, 0, {1});
        // One call for each index, as M is composite and can hold several picks; an empty InM
        // leaves M without a pick.
        for (int32_t index : InM)
            Pick(*point, 1, {index});
        return point;
    }

    TCategorization *Sedation = nullptr;
    TCategorization *Other = nullptr;
};

} // namespace

TEST_F(OnlineCareEventsTest, ACategorySeriesOfThePatientAndCategoryTakesACopy)
{
    TCategorySeries *serie = LoadCategorySeries(Sedation);
    // This series and the next each miss one condition: here the category differs, there the
    // patient.
    TCategorySeries *ofOther = LoadCategorySeries(Other);
    TCategorySeries *ofAnotherPatient = LoadCategorySeries(Sedation, QStringLiteral("9"));

    ASSERT_TRUE(Motor.EnterNewCareEventToDataSet(kOnlinePatient, "Li", Sedation, SedationEntry({0})));
    ASSERT_EQ(serie->GetDataSet()->Count(), 1);
    const auto *copy = dynamic_cast<const TCareEventOccurrencePoint *>(serie->GetDataSet()->Get(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ClassName(), QStringLiteral("TCareEventOccurrencePoint"));
    EXPECT_EQ(copy->Categorization, Sedation);
    EXPECT_DOUBLE_EQ(copy->XValue, 2);
    ASSERT_EQ(copy->SelectionCount(), 2);
    const TAbstractPick *pick = nullptr;
    EXPECT_TRUE(copy->GetCareEventSelections(0)->IsSelected(1, pick));
    EXPECT_EQ(serie->GetCaption(), QStringLiteral("Sedering Li 12345"));
    EXPECT_EQ(ofOther->GetDataSet()->Count(), 0);
    EXPECT_EQ(ofAnotherPatient->GetDataSet()->Count(), 0);
    EXPECT_EQ(Motor.GetWorkList(), std::vector<TSerieObject *>{serie});
}

TEST_F(OnlineCareEventsTest, AnOrthogonalSeriesTakesAnEntryThatPickedItsEvent)
{
    struct TCase
    {
        const char *Name;
        int32_t SelectedIndex;
        std::vector<int32_t> PicksInM;
        bool Taken;
    };
    // Events of M count from 0: x is 0 and y is 1. In the third case the series shows x and the
    // entry picked y, so the call returns false and the data set stays empty.
    const std::vector<TCase> cases = {
        {"one pick of the event", 1, {1}, true},
        {"the event among several picks", 1, {0, 1}, true},
        {"another event picked", 0, {1}, false},
        {"nothing picked", 0, {}, false},
    };
    for (const TCase &c : cases) {
        TOrthogonalCategorySeries *serie = LoadOrthogonalSeries(c.SelectedIndex);
        TCategoryDataSet_Orthogonal &dataSet = serie->GetOrthogonalDataSet();
        // Takes index 0, which leaves index 1 for Sedation; with an empty list the index check
        // below could not tell a categorization that joined from a plain 0.
        dataSet.AddCategorization(Other);
        EXPECT_EQ(Motor.EnterNewCareEventToDataSet(kOnlinePatient, "Li", Sedation, SedationEntry(c.PicksInM)), c.Taken)
            << c.Name;
        ASSERT_EQ(dataSet.Count(), c.Taken ? 1 : 0) << c.Name;
        if (c.Taken) {
            const auto *point = dynamic_cast<const TCareEventOccurrencePoint_WithCategorizationIndex *>(dataSet.Get(0));
            ASSERT_NE(point, nullptr) << c.Name;
            // Sed joins the series' categorizations after Other.
            EXPECT_EQ(point->CategorizationIndexWithinSeries, 1) << c.Name;
            EXPECT_EQ(dataSet.GetCategorizations_ObjectList(), (std::vector<TCategorization *>{Other, Sedation}));
            EXPECT_EQ(point->Categorization, Sedation) << c.Name;
            EXPECT_TRUE(OnWorkList(Motor, serie)) << c.Name;
        }
        // Each round must meet its own series only. Left in the motor, the first round's series on
        // event 1 would take the third round's pick of 1, and the call would return true where
        // false is expected.
        Motor.DeleteDataSet(serie->GetDataSet());
    }
}

TEST_F(OnlineCareEventsTest, AKnownCategorizationKeepsItsPlaceInTheSeries)
{
    TOrthogonalCategorySeries *serie = LoadOrthogonalSeries(0);
    // Sedation goes first here, so its entries must carry index 0, and two entries must leave the
    // count at 2 instead of appending Sedation again.
    serie->GetOrthogonalDataSet().AddCategorization(Sedation);
    serie->GetOrthogonalDataSet().AddCategorization(Other);
    ASSERT_TRUE(Motor.EnterNewCareEventToDataSet(kOnlinePatient, "Li", Sedation, SedationEntry({0})));
    ASSERT_TRUE(Motor.EnterNewCareEventToDataSet(kOnlinePatient, "Li", Sedation, SedationEntry({0})));
    EXPECT_EQ(serie->GetOrthogonalDataSet().CategorizationCount(), 2);
    for (const std::unique_ptr<TXYPoint> &point : serie->GetDataSet()->GetPoints())
        EXPECT_EQ(dynamic_cast<const TCareEventOccurrencePoint_WithCategorizationIndex &>(*point)
                      .CategorizationIndexWithinSeries,
                  0);
}

// The address sanitizer reports any of these points that is not freed.
TEST_F(OnlineCareEventsTest, TheGivenPointIsFreedInEveryCase)
{
    // The one series that could take an entry; the three refused calls below fail on the category,
    // the point and the patient in turn.
    LoadCategorySeries(Sedation);
    EXPECT_FALSE(Motor.EnterNewCareEventToDataSet(kOnlinePatient, "Li", nullptr, SedationEntry({0})));
    EXPECT_FALSE(Motor.EnterNewCareEventToDataSet(kOnlinePatient, "Li", Sedation, nullptr));
    EXPECT_FALSE(Motor.EnterNewCareEventToDataSet(QStringLiteral("9"), "Li", Sedation, SedationEntry({0})));
    std::unique_ptr<TCareEventOccurrencePoint> given = SedationEntry({0});
    ASSERT_TRUE(Motor.EnterNewCareEventToDataSet(kOnlinePatient, "Li", Sedation, std::move(given)));
    EXPECT_EQ(given.get(), nullptr);
    EXPECT_EQ(Motor.GetWorkList().size(), 1U);
}
