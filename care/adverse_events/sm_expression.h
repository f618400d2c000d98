#pragma once

#include "plot/math/series_math_function.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TMathParser;

// Formulas over the inputs at each common X: input i feeds the parameter named
// ParameterNames[i], entering in ParameterUnits[i]; the grade at X is the number of formulas
// that are true. As an operation of its own (ctExpression) it gives no points; the adverse-event
// calculation builds on it.
class TSMExpression : public TSeriesMathFunction
{
public:
    explicit TSMExpression(TSerieMath &ASerieMath);
    ~TSMExpression() override;

    static bool ImplementsCalcType(TCalcType CalcType) { return CalcType == ctExpression; }
    // Nothing: this calculation type produces no points.
    bool Calculate() override;

    // Inputs by position, not owned: nullptr out of range; a write replaces in range and appends
    // otherwise.
    TQyvDataSet *GetDatasets(int32_t Index) const;
    void SetDatasets(int32_t Index, TQyvDataSet *Value);
    int32_t DataSetCount() const { return static_cast<int32_t>(DataSets.size()); }
    void DataSetsClear() { DataSets.clear(); }

    // Formula texts: empty out of range; a text that is blank after trimming is not stored, any
    // other is stored as it stands, replacing in range and appending otherwise.
    QString GetExpression(int32_t Index) const;
    void SetExpression(int32_t Index, const QString &Value);
    int32_t ExpressionCount() const { return static_cast<int32_t>(Expressions.size()); }
    void ExpressionsClear() { Expressions.clear(); }

    // The names by which the formulas refer to the inputs; written as formulas are.
    QString GetParameterNames(int32_t Index) const;
    void SetParameterNames(int32_t Index, const QString &Value);
    int32_t ParameterNamesCount() const { return static_cast<int32_t>(ParameterNames.size()); }
    void ParameterNamesClear() { ParameterNames.clear(); }

    // The units the inputs enter the formulas in; blank allowed.
    QString GetParameterUnits(int32_t Index) const;
    void SetParameterUnits(int32_t Index, const QString &Value);
    int32_t ParameterUnitsCount() const { return static_cast<int32_t>(ParameterUnits.size()); }
    void ParameterUnitsClear() { ParameterUnits.clear(); }

protected:
    // Sets every parameter from its input's converted value, then adds a point of the result
    // kind with Y = the number of true formulas.
    void CalculatePoint(const TPointInfoList &PointInfos, int32_t InterpolatedCount, double X) override;

    std::vector<TQyvDataSet *> DataSets;
    QStringList Expressions;
    std::unique_ptr<TMathParser> MathParser;
    QStringList ParameterNames;
    QStringList ParameterUnits;
    // The kind of the result points, made through its Create (X, Y).
    std::unique_ptr<TXYPoint> TheXYPointClass;

private:
    int32_t PositionOf(const TQyvDataSet *DataSet, size_t Hint) const;
};
