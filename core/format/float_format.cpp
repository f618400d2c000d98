/*
 * Converts floating-point numbers to text and back under given format settings. Output goes
 * through FloatToDecimal, which rounds the value to decimal digits and an exponent; FloatToStrF
 * lays these out in a standard format, while FormatFloat picks a section of a pattern, scans its
 * placeholders, prepares the digits and then walks the section again to write them. Reading goes
 * through TryStrToFloat, which rewrites the input in the neutral form that from_chars understands.
 * The rounding is done on decimal digits, so the layout code only places digits and does not round
 * again.
 */
#include "core/format/float_format.h"

#include "platform/base/exception.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr int kMaxDigits = 18;
// A marker for no limit on decimals; it must be tested for and not added to an exponent, which
// would overflow.
constexpr int kNoDecimals = INT_MAX;

// A value as significant decimal digits: value = 0.Digits × 10^Exponent. Digits has no trailing
// zeros and is empty for zero.
struct TFloatRec
{
    std::string Digits;
    int Exponent = 0;
    bool Negative = false;
    bool Infinite = false;
    bool NotANumber = false;
};

// Keeps at most precision significant digits and, unless decimals is kNoDecimals, at most
// decimals digits after the decimal point. The value is taken to 18 significant digits first,
// then rounded with halves away from zero, as the original did with its 18-digit conversion.
TFloatRec FloatToDecimal(double value, int precision, int decimals)
{
    TFloatRec rec;
    if (std::isnan(value)) {
        rec.NotANumber = true;
        return rec;
    }
    rec.Negative = std::signbit(value);
    if (std::isinf(value)) {
        rec.Infinite = true;
        return rec;
    }
    if (value == 0.0) {
        // Negative zero loses its sign here, so it prints like plain zero.
        rec.Negative = false;
        return rec;
    }
    char buffer[64];
    // One digit before the point and 17 after it make the 18 significant digits. The result takes
    // at most 24 characters and is not null-terminated, hence the use of result.ptr.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, kMaxDigits - 1);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    // Joins the digits around the point. "1.234e+02" gives "1234", and the exponent becomes 2 + 1
    // = 3, because the record reads 0.1234 × 10^3.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    rec.Exponent = std::stoi(text.substr(e + 1)) + 1;

    int keep = std::min(precision, kMaxDigits);
    // Turns a limit on decimals into a count of digits: 123.456 has exponent 3, so two decimals
    // keep 5 digits, "12345", and the 6 that follows rounds them to "12346".
    if (decimals != kNoDecimals)
        keep = std::min(keep, rec.Exponent + decimals);
    // Below zero even the first digit lies beyond the place that decides rounding: 0.0001 with two
    // decimals gives 1 - 4 - ... that is, exponent -3 and keep -1, so the value is zero.
    if (keep < 0) {
        rec = TFloatRec();
        return rec;
    }
    if (keep < static_cast<int>(digits.size())) {
        // keep may be 0 here. For 0.006 with two decimals the first digit decides: the 6 rounds
        // up, no digits are left to raise, and the branch below inserts a "1", giving 0.01.
        const bool roundUp = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                // The carry ran through all kept digits: 9.996 with two decimals turns "999" into
                // "1000" with exponent 2, that is 10. The surplus zeros are stripped below.
                digits.insert(digits.begin(), '1');
                ++rec.Exponent;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty()) {
        // A fresh record also drops the sign, so a negative value that rounds to zero shows no
        // minus.
        rec = TFloatRec();
        return rec;
    }
    rec.Digits = digits;
    return rec;
}

std::optional<QString> SpecialText(const TFloatRec &rec)
{
    // Layout functions must ask this first, because such a record has no digits and would
    // otherwise look like zero. Not-a-number is shown without a sign.
    if (rec.NotANumber)
        return QStringLiteral("NAN");
    if (rec.Infinite)
        return rec.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    return std::nullopt;
}

QString Zeros(int count) { return QString(std::max(count, 0), QLatin1Char('0')); }

