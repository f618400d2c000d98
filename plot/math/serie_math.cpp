/*
 * Runs a calculation over a list of input data sets and keeps its results until the next run or
 * until they are emptied. DoCalc sorts the inputs, opens a first result, lets the operation
 * registered for FCalcType fill and append results, then clears the inputs and the one-time
 * parameters. The result being filled and the list of finished ones may name the same data set, so
 * the engine's single use of it must be given up only once. The plug-in list is kept apart from
 * this by RefreshPlugins.
 */
#include "plot/math/serie_math.h"

#include "core/series/serie_object.h"
#include "plot/math/series_math_function.h"

#include <QFileInfo>
#include <algorithm>

TSerieMath::TSerieMath(QObject *AOwner) : TComponent(AOwner) {}

TSerieMath::~TSerieMath()
{
    // The current result goes first, because the check for whether it is also in the list needs
    // the list still filled; the other way round its use would be given up twice.
    ReleaseCurrentResult();
    EmptyResulTQyvDataSets();
}

void TSerieMath::SetDataSetCalculationBase(TQyvDataSetCalculationBase Value)
{
    FDataSetCalculationBase = Value;
    FOrdinal = Value.Contains(dsciOrdinalXScale);
}

bool TSerieMath::AddSeries(TSerieObject &ASeries)
{
    // Created only to ask whether it takes the series; DoCalc makes another one for the
    // calculation.
    const std::unique_ptr<TSeriesMathFunction> operation = CreateSeriesMathFunction(FCalcType, *this);
    if (!operation || !operation->HandlesSeries(ASeries))
        return false;
    FDataSetsIn.push_back(ASeries.GetDataSet());
    return true;
}

void TSerieMath::DeleteDataSetIn(size_t Index)
{
    if (Index < FDataSetsIn.size())
        FDataSetsIn.erase(FDataSetsIn.begin() + static_cast<std::ptrdiff_t>(Index));
}

void TSerieMath::EmptyResulTQyvDataSets()
{
    // Swapping first leaves the member list empty before any data set is let go, so it never holds
    // a pointer to a destroyed one.
    std::vector<TQyvDataSet *> results;
    results.swap(FResulTQyvDataSets);
    for (TQyvDataSet *result : results)
        TQyvDataSet::TryDestroy(result);
}

void TSerieMath::ReleaseCurrentResult()
{
    TQyvDataSet *current = FResulTQyvDataSet;
    FResulTQyvDataSet = nullptr;
    if (current && std::find(FResulTQyvDataSets.begin(), FResulTQyvDataSets.end(), current) == FResulTQyvDataSets.end())
        TQyvDataSet::TryDestroy(current);
}

void TSerieMath::StartResultDataSet()
{
    ReleaseCurrentResult();
    TQyvDataSetPtr created = CreateDataSet(FCalcType);
    if (!created)
        return;
    // From here the use count keeps the result alive instead of the smart pointer, and AddUser(1)
    // is the engine's own use.
    TQyvDataSet *result = created.release();
    result->AddUser(1);
    result->SetCalcType(FCalcType);
    result->SetCalcConstant(Constant);
    result->SetDataSetCalculationBase(FDataSetCalculationBase);
    result->SetOrdinalValuesHasBeenSet(FOrdinal);
    result->SetSortOrderOrdinal(FOrdinal);
    // The first matching flag wins, so an absolute date scale takes precedence over a relative
    // one, and that over plain values.
    if (FDataSetCalculationBase.Contains(dsci1900DateTimeXScale))
        result->SetSupportedAxisFormats_X({sac1900DateTime, sacOrdinal});
    else if (FDataSetCalculationBase.Contains(dsciRelativeDateTimeXScale))
        result->SetSupportedAxisFormats_X({sacOrdinal, sacElapsedTime});
    else if (FDataSetCalculationBase.Contains(dsciValueXScale))
        result->SetSupportedAxisFormats_X({sacValue, sacOrdinal});
    else
        result->SetSupportedAxisFormats_X({sacOrdinal});
    FResulTQyvDataSet = result;
}

void TSerieMath::AppendResultDataSet()
{
    // Appending the same result twice has no effect; a second entry would make the engine give up
    // its one use twice.
    if (FResulTQyvDataSet &&
        std::find(FResulTQyvDataSets.begin(), FResulTQyvDataSets.end(), FResulTQyvDataSet) == FResulTQyvDataSets.end())
        FResulTQyvDataSets.push_back(FResulTQyvDataSet);
}

void TSerieMath::FinishCalculation()
{
    ReleaseCurrentResult();
    FDataSetsIn.clear();
    Constant = 0;
    CustomCalcData.clear();
}

bool TSerieMath::DoCalc()
{
    // These operations are held to the X range that all inputs cover, whatever
    // UseOnlyLeastCommonInterval says.
    static constexpr TCalcType forcedCommonInterval[] = {ctPlus, ctDivide, ctMultiply, ctMinus, ctYvsY, ctAdverseEvent};
    FLeastCommonInterval = std::find(std::begin(forcedCommonInterval), std::end(forcedCommonInterval), FCalcType) !=
                               std::end(forcedCommonInterval) ||
                           UseOnlyLeastCommonInterval;
    // Done before the check for inputs, so a call without any also leaves no results of an earlier
    // run behind.
    EmptyResulTQyvDataSets();
    if (FDataSetsIn.empty()) {
        Constant = 0;
        CustomCalcData.clear();
        return false;
    }
    bool calculated = true;
    try {
        // The walk over common X values looks only at the next point of each input and therefore
        // needs the points in order.
        for (TQyvDataSet *input : FDataSetsIn)
            input->DoQuickSort();
        StartResultDataSet();
        if (const std::unique_ptr<TSeriesMathFunction> operation = CreateSeriesMathFunction(FCalcType, *this))
            calculated = operation->Calculate();
        else
            calculated = FCalcType == ctNOP;
        for (TQyvDataSet *result : FResulTQyvDataSets)
            result->UpdateDataInformation(nullptr, nullptr);
    } catch (...) {
        // Without this the inputs and parameters of the failed run would leak into the next one.
        FinishCalculation();
        throw;
    }
    FinishCalculation();
    if (!calculated)
        EmptyResulTQyvDataSets();
    return calculated;
}

void TSerieMath::RefreshPlugins(bool LoadPlugins)
{
    if (!LoadPlugins) {
        PluginList.clear();
        return;
    }
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = PluginList.size(); i-- > 0;)
        if (!QFileInfo::exists(PluginList[i]->FullFileName))
            PluginList.erase(PluginList.begin() + static_cast<std::ptrdiff_t>(i));
    // Names are compared exactly: the file system tells them apart by letter case.
    for (const QString &file : FindMathPluginFiles(MathPluginFolder())) {
        if (std::any_of(PluginList.begin(), PluginList.end(),
                        [&file](const std::unique_ptr<TPlugIn> &p) { return p->FullFileName == file; }))
            continue;
        auto plugIn = std::make_unique<TPlugIn>();
        plugIn->Handle = std::make_unique<TMathPluginLibrary>();
        // On failure the new entry and its library handle are destroyed here, before the list has
        // seen them.
        if (!plugIn->Handle->Load(file))
            continue;
        plugIn->FullFileName = file;
        plugIn->Loaded = true;
        plugIn->Active = true;
        plugIn->Description = plugIn->Handle->Describe();
        plugIn->GroupName = plugIn->Handle->GroupName();
        plugIn->Functions = plugIn->Handle->FunctionNames();
        PluginList.push_back(std::move(plugIn));
    }
}
