/*
 * Builds text from a pattern with "%" conversions, and turns integers into text and back. Format
 * runs one TFormatter over the pattern: Run copies plain characters and hands each "%" to
 * Conversion, which reads index, width and precision, lets Convert fetch and write the argument,
 * and pads the result. These methods share the pattern position and the argument index, so the
 * order in which they read is part of the syntax. The integer readers go through ParseInteger,
 * which returns false on bad text; their callers pass that on, throw EConvertError or use a
 * default.
 */
#include "core/format/sysutils_format.h"

#include "core/format/float_format.h"
#include "platform/base/exception.h"

#include <algorithm>
#include <limits>

namespace {

// Being noreturn, it may end a function that has a result, as in Convert and Float, without a
// return after it.
[[noreturn]] void InvalidFormat(const QString &format)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

// Pads with zeros on the left, so 255 in base 16 with four digits is "00FF". A minDigits of -1,
// meaning no precision was given, pads nothing, and longer numbers are never cut.
QString UnsignedDigits(uint64_t value, int base, int minDigits)
{
    return QString::number(value, base).toUpper().rightJustified(minDigits, QLatin1Char('0'));
}

// Reads one conversion at a time; arguments are taken in order unless an index moves on.
class TFormatter
{
public:
    TFormatter(const QString &format, const TFormatArgs &args, const FormatSettings &settings)
        : FFormat(format), FArgs(args), FSettings(settings)
    {
    }

    QString Run()
    {
        QString text;
        while (FPos < FFormat.size()) {
            // FPos now stands after the "%", where Conversion expects it.
            const QChar c = FFormat[FPos++];
            if (c != QLatin1Char('%'))
                text += c;
            else if (FPos < FFormat.size() && FFormat[FPos] == QLatin1Char('%'))
                text += FFormat[FPos++];
            else
                text += Conversion();
        }
        return text;
    }

private:
    // The index counts from 0 and moves on from wherever an explicit one has set it: in "%1:s %s"
    // the second conversion takes argument 2.
    const TFormatArg &NextArg()
    {
        if (FArgIndex < 0 || FArgIndex >= static_cast<int>(FArgs.size()))
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(FFormat));
        return FArgs[static_cast<size_t>(FArgIndex++)];
    }

    // Digits or "*" (the next argument); -1 when neither is there.
    int Number()
    {
        if (FPos < FFormat.size() && FFormat[FPos] == QLatin1Char('*')) {
            ++FPos;
            const TFormatArg &arg = NextArg();
            if (arg.Kind() != TFormatArg::akInteger)
                InvalidFormat(FFormat);
            // A negative argument counts as 0, so "*" can never yield the -1 that means no number.
            return static_cast<int>(std::clamp<int64_t>(arg.Integer(), 0, std::numeric_limits<int16_t>::max()));
        }
        int value = -1;
        while (FPos < FFormat.size() && FFormat[FPos].isDigit() && FFormat[FPos].unicode() < 128) {
            // Starting from -1 keeps "no digits" apart from "0". The cap of 1048576 stops a long
            // digit run from overflowing int, as ten times the cap still fits.
            value = std::min((value < 0 ? 0 : value) * 10 + (FFormat[FPos].unicode() - '0'), 1 << 20);
            ++FPos;
        }
        return value;
    }

    QString Conversion()
    {
        // The first number may be an index or a width, and only a ":" after it decides. In
        // "%1:-8.3f" the 1 is the index, after which "-", the width 8 and the precision 3 are
        // read; in "%8d" the 8 is already the width.
        int width = Number();
        if (width >= 0 && FPos < FFormat.size() && FFormat[FPos] == QLatin1Char(':')) {
            ++FPos;
            FArgIndex = width;
            width = -1;
        }
        bool leftAlign = false;
        if (width < 0 && FPos < FFormat.size() && FFormat[FPos] == QLatin1Char('-')) {
            leftAlign = true;
            ++FPos;
        }
        if (width < 0)
            width = Number();
        int precision = -1;
        if (FPos < FFormat.size() && FFormat[FPos] == QLatin1Char('.')) {
            ++FPos;
            // A "." without digits means precision 0, not the default.
            precision = std::max(Number(), 0);
        }
        if (FPos >= FFormat.size())
            InvalidFormat(FFormat);
        const char type = static_cast<char>(FFormat[FPos++].toUpper().unicode());
        // The value is fetched only now, after any "*" has taken its own argument: "%*d" with 5
        // and 42 gives 42 padded to five characters.
        const QString value = Convert(type, precision);
        if (width <= value.size())
            return value;
        return leftAlign ? value.leftJustified(width) : value.rightJustified(width);
    }

