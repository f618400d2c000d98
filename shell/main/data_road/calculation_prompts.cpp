/*
 * Asks the user for the numbers that calculations need and repeats each question until the answer
 * is usable or the box is cancelled. The two constant questions share one loop and differ in their
 * texts and in the test they pass to it. The cluster question has its own loop, because it starts
 * from a stored value and writes the accepted one back.
 */
#include "shell/main/data_road/calculation_prompts.h"

#include "core/environment/settings_paths.h"
#include "core/format/float_format.h"
#include "platform/base/exception.h"
#include "shell/services/dialog_services.h"
#include "shell/settings/vorel_state_control.h"

#include <QCoreApplication>
#include <cmath>
#include <functional>

namespace {

constexpr double CalculationDefaultClusterMinutes = 30;
constexpr double CalculationMinutesPerDay = 1440;

const QString &CalculationClusterSizeName()
{
    static const QString name = QStringLiteral("Cluster Size");
    return name;
}

QString CalculationTr(const char *Text) { return QCoreApplication::translate("TMainActions", Text); }

std::optional<double> AskAcceptedConstant(const QString &Caption, const QString &Prompt,
                                          const std::function<bool(double)> &Acceptable, const FormatSettings &Settings)
{
    // The first box opens empty; after a refusal it shows the rejected text again, so the user can
    // correct it.
    QString last;
    for (;;) {
        const std::optional<QString> answer = DialogServices().InputBox(Caption, Prompt, last);
        if (!answer)
            return std::nullopt;
        double value = 0;
        // Acceptable sees only text that parsed as a number under the given format settings.
        if (TryStrToFloat(*answer, value, Settings) && Acceptable(value))
            return value;
        last = *answer;
    }
}

double StoredClusterMinutes(TVorelStateControl &State)
{
    double minutes = CalculationDefaultClusterMinutes;
    try {
        State.GetFloat(HKEY_CURRENT_USER, RegPathGeneral, CalculationClusterSizeName(), minutes);
    } catch (const Exception &) {
        minutes = CalculationDefaultClusterMinutes; // a value of another type counts as missing
    }
    // A stored zero, negative, infinite or NaN value is replaced by 30 as well, so the caller gets
    // a positive finite number.
    return std::isfinite(minutes) && minutes > 0 ? minutes : CalculationDefaultClusterMinutes;
}

} // namespace

std::optional<double> AskConstantToAdd(const FormatSettings &Settings)
{
    return AskAcceptedConstant(
        CalculationTr("Add constant value"),
        CalculationTr("Enter a constant value to add to all points in the series."),
        [](double value) { return value != 0; }, Settings);
}

std::optional<double> AskConstantToMultiplyWith(const FormatSettings &Settings)
{
    // Multiplying by 1 would change nothing and 0 would flatten the series, so both are asked
    // again.
    return AskAcceptedConstant(
        CalculationTr("Multiply with constant value"),
        CalculationTr("Enter a constant value to multiply with all points in the series."),
        [](double value) { return value != 0 && value != 1; }, Settings);
}

std::optional<double> AskClusterLength(TVorelStateControl &State, const FormatSettings &Settings)
{
    double minutes = StoredClusterMinutes(State);
    for (;;) {
        const std::optional<QString> answer =
            DialogServices().InputBox(CalculationTr("Cluster Size"), CalculationTr("Enter cluster size in minutes."),
                                      FloatToStrF(minutes, ffGeneral, 4, 4, Settings));
        if (!answer)
            return std::nullopt;
        double value = 0;
        // Unparsable or non-finite input leaves minutes alone, so the box returns with the
        // previous proposal.
        if (!TryStrToFloat(*answer, value, Settings) || !std::isfinite(value))
            continue;
        // Taken over before the sign test: after -5 the question comes back showing -5, and
        // nothing is stored.
        minutes = value;
        if (value > 0) {
            // Minutes are stored but days are returned: an answer of 90 is saved as 90 and yields
            // 90 / 1440 = 0.0625.
            State.SetFloat(HKEY_CURRENT_USER, RegPathGeneral, CalculationClusterSizeName(), value);
            return value / CalculationMinutesPerDay;
        }
    }
}
