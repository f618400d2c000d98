#pragma once

#include "core/datasets/calc_type.h"
#include "core/datasets/qyv_data_set.h"
#include "core/units/unit_converter.h"
#include "platform/base/tobject.h"
#include "plot/math/plug_in.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TSerieObject;

// Runs one series operation at a time: the caller chooses CalcType and its parameters, adds the
// inputs, calls DoCalc and takes over the result data sets (a series made on a result keeps it
// when the engine lets go of it).
class TSerieMath : public TComponent
{
public:
    explicit TSerieMath(QObject *AOwner = nullptr);
    ~TSerieMath() override;
    QString ClassName() const override { return QStringLiteral("TSerieMath"); }

    TCalcType GetCalcType() const { return FCalcType; }
    void SetCalcType(TCalcType Value) { FCalcType = Value; }
    // Operand of the constant operations, cluster interval in days; 0 after every calculation.
    double Constant = 0;
    // Operation-specific text; emptied after every calculation.
    QString CustomCalcData;
    TQyvDataSetCalculationBase GetDataSetCalculationBase() const { return FDataSetCalculationBase; }
    // Also decides whether X is taken from the ordinal numbers.
    void SetDataSetCalculationBase(TQyvDataSetCalculationBase Value);
    bool GetOrdinal() const { return FOrdinal; }
    bool DoNotInterpolate = false;
    bool UseOnlyLeastCommonInterval = false;
    // Not owned; forgotten when the converter goes away.
    TUnitConverter *GetUnitConverter() const { return FUnitConverter.data(); }
    void SetUnitConverter(TUnitConverter *Value) { FUnitConverter = Value; }
    QString PluginModuleFullFileName;
    int32_t PluginModuleFunctionNo = 0;
    // The loaded math plug-ins, in the order loaded.
    std::vector<std::unique_ptr<TPlugIn>> PluginList;
    // False unloads every plug-in. True drops the entries whose file is gone and loads every
    // library of the plug-in folder that no entry holds; a file that does not load is skipped.
    void RefreshPlugins(bool LoadPlugins);
    QString GetVersion() const { return QStringLiteral("Ver 1.0 2000-09-20"); }
    void SetVersion(const QString &) {}
    double HistogramDependencySplitter = 0;

    // Inputs of the next calculation in the order added; not owned.
    const std::vector<TQyvDataSet *> &GetDataSetsIn() const { return FDataSetsIn; }
    // Takes the input at Index out of the running calculation, for an operation whose definition
    // does not use it; nothing outside the inputs.
    void DeleteDataSetIn(size_t Index);
    // Results of the last calculation; each holds one use by the engine.
    const std::vector<TQyvDataSet *> &GetResulTQyvDataSets() const { return FResulTQyvDataSets; }
    // Whether this calculation computes only where every input has data.
    bool GetLeastCommonInterval() const { return FLeastCommonInterval; }

    // Adds the series' data set as an input when the operation of CalcType takes the series.
    bool AddSeries(TSerieObject &ASeries);
    // Adds a data set as an input as it is, for recomputing a result from its ancestors.
    void AddDataSetIn(TQyvDataSet *ADataSet) { FDataSetsIn.push_back(ADataSet); }
    // Runs the operation over the inputs. False without inputs, without an operation for the
    // calculation type (but for ctNOP, which asks for nothing), and when the operation could not
    // give a sound result (its inputs' units cannot be converted to each other, a plug-in that
    // is not loaded or gave output of the wrong shape).
    bool DoCalc();
    // Lets go of every result (a result taken over by a series survives).
    void EmptyResulTQyvDataSets();

    // For the running operation: the result being filled.
    TQyvDataSet *GetResulTQyvDataSet() const { return FResulTQyvDataSet; }
    void SetResulTQyvDataSet(TQyvDataSet *Value) { FResulTQyvDataSet = Value; }
    // Makes a fresh result of the kind CalcType gives, holding the engine's use.
    void StartResultDataSet();
    // Makes the current result the next entry of the results.
    void AppendResultDataSet();

private:
    // Lets go of the current result unless it is one of the results.
    void ReleaseCurrentResult();
    void FinishCalculation();

    TCalcType FCalcType = ctPlus;
    TQyvDataSetCalculationBase FDataSetCalculationBase;
    bool FOrdinal = false;
    bool FLeastCommonInterval = false;
    QPointer<TUnitConverter> FUnitConverter;
    std::vector<TQyvDataSet *> FDataSetsIn;
    std::vector<TQyvDataSet *> FResulTQyvDataSets;
    TQyvDataSet *FResulTQyvDataSet = nullptr;
};
