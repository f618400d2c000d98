/*
 * Reads date-time text under a mask. Setting the mask turns it into a list of tokens and then
 * gives that list a type, so a conversion only walks the ready list. It cuts one field at a time
 * off the front of the text, stores its number, name or marker in a TFields, and after the walk
 * combines the fields into days: through the calendar and clock encoders, or by plain division for
 * elapsed times. An unusable mask has the type fmtInvalid, and conversions under it return false.
 * The flag Raise decides whether a bad field or an impossible date throws or returns false.
 */
#include "core/format/qyv_str_to_date_time.h"

#include "core/format/sysutils_format.h"
#include "core/format/utc_offset.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"

namespace {

// A literal in the mask swallows at most this many characters of the text.
constexpr int kMaxLiteralRun = 9;
// Runs of a token letter are cut after this many characters.
constexpr int kMaxTokenRun = 9;

// Case matters: M is months and m is minutes, while T, D, Y and S are not in the set, so the T of
// "yyyy-MM-ddTHH:mm:ss" is a literal.
bool IsTokenLetter(QChar c) { return QStringView(u"dMyhHmstxXZ").contains(c); }

bool IsElapsedLetter(QChar c) { return c == u'h' || c == u'H' || c == u'm' || c == u's'; }

// Three letters of h, H, m or s ask for elapsed time, and three or four M for a month name. Runs
// such as "yyy" or "ddd" have no reading and make the mask invalid.
bool IsCountAllowed(QChar letter, int count)
{
    switch (letter.unicode()) {
    case u'd':
        return count == 1 || count == 2;
    case u'M':
        return count >= 1 && count <= 4;
    case u'y':
        return count == 1 || count == 2 || count == 4;
    case u'h':
    case u'H':
    case u'm':
    case u's':
        return count >= 1 && count <= 3;
    case u't':
        return count == 1 || count == 2;
    case u'Z':
        return count == 1;
    case u'x':
        return count >= 1 && count <= kMaxTokenRun;
    default:
        return false;
    }
}

// ASCII digits only, as in ParseInteger behind the number fields; QChar::isDigit would also accept
// digits of other scripts, which that parser rejects.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The sort of text a field holds, used to find the border between two fields with no literal
// between them. Skipped characters are tkNone because they may be anything and so mark no border.
enum TTokenKind { tkNone, tkNumeric, tkTextual };

struct TokenTraits
{
    TTokenKind Kind = tkNone;
    int FixedWidth = 0; // 0: the field's width follows from its neighbours
};

// A run of two fixes the width of a number, as does a run of four for a year: "dd" takes at most
// two characters, while "d" and "hhh" stretch to the next border. For x the width is the run
// length itself.
TokenTraits Traits(QChar letter, int count)
{
    switch (letter.unicode()) {
    case u'M':
        return {count <= 2 ? tkNumeric : tkTextual, count == 2 ? 2 : 0};
    case u'y':
        return {tkNumeric, count == 2 || count == 4 ? count : 0};
    case u'd':
    case u'h':
    case u'H':
    case u'm':
    case u's':
        return {tkNumeric, count == 2 ? 2 : 0};
    case u't':
        return {tkTextual, count == 1 ? 1 : 0};
    case u'Z': // starts with "Z", "+" or "-"; its length is found in the text
        return {tkTextual, 0};
    case u'x':
        return {tkNone, count};
    default:
        return {};
    }
}

} // namespace

// What one conversion has read so far. The Seen flags tell a date field read as 0 from one the
// text never reached, because only the latter gets a default; a missing time field simply stays 0.
struct TQyvStrToDateTime::TFields
{
    enum TAmPm { apNone, apAM, apPM };

    int64_t Year = 0, Month = 0, Day = 0;
    bool YearSeen = false, MonthSeen = false, DaySeen = false;
    int64_t Hour = 0, Minute = 0, Second = 0;
    TAmPm AmPm = apNone;
    bool Negative = false;
    TUtcOffset Offset;
};

TQyvStrToDateTime::TQyvStrToDateTime(const FormatSettings &settings, QObject *AOwner)
    : QObject(AOwner), FFormatSettings(settings)
{
}

// Tokens and mask type follow from the string alone, so an equal string needs no new parse.
// BuildInternalMask must run before Classify, which judges the tokens it leaves.
void TQyvStrToDateTime::SetFormatString(const QString &value)
{
    if (value == FFormatString)
        return;
    FFormatString = value;
    BuildInternalMask();
    Classify();
}

