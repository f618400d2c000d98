/*
 * Checks two connected steps of the adverse-event operation: marking gaps in the data with
 * delimiters, and lowering the grade of runs that are shorter than the time constraint. The gap
 * test fills a result data set by hand and calls the marking step directly, while the run test
 * goes through a whole recalculation from a definition text. A delimiter ends a run, so the
 * marking decides which runs count as short.
 */
#include "adverse_event_fixture.h"

#include "core/points/infinite_points.h"

namespace {

// A result data set of the engine filled with adverse-event points at X (days) with grades.
class ValidityGapsTest : public AdverseEventTest
{
protected:
    void SetUp() override
    {
        AdverseEventTest::SetUp();
        // Fill and MarkValidityGaps work on the current result data set, so one has to exist
        // before the test body.
        Math.StartResultDataSet();
    }
    void Fill(const std::vector<double> &Xs)
    {
        for (double x : Xs)
            Math.GetResulTQyvDataSet()->AddPoint(std::make_unique<TAdverseEventPoint>(x, 1));
    }
    // Gives the X of the control points in their stored order. One of another kind fails the test
    // but is still listed.
    std::vector<double> Delimiters() const
    {
        std::vector<double> xs;
        for (const auto &control : Math.GetResulTQyvDataSet()->GetControlPoints()) {
            EXPECT_NE(dynamic_cast<const TRecordDelimiterPoint *>(control.get()), nullptr);
            xs.push_back(control->XValue);
        }
        return xs;
    }
};

} // namespace

TEST_F(ValidityGapsTest, ADelimiterFollowsEveryPointThatTheNextFollowsLaterThanTheLimit)
{
    struct Case
    {
        const char *Name;
        std::vector<double> Xs;
        std::vector<double> Expected;
    };
    // A delimiter lies one limit after the point before the gap, not at the next point, and the
    // last point gets none. With a limit of 60 s, a distance of 60.4 s is no gap and one of 60.6 s
    // is.
    const Case cases[] = {
        {"10 minutes apart",
         {kDay0, kDay0 + Minutes(10), kDay0 + Minutes(20)},
         {kDay0 + Minutes(1), kDay0 + Minutes(11)}},
        {"60.4 s apart", {kDay0, kDay0 + Seconds(60.4), kDay0 + Seconds(120.8)}, {}},
        {"60.6 s apart", {kDay0, kDay0 + Seconds(60.6)}, {kDay0 + Minutes(1)}},
        {"one point", {kDay0}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The loop uses one data set throughout, so the points of the previous case have to go.
        Math.GetResulTQyvDataSet()->ClearAndDestroyPoints();
        // A delimiter of an earlier marking is not kept.
        Math.GetResulTQyvDataSet()->AddControlPoint(std::make_unique<TRecordDelimiterPoint>(kDay0 - 1, 0));
        Fill(c.Xs);
        TSMAdverseEvent operation(Math);
        operation.SetvalidityLimit(Minutes(1));
        operation.MarkValidityGaps();
        const std::vector<double> found = Delimiters();
        ASSERT_EQ(found.size(), c.Expected.size());
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], c.Expected[i], 1e-9);
    }
}

// The endurance rule through whole recalculations: the input's value is the grade (formulas
// "[p0]>=1" to "[p0]>=5"), the validity limit marks the gaps and the constraint lowers runs.
TEST_F(AdverseEventTest, ShortRunsAreLoweredGradeByGrade)
{
    struct Case
    {
        const char *Name;
        // Offsets from kDay0, counted in seconds instead when the validity limit is 0.
        std::vector<double> Minutes;
        std::vector<int32_t> Grades;
        int TimeConstraintSeconds;
        int ValidityLimitSeconds;
        std::vector<int32_t> Expected;
    };
    // Lowering goes down one grade at a time until the run is long enough. The single 5 falls to
    // 4, 3 and 2, where it joins the 2s around it in a run of 6 minutes, longer than 300 s. Points
    // from 0 to 5 minutes last exactly 300 s and stay. In the cut run each half spans about 3
    // minutes, so both fall to 0.
    const Case cases[] = {
        {"a run of two 3s falls through every pass", {0, 1, 2, 3}, {0, 3, 3, 0}, 300, 60, {0, 0, 0, 0}},
        {"a single point is lowered", {0, 1, 2}, {0, 2, 0}, 120, 60, {0, 0, 0}},
        {"single points apart are lowered by a constraint of 1 s", {0, 1}, {1, 1}, 1, 0, {0, 0}},
        {"a constraint equal to the limit lowers nothing", {0, 1, 2}, {0, 3, 0}, 60, 60, {0, 3, 0}},
        {"a constraint below the limit lowers nothing", {0, 1, 2}, {0, 3, 0}, 30, 60, {0, 3, 0}},
        {"no constraint lowers nothing", {0, 1, 2}, {0, 3, 0}, 0, 60, {0, 3, 0}},
        {"a run below the grade that a delimiter splits stays",
         {0, 1, 2, 3, 4, 5, 6, 20, 21},
         {3, 3, 3, 3, 3, 3, 0, 0, 0},
         300,
         60,
         {3, 3, 3, 3, 3, 3, 0, 0, 0}},
        {"a delimiter cuts a long run into short ones",
         {0, 1, 2, 3, 13, 14, 15, 16},
         {3, 3, 3, 3, 3, 3, 3, 3},
         300,
         60,
         std::vector<int32_t>(8, 0)},
        {"a short run of grade 5 is lowered to 2",
         {0, 1, 2, 3, 4, 5, 6},
         {2, 2, 2, 5, 2, 2, 2},
         300,
         60,
         std::vector<int32_t>(7, 2)},
        {"a run lasting the constraint stays",
         {0, 1, 2, 3, 4, 5},
         {1, 1, 1, 1, 1, 1},
         300,
         60,
         std::vector<int32_t>(6, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::pair<double, double>> points;
        const double unit = c.ValidityLimitSeconds == 0 ? Seconds(1) : Minutes(1);
        for (size_t i = 0; i < c.Minutes.size(); ++i)
            points.emplace_back(kDay0 + c.Minutes[i] * unit, c.Grades[i]);
        const auto input = InputSeries("A", points);
        // A value of 3 meets the first three formulas and so has grade 3 before lowering.
        ASSERT_TRUE(Run({input.get()},
                        DefinitionXml({"[p0]"}, {"mmol/L"}, {"[p0]>=1", "[p0]>=2", "[p0]>=3", "[p0]>=4", "[p0]>=5"},
                                      c.TimeConstraintSeconds, c.ValidityLimitSeconds)));
        EXPECT_EQ(Grades(), c.Expected);
        // The raw grade stays in Y.
        for (size_t i = 0; i < c.Grades.size(); ++i)
            EXPECT_EQ(Result().GetPoints()[i]->YValue, c.Grades[i]);
    }
}
