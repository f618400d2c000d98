/*
 * Runs a function of a loaded math plug-in over the inputs and stores what it returns. Calculate
 * finds the plug-in, lets InputTable flatten the inputs into rows of X and one value per further
 * column, calls the library, and checks the shape of the output before MakeResults turns each
 * output column into a data set. NaN stands for a missing value in both directions. The results
 * also remember the plug-in, function and custom data, which a later recalculation needs.
 */
#include "plot/math/series_math_operations_plugin.h"

#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "plot/math/plug_in.h"
#include "plot/math/serie_math.h"
#include "plot/table/series_table.h"

#include <cmath>

namespace {

// The first match in this order wins when the base contains several scales; without any of them X
// is read as a date and time.
TSerieAxisCapabilities UsedXFormat(TQyvDataSetCalculationBase Base)
{
    if (Base.Contains(dsciOrdinalXScale))
        return sacOrdinal;
    if (Base.Contains(dsci1900DateTimeXScale))
        return sac1900DateTime;
    if (Base.Contains(dsciRelativeDateTimeXScale))
        return sacElapsedTime;
    if (Base.Contains(dsciValueXScale))
        return sacValue;
    return sac1900DateTime;
}

// The inputs as the table shows them: a plain series per input that reads it as the
// calculation base asks.
TMathPluginTable InputTable(const std::vector<TQyvDataSet *> &Inputs, TQyvDataSetCalculationBase Base, bool Interpolate,
                            QStringList &Names)
{
    // Declared before the table so that the series outlive it: the table is given bare pointers to
    // them.
    std::vector<std::unique_ptr<TSerie>> series;
    TSeriesTable table;
    table.SetDetails(false);
    table.SetBuildOnlyPartOfTable(false);
    table.SetInterpolate(Interpolate);
    for (TQyvDataSet *input : Inputs) {
        auto serie = std::make_unique<TSerie>(input);
        if (Base.Contains(dsciIndex))
            serie->SetUseIndex100(true);
        if (Base.Contains(dsciSynchronized))
            serie->SetSynchronizeState(ssSynchronized);
        serie->SetUsedPlotFormat(UsedXFormat(Base));
        Names.append(serie->GetCaption());
        table.AddSeriesToStructure(serie.get());
        series.push_back(std::move(serie));
    }
    TMathPluginTable result;
    // The row length counts the X column, so the values of the series start at column 1.
    result.RowLength = table.GetNoOfColumns();
    // The rows go straight into the plug-in's table: no table of rows and cells is kept for
    // them. At most one row per input point; room never written costs address space only.
    size_t points = 0;
    for (const TQyvDataSet *input : Inputs)
        points += input->GetPoints().size();
    result.Values.reserve(points * static_cast<size_t>(result.RowLength));
    table.VisitRows([&table, &result](double X, std::span<const TSinglePoint> Cells) {
        result.Values.push_back(X);
        for (int32_t column = 1; column < result.RowLength; ++column) {
            const void *value = table.CellValueOf(X, Cells, column);
            // CellValueOf answers with an address. Only when that is the table's current double
            // does the cell hold a number; anything else goes to the plug-in as NaN.
            result.Values.push_back(value == &table.GetCurrentDouble() ? table.GetCurrentDouble() : std::nan(""));
        }
    });
    table.ClearAllSeries();
    return result;
}

} // namespace

// The first entry with the chosen file name decides: if that one is not loaded the answer is null,
// and no later entry is tried.
TPlugIn *TSMPlugin::UsedPlugIn() const
{
    for (const std::unique_ptr<TPlugIn> &plugIn : GetSerieMath().PluginList)
        if (plugIn->FullFileName == GetSerieMath().PluginModuleFullFileName)
            return plugIn->Loaded ? plugIn.get() : nullptr;
    return nullptr;
}