// "yyyy-MM-dd" gives "y4#-M2#-d2". Runs are cut at nine letters, so the count is always a single
// digit and each token stays two characters long.
QString TQyvStrToDateTime::GetInternalFormatString() const
{
    QString result;
    for (const TMaskToken &token : FTokens) {
        if (token.Literal) {
            result += u'#';
            result += token.Letter;
        } else {
            result += token.Letter;
            result += QChar(u'0' + token.Count);
        }
    }
    return result;
}

// Literals are passed over, so an escaped "#d" does not count as a day. The match is
// case-sensitive.
bool TQyvStrToDateTime::HasToken(char16_t letter) const
{
    for (const TMaskToken &token : FTokens)
        if (!token.Literal && token.Letter == letter)
            return true;
    return false;
}

// A run of equal literal characters becomes one token, and Convert lets one literal swallow a run
// in the text, so mask and text need not hold the same number of blanks.
void TQyvStrToDateTime::BuildInternalMask()
{
    FTokens.clear();
    const QString mask = FFormatString.trimmed();
    qsizetype i = 0;
    const auto consumeRun = [&mask, &i](QChar c) {
        while (i < mask.size() && mask.at(i) == c)
            ++i;
    };
    while (i < mask.size()) {
        const QChar c = mask.at(i);
        // The character after "#" becomes a literal even if it is a token letter: "#d" stands for
        // a written d.
        if (c == u'#') {
            consumeRun(c);
            if (i == mask.size())
                break; // a trailing "#" has nothing to escape
            const QChar literal = mask.at(i);
            consumeRun(literal);
            FTokens.push_back({literal, 1, true});
        } else if (IsTokenLetter(c)) {
            int n = 0;
            while (i < mask.size() && mask.at(i) == c && n < kMaxTokenRun) {
                ++n;
                ++i;
            }
            const bool skip = c == u'x' || c == u'X';
            // Only x may run to five or more. For other letters the emptied list makes Classify
            // settle on fmtInvalid. A long x run is split instead: twelve of them give x9 and x3.
            if (n >= 5 && !skip) {
                FTokens.clear();
                return;
            }
            FTokens.push_back({skip ? QChar(u'x') : c, n, false});
        } else {
            consumeRun(c);
            FTokens.push_back({c, 1, true});
        }
    }
}

// Tells whether SplitField can find the end of this token's field. "hhmm" works because hh is two
// wide, and "dMMM" because letters follow digits, but in "hmm" nothing parts the hour from the
// minutes.
bool TQyvStrToDateTime::CanSplit(size_t index) const
{
    const TMaskToken &token = FTokens[index];
    if (token.Literal || token.Letter == u'Z' || index + 1 == FTokens.size())
        return true;
    const TMaskToken &next = FTokens[index + 1];
    if (next.Literal || Traits(token.Letter, token.Count).FixedWidth > 0)
        return true;
    const TTokenKind kind = Traits(token.Letter, token.Count).Kind;
    const TTokenKind nextKind = Traits(next.Letter, next.Count).Kind;
    return kind != tkNone && nextKind != tkNone && kind != nextKind;
}

void TQyvStrToDateTime::Classify()
{
    bool timeToken = false, elapsedToken = false, dateToken = false, yearOrMonth = false;
    for (const TMaskToken &token : FTokens) {
        if (token.Literal)
            continue;
        const QChar l = token.Letter;
        if (IsElapsedLetter(l)) {
            timeToken = true;
            elapsedToken = elapsedToken || token.Count == 3;
        }
        if (l == u'y' || l == u'M' || l == u'd')
            dateToken = true;
        if (l == u'y' || l == u'M')
            yearOrMonth = true;
    }

    // One run of three makes the whole time elapsed, as in "hhh:mm:ss". Years and months have no
    // fixed length in days and cannot join it; a day token can, and counts whole days.
    if (timeToken && !elapsedToken)
        FFormatMaskType = dateToken ? fmtDateTime : fmtTime;
    else if (timeToken)
        FFormatMaskType = yearOrMonth ? fmtInvalid : fmtRelativeTime;
    else
        FFormatMaskType = dateToken ? fmtDate : fmtInvalid;

    // An offset names an instant only together with a date and a time of day.
    if (HasToken(u'Z') && FFormatMaskType != fmtDateTime)
        FFormatMaskType = fmtInvalid;
    // The checks from here on only ever set fmtInvalid, so they must come after the choice above,
    // which would overwrite their verdict. A letter given twice is refused, except x, which may be
    // repeated.
    for (const QChar letter : QStringView(u"dMyhHmstZ")) {
        int tokens = 0;
        for (const TMaskToken &token : FTokens)
            if (!token.Literal && token.Letter == letter)
                ++tokens;
        if (tokens > 1)
            FFormatMaskType = fmtInvalid;
    }
    for (size_t i = 0; i < FTokens.size(); ++i) {
        const TMaskToken &token = FTokens[i];
        if (!token.Literal && (!IsCountAllowed(token.Letter, token.Count) || !CanSplit(i)))
            FFormatMaskType = fmtInvalid;
    }
}

