// The alarm, flush and service logs of a monitoring-system recording.
#include "core/environment/regular_files.h"
#include "core/format/locale_date_time.h"
#include "core/format/plain_time_stamp.h"
#include "core/format/qyv_str_to_date_time.h"
#include "core/format/time_routines.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/text/text_file_decoding.h"
#include "platform/base/string_helpers.h"
#include "sources/readers/monitoring/ulvar_reader.h"

#include <QFile>

namespace {

// Log lines always begin with a date, which the monitoring system may write with a month name.
constexpr TLocaleDateTimeOptions LogTimeText{.TimeAlone = false, .WrittenDates = true};

const QString kUtcOffsetMarker = QStringLiteral("UtcOffset ");

// The file's lines as UTF-8 text; none when it cannot be read.
QStringList ReadLines(const QString &FileName)
{
    QFile file(FileName);
    if (!OpenRegularFileForReading(file))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Lines end with CR LF, LF or CR; a break at the very end opens no further line.
    return SplitTextLines(text);
}

// At most 255 bytes of UTF-8, never splitting a character.
QString CutTo255Bytes(const QString &Text)
{
    // No UTF-16 unit takes more than three bytes: a short text needs no conversion to tell.
    if (Text.size() <= 255 / 3)
        return Text;
    QByteArray utf8 = Text.toUtf8();
    if (utf8.size() <= 255)
        return Text;
    qsizetype n = 255;
    while (n > 0 && (static_cast<uint8_t>(utf8[n]) & 0xC0) == 0x80)
        --n;
    return QString::fromUtf8(utf8.constData(), n);
}

void AddEvent(TEventSerie &Serie, TDateTime Time, const QString &Text)
{
    std::unique_ptr<TXYPoint> point = Serie.CreateNewPoint(Time, 0, 0);
    if (auto *event = dynamic_cast<TEventPoint *>(point.get()))
        event->SetText(Text);
    Serie.AddPoint(std::move(point), false);
}

enum TLogTimes { ltOffset, ltFromUtc, ltAsTheyStand };

// Data lines "time;text" from First on; lines that do not convert are skipped.
std::unique_ptr<TEventSerie> ReadEventLines(const QStringList &Lines, qsizetype First, TLogTimes Times, double Offset)
{
    auto serie = std::make_unique<TEventSerie>(nullptr);
    const FormatSettings settings = SystemFormatSettings();
    for (qsizetype i = First; i < Lines.size(); ++i) {
        const QString &line = Lines[i];
        const qsizetype separator = line.indexOf(QLatin1Char(';'));
        TDateTime time = 0;
        if (separator < 0 || !TryLocaleStrToDateTime(line.left(separator), time, settings, LogTimeText))
            continue;
        if (Times == ltOffset)
            time += Offset;
        else if (Times == ltFromUtc)
            time = UTCToLocalTime(time);
        AddEvent(*serie, time, CutTo255Bytes(line.mid(separator + 1)));
    }
    return serie;
}

// A service-log line freed of blanks and a byte-order mark.
QString CleanServiceLine(const QString &Line)
{
    QString line = Line;
    if (line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    return Trim(line);
}

// Whether the line begins with a time stamp, and when.
bool ServiceTimeStamp(const TQyvStrToDateTime &Converter, const QString &Line, TDateTime &Time)
{
    if (Line.size() < 19)
        return false;
    if (PlainTimeStamp::TryRead(QStringView(Line).first(19), Time))
        return true;
    return Converter.TryConvertStringToDateTime(Line.left(19), Time);
}

// The 20th character is ":"; the tag runs from the 21st to the next ":" (empty without one).
bool ServiceTag(const QString &Line, QString &Tag, bool &Closed)
{
    if (Line.size() <= 20 || Line[19] != QLatin1Char(':')) {
        Closed = false;
        return false;
    }
    const qsizetype end = Line.indexOf(QLatin1Char(':'), 20);
    Closed = end >= 0;
    Tag = Closed ? Line.mid(20, end - 20) : QString();
    return true;
}

void SetTimeStampMask(TQyvStrToDateTime &Converter)
{
    Converter.SetFormatString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

} // namespace

std::optional<double> TUlvarReader::ParseUtcOffset(const QString &line)
{
    const qsizetype marker = line.indexOf(kUtcOffsetMarker);
    if (marker < 0)
        return std::nullopt;
    const qsizetype start = marker + kUtcOffsetMarker.size();
    const qsizetype end = line.indexOf(QLatin1Char(';'), start);
    const QString text = line.mid(start, end < 0 ? -1 : end - start).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    try {
        return StrToDateTimeByFormat(text, QStringLiteral("hhh:mm:ss"), SystemFormatSettings());
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

std::unique_ptr<TEventSerie> TUlvarReader::ReadAlarmLog(const QString &FileName) const
{
    const QStringList lines = ReadLines(FileName);
    const std::optional<double> offset = lines.isEmpty() ? std::nullopt : ParseUtcOffset(lines[0]);
    return ReadEventLines(lines, 2, offset ? ltOffset : ltFromUtc, offset.value_or(0));
}

std::unique_ptr<TEventSerie> TUlvarReader::ReadFlushLog(const QString &FileName) const
{
    const QStringList lines = ReadLines(FileName);
    if (lines.isEmpty() || !lines[0].contains(QStringLiteral("StartTime(UTC)")))
        return ReadEventLines(lines, 0, ltAsTheyStand, 0);
    const std::optional<double> offset = ParseUtcOffset(lines[0]);
    return ReadEventLines(lines, 1, offset ? ltOffset : ltFromUtc, offset.value_or(0));
}

QStringList TUlvarReader::ReadServiceTags(const QString &FileName) const
{
    TQyvStrToDateTime converter{FormatSettings()};
    SetTimeStampMask(converter);
    QStringList tags;
    for (const QString &raw : ReadLines(FileName)) {
        const QString line = CleanServiceLine(raw);
        TDateTime time = 0;
        QString tag;
        bool closed = false;
        if (ServiceTimeStamp(converter, line, time) && ServiceTag(line, tag, closed) && closed)
            tags.append(tag);
    }
    // Sorted and without duplicates, both without regard to case; the first spelling met stays.
    std::stable_sort(tags.begin(), tags.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    tags.erase(std::unique(tags.begin(), tags.end(),
                           [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
               tags.end());
    return tags;
}

std::unique_ptr<TEventSerie> TUlvarReader::ReadServiceLogEvents(const QString &FileName, const QString &Tag) const
{
    TQyvStrToDateTime converter{FormatSettings()};
    SetTimeStampMask(converter);
    auto serie = std::make_unique<TEventSerie>(nullptr);
    TEventPoint *open = nullptr;
    for (const QString &raw : ReadLines(FileName)) {
        const QString line = CleanServiceLine(raw);
        TDateTime time = 0;
        if (!ServiceTimeStamp(converter, line, time)) {
            // A continuation of the entry above, kept as it stands.
            if (open)
                open->SetText(open->GetText() + line);
            continue;
        }
        if (!Tag.isEmpty()) {
            open = nullptr;
            QString tag;
            bool closed = false;
            if (ServiceTag(line, tag, closed) && tag != Tag)
                continue;
        }
        std::unique_ptr<TXYPoint> point = serie->CreateNewPoint(time, 0, 0);
        open = dynamic_cast<TEventPoint *>(point.get());
        if (open)
            open->SetText(line.mid(20));
        serie->AddPoint(std::move(point), false);
    }
    return serie;
}