QString ExponentText(int exponent, bool alwaysSign, int minDigits)
{
    QString text;
    if (exponent < 0)
        text += QLatin1Char('-');
    else if (alwaysSign)
        text += QLatin1Char('+');
    text += QString::number(std::abs(exponent)).rightJustified(minDigits, QLatin1Char('0'));
    return text;
}

// Thousand separators between groups of three digits of an integer text.
QString Grouped(const QString &digits, QChar separator)
{
    if (separator.isNull())
        return digits;
    QString text;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        text += digits[i];
        // Counting the digits still to come puts separators by distance from the right end: in
        // "1234567" they follow the 1 and the 4.
        const qsizetype left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            text += separator;
    }
    return text;
}

// The digits before the decimal point of a rounded value ("" for none).
QString IntegerDigits(const TFloatRec &rec)
{
    if (rec.Exponent <= 0)
        return {};
    const QString digits = QString::fromStdString(rec.Digits);
    // Stripped trailing zeros are put back: "12" with exponent 4 gives "1200". With more digits
    // than places Zeros gets a negative count and returns nothing.
    return digits.left(rec.Exponent) + Zeros(rec.Exponent - static_cast<int>(digits.size()));
}

// count digits after the decimal point, zeros where the value has none.
QString DecimalDigits(const TFloatRec &rec, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        // The index is negative for zeros between the point and the first digit: 0.005 is "5" with
        // exponent -2, so the third decimal is the first one taken from Digits.
        const int index = rec.Exponent + i;
        text += index >= 0 && index < static_cast<int>(rec.Digits.size())
                    ? QLatin1Char(rec.Digits[static_cast<size_t>(index)])
                    : QLatin1Char('0');
    }
    return text;
}

QString FormatGeneral(const TFloatRec &rec, int precision, int expDigits, const FormatSettings &settings)
{
    if (const auto special = SpecialText(rec))
        return *special;
    if (rec.Digits.empty())
        return QStringLiteral("0");
    const QString digits = QString::fromStdString(rec.Digits);
    const int count = static_cast<int>(digits.size());
    const int x = rec.Exponent;
    QString text = rec.Negative ? QStringLiteral("-") : QString();
    // The scientific form is used when the integer part has more digits than precision allows or
    // the value is below 0.0001. So 0.0001234 is written out, while 0.00001234 becomes "1.234E-5".
    if (x > precision || x < -3) {
        text += digits[0];
        if (count > 1)
            text += settings.DecimalSeparator + digits.mid(1);
        text += QLatin1Char('E') + ExponentText(x - 1, false, expDigits);
        return text;
    }
    text += x <= 0 ? QStringLiteral("0") : IntegerDigits(rec);
    // Digits are left for the decimal part only when there are more of them than integer places.
    // For a value below 1 the zeros after the point come from the negative exponent.
    if (count > x)
        text += settings.DecimalSeparator + Zeros(-x) + digits.mid(std::max(x, 0));
    return text;
}

QString FormatExponent(const TFloatRec &rec, int precision, int expDigits, const FormatSettings &settings)
{
    if (const auto special = SpecialText(rec))
        return *special;
    const QString digits = rec.Digits.empty() ? QStringLiteral("0") : QString::fromStdString(rec.Digits);
    QString text = rec.Negative ? QStringLiteral("-") : QString();
    text += digits[0];
    if (precision > 1) {
        const QString rest = digits.mid(1);
        // precision counts the digit before the point too: 1234.5 with precision 4 and two
        // exponent digits gives "1.235E+03".
        text += settings.DecimalSeparator + rest + Zeros(precision - 1 - static_cast<int>(rest.size()));
    }
    // A zero record has exponent 0, which the usual subtraction would turn into -1.
    const int exponent = rec.Digits.empty() ? 0 : rec.Exponent - 1;
    return text + QLatin1Char('E') + ExponentText(exponent, true, expDigits);
}

