#include "care/adverse/calculation_result_flag.h"
#include "care/adverse/math_composition.h"
#include "care/adverse/math_operands.h"
#include "care/adverse/math_parser.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"

#include <array>

// The formula text of an adverse event (UTF-8, as the definition file gives it) over the
// parameters [p0], [p1] and [p2]: parsed, shown as text and evaluated for a few parameter values.
VOREL_FUZZ_TARGET(adverse_expression)
{
    TFuzzEnvironment::Begin(kName);
    TMathParser parser{FormatSettings()};
    std::array<TMC_SingleParameter *, 3> parameters{};
    for (size_t i = 0; i < parameters.size(); ++i)
        parameters[i] = parser.AddParameter(QStringLiteral("[p%1]").arg(i));
    try {
        parser.ParseAndAddFunction(QString::fromUtf8(InputBytes(Data, Size)));
    } catch (const Exception &) {
        return;
    }
    TMathComposition *function = parser.GetListWithFunctions().front();
    function->GetAsString(FormatSettings());
    for (const double value : {0.0, 1.0, -2.5, 1e308}) {
        for (TMC_SingleParameter *parameter : parameters)
            parameter->SetValue(value);
        TCalculationResultFlag flag = crfOK;
        function->Calculate(flag);
    }
}
