/*
 * Fills the process-wide registry through which a calculation type is turned into an operation
 * object, a result data set and a series. Each entry pairs a name with the static answers and the
 * constructor of one operation class. The lookup takes the first entry that implements a type, so
 * the sequence here decides between entries that claim the same one.
 */
#include "plot/math/series_math_operations.h"

#include "plot/math/series_math_operations_cluster.h"
#include "plot/math/series_math_operations_combined.h"
#include "plot/math/series_math_operations_constant.h"
#include "plot/math/series_math_operations_dependent_histogram.h"
#include "plot/math/series_math_operations_histogram.h"
#include "plot/math/series_math_operations_merge.h"
#include "plot/math/series_math_operations_pair.h"
#include "plot/math/series_math_operations_plugin.h"

// An entry is recognised by its name string alone, so a class registered under a name already
// taken is silently left out.
void RegisterSeriesMathOperations()
{
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMAddConstant>(QStringLiteral("TSMAddConstant")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMCluster>(QStringLiteral("TSMCluster")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMDivision>(QStringLiteral("TSMDivision")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMHistogram>(QStringLiteral("TSMHistogram")));
    RegisterSerieMathOperation(
        TSeriesMathFunctionClass::Of<TSMDependentHistogram>(QStringLiteral("TSMDependentHistogram")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMMedian>(QStringLiteral("TSMMedian")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMMerge>(QStringLiteral("TSMMerge")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMMultiplication>(QStringLiteral("TSMMultiplication")));
    RegisterSerieMathOperation(
        TSeriesMathFunctionClass::Of<TSMMultiplyWithConstant>(QStringLiteral("TSMMultiplyWithConstant")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMPlugin>(QStringLiteral("TSMPlugin")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMRegression>(QStringLiteral("TSMRegression")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMSubtract>(QStringLiteral("TSMSubtract")));
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMSummation>(QStringLiteral("TSMSummation")));
    // TSMAverage derives from TSMSummation and must hide its ImplementsCalcType; otherwise this
    // entry would answer for ctPlus and ctSum instead of ctMean.
    RegisterSerieMathOperation(TSeriesMathFunctionClass::Of<TSMAverage>(QStringLiteral("TSMAverage")));
    RegisterSerieMathOperation(
        TSeriesMathFunctionClass::Of<TSMMeanAndStdDevAndSEM>(QStringLiteral("TSMMeanAndStdDevAndSEM")));
}