QString FormatFixed(const TFloatRec &rec, int decimals, bool thousands, const FormatSettings &settings)
{
    if (const auto special = SpecialText(rec))
        return *special;
    QString integer = IntegerDigits(rec);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    QString text = rec.Negative ? QStringLiteral("-") : QString();
    text += thousands ? Grouped(integer, settings.ThousandSeparator) : integer;
    if (decimals > 0)
        text += settings.DecimalSeparator + DecimalDigits(rec, decimals);
    return text;
}

// ---- FormatFloat ----

QStringList SplitSections(const QString &format)
{
    // Semicolons inside quotes do not split. The quotes stay in the sections, because ScanSection
    // and ApplySection interpret them again. At least one section is returned, possibly empty, so
    // index 0 exists.
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

bool IsExponentAt(const QString &section, qsizetype i)
{
    // Without a sign after it, an "e" is ordinary text.
    return (section[i] == QLatin1Char('E') || section[i] == QLatin1Char('e')) && i + 1 < section.size() &&
           (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'));
}

// What a section asks for: its digit placeholders around the decimal point, which of them are
// forced, grouping and the scientific exponent.
struct TSectionLayout
{
    int IntegerPlaces = 0;
    int DecimalPlaces = 0;
    int MinInteger = 0;
    int MinDecimals = 0;
    bool Thousands = false;
    bool Scientific = false;
};

TSectionLayout ScanSection(const QString &section)
{
    TSectionLayout layout;
    int places = 0;
    int decimalIndex = -1;
    int firstZero = -1;
    int lastZero = -1; // one past the last forced place
    QChar quote;
    // Counts placeholders from the left without looking at the value. For "#,##0.00" there are 6,
    // the point comes after 4, the first zero is at 3 and the last ends at 6, so one integer digit
    // and two decimals are forced.
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (c == QLatin1Char('0')) {
                if (firstZero < 0)
                    firstZero = places;
                lastZero = places + 1;
            }
            ++places;
        } else if (c == QLatin1Char('.')) {
            if (decimalIndex < 0)
                decimalIndex = places;
        } else if (c == QLatin1Char(',')) {
            layout.Thousands = true;
        } else if (IsExponentAt(section, i)) {
            layout.Scientific = true;
            break; // the zeros that follow are the exponent's
        }
    }
    if (decimalIndex < 0)
        decimalIndex = places;
    layout.IntegerPlaces = decimalIndex;
    layout.DecimalPlaces = places - decimalIndex;
    // Places from the first "0" up to the point are forced even where they are written "#": "0##"
    // demands three digits.
    layout.MinInteger = firstZero >= 0 && firstZero < decimalIndex ? decimalIndex - firstZero : 0;
    layout.MinDecimals = lastZero > decimalIndex ? lastZero - decimalIndex : 0;
    return layout;
}

// The digits a section shows: integer part, decimal part and exponent.
struct TSectionDigits
{
    QString Integer;
    QString Decimals;
    int Exponent = 0;
    bool IsZero = true;
};

