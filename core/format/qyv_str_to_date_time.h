#pragma once

#include "core/format/format_settings.h"
#include "core/format/utc_offset.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

enum TFormatMaskType : uint8_t { fmtInvalid, fmtDate, fmtTime, fmtDateTime, fmtRelativeTime };

// Reads time stamps written in a layout given by a mask such as "yyyy-MM-ddTHH:mm:ss", and
// elapsed times ("hhh:mm:ss") that may exceed a day and carry a sign. Month names and AM/PM
// markers come from the format settings the converter holds.
class TQyvStrToDateTime : public QObject
{
    Q_OBJECT

public:
    explicit TQyvStrToDateTime(const FormatSettings &settings, QObject *AOwner = nullptr);

    const QString &GetFormatString() const { return FFormatString; }
    void SetFormatString(const QString &value);
    TFormatMaskType GetFormatMaskType() const { return FFormatMaskType; }
    // Two characters per token: the letter and its run length ("y4"), or "#" and a literal.
    QString GetInternalFormatString() const;

    bool GetDayIsInFormat() const { return HasToken(u'd'); }
    bool GetMonthIsInFormat() const { return HasToken(u'M'); }
    bool GetYearIsInFormat() const { return HasToken(u'y'); }
    bool GetHourIsInFormat() const { return HasToken(u'h') || HasToken(u'H'); }
    bool GetMinuteIsInFormat() const { return HasToken(u'm'); }
    bool GetSecondIsInFormat() const { return HasToken(u's'); }
    // Z: the text's offset from UTC ("Z", "+01:00", "+0100", "-05:00"), in a date-time mask.
    bool GetUtcOffsetIsInFormat() const { return HasToken(u'Z'); }

    const FormatSettings &GetFormatSettings() const { return FFormatSettings; }
    void SetFormatSettings(const FormatSettings &value) { FFormatSettings = value; }

    // False when the mask is invalid or the text holds no date where one is needed; a field
    // that is no number, an unknown month name or a date outside the calendar raise
    // EConvertError.
    bool ConvertStringToDateTime(const QString &sDateTime, double &DateTime) const;
    // The same; Unread gets the text left after the last token, blanks trimmed (the conversion
    // ignores it: "yyyy-MM-dd" reads "2024-03-01 08:00" as midnight and leaves "08:00").
    bool ConvertStringToDateTime(const QString &sDateTime, double &DateTime, QString &Unread) const;
    // The same; Offset gets the offset from UTC that the text names under a Z of the mask (not
    // Given when the text has none). DateTime stays the clock time as written: the caller
    // chooses the clock the instant is shown on.
    bool ConvertStringToDateTime(const QString &sDateTime, double &DateTime, QString &Unread, TUtcOffset &Offset) const;
    // The same, but a text that is no date for any of those reasons gives false: for readers
    // that skip such entries, without the price of an exception each.
    bool TryConvertStringToDateTime(const QString &sDateTime, double &DateTime) const;

private:
    struct TMaskToken
    {
        QChar Letter; // the token letter, or the literal character
        int Count = 1;
        bool Literal = false;
    };

    struct TFields;

    void BuildInternalMask();
    void Classify();
    bool HasToken(char16_t letter) const;
    bool CanSplit(size_t index) const;
    QString SplitField(size_t index, QString &rest) const;
    // False for a field that is no value (with Raise: the conversion's error raised instead).
    bool StoreField(const TMaskToken &token, const QString &field, TFields &fields, bool Raise) const;
    bool Convert(const QString &sDateTime, double &DateTime, bool Raise, QString *Unread = nullptr,
                 TUtcOffset *Offset = nullptr) const;

    FormatSettings FFormatSettings;
    QString FFormatString;
    std::vector<TMaskToken> FTokens;
    TFormatMaskType FFormatMaskType = fmtInvalid;
};

// Converts with a converter set to formatMask; raises EConvertError "Could not convert" when
// the text does not fit the mask.
double StrToDateTimeByFormat(const QString &text, const QString &formatMask, const FormatSettings &settings);

// Year and month of the local date, by the program's clock.
int CurrentYear();
int CurrentMonth();
