/*
 * Turns input series into a series of grades over time. Calculate takes the definition from the
 * stored text or, for a new calculation, from the setup dialog, converts the inputs to the units
 * it names, gives names and formulas to the parser and has the points computed. Two passes over
 * the result follow in a fixed order: the gap pass sets delimiters, and the endurance pass needs
 * them to know where a run ends. The definition is then stored with the result.
 */
#include "care/adverse_events/sm_adverse_event.h"

#include "care/adverse/composition_registry.h"
#include "care/adverse/math_parser.h"
#include "care/adverse_events/adverse_event_data_set.h"
#include "care/adverse_events/adverse_event_point.h"
#include "care/adverse_events/adverse_event_series.h"
#include "care/adverse_events/adverse_event_setup.h"
#include "core/browse/browse_item.h"
#include "core/format/sysutils_format.h"
#include "core/model/unique_parameter_information.h"
#include "core/points/infinite_points.h"
#include "platform/base/exception.h"
#include "platform/base/tdatetime.h"
#include "platform/xml/xml_document.h"
#include "plot/math/serie_math.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>

namespace {

QString TrSmAdverseEvent(const char *text) { return QCoreApplication::translate("TSMAdverseEvent", text); }

// Lowers the grade of an adverse-event point; other points have none of their own.
void SetGrade(TXYPoint &Point, int32_t Grade)
{
    // The test is for the exact class, so a point of a derived class keeps its grade too.
    if (typeid(Point) == typeid(TAdverseEventPoint))
        static_cast<TAdverseEventPoint &>(Point).ModifiedValue = Grade;
}

// The margin by which times that differ by rounding still count as equal: 0.499 s in days.
constexpr double kTolerance = 0.499 / SecsPerDay;

} // namespace

// Starts with an endurance of five minutes and a validity of one minute, so the endurance rule
// applies unless these are changed.
TSMAdverseEvent::TSMAdverseEvent(TSerieMath &ASerieMath)
    : TSMExpression(ASerieMath), defaultName(TrSmAdverseEvent("Avoidable Factor")), FtimeConstraint(5.0 / MinsPerDay),
      FvalidityLimit(1.0 / MinsPerDay), FXMLDocument(std::make_unique<TXmlDocument>())
{
    // SetGrade acts on points of exactly this class, so lowering grades depends on it.
    TheXYPointClass = std::make_unique<TAdverseEventPoint>();
}

// Defined here because the header only declares TXmlDocument, and the unique_ptr needs the
// complete type to delete it.
TSMAdverseEvent::~TSMAdverseEvent() = default;

TQyvDataSetPtr TSMAdverseEvent::NewDataSetInstance() { return TQyvDataSetPtr(new TAdverseEventDataSet()); }

std::unique_ptr<TSerieObject> TSMAdverseEvent::NewSeriesInstance(TCalcType, TQyvDataSet *ADataSet)
{
    return std::make_unique<TAdverseEventSeries>(ADataSet);
}

void TSMAdverseEvent::SettimeConstraint(double Value) { FtimeConstraint = std::fabs(Value); }

void TSMAdverseEvent::SetvalidityLimit(double Value) { FvalidityLimit = std::fabs(Value); }

// Calculation --------------------------------------------------------------------------------------

