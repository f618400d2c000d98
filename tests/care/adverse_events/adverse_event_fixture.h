/*
 * Lets the adverse-event tests run the calculation without a user. A test fills in a script, the
 * fixture installs a factory that hands the calculation a scripted setup dialog, and what the
 * calculation passes to that dialog lands in the same script for the assertions. Stored
 * definitions take another route: they are written as XML and given to Run, which puts them in the
 * engine before it calculates. The registries and the factory outlive a single test, so set-up
 * resets the registries before registering, and tear-down clears them and removes the factory.
 */
#pragma once

#include "care/adverse/math_compositions_registration.h"
#include "care/adverse_events/adverse_event_data_set.h"
#include "care/adverse_events/adverse_event_point.h"
#include "care/adverse_events/adverse_event_registration.h"
#include "care/adverse_events/adverse_event_setup.h"
#include "care/adverse_events/sm_adverse_event.h"
#include "core/series/serie.h"
#include "core/series/serie_registry.h"
#include "platform/base/tdatetime.h"
#include "plot/math/serie_math.h"
#include "plot/math/series_math_function.h"
#include "support/qstring_print.h"
#include "support/raised_message.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

// X values are in days, so durations are fractions of a day: five minutes is 5 / 1440. Points
// start at kDay0 and step on from there.
constexpr double kDay0 = 45000.0;
inline double Minutes(double m) { return m / MinsPerDay; }
inline double Seconds(double s) { return s / SecsPerDay; }

// What the test has the setup dialog do, and what the calculation gave it.
struct TSetupScript
{
    // The user's part.
    bool Accept = true;
    QStringList Formulas;
    // Captions the user gave the rows, by row; rows beyond keep the calculation's.
    QStringList RenamedRows;
    // Both limits are in days. The defaults equal the 60 and 300 seconds that DefinitionXml writes
    // when it is given no durations.
    double ValidityLimit = Minutes(1);
    bool TimeConstraintChecked = true;
    double TimeConstraint = Minutes(5);
    QString SeriesName = QStringLiteral("Adverse Event");

    // The calculation's part.
    int Shown = 0;
    std::vector<std::pair<QString, QString>> MenuItems;
    struct TRow
    {
        QString Caption, Unit, SeriesCaption, ParameterID;
    };
    std::vector<TRow> Rows;
    // The -1 differs from the durations the tests expect, so a setter that was not called shows up
    // as a failed comparison.
    double GivenValidityLimit = -1;
    bool GivenChecked = false;
    double GivenTimeConstraint = -1;
    // Borrowed from the calculation; the tests compare its address and do not call it.
    TSerieMath *GivenSerieMath = nullptr;
};

// The setup dialog played from a script: it takes what the calculation prepares and answers
// with the definition the dialog would give for the script's formulas, rows and limits.
class TScriptedAdverseEventSetup : public IAdverseEventSetup
{
public:
    // Holds a reference, so the script must outlive the dialog. This also lets a test read the
    // record after the dialog itself is gone.
    explicit TScriptedAdverseEventSetup(TSetupScript &Script) : FScript(Script) {}

    void AddOperationMenuItem(const QString &Caption, const QString &Text) override
    {
        FScript.MenuItems.emplace_back(Caption, Text);
    }
    void AddParameterRow(const QString &Caption, const QString &Unit, const QString &SeriesCaption,
                         const QString &ParameterID) override
    {
        FScript.Rows.push_back({Caption, Unit, SeriesCaption, ParameterID});
    }
    void SetValidityLimit(double Value) override { FScript.GivenValidityLimit = Value; }
    void SetTimeConstraintChecked(bool Checked) override { FScript.GivenChecked = Checked; }
    void SetTimeConstraint(double Value) override { FScript.GivenTimeConstraint = Value; }
    void SetSerieMath(TSerieMath *SerieMath) override { FScript.GivenSerieMath = SerieMath; }

    // Renames after the rows were added and before the calculation can read them back. The loop
    // stops at the shorter list, so two new names for three rows leave the third caption as it
    // was. A cancelled dialog renames too, because Accept decides just the return value.
    bool ShowModal() override
    {
        ++FScript.Shown;
        for (qsizetype row = 0; row < FScript.RenamedRows.size() && row < qsizetype(FScript.Rows.size()); ++row)
            FScript.Rows[size_t(row)].Caption = FScript.RenamedRows[row];
        return FScript.Accept;
    }
    // As the dialog fills a definition: the rows that the formulas use, in row order.
    QString GetXML() override
    {
        // A definition is built on an engine, so it gets an empty one of its own here and the
        // running calculation is not touched.
        TSerieMath math;
        TSMAdverseEvent definition(math);
        definition.SetvalidityLimit(FScript.ValidityLimit);
        // An unchecked constraint is stored as 0, whatever duration the script holds.
        definition.SettimeConstraint(FScript.TimeConstraintChecked ? FScript.TimeConstraint : 0);
        definition.defaultName = FScript.SeriesName;
        for (const QString &formula : FScript.Formulas)
            definition.SetExpression(definition.ExpressionCount(), formula);
        for (const TSetupScript::TRow &row : FScript.Rows)
            if (FormulasUseParameter(row.Caption, FormulaListText())) {
                // Writing at the current count appends, so names and units grow together and share
                // positions. With rows [p0], [p1], [p2] and formulas on [p0] and [p2], the
                // definition gets [p0] at 0 and [p2] at 1.
                definition.SetParameterNames(definition.ParameterNamesCount(), row.Caption);
                definition.SetParameterUnits(definition.ParameterUnitsCount(), row.Unit);
            }
        return definition.Encode();
    }
    int ParameterRowCount() const override { return int(FScript.Rows.size()); }
    QString ParameterRowCaption(int Row) const override { return FScript.Rows[size_t(Row)].Caption; }
    QString FormulaListText() const override { return FScript.Formulas.join(QStringLiteral("\r\n")); }

private:
    TSetupScript &FScript;
};

