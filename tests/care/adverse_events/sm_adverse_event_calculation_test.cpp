/*
 * Runs the whole adverse-event calculation, from input series to graded result. A new calculation
 * asks the scripted dialog for its definition, while a recalculation takes the stored XML and must
 * leave the dialog unopened, which the tests check through the Shown counter. Inputs mostly hold
 * constant values, so a point's grade is simply the number of formulas true for them. The
 * remaining tests cover cancelling, definitions that do not fit or do not read, unit conversion
 * and registration.
 */
#include "adverse_event_fixture.h"

#include "care/adverse/composition_registry.h"
#include "care/adverse/expression_parse_error.h"
#include "core/units/unit_converter.h"

namespace {

// Eleven minutes of one value: longer than the endurance constraint of 5 minutes.
std::vector<std::pair<double, double>> Constant(double Value, int Count = 11)
{
    // The first and last of the eleven points are 10 minutes apart, so a constant grade outlasts
    // the 5-minute constraint and is not lowered.
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < Count; ++i)
        points.emplace_back(kDay0 + Minutes(i), Value);
    return points;
}

} // namespace

TEST_F(AdverseEventTest, ANewCalculationPreparesTheSetupAndGradesByItsFormulas)
{
    const auto a = InputSeries("Glucose", Constant(10), "mmol/L");
    const auto b = InputSeries("Lactate", Constant(1), "mg");
    // With inputs of 10 and 1 both formulas hold, which makes the expected grade 2.
    Script.Formulas = {"[p0]>5", "[p1]<3"};

    ASSERT_TRUE(Run({a.get(), b.get()}));

    EXPECT_EQ(Script.Shown, 1);
    ASSERT_EQ(Script.MenuItems.size(), 21u);
    // Registry order, with a caption for "-" that does not make a separator.
    EXPECT_EQ(Script.MenuItems[0], std::make_pair(QString(">="), QString(">=")));
    // The caption carries a trailing space while the inserted text stays a bare minus, so the two
    // must not be made equal.
    EXPECT_EQ(Script.MenuItems[5], std::make_pair(QString("- "), QString("-")));
    EXPECT_EQ(Script.MenuItems[20], std::make_pair(QString("not"), QString("not")));
    ASSERT_EQ(Script.Rows.size(), 2u);
    EXPECT_EQ(Script.Rows[0].Caption, "[p0]");
    EXPECT_EQ(Script.Rows[0].Unit, "mmol/L");
    EXPECT_EQ(Script.Rows[0].SeriesCaption, "Glucose");
    EXPECT_EQ(Script.Rows[0].ParameterID, "");
    EXPECT_EQ(Script.Rows[1].Caption, "[p1]");
    EXPECT_EQ(Script.Rows[1].Unit, "mg");
    EXPECT_DOUBLE_EQ(Script.GivenValidityLimit, Minutes(1));
    EXPECT_TRUE(Script.GivenChecked);
    EXPECT_DOUBLE_EQ(Script.GivenTimeConstraint, Minutes(5));
    EXPECT_EQ(Script.GivenSerieMath, &Math);

    // Both formulas are true at every X.
    EXPECT_EQ(Grades(), std::vector<int32_t>(11, 2));
    for (const auto &point : Result().GetPoints())
        EXPECT_EQ(point->YValue, 2);
    EXPECT_EQ(Result().GetCaption(), "Adverse Event( Glucose, Lactate)");
    EXPECT_EQ(Result().GetAncestorDataSets(), (std::vector<TQyvDataSet *>{a->GetDataSet(), b->GetDataSet()}));
    EXPECT_DOUBLE_EQ(Result().validityLimit, Minutes(1));
    EXPECT_DOUBLE_EQ(Result().timeConstraint, Minutes(5));

    // The definition travels with the result.
    TSerieMath other;
    // Decoding into a definition on a separate engine shows that the text is complete by itself
    // and needs nothing from the calculation that wrote it.
    TSMAdverseEvent stored(other);
    ASSERT_TRUE(stored.Decode(Result().CustomCalcData));
    EXPECT_EQ(stored.ParameterNamesCount(), 2);
    EXPECT_EQ(stored.GetExpression(1), "[p1]<3");
}