TSectionDigits SectionDigits(double value, const TSectionLayout &layout, bool &fallBack)
{
    TSectionDigits result;
    TFloatRec rec;
    if (layout.Scientific) {
        // In scientific layout the placeholders set the significant digits. 12345 under "0.00E+00"
        // keeps "123"; one integer place makes the exponent 5 - 1 = 4, and the result is
        // "1.23E+04".
        const int precision = std::clamp(layout.IntegerPlaces + layout.DecimalPlaces, 1, kMaxDigits);
        rec = FloatToDecimal(value, precision, kNoDecimals);
        const QString digits = QString::fromStdString(rec.Digits);
        if (!digits.isEmpty())
            result.Exponent = rec.Exponent - layout.IntegerPlaces;
        result.Integer = digits.isEmpty() ? QString()
                                          : digits.left(layout.IntegerPlaces) +
                                                Zeros(layout.IntegerPlaces - static_cast<int>(digits.size()));
        result.Decimals = digits.mid(layout.IntegerPlaces);
        result.Decimals += Zeros(layout.DecimalPlaces - static_cast<int>(result.Decimals.size()));
    } else {
        rec = FloatToDecimal(value, kMaxDigits, std::min(layout.DecimalPlaces, kMaxDigits));
        // Tested after rounding. 1e18 already has 19 integer digits, one more than the conversion
        // delivers, so the caller switches to FloatToStr.
        if (rec.Exponent > kMaxDigits) {
            fallBack = true; // beyond what the digit places can show exactly
            return result;
        }
        result.Integer = IntegerDigits(rec);
        result.Decimals = DecimalDigits(rec, layout.DecimalPlaces);
    }
    // Judged on the rounded digits, so 0.001 under "0.00" counts as zero; FormatFloat bases its
    // section and sign on this.
    result.IsZero = rec.Digits.empty();
    // Leading zeros only where the pattern forces them.
    if (!layout.Scientific)
        result.Integer = result.Integer.rightJustified(layout.MinInteger, QLatin1Char('0'));
    else if (result.IsZero)
        result.Integer = Zeros(layout.MinInteger);
    // Optional "#" decimals vanish when they are zero: 1.5 under "0.0#" turns "50" into "5".
    while (result.Decimals.size() > layout.MinDecimals && result.Decimals.endsWith(QLatin1Char('0')))
        result.Decimals.chop(1);
    return result;
}

QString ApplySection(const QString &section, const TSectionLayout &layout, const TSectionDigits &digits,
                     const FormatSettings &settings)
{
    QString text;
    const int length = static_cast<int>(digits.Integer.size());
    bool integerStarted = false;
    bool pointSeen = false;
    int integerSeen = 0;
    int decimalSeen = 0;
    const auto emitDigit = [&](int position) { // position counted from the decimal point leftwards
        text += digits.Integer[length - 1 - position];
        // Position 0 is the units digit, so separators follow positions 3, 6 and so on. They are
        // added here because literal text may stand between the placeholders.
        if (layout.Thousands && !settings.ThousandSeparator.isNull() && position > 0 && position % 3 == 0)
            text += settings.ThousandSeparator;
    };
    // Writes the integer digits that have no placeholder of their own. 12345 under "#0" puts "123"
    // at the first placeholder, then "4" and "5" at their own.
    const auto emitLeadingDigits = [&](int firstPosition) {
        integerStarted = true;
        for (int p = length - 1; p >= firstPosition; --p)
            emitDigit(p);
    };
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                text += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !pointSeen && integerSeen < layout.IntegerPlaces)
        {
            const int position = layout.IntegerPlaces - 1 - integerSeen;
            if (!integerStarted)
                emitLeadingDigits(layout.IntegerPlaces);
            // A number shorter than its places leaves this one empty; forced zeros were already
            // added to Integer by SectionDigits.
            if (position < length)
                emitDigit(position);
            ++integerSeen;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (decimalSeen < digits.Decimals.size())
                text += digits.Decimals[decimalSeen];
            ++decimalSeen;
        } else if (c == QLatin1Char('.') && !pointSeen) {
            // A section such as ".00" has no integer placeholder, so the whole integer part comes
            // out at the point: 12.5 gives "12.50".
            if (!integerStarted)
                emitLeadingDigits(0);
            pointSeen = true;
            // With no decimals left the point is omitted too, so 3 under "0.##" shows as "3".
            if (!digits.Decimals.isEmpty())
                text += settings.DecimalSeparator;
        } else if (c == QLatin1Char(',')) {
            // only turns grouping on
        } else if (IsExponentAt(section, i)) {
            int minDigits = 0;
            qsizetype j = i + 2;
            while (j < section.size() && section[j] == QLatin1Char('0')) {
                ++minDigits;
                ++j;
            }
            text += c + ExponentText(digits.Exponent, section[i + 1] == QLatin1Char('+'), std::min(minDigits, 4));
            // Stops on the last zero consumed, because the loop adds one more step.
            i = j - 1;
        } else {
            text += c;
        }
    }
    return text;
}