// Cuts the field off the front of rest and returns it, so calls must follow the order of the
// tokens. Classify has already refused masks for which CanSplit finds no way to end a field.
QString TQyvStrToDateTime::SplitField(size_t index, QString &rest) const
{
    const TMaskToken &token = FTokens[index];
    const TokenTraits traits = Traits(token.Letter, token.Count);
    qsizetype width = rest.size();
    if (token.Letter == u'Z') {
        // As long as the offset is ("Z", "+01:00"), whatever follows; none in the text, none read.
        width = UtcOffsetLength(rest);
    } else if (index + 1 < FTokens.size()) {
        const TMaskToken &next = FTokens[index + 1];
        if (next.Literal) {
            // Up to the literal, but a fixed-width field never takes more than its width, so
            // "05/03/2024" still reads under "dd.MM.yyyy" and "7:5" under "HH:mm".
            const qsizetype at = rest.indexOf(next.Letter, 1);
            // The search began at 1, so a field keeps its first character even if that equals the
            // literal, as a minus sign may. Without the literal, a field of open width takes the
            // whole rest: "2024" under "y-MM" is all year.
            if (at >= 0)
                width = at;
            if (traits.FixedWidth > 0)
                width = std::min<qsizetype>(width, traits.FixedWidth);
        } else if (traits.FixedWidth > 0) {
            width = traits.FixedWidth;
        } else {
            // Numeric next to textual: the field ends where the next token's kind begins.
            const bool nextNumeric = Traits(next.Letter, next.Count).Kind == tkNumeric;
            // Under "dMMMyyyy", "5Mar2024" yields "5" up to the first non-digit, then "Mar" up to
            // the first digit. If no border turns up, the field takes the whole rest.
            for (qsizetype i = 1; i < rest.size(); ++i) {
                if (IsDigit(rest.at(i)) == nextNumeric) {
                    width = i;
                    break;
                }
            }
        }
    } else if (traits.FixedWidth > 0) {
        // The last field is limited too, so that what follows it stays in rest and can be reported
        // as Unread.
        width = traits.FixedWidth;
    }
    const QString field = rest.left(width);
    rest.remove(0, field.size());
    return field;
}

namespace {

// A field's number; with Raise, a field that is no number raises the integer conversion's error.
bool ReadDateField(const QString &field, int64_t &value, bool Raise)
{
    if (TryStrToInt64(field, value))
        return true;
    // The second parse fails like the first and throws, so the return below is reached only with
    // Raise off.
    if (Raise)
        value = StrToInt64(field);
    return false;
}

} // namespace