bool TSMPlugin::Calculate()
{
    TSeriesMathFunction::Calculate();
    TPlugIn *plugIn = UsedPlugIn();
    if (plugIn == nullptr)
        return false;
    TMathPluginLibrary &library = *plugIn->Handle;
    if (!library.HasCalculate())
        throw Exception(QStringLiteral("Exception:Not a correct plugin"));
    TSerieMath &math = GetSerieMath();
    const int32_t functionNo = math.PluginModuleFunctionNo;
    // Kept on the plug-in entry because MakeResults reads it there to choose ancestors and result
    // numbers.
    plugIn->OneToOne = library.OneToOne(functionNo);
    QStringList names;
    const TMathPluginTable input =
        InputTable(DataSetsIn(), math.GetDataSetCalculationBase(), library.InterpolationRequested(functionNo), names);
    const std::unique_ptr<TMathPluginOutput> output = library.Calculate(functionNo, names, input, math.CustomCalcData);
    const auto outputs = static_cast<size_t>(output->Names().size());
    // A row holds X and one value per name, so two names need a first row of three values.
    if (outputs == 0 || output->RowCount() == 0 || output->Row(0).size() != outputs + 1)
        return false;
    // Checked before anything is stored: a longer row would be read beyond the results.
    for (int32_t row = 1; row < output->RowCount(); ++row)
        if (output->Row(row).size() > outputs + 1)
            throw Exception(
                QStringLiteral("Exception:The plug-in returned row %1 longer than its first row").arg(row + 1));
    MakeResults(*plugIn, *output);
    return true;
}

void TSMPlugin::MakeResults(const TPlugIn &PlugIn, const TMathPluginOutput &Output)
{
    const TSerieMath &math = GetSerieMath();
    const QStringList &names = Output.Names();
    const auto outputs = static_cast<size_t>(names.size());
    std::vector<std::vector<std::unique_ptr<TXYPoint>>> points(outputs);
    // At most one point per row and output; room never written costs address space only.
    for (std::vector<std::unique_ptr<TXYPoint>> &list : points)
        list.reserve(static_cast<size_t>(Output.RowCount()));
    for (int32_t r = 0; r < Output.RowCount(); ++r) {
        const std::span<const double> row = Output.Row(r);
        // Column 0 is the X shared by the row, so column j belongs to output j - 1: a row of 5,
        // NaN, 7 adds only the point (5, 7), to the second output.
        for (size_t j = 1; j < row.size(); ++j)
            if (!std::isnan(row[j]))
                points[j - 1].push_back(std::make_unique<TXYPoint>(row[0], row[j]));
    }
    const std::vector<TQyvDataSet *> inputs = DataSetsIn();
    // Results are tied to single inputs only if their numbers agree; otherwise every result
    // descends from all inputs.
    const bool ownInputs = PlugIn.OneToOne && outputs == inputs.size();
    for (size_t i = 0; i < outputs; ++i) {
        // The first result data set is already there; starting another for it would leave an empty
        // one in front.
        if (i > 0)
            StartResultDataSet();
        TQyvDataSet &result = *GetResultDataSet();
        if (Output.AxisFormats != 0)
            result.SetSupportedAxisFormats_X(TTheSerieAxisCapabilities::FromBits(Output.AxisFormats));
        // This and the next two values are what TSeriesMotor::Recompute hands back to the engine
        // to repeat the calculation.
        result.CustomCalcData = Output.CustomCalcData;
        result.PlugInFullFileName = PlugIn.FullFileName;
        result.PluginFunctionNo = math.PluginModuleFunctionNo;
        // A one-to-one result is recalculated from its own input alone and is then the first and
        // only one; the others must be picked again by their column.
        result.SetAfterCalcUseDataSetNumber(PlugIn.OneToOne ? 0 : static_cast<int32_t>(i));
        result.AddPoints(std::move(points[i]));
        FinishResult(names[static_cast<qsizetype>(i)], ownInputs ? std::vector<TQyvDataSet *>{inputs[i]} : inputs);
    }
}
