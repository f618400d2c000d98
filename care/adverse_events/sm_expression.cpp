/*
 * Counts how many formulas hold for the input values at one X and adds that count as the Y of a
 * result point. Inputs, parameter names and units are lists matched by position, and
 * CalculatePoint uses the same position to reach the parser's parameter. The parser's parameters
 * must therefore stand in input order, and its functions must be in place, before points are
 * calculated. Nothing here fills the parser from the stored texts.
 */
#include "care/adverse_events/sm_expression.h"

#include "care/adverse/math_operands.h"
#include "care/adverse/math_parser.h"
#include "platform/base/exception.h"

#include <algorithm>

namespace {

// Replaces the entry in range, appends otherwise.
template <typename List, typename Value>
void PutAt(List &list, int32_t Index, const Value &value)
{
    // An index past the end does not pad the list: writing index 5 into a list of two entries puts
    // the value at index 2. A negative index appends too.
    if (Index >= 0 && Index < static_cast<int32_t>(list.size()))
        list[Index] = value;
    else
        list.push_back(value);
}

QString TextAt(const QStringList &list, int32_t Index)
{
    return Index >= 0 && Index < list.size() ? list[Index] : QString();
}

} // namespace

TSMExpression::TSMExpression(TSerieMath &ASerieMath)
    : TSeriesMathFunction(ASerieMath), MathParser(std::make_unique<TMathParser>()),
      TheXYPointClass(std::make_unique<TXYPoint>())
{
}

TSMExpression::~TSMExpression() = default;

bool TSMExpression::Calculate() { return true; }

TQyvDataSet *TSMExpression::GetDatasets(int32_t Index) const
{
    return Index >= 0 && Index < DataSetCount() ? DataSets[static_cast<size_t>(Index)] : nullptr;
}

void TSMExpression::SetDatasets(int32_t Index, TQyvDataSet *Value)
{
    if (Index >= 0 && Index < DataSetCount())
        DataSets[static_cast<size_t>(Index)] = Value;
    else
        DataSets.push_back(Value);
}

QString TSMExpression::GetExpression(int32_t Index) const { return TextAt(Expressions, Index); }

void TSMExpression::SetExpression(int32_t Index, const QString &Value)
{
    // A blank text is ignored even for an index in range, so an existing formula can't be blanked
    // this way; ExpressionsClear is the way to remove formulas.
    if (!Value.trimmed().isEmpty())
        PutAt(Expressions, Index, Value);
}

QString TSMExpression::GetParameterNames(int32_t Index) const { return TextAt(ParameterNames, Index); }

void TSMExpression::SetParameterNames(int32_t Index, const QString &Value)
{
    if (!Value.trimmed().isEmpty())
        PutAt(ParameterNames, Index, Value);
}

QString TSMExpression::GetParameterUnits(int32_t Index) const { return TextAt(ParameterUnits, Index); }

// No blank test here, unlike the names: an empty unit is valid and has to keep its slot beside its
// name.
void TSMExpression::SetParameterUnits(int32_t Index, const QString &Value) { PutAt(ParameterUnits, Index, Value); }

// Gives -1 for a data set that is not an input. When one data set is entered twice, the hint is
// what tells the two positions apart, since the search finds the first.
int32_t TSMExpression::PositionOf(const TQyvDataSet *DataSet, size_t Hint) const
{
    // The cursors come in input order, so the hint is almost always right.
    if (Hint < DataSets.size() && DataSets[Hint] == DataSet)
        return static_cast<int32_t>(Hint);
    const auto found = std::find(DataSets.begin(), DataSets.end(), DataSet);
    return found == DataSets.end() ? -1 : static_cast<int32_t>(found - DataSets.begin());
}

void TSMExpression::CalculatePoint(const TPointInfoList &PointInfos, int32_t, double X)
{
    const std::vector<TMC_SingleParameter *> &parameters = MathParser->GetListWithParameters();
    for (size_t i = 0; i < PointInfos.size(); ++i) {
        const TQyvDataSetPointInfo &cursor = *PointInfos[i];
        const int32_t position = PositionOf(cursor.DataSet, i);
        // Raises for a cursor of an unknown data set and also when the parser has fewer parameters
        // than there are inputs.
        if (position < 0 || static_cast<size_t>(position) >= parameters.size())
            throw Exception(QStringLiteral("Exception: Dataset mapping error in TSMAdverseEvent"));
        parameters[static_cast<size_t>(position)]->SetValue(cursor.ConvertedValue());
    }
    // Evaluated only after the loop has set the parameters, as a formula may use several of them.
    // With three formulas of which two are true, the point gets Y = 2.
    const std::vector<TMathComposition *> &functions = MathParser->GetListWithFunctions();
    const auto grade = std::count_if(functions.begin(), functions.end(),
                                     [](TMathComposition *function) { return function->Evaluate(); });
    AddResultPoint(TheXYPointClass->Create(X, static_cast<double>(grade)));
}