// Puts the field's value into the part of fields that the token names. Ranges are left to the
// encoding in Convert, since a day can be judged only together with its month and year.
bool TQyvStrToDateTime::StoreField(const TMaskToken &token, const QString &field, TFields &fields, bool Raise) const
{
    switch (token.Letter.unicode()) {
    case u'd':
        if (!ReadDateField(field, fields.Day, Raise))
            return false;
        fields.DaySeen = true;
        break;
    case u'M':
        if (token.Count <= 2) {
            if (!ReadDateField(field, fields.Month, Raise))
                return false;
        } else {
            const QString upper = field.toUpper();
            fields.Month = 0;
            // Months are tried in calendar order, and a name only has to occur in the field, so
            // "March" already matches the short name "Mar". Empty names are passed over because an
            // empty string is contained in any text.
            for (int m = 0; m < 12 && fields.Month == 0; ++m) {
                for (const QStringList *names : {&FFormatSettings.ShortMonthNames, &FFormatSettings.LongMonthNames}) {
                    const QString name = names->value(m).toUpper();
                    if (!name.isEmpty() && upper.contains(name)) {
                        fields.Month = m + 1;
                        break;
                    }
                }
            }
            // A name that matches no month is an error, never silently January.
            if (fields.Month == 0 && Raise)
                throw EConvertError(QStringLiteral("'%1' is not a valid month name").arg(field));
            if (fields.Month == 0)
                return false;
        }
        fields.MonthSeen = true;
        break;
    case u'y': {
        if (!ReadDateField(field, fields.Year, Raise))
            return false;
        // Moves a short year into the hundred years that start at pivot. With the current year
        // 2024 and a window of 50, pivot is 1974: 74 becomes 1974, while 73 first becomes 1973,
        // lies before pivot and ends as 2073. A year of 100 or more stays as written.
        if (token.Count <= 2 && fields.Year >= 0 && fields.Year < 100) {
            const int pivot = CurrentYear() - FFormatSettings.TwoDigitYearCenturyWindow;
            fields.Year += pivot / 100 * 100;
            if (fields.Year < pivot)
                fields.Year += 100;
        }
        fields.YearSeen = true;
        break;
    }
    case u'h':
    case u'H':
    case u'm':
    case u's': {
        int64_t value = 0;
        if (!ReadDateField(field, value, Raise))
            return false;
        // The sign is taken from the text because "-0" reads as plain 0: without this, "-0:30"
        // under "hhh:mm" would come out positive. Convert applies Negative to the whole sum.
        if (token.Count == 3) {
            value = value < 0 ? -value : value;
            if (field.trimmed().startsWith(u'-'))
                fields.Negative = true;
        }
        if (token.Letter == u'm')
            fields.Minute = value;
        else if (token.Letter == u's')
            fields.Second = value;
        else
            fields.Hour = value;
        break;
    }
    case u't': {
        const QString &am = FFormatSettings.TimeAMString;
        const QString &pm = FFormatSettings.TimePMString;
        // A field with neither marker is no error: AmPm stays apNone and the hour counts as
        // written. The comparison is case-sensitive, and AM is tested first.
        if (token.Count == 1) {
            const QString amMark = am.isEmpty() ? QStringLiteral("A") : am.left(1);
            const QString pmMark = pm.isEmpty() ? QStringLiteral("P") : pm.left(1);
            if (field.contains(amMark))
                fields.AmPm = TFields::apAM;
            else if (field.contains(pmMark))
                fields.AmPm = TFields::apPM;
        } else {
            // "AM" and "PM" are accepted beside the markers of the settings. An empty marker is
            // skipped, since it would match any field.
            if ((!am.isEmpty() && field.contains(am)) || field.contains(u"AM"))
                fields.AmPm = TFields::apAM;
            else if ((!pm.isEmpty() && field.contains(pm)) || field.contains(u"PM"))
                fields.AmPm = TFields::apPM;
        }
        break;
    }
    case u'Z':
        if (field.isEmpty())
            break;
        if (!ReadUtcOffset(field, fields.Offset.Minutes)) {
            if (Raise)
                throw EConvertError(QStringLiteral("'%1' is not a valid offset from UTC").arg(field));
            return false;
        }
        fields.Offset.Given = true;
        break;
    default: // x: skipped characters
        break;
    }
    return true;
}

bool TQyvStrToDateTime::ConvertStringToDateTime(const QString &sDateTime, double &DateTime) const
{
    return Convert(sDateTime, DateTime, true);
}

bool TQyvStrToDateTime::ConvertStringToDateTime(const QString &sDateTime, double &DateTime, QString &Unread) const
{
    // Convert sets Unread only after the last field is stored, so without this a failed conversion
    // would leave the remainder of an earlier text.
    Unread.clear();
    return Convert(sDateTime, DateTime, true, &Unread);
}

bool TQyvStrToDateTime::ConvertStringToDateTime(const QString &sDateTime, double &DateTime, QString &Unread,
                                                TUtcOffset &Offset) const
{
    Unread.clear();
    Offset = TUtcOffset();
    return Convert(sDateTime, DateTime, true, &Unread, &Offset);
}

bool TQyvStrToDateTime::TryConvertStringToDateTime(const QString &sDateTime, double &DateTime) const
{
    return Convert(sDateTime, DateTime, false);
}