bool TSMAdverseEvent::Calculate()
{
    TSerieMath &serieMath = GetSerieMath();
    if (serieMath.CustomCalcData.isEmpty()) {
        if (!AskDefinition())
            return true;
    } else {
        // A recalculation never asks: a stored text that does not read is an error of its own.
        try {
            FXMLDocument->LoadFromXml(serieMath.CustomCalcData);
            // The catch below takes this one as well, so an empty document and unreadable text
            // reach the user under the same message.
            if (!ReadDefinition())
                throw Exception(QStringLiteral("the document is empty"));
        } catch (const Exception &failure) {
            throw Exception(TrSmAdverseEvent("Exception: The stored adverse event definition cannot be read: %1")
                                .arg(failure.Message()));
        }
        // From here on names, units and inputs are matched by index alone, so their counts have to
        // agree.
        if (ParameterNamesCount() != static_cast<int32_t>(DataSetsIn().size()))
            throw Exception(QStringLiteral("Internal error Adverse events. Code aksmn9831"));
        // For a new calculation PrepareSetup fills DataSets instead; on both paths it has to stay
        // parallel to DataSetsIn.
        for (TQyvDataSet *input : DataSetsIn())
            DataSets.push_back(input);
    }

    if (!ConvertToCustomUnit(ParameterUnits)) {
        // Grades over values in the wrong unit would be wrong without a sign: the user is told.
        QStringList differing;
        const std::vector<TQyvDataSet *> &inputs = DataSetsIn();
        for (size_t i = 0; i < inputs.size(); ++i) {
            const QString wanted = GetParameterUnits(static_cast<int32_t>(i));
            // Names just the inputs whose unit still differs from the wanted one, for example [p0]
            // "kPa" to "mmHg".
            if (inputs[i]->GetUnitInUseY() != wanted)
                differing << QStringLiteral("%1 \"%2\" to \"%3\"")
                                 .arg(GetParameterNames(static_cast<int32_t>(i)), inputs[i]->GetUnitInUseY(), wanted);
        }
        throw Exception(TrSmAdverseEvent("Unit conversion error: %1").arg(differing.join(QStringLiteral(", "))));
    }
    if (auto *result = dynamic_cast<TAdverseEventDataSet *>(GetResultDataSet())) {
        result->validityLimit = FvalidityLimit;
        result->timeConstraint = FtimeConstraint;
    }
    // Names go in by input order and before the formulas that refer to them.
    for (int32_t i = 0; i < DataSetCount(); ++i)
        MathParser->AddParameter(GetParameterNames(i));
    for (const QString &expression : Expressions)
        MathParser->ParseAndAddFunction(expression);
    CalculateCombined(defaultName);
    MarkValidityGaps();
    // With 5 and 1 minutes the rule runs; with 1 and 1 the grades stay as computed.
    if (FtimeConstraint > FvalidityLimit)
        DemoteShortRuns();
    GetResultDataSet()->CustomCalcData = Encode();
    return true;
}

bool TSMAdverseEvent::AskDefinition()
{
    const std::unique_ptr<IAdverseEventSetup> setup = CreateAdverseEventSetup();
    if (!setup)
        throw Exception(QStringLiteral("Exception: No adverse event setup is available"));
    PrepareSetup(*setup);
    if (!setup->ShowModal())
        return false;
    FXMLDocument->LoadFromXml(setup->GetXML());
    if (!ReadDefinition())
        throw Exception(QStringLiteral("Exception: The adverse event setup gave no definition"));
    // Has to wait until the dialog is closed: PrepareSetup offered every input, and only the
    // finished formulas tell which are needed.
    DropUnusedInputs(*setup);
    return true;
}

void TSMAdverseEvent::PrepareSetup(IAdverseEventSetup &Setup)
{
    QStringList operators;
    GetAvailableCompositions(operators);
    for (const QString &name : operators)
        // A caption of "-" alone would make a separator of the menu item.
        Setup.AddOperationMenuItem(name == QStringLiteral("-") ? QStringLiteral("- ") : name, name);

    ParameterUnitsClear();
    const std::vector<TQyvDataSet *> &inputs = DataSetsIn();
    for (size_t i = 0; i < inputs.size(); ++i) {
        TQyvDataSet *input = inputs[i];
        DataSets.push_back(input);
        const QString unit = input->GetUnitInUseY();
        // The current count as index appends, so unit i belongs to input i; this relies on the
        // list being cleared above.
        SetParameterUnits(ParameterUnitsCount(), unit);
        const TBrowseItem *source = input->GetVariable();
        // An input without a variable still gets its row, with an empty parameter ID, so that rows
        // and inputs keep the same numbering.
        Setup.AddParameterRow(Format(TrSmAdverseEvent("[p%d]"), {static_cast<int32_t>(i)}, FormatSettings()), unit,
                              input->GetCaption(),
                              source ? source->GetUniqueParameterInformation().GetParameterID() : QString());
    }
    Setup.SetValidityLimit(FvalidityLimit);
    Setup.SetTimeConstraintChecked(FtimeConstraint > 0);
    Setup.SetTimeConstraint(FtimeConstraint);
    Setup.SetSerieMath(&GetSerieMath());
}

