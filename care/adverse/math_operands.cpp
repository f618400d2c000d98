/*
 * Formats a number with the caller's settings and trims a parameter's name before storing it.
 */
#include "care/adverse/math_operands.h"

#include "core/format/float_format.h"
#include "platform/base/string_helpers.h"

QString TMC_ConstantValue::GetAsString(const FormatSettings &settings) const { return FloatToStr(FValue, settings); }

void TMC_SingleParameter::SetParameterName(const QString &ParameterName) { FParameterName = Trim(ParameterName); }