// Walks the tokens over the text, then turns the fields into a day count in the way the mask type
// asks for. Unread and Offset may be null.
bool TQyvStrToDateTime::Convert(const QString &sDateTime, double &DateTime, bool Raise, QString *Unread,
                                TUtcOffset *Offset) const
{
    // A bad mask gives false even with Raise on; StrToDateTimeByFormat turns that into its own
    // exception.
    if (FFormatMaskType == fmtInvalid)
        return false;

    TFields fields;
    QString rest = sDateTime.trimmed();
    // The walk ends with the text, and tokens not reached keep their defaults: "2024-03" under
    // "yyyy-MM-dd" is 2024-03-01, and "7" under "HH:mm" is 07:00.
    for (size_t i = 0; i < FTokens.size() && !rest.isEmpty(); ++i) {
        const TMaskToken &token = FTokens[i];
        if (token.Literal) {
            // The first character goes whatever it is, so another separator may stand in for the
            // mask's; after it, only repeats of the literal are removed.
            int removed = 1;
            while (removed < kMaxLiteralRun && removed < rest.size() && rest.at(removed) == token.Letter)
                ++removed;
            rest.remove(0, removed);
        } else if (!StoreField(token, SplitField(i, rest), fields, Raise)) {
            return false;
        }
    }
    if (Unread)
        *Unread = rest.trimmed();
    if (Offset)
        *Offset = fields.Offset;

    // Done after the walk because the marker may stand before the hour. 12 AM becomes 0, 12 PM
    // stays 12 and 3 PM becomes 15; an hour already past 12, such as 15 PM, is left alone.
    if (fields.AmPm != TFields::apNone && fields.Hour >= 1 && fields.Hour <= 12) {
        if (fields.Hour == 12)
            fields.Hour = 0;
        if (fields.AmPm == TFields::apPM)
            fields.Hour += 12;
    }

    const bool dateSeen = fields.YearSeen || fields.MonthSeen || fields.DaySeen;
    // Out of the calendar: with Raise the encoding's own error, else no date.
    const auto date = [&fields, Raise](TDateTime &Day) {
        const int32_t year = ClampToInt32(fields.YearSeen ? fields.Year : CurrentYear());
        // A year without a month means January, but with neither the current month is used: "2024"
        // under "yyyy" is 2024-01-01, while "15" under "dd" is the 15th of this month.
        const int32_t month = ClampToInt32(fields.MonthSeen ? fields.Month : (fields.YearSeen ? 1 : CurrentMonth()));
        const int32_t day = ClampToInt32(fields.DaySeen ? fields.Day : 1);
        if (TryEncodeDate(year, month, day, Day))
            return true;
        if (Raise)
            Day = EncodeDate(year, month, day);
        return false;
    };
    const auto timeOfDay = [&fields, Raise](TDateTime &Time) {
        const int32_t hour = ClampToInt32(fields.Hour);
        const int32_t minute = ClampToInt32(fields.Minute);
        const int32_t second = ClampToInt32(fields.Second);
        if (TryEncodeTime(hour, minute, second, 0, Time))
            return true;
        if (Raise)
            Time = EncodeTime(hour, minute, second, 0);
        return false;
    };

    switch (FFormatMaskType) {
    // Without the dateSeen test, an empty text would pass for the first day of the current month.
    case fmtDate:
        return dateSeen && date(DateTime);
    // Needs no field at all: an empty text reads as midnight.
    case fmtTime:
        return timeOfDay(DateTime);
    // For 06:00 on 1899-12-29 the day is -1 and the time 0.25, which must give -1.25; adding them
    // would give -0.75.
    case fmtDateTime: {
        TDateTime day = 0;
        TDateTime time = 0;
        if (!dateSeen || !date(day) || !timeOfDay(time))
            return false;
        // Before the epoch the time still counts forward from midnight.
        DateTime = day < 0 ? day - time : day + time;
        return true;
    }
    case fmtRelativeTime: {
        // No encoder is involved, so hours may pass 23 and minutes 59: "-25:30" under "hhh:mm"
        // gives -(25/24 + 30/1440) = -1.0625.
        double value = static_cast<double>(fields.Hour) / HoursPerDay +
                       static_cast<double>(fields.Minute) / MinsPerDay +
                       static_cast<double>(fields.Second) / SecsPerDay;
        if (fields.DaySeen)
            value += static_cast<double>(fields.Day);
        DateTime = fields.Negative ? -value : value;
        return true;
    }
    case fmtInvalid:
        break;
    }
    return false;
}

// Parses the mask anew on each call; for many texts of one layout, a converter that is kept does
// that work once.
double StrToDateTimeByFormat(const QString &text, const QString &formatMask, const FormatSettings &settings)
{
    TQyvStrToDateTime converter(settings);
    converter.SetFormatString(formatMask);
    double result = 0;
    if (!converter.ConvertStringToDateTime(text, result))
        throw EConvertError(QStringLiteral("Could not convert"));
    return result;
}

// Reads the clock on each call. It serves the pivot of two-digit years and a date whose text names
// no year.
int CurrentYear() { return DecodeDate(Now()).Year; }

int CurrentMonth() { return DecodeDate(Now()).Month; }