// Narrower than QChar::isDigit, which also accepts digits of other scripts; TryStrToFloat casts
// the accepted characters to char, so they must be ASCII.
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const FormatSettings &settings)
{
    // At least one digit must be kept, and the conversion supplies no more than 18. The meaning of
    // digits depends on the format: minimum exponent digits for the first two, decimals for the
    // others.
    precision = std::clamp(precision, 1, kMaxDigits);
    switch (format) {
    case ffGeneral:
        return FormatGeneral(FloatToDecimal(value, precision, kNoDecimals), precision, std::clamp(digits, 0, 4),
                             settings);
    case ffExponent:
        return FormatExponent(FloatToDecimal(value, precision, kNoDecimals), precision, std::clamp(digits, 0, 4),
                              settings);
    case ffFixed:
    case ffNumber: {
        digits = std::clamp(digits, 0, kMaxDigits);
        const TFloatRec rec = FloatToDecimal(value, kMaxDigits, digits);
        // Too many integer digits for the precision: 1234567 with precision 6 has exponent 7 and
        // is written in general format as "1.23457E6".
        if (rec.Exponent > precision)
            return FormatGeneral(FloatToDecimal(value, precision, kNoDecimals), precision, std::min(digits, 4),
                                 settings);
        return FormatFixed(rec, digits, format == ffNumber, settings);
    }
    }
    return {};
}