TEST_F(AdverseEventTest, AnInputNoFormulaNamesIsDroppedWhileOneNamedInOtherLetterCaseIsKept)
{
    const auto a = InputSeries("A", Constant(10));
    const auto b = InputSeries("B", Constant(10));
    const auto c = InputSeries("C", Constant(1));
    // [P0] has to match the row [p0], or A would be dropped as well. No formula mentions [p1], so
    // B disappears from both the ancestors and the caption.
    Script.Formulas = {"[P0]>5", "[p2]<3"};

    ASSERT_TRUE(Run({a.get(), b.get(), c.get()}));

    EXPECT_EQ(Result().GetAncestorDataSets(), (std::vector<TQyvDataSet *>{a->GetDataSet(), c->GetDataSet()}));
    EXPECT_EQ(Result().GetCaption(), "Adverse Event( A, C)");
    EXPECT_EQ(Grades(), std::vector<int32_t>(11, 2));
}

TEST_F(AdverseEventTest, RenamedRowsGiveTheirInputsTheNewNames)
{
    const auto a = InputSeries("A", Constant(10));
    const auto b = InputSeries("B", Constant(1));
    Script.RenamedRows = {"[glu]", "[lac]"};
    // The formula uses the new name of the second row, so B has to be found under [lac]. A has no
    // formula and is dropped, and the one true formula gives grade 1.
    Script.Formulas = {"[lac]<3"};

    ASSERT_TRUE(Run({a.get(), b.get()}));

    EXPECT_EQ(Result().GetAncestorDataSets(), std::vector<TQyvDataSet *>{b->GetDataSet()});
    EXPECT_EQ(Grades(), std::vector<int32_t>(11, 1));
}

TEST_F(AdverseEventTest, ACancelledSetupLeavesNoResultDataSet)
{
    const auto a = InputSeries("A", Constant(10));
    Script.Accept = false;
    Script.Formulas = {"[p0]>5"};

    // Cancelling is no failure: the run still reports success, and just the missing result tells
    // the two apart.
    EXPECT_TRUE(Run({a.get()}));

    EXPECT_EQ(Script.Shown, 1);
    EXPECT_TRUE(Math.GetResulTQyvDataSets().empty());
}

TEST_F(AdverseEventTest, ARecalculationUsesTheStoredTextWithoutAsking)
{
    const auto a = InputSeries("A", Constant(10));
    const auto b = InputSeries("B", Constant(10));

    // Of the three formulas 10 > 5 and 10 + 10 = 20 hold and 10 > 50 does not, hence grade 2. The
    // stored name and the constraint of 0 differ from the script's defaults, so they show where
    // the definition came from.
    ASSERT_TRUE(Run({a.get(), b.get()}, DefinitionXml({"[x]", "[y]"}, {"mmol/L", "mmol/L"},
                                                      {"[x]>5", "[y]>50", "[x]+[y]=20"}, 0, 60, "Stored")));

    EXPECT_EQ(Script.Shown, 0);
    EXPECT_EQ(Grades(), std::vector<int32_t>(11, 2));
    EXPECT_EQ(Result().GetCaption(), "Stored( A, B)");
    EXPECT_DOUBLE_EQ(Result().timeConstraint, 0);
}

TEST_F(AdverseEventTest, AStoredDefinitionOfAnotherNumberOfParametersRaises)
{
    const auto a = InputSeries("A", Constant(10));
    const auto b = InputSeries("B", Constant(10));
    const auto c = InputSeries("C", Constant(10));
    // Two names stand against three inputs. Stored parameters match inputs by position, so a
    // differing count must raise and not grade the wrong series.
    const QString definition = DefinitionXml({"[p0]", "[p1]"}, {}, {"[p0]>5"});

    EXPECT_EQ(MessageOf([&] {
                  Run({a.get(), b.get(), c.get()}, definition);
              }),
              "Internal error Adverse events. Code aksmn9831");
    EXPECT_EQ(Script.Shown, 0);
}

TEST_F(AdverseEventTest, AStoredDefinitionThatDoesNotReadFailsWithoutAsking)
{
    const auto a = InputSeries("A", Constant(10));
    // Positions count from 0, so a first parameter at 1 is refused although the XML is well
    // formed. The second text in the loop breaks off in mid-element; both must raise with the same
    // opening words.
    const QString badOrder = "<AdverseEventDef><Params><Param><Pos>1</Pos><Name>[p0]</Name></Param></Params>"
                             "</AdverseEventDef>";

    for (const QString &stored : {badOrder, QStringLiteral("<AdverseEventDef><Params>")}) {
        const QString message = MessageOf([&] { Run({a.get()}, stored); });
        EXPECT_TRUE(message.startsWith("Exception: The stored adverse event definition cannot be read: "))
            << message.toStdString();
    }
    EXPECT_EQ(Script.Shown, 0);
}