    QString Convert(char type, int precision)
    {
        switch (type) {
        case 'D': {
            const int64_t v = Integer();
            // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude
            // does not fit the signed type. The sign is put before the padding: -7 under "%.3d" is
            // "-007".
            const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            return (v < 0 ? QStringLiteral("-") : QString()) + UnsignedDigits(magnitude, 10, precision);
        }
        case 'U':
            return UnsignedDigits(UnsignedInteger(), 10, precision);
        case 'X':
            return UnsignedDigits(UnsignedInteger(), 16, precision);
        case 'E':
            return FloatToStrF(Float(), ffExponent, precision < 0 ? 15 : precision, 3, FSettings);
        case 'F':
            return FloatToStrF(Float(), ffFixed, 18, precision < 0 ? 2 : precision, FSettings);
        case 'G':
            return FloatToStrF(Float(), ffGeneral, precision < 0 ? 15 : precision, 3, FSettings);
        case 'N':
            return FloatToStrF(Float(), ffNumber, 18, precision < 0 ? 2 : precision, FSettings);
        case 'S': {
            const TFormatArg &arg = NextArg();
            if (arg.Kind() != TFormatArg::akString)
                InvalidFormat(FFormat);
            // For strings the precision is a maximum length: "%.3s" turns "abcdef" into "abc".
            return precision >= 0 ? arg.String().left(precision) : arg.String();
        }
        default:
            InvalidFormat(FFormat);
        }
    }

    int64_t Integer()
    {
        const TFormatArg &arg = NextArg();
        if (arg.Kind() != TFormatArg::akInteger)
            InvalidFormat(FFormat);
        return arg.Integer();
    }

    uint64_t UnsignedInteger()
    {
        const TFormatArg &arg = NextArg();
        if (arg.Kind() != TFormatArg::akInteger)
            InvalidFormat(FFormat);
        return arg.Unsigned();
    }

    // Integers are taken for floating-point conversions too.
    double Float()
    {
        const TFormatArg &arg = NextArg();
        if (arg.Kind() == TFormatArg::akFloat)
            return arg.Float();
        if (arg.Kind() == TFormatArg::akInteger)
            return static_cast<double>(arg.Integer());
        InvalidFormat(FFormat);
    }

    // References, not copies: the pattern, arguments and settings must outlive the formatter, as
    // they do within the single expression in Format.
    const QString &FFormat;
    const TFormatArgs &FArgs;
    const FormatSettings &FSettings;
    qsizetype FPos = 0;
    int FArgIndex = 0;
};

// The original's integer reading: leading blanks, a sign, decimal digits or "$" / "0x"
// hexadecimal digits, and nothing else.
bool ParseInteger(const QString &s, int64_t low, int64_t high, int64_t &value)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == QLatin1Char('0') &&
               (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X')))
    {
        base = 16;
        i += 2;
    }
    // Refuses an empty text, a lone sign, and "$" or "0x" with no digits after it.
    if (i >= s.size())
        return false;
    uint64_t magnitude = 0;
    // The largest magnitude allowed for this sign. For 32 bits it is 2147483647, but 2147483648
    // after a minus, so the lowest value can be read too.
    const uint64_t limit = negative ? 0 - static_cast<uint64_t>(low) : static_cast<uint64_t>(high);
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        // Tests before multiplying, so magnitude cannot overflow. At limit 2147483647 and
        // magnitude 214748364, a digit 7 passes because (limit - 7) / 10 is 214748364, but an 8
        // gives 214748363 and fails.
        if (magnitude > (limit - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base))
            return false;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    // The only write to value, so a failed parse leaves the caller's variable untouched.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

[[noreturn]] void InvalidInteger(const QString &s)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
}

} // namespace

QString Format(const QString &format, const TFormatArgs &args, const FormatSettings &settings)
{
    return TFormatter(format, args, settings).Run();
}

QString IntToStr(int64_t value) { return QString::number(value); }

// A negative value is written as its 64-bit two's complement: -1 gives sixteen F, whatever digits
// asks for.
QString IntToHex(int64_t value, int digits) { return UnsignedDigits(static_cast<uint64_t>(value), 16, digits); }

bool TryStrToInt(const QString &s, int32_t &value)
{
    int64_t v = 0;
    if (!ParseInteger(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
        return false;
    // Loses nothing, since ParseInteger was given the 32-bit limits.
    value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(const QString &s)
{
    int32_t value = 0;
    if (!TryStrToInt(s, value))
        InvalidInteger(s);
    return value;
}

// Text out of the 32-bit range gives the default just as malformed text does.
int32_t StrToIntDef(const QString &s, int32_t defaultValue)
{
    int32_t value = 0;
    return TryStrToInt(s, value) ? value : defaultValue;
}

bool TryStrToInt64(const QString &s, int64_t &value)
{
    return ParseInteger(s, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), value);
}

int64_t StrToInt64(const QString &s)
{
    int64_t value = 0;
    if (!TryStrToInt64(s, value))
        InvalidInteger(s);
    return value;
}