QString FloatToStr(double value, const FormatSettings &settings)
{
    // Fifteen digits hide binary noise, so the double nearest to 0.1 prints as "0.1".
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

QString FloatToStrInRange(double value, const FormatSettings &settings)
{
    const QString text = FloatToStr(value, settings);
    // Only the few doubles above the last 15-digit number in range can round out of it.
    constexpr double largestInRange = 1.79769313486231e308;
    double back = 0;
    // The negated comparison is also true for not-a-number, which therefore returns at once.
    // TryStrToFloat serves as the test of whether the rounded text can still be read back.
    if (!(std::fabs(value) > largestInRange) || std::isinf(value) || TryStrToFloat(text, back, settings))
        return text;
    // 17 digits hold the value exactly; the first 15 of them are the value cut toward zero.
    const QString exact = QString::number(std::fabs(value), 'e', 16);
    const qsizetype e = exact.indexOf(u'e');
    // The largest double, 1.7976931348623157e308, would round to 1.79769313486232E308, beyond the
    // range; cutting gives 1.79769313486231E308.
    QString digits = exact.left(1) + exact.mid(2, 14);
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    const QString mantissa = digits.size() > 1 ? digits.left(1) + settings.DecimalSeparator + digits.mid(1) : digits;
    const int exponent = exact.mid(e + 1).toInt();
    return (value < 0 ? QStringLiteral("-") : QString()) + mantissa + u'E' + QString::number(exponent);
}

QString FormatFloat(const QString &format, double value, const FormatSettings &settings)
{
    if (format.isEmpty() || !std::isfinite(value))
        return FloatToStr(value, settings);
    const QStringList sections = SplitSections(format);
    // An empty section counts as absent, so the value falls back to the first one.
    const auto usable = [&](int index) { return sections.size() > index && !sections[index].isEmpty(); };
    int index = 0;
    if (value < 0 && usable(1))
        index = 1;
    else if (value == 0 && usable(2))
        index = 2;
    TSectionLayout layout = ScanSection(sections[index]);
    bool fallBack = false;
    TSectionDigits digits = SectionDigits(value, layout, fallBack);
    if (fallBack)
        return FloatToStr(value, settings);
    // A value that rounds to nothing is shown as zero, without a sign.
    if (digits.IsZero && index != 2 && usable(2)) {
        index = 2;
        layout = ScanSection(sections[index]);
        digits = SectionDigits(0.0, layout, fallBack);
    }
    QString text = ApplySection(sections[index], layout, digits, settings);
    // The digits carry no sign. The first section gets the minus here, while a negative section
    // writes its own marks: -2.5 under "0.0;(0.0)" is "(2.5)".
    if (value < 0 && index == 0 && !digits.IsZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

bool TryStrToFloat(const QString &s, double &value, const FormatSettings &settings)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    // Only blanks are trimmed; a tab or another space character makes the text invalid.
    while (begin < end && s[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && s[end - 1] == QLatin1Char(' '))
        --end;
    std::string text;
    qsizetype i = begin;
    if (i < end && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        // A plus sign is accepted but not copied, because from_chars does not take one at the
        // start.
        if (s[i] == QLatin1Char('-'))
            text += '-';
        ++i;
    }
    int mantissaDigits = 0;
    int integerDigits = 0;        // significant digits before the decimal point
    int leadingFractionZeros = 0; // zeros right after the point before the first significant digit
    bool significantSeen = false;
    bool pointSeen = false;
    for (; i < end; ++i) {
        const QChar c = s[i];
        if (IsAsciiDigit(c)) {
            ++mantissaDigits;
            if (c != QLatin1Char('0'))
                significantSeen = true;
            // Zeros before the first significant digit do not count: "00123.4" has three integer
            // digits, and "0.00012" has none but three leading fraction zeros. The counts serve
            // the range decision below.
            if (!pointSeen && significantSeen)
                ++integerDigits;
            else if (pointSeen && !significantSeen)
                ++leadingFractionZeros;
            text += static_cast<char>(c.unicode());
        } else if (c == settings.DecimalSeparator && !pointSeen) {
            pointSeen = true;
            // The separator of the settings becomes the point that from_chars expects. Thousand
            // separators are not accepted and end the mantissa.
            text += '.';
        } else {
            break;
        }
    }
    // Refuses an empty text, a lone sign and a lone separator, while "5." and ".5" pass.
    if (mantissaDigits == 0)
        return false;
    int exponent = 0;
    if (i < end && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
        text += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < end && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
            negativeExponent = s[i] == QLatin1Char('-');
            text += static_cast<char>(s[i].unicode());
            ++i;
        }
        const qsizetype firstExponentDigit = i;
        for (; i < end && IsAsciiDigit(s[i]); ++i) {
            text += static_cast<char>(s[i].unicode());
            // Stops growing after six digits, which keeps a long exponent from overflowing the int
            // and is still far outside the range of a double.
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i].unicode() - '0');
        }
        // "1E" and "1E+" are refused, since an exponent needs at least one digit.
        if (i == firstExponentDigit)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    // Whatever could not be read as part of the number makes the whole text invalid, as in
    // "12abc".
    if (i != end)
        return false;
    double result = 0.0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), result);
    // from_chars reports values that are too large and too small with the same code and leaves
    // result unchanged, so the decimal magnitude has to tell them apart. "1E-400" gives -400 and
    // reads as zero; "1E400" gives 400 and fails.
    if (parsed.ec == std::errc::result_out_of_range) {
        if (!significantSeen)
            return false;
        // Too small for a double: the original reads it as zero; too large fails.
        const int magnitude = integerDigits > 0 ? exponent + integerDigits - 1 : exponent - leadingFractionZeros - 1;
        if (magnitude >= 0)
            return false;
        result = text[0] == '-' ? -0.0 : 0.0;
    } else if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
        return false;
    }
    // The caller's variable is written only here, so it keeps its old value after a failure.
    value = result;
    return true;
}

double StrToFloat(const QString &s, const FormatSettings &settings)
{
    double value = 0.0;
    // The exception quotes the text as it was passed in, with its blanks.
    if (!TryStrToFloat(s, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return value;
}

double StrToFloatDef(const QString &s, double defaultValue, const FormatSettings &settings)
{
    double value = 0.0;
    // The default also stands in for a number too large for a double, while one too small yields
    // zero.
    return TryStrToFloat(s, value, settings) ? value : defaultValue;
}