void TSMAdverseEvent::DropUnusedInputs(const IAdverseEventSetup &Setup)
{
    const QString formulas = Setup.FormulaListText();
    // Runs from the last row to the first so that a removal does not shift rows still to be
    // checked. With three inputs and the formula "[p0]>[p2]", row 2 stays, row 1 is removed and
    // row 0 is still input 0.
    for (int row = Setup.ParameterRowCount() - 1; row >= 0; --row) {
        if (FormulasUseParameter(Setup.ParameterRowCaption(row), formulas) || row >= DataSetCount())
            continue;
        // Both lists lose the same index, which keeps them parallel.
        GetSerieMath().DeleteDataSetIn(static_cast<size_t>(row));
        DataSets.erase(DataSets.begin() + row);
    }
}

// Validity and endurance ---------------------------------------------------------------------------

void TSMAdverseEvent::MarkValidityGaps()
{
    TQyvDataSet &result = *GetResultDataSet();
    // Delimiters of an earlier call would otherwise remain beside the new ones.
    result.ClearControlPoints();
    const TPointList &points = result.GetPoints();
    const double gap = FvalidityLimit + kTolerance;
    for (size_t i = 1; i < points.size(); ++i) {
        const double x = points[i - 1]->XValue;
        // Relies on points in time order. With a limit of one minute and points at 10:00, 10:01
        // and 10:05, the first step of 60 s is within 60.499 s; the second is not, so a delimiter
        // is set at 10:02. The last point gets none, and fewer than two points give none at all.
        if (points[i]->XValue - x > gap)
            result.AddControlPoint(std::make_unique<TRecordDelimiterPoint>(x + FvalidityLimit, 0));
    }
}

void TSMAdverseEvent::DemoteShortRuns()
{
    TQyvDataSet &result = *GetResultDataSet();
    // The passes read the points in place: the result's points lie in the order they were made,
    // which a pass follows far faster than it fills a copy of a few megabytes.
    const TPointList &points = result.GetPoints();
    const TControlPointList &delimiters = result.GetControlPoints();
    const size_t count = points.size();
    const double shortest = FtimeConstraint - kTolerance;
    // Goes from the highest grade down so that a lowered run joins its neighbours before the next
    // pass measures it. With a five-minute constraint, two minutes of grade 3 within ten minutes
    // of grade 2 become grade 2 and stay there; two minutes of grade 3 between zeros fall to 2, 1
    // and then 0.
    for (int32_t grade = 3; grade >= 1; --grade) {
        // Starts over for each pass and then only moves forward, because the run starts rise in
        // time.
        size_t delimiter = 0;
        for (size_t start = 0; start < count;) {
            const double startX = points[start]->XValue;
            const bool atOrAbove = GradeOf(*points[start]) >= grade;
            // The delimiter that ends the run: the first one at or after its start.
            while (delimiter < delimiters.size() && delimiters[delimiter]->XValue < startX)
                ++delimiter;
            // Past the last delimiter nothing but a change of grade or the last point ends the
            // run.
            const double limit =
                delimiter < delimiters.size() ? delimiters[delimiter]->XValue : std::numeric_limits<double>::infinity();
            size_t end = start + 1;
            // Stretches below the grade are gathered in the same way and skipped whole. As end
            // begins at start + 1, each round advances even when a single point forms the run.
            while (end < count && (GradeOf(*points[end]) >= grade) == atOrAbove && points[end]->XValue <= limit)
                ++end;
            // The length is the time from first to last point, so a lone point lasts 0. With five
            // minutes the bound is 299.501 s: 299.6 s keeps its grade, 299.4 s loses it.
            if (atOrAbove && points[end - 1]->XValue - startX < shortest)
                for (size_t i = start; i < end; ++i)
                    SetGrade(*points[i], grade - 1);
            start = end;
        }
    }
}
