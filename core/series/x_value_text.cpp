/*
 * Turns an X value, and the heading of its column, into text for a given axis format. The two
 * switches must cover the same formats, so that heading and values agree.
 */
#include "core/series/x_value_text.h"

#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "platform/base/rounding.h"

QString XValueText(double X, TSerieAxisCapabilities Format, TIncreasingTimeScaleUnit Unit,
                   const FormatSettings &Settings)
{
    switch (Format) {
    // The date-time case leaves the switch for the return at the end, which also gives every path
    // a result.
    case sac1900DateTime:
        break;
    case sacValue:
        return FloatToStr(X, Settings);
    case sacOrdinal:
        return IntToStr(SafeRound(X));
    case sacElapsedTime:
        return ElapsedTimeToText(X, Unit, false, Settings).Text;
    }
    return FormatDateTime(QStringLiteral("ddddd tt"), X, Settings);
}

QString XColumnCaptionFor(TSerieAxisCapabilities Format)
{
    switch (Format) {
    case sac1900DateTime:
        break;
    case sacValue:
        return QStringLiteral("Value");
    case sacOrdinal:
        return QStringLiteral("Ordinal Number");
    case sacElapsedTime:
        return QStringLiteral("Elapsed Time");
    }
    return QStringLiteral("Date-Time");
}