TEST_F(AdverseEventTest, AStoredFormulaThatDoesNotParseRaisesTheParseError)
{
    const auto a = InputSeries("A", Constant(10));
    // The comparison lacks its right-hand side. The exception type is checked too, so the parse
    // error has to reach the caller as itself and not wrapped in a general one.
    EXPECT_EQ(MessageOf<EExpressionParseError>([&] { Run({a.get()}, DefinitionXml({"[p0]"}, {"mmol/L"}, {"[p0]>"})); }),
              "Exception: Not a valid function");
}

TEST_F(AdverseEventTest, InputsAreGradedInTheUnitTheDefinitionNames)
{
    TUnitConverter converter;
    // The µmol/L unit hangs on mmol/L with a factor of 1000, while mg is a base of its own, so no
    // path leads from it to mmol/L.
    converter.AddUnit("mmol/L", "", true, 1, 0, "");
    converter.AddUnit("µmol/L", "mmol/L", false, 1000, 0, "");
    converter.AddUnit("mg", "", true, 1, 0, "");
    Math.SetUnitConverter(&converter);
    const auto a = InputSeries("A", Constant(6000), "µmol/L");

    // 6000 µmol/L is 6 mmol/L, which lies between 5 and 7 and makes both formulas true. Left
    // unconverted, 6000 would fail the second one and give grade 1.
    ASSERT_TRUE(Run({a.get()}, DefinitionXml({"[p0]"}, {"mmol/L"}, {"[p0]>5", "[p0]<7"})));
    EXPECT_EQ(Grades(), std::vector<int32_t>(11, 2));

    // Values in a unit that does not convert would give wrong grades: the calculation fails and
    // says which parameter it could not convert.
    const auto b = InputSeries("B", Constant(6000), "mg");
    EXPECT_EQ(MessageOf([&] { Run({b.get()}, DefinitionXml({"[p0]"}, {"mmol/L"}, {"[p0]>5"})); }),
              "Unit conversion error: [p0] \"mg\" to \"mmol/L\"");
    // The result of the first run must be gone as well, so a failed calculation does not leave old
    // grades on show.
    EXPECT_TRUE(Math.GetResulTQyvDataSets().empty());
}

TEST_F(AdverseEventTest, WithoutAnInstalledSetupANewCalculationRaises)
{
    // SetUp installed the scripted dialog, so it is taken out again here. With no stored
    // definition to fall back on, the calculation has to raise.
    SetAdverseEventSetupFactory(nullptr);
    const auto a = InputSeries("A", Constant(10));
    EXPECT_EQ(MessageOf([&] { Run({a.get()}); }), "Exception: No adverse event setup is available");
}

TEST_F(AdverseEventTest, TheExpressionTypeGivesNoPoints)
{
    // Takes the place of the type chosen in SetUp. The run succeeds even though it gives no data
    // set, so the return value alone does not prove a result.
    Math.SetCalcType(ctExpression);
    const auto a = InputSeries("A", Constant(10));
    EXPECT_TRUE(Run({a.get()}, DefinitionXml({"[p0]"}, {}, {"[p0]>5"})));
    EXPECT_TRUE(Math.GetResulTQyvDataSets().empty());
}

TEST_F(AdverseEventTest, TheUnitRegistersItsOperationsAndSeries)
{
    const TSeriesMathFunctionClass *operation = FindSerieMathOperation(ctAdverseEvent);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->ClassName, "TSMAdverseEvent");
    EXPECT_EQ(FindSerieMathOperation(ctExpression)->ClassName, "TSMExpression");
    // The built-in operations are there before them.
    EXPECT_NE(FindSerieMathOperation(ctMinus), nullptr);

    // 81 is the record number that saved series carry, so reading a file depends on the registry
    // finding the class under it.
    const std::unique_ptr<TSerieObject> series = CreateSeries(81, nullptr);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->ClassName(), "TAdverseEventSeries");
    EXPECT_NE(dynamic_cast<TAdverseEventDataSet *>(series->GetDataSet()), nullptr);

    // A second start-up changes nothing.
    RegisterAdverseEventUnit();
    // The count must stay at 21, the number of menu items a new calculation offers; registering
    // twice over would show as a longer list.
    QStringList names;
    GetAvailableCompositions(names);
    EXPECT_EQ(names.size(), 21);
}
