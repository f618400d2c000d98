/*
 * Turns the definition stored with a result into text for display. Each call decodes
 * CustomCalcData into a temporary operation and reads formulas, limits and parameter names from
 * that, so nothing is kept between calls. The long text repeats the formulas with captions in
 * place of parameter names, taking the data set's ancestors as the inputs, in parameter order.
 */
#include "care/adverse_events/adverse_event_definition_text.h"

#include "care/adverse_events/sm_adverse_event.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/sysutils_format.h"
#include "core/format/time_routines.h"
#include "plot/math/serie_math.h"

#include <QCoreApplication>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString TrAdverseEventDefinitionText(const char *text)
{
    return QCoreApplication::translate("TAdverseEventSeries", text);
}

// The definition read into a temporary calculation, so that the texts read it as a
// calculation does.
class TDecodedDefinition
{
public:
    explicit TDecodedDefinition(const TQyvDataSet &DataSet) : FOperation(FSerieMath)
    {
        // The outcome is kept because both texts must ask Decoded() before they read the
        // operation; when it is false they return an empty string.
        FDecoded = FOperation.Decode(DataSet.CustomCalcData);
    }
    bool Decoded() const { return FDecoded; }
    const TSMAdverseEvent &Operation() const { return FOperation; }

private:
    // Declared ahead of FOperation, which is constructed with it: members are initialised in order
    // of declaration and destroyed in reverse, so the operation does not outlive it.
    TSerieMath FSerieMath;
    TSMAdverseEvent FOperation;
    bool FDecoded = false;
};

QString FormulaLines(const TSMAdverseEvent &Operation)
{
    QString text;
    for (int32_t i = 0; i < Operation.ExpressionCount(); ++i)
        text += Operation.GetExpression(i) + kCrLf;
    return text;
}

// The formula with every parameter name (in any letter case, as the parser reads it) replaced
// in one pass by its input's caption in square brackets; names without an input stay.
QString WithInputCaptions(const QString &Formula, const TSMAdverseEvent &Operation,
                          const std::vector<TQyvDataSet *> &Inputs)
{
    QString text;
    for (qsizetype at = 0; at < Formula.size();) {
        std::optional<int32_t> named;
        // The first name in parameter order that starts at this position is taken. Parameter i
        // stands for input i, and the second bound keeps the index valid for Inputs below.
        for (int32_t i = 0; i < Operation.ParameterNamesCount() && i < static_cast<int32_t>(Inputs.size()); ++i) {
            const QString name = Operation.GetParameterNames(i);
            if (QStringView(Formula).mid(at).startsWith(name, Qt::CaseInsensitive)) {
                named = i;
                break;
            }
        }
        if (!named) {
            text += Formula[at++];
            continue;
        }
        // The caption goes straight to the output and the scan resumes after the name in the
        // formula, so a parameter name that occurs inside a caption is not replaced in turn. With
        // the name "a" and the caption "Pressure", "A>5" becomes "[Pressure]>5".
        text += QLatin1Char('[') + Inputs[static_cast<size_t>(*named)]->GetCaption() + QLatin1Char(']');
        at += Operation.GetParameterNames(*named).size();
    }
    return text;
}

} // namespace

QString ShortDefinitionText(const TQyvDataSet &DataSet)
{
    const TDecodedDefinition definition(DataSet);
    return definition.Decoded() ? FormulaLines(definition.Operation()) : QString();
}

QString LongDefinitionText(const TQyvDataSet &DataSet, const FormatSettings &Settings)
{
    const TDecodedDefinition definition(DataSet);
    if (!definition.Decoded())
        return QString();
    const TSMAdverseEvent &operation = definition.Operation();
    QString text = FormulaLines(operation);
    text += kCrLf +
            Format(TrAdverseEventDefinitionText("Values are valid up to: %s"),
                   {TimeToHHNNSS(operation.GetvalidityLimit(), Settings)}, Settings) +
            kCrLf;
    text += kCrLf +
            Format(TrAdverseEventDefinitionText("Adverse event grades must have a duration of at least: %s"),
                   {TimeToHHNNSS(operation.GettimeConstraint(), Settings)}, Settings) +
            kCrLf;
    text += kCrLf;
    for (int32_t i = 0; i < operation.ExpressionCount(); ++i)
        text += WithInputCaptions(operation.GetExpression(i), operation, DataSet.GetAncestorDataSets()) + kCrLf;
    return text;
}