// An "AdverseEventDef" text written out by hand: names and units by position, formulas, and the
// two durations in seconds.
inline QString DefinitionXml(const QStringList &Names, const QStringList &Units, const QStringList &Formulas,
                             int TimeConstraintSeconds = 300, int ValidityLimitSeconds = 60,
                             const QString &Name = QStringLiteral("Adverse Event"))
{
    QString params;
    for (qsizetype i = 0; i < Names.size(); ++i)
        params += QStringLiteral("<Param><Pos>%1</Pos><Name>%2</Name><ParamUnit>%3</ParamUnit></Param>")
                      .arg(i)
                      .arg(Names[i], i < Units.size() ? Units[i] : QString());
    // Formulas contain < and >, which would otherwise be read as tags.
    QString expressions;
    for (const QString &formula : Formulas)
        expressions += QStringLiteral("<Expression>%1</Expression>").arg(formula.toHtmlEscaped());
    // The three texts go in with one arg call, which replaces them in a single pass, so a percent
    // sequence inside one is not taken for a later placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><AdverseEventDef><TimeConstraint>%1"
                          "</TimeConstraint><ValidityLimit>%2</ValidityLimit><DefaultName>%3</DefaultName>"
                          "<Params>%4</Params><Expressions>%5</Expressions></AdverseEventDef>")
        .arg(TimeConstraintSeconds)
        .arg(ValidityLimitSeconds)
        .arg(Name, params, expressions);
}

// A plain input series with its caption, unit and points (X in days).
inline std::unique_ptr<TSerie> InputSeries(const QString &Caption, const std::vector<std::pair<double, double>> &Points,
                                           const QString &Unit = QStringLiteral("mmol/L"))
{
    // The caller owns the series and has to keep it while it checks results, since a result lists
    // its inputs' data sets by pointer.
    auto serie = std::make_unique<TSerie>(nullptr);
    TQyvDataSet *dataSet = serie->GetDataSet();
    dataSet->SetSilentCaption(Caption);
    dataSet->SetUnitInDataSourceY(Unit);
    dataSet->SetUnitInUseY(Unit);
    for (const auto &[x, y] : Points)
        dataSet->AddPoint(std::make_unique<TXYPoint>(x, y));
    return serie;
}

// The registrations of start-up and an adverse-event engine whose setup dialog is the script.
class AdverseEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSerieMathOperations();
        ResetSeriesClassRegistry();
        ResetMathCompositions();
        RegisterAdverseEventUnit();
        // The factory captures this, so it has to be removed before the fixture goes; TearDown
        // does that.
        SetAdverseEventSetupFactory([this] { return std::make_unique<TScriptedAdverseEventSetup>(Script); });
        Math.SetCalcType(ctAdverseEvent);
        Math.SetDataSetCalculationBase({dsci1900DateTimeXScale});
    }
    void TearDown() override
    {
        SetAdverseEventSetupFactory(nullptr);
        ResetSerieMathOperations();
        ResetSeriesClassRegistry();
        ResetMathCompositions();
    }

    // Runs the calculation over the inputs, with StoredDefinition as a recalculation does.
    bool Run(const std::vector<TSerie *> &Inputs, const QString &StoredDefinition = QString())
    {
        // List order decides which input is the first parameter, the second and so on. A refused
        // input fails the test but does not stop the calculation.
        for (TSerie *input : Inputs)
            EXPECT_TRUE(Math.AddSeries(*input));
        Math.CustomCalcData = StoredDefinition;
        return Math.DoCalc();
    }
    // Throws when there is no result or one of another class, so tests that expect no result look
    // at the engine's list directly.
    const TAdverseEventDataSet &Result() const
    {
        return dynamic_cast<const TAdverseEventDataSet &>(*Math.GetResulTQyvDataSets().at(0));
    }
    // Reads the final grades; the raw value of a point stays in its YValue.
    std::vector<int32_t> Grades() const
    {
        std::vector<int32_t> grades;
        for (const auto &point : Result().GetPoints())
            grades.push_back(dynamic_cast<const TAdverseEventPoint &>(*point).ModifiedValue);
        return grades;
    }

    // To be filled in before Run, which plays the dialog while it calculates.
    TSetupScript Script;
    TSerieMath Math;
};
