/*
 * Reads a table line by line in one parser object that lives for a single call. Parse merges
 * header lines into captions, fixes the kind of the first column on the first data line and
 * collects points per column. Finish then hands the points to their series, sets captions and axis
 * formats, and removes list positions that never got a series. It has to follow Parse, and just
 * once, because it moves the collected points and the single-column series away. A column's index
 * is its position in the caller's list throughout, which is why empty positions stay until the
 * end.
 */
#include "core/series/tab_separated_text.h"

#include "core/datasets/qyv_data_set.h"
#include "core/format/float_format.h"
#include "core/format/locale_date_time.h"
#include "core/format/qyv_str_to_date_time.h"
#include "core/points/event_point.h"
#include "core/points/infinite_points.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/base/tdatetime.h"

#include <QStringList>
#include <limits>
#include <optional>

namespace {

constexpr QChar Tab = QLatin1Char('\t');
constexpr QChar CR = QLatin1Char('\r');
constexpr QChar LF = QLatin1Char('\n');
// Reaching this number of header lines ends the parse, so data must start after at most nine of
// them. Empty lines do not count.
constexpr int MaxHeaderLines = 10;

// What the first column holds. The kind leaves tkUndecided on the first data line and changes
// after that in one case: tkSingleColumn becomes tkValue when a line with a TAB turns up.
enum TTableKind { tkUndecided, tkDateTime, tkElapsedTime, tkValue, tkSingleColumn };

// One parse: the state of the table while its lines are read.
class TTabSeparatedTextParser
{
public:
    // The list and the settings are kept as references, so both must outlive the parser.
    TTabSeparatedTextParser(std::vector<std::unique_ptr<TSerieObject>> &List, const FormatSettings &Settings,
                            std::optional<TUndetectableValues> UndetectableValues)
        : FList(List), FSettings(Settings), FElapsedTime(Settings), FUndetectableValues(UndetectableValues)
    {
        // The pattern is built with the separator of the settings: ":" gives "HHH:mm:ss".
        FElapsedTime.SetFormatString(QStringLiteral("HHH") + Settings.TimeSeparator + QStringLiteral("mm") +
                                     Settings.TimeSeparator + QStringLiteral("ss"));
    }

    void Parse(const QString &Text)
    {
        // The text ends at its first NUL, as a zero-terminated text does.
        const qsizetype nul = Text.indexOf(QChar(u'\0'));
        const QString text = nul < 0 ? Text : Text.left(nul);
        qsizetype pos = 0;
        while (pos < text.size() && FHeaderCount < MaxHeaderLines) {
            const QString line = ReadLine(text, pos);
            // Once data has begun, empty lines are counted too, so ordinal numbers follow the
            // lines of the text: a data line, an empty line and a data line give points 1 and 3.
            if (FLineCounter > 0)
                ++FLineCounter;
            if (!line.isEmpty() && !ProcessLine(line))
                break;
        }
    }

    void Finish(const QString &FallbackCaption)
    {
        if (FSingleColumnSerie)
            FSingleColumnSerie->GetDataSet()->AppendPoints(std::move(FSinglePending));
        // A column with pending points has a series, since ProcessCells makes the series before it
        // adds a point.
        for (size_t c = 0; c < FPending.size(); ++c)
            if (!FPending[c].empty())
                FList[c]->GetDataSet()->AppendPoints(std::move(FPending[c]));
        bool singleKept = false;
        // A lone column of numbers is kept only if the list is empty and the header gave exactly
        // one caption. Without a header line it is dropped.
        if (FSingleColumnSerie && FList.empty() && FCaptions.size() == 1) {
            FSingleColumnSerie->SetCaption(FCaptions.front());
            FList.push_back(std::move(FSingleColumnSerie));
            singleKept = true;
        }
        FSingleColumnSerie.reset();
        // One caption per list position plus one for the X column: "Time", "A" and "B" fit two
        // series. Positions without a series count as well. If the numbers differ, no caption can
        // be matched to its column and the fallback is used for all.
        const bool captionsFit = static_cast<size_t>(FCaptions.size()) == FList.size() + 1;
        for (size_t c = 0; c < FList.size(); ++c) {
            TSerieObject *serie = FList[c].get();
            if (!serie)
                continue;
            // The single column already has its own caption. One caption for one series does not
            // pass the test above, so the fallback would replace it.
            if (!singleKept)
                serie->SetCaption(captionsFit ? FCaptions[static_cast<qsizetype>(c) + 1] : FallbackCaption);
            TQyvDataSet *dataSet = serie->GetDataSet();
            // The points carry their line numbers as ordinals.
            dataSet->SetOrdinalValuesHasBeenSet(true);
            dataSet->UpdateDataInformation(nullptr, nullptr);
            // The kind of the first column decides which X axes make sense. If no data line was
            // found, no formats are set here.
            switch (FKind) {
            case tkDateTime:
                dataSet->SetSupportedAxisFormats_X({sac1900DateTime, sacOrdinal});
                break;
            case tkElapsedTime:
                dataSet->SetSupportedAxisFormats_X({sacOrdinal, sacElapsedTime});
                break;
            case tkValue:
                dataSet->SetSupportedAxisFormats_X({sacValue, sacOrdinal});
                break;
            case tkSingleColumn:
                dataSet->SetSupportedAxisFormats_X({sacOrdinal});
                break;
            case tkUndecided:
                break;
            }
        }
        // Done last, because removing a position earlier would shift the columns behind it against
        // their captions.
        std::erase_if(FList, [](const std::unique_ptr<TSerieObject> &serie) { return !serie; });
    }

private:
    // Skips the line break(s) before the next line, stopping at a second break so that an empty
    // line between two lines is read as one empty line; a break is CR LF, LF or CR. Other control
    // characters (but TAB) are skipped too. Then the line up to the next control character.
    static QString ReadLine(const QString &text, qsizetype &pos)
    {
        int breaks = 0;
        while (pos < text.size() && text[pos].unicode() < 32 && text[pos] != Tab) {
            if (text[pos] == CR || text[pos] == LF) {
                if (++breaks == 2)
                    break;
                // CR LF must count as one break. Counted as two, it would put an empty line after
                // each line, and the ordinals would run 1, 3, 5.
                if (text[pos] == CR && pos + 1 < text.size() && text[pos + 1] == LF)
                    ++pos;
            }
            ++pos;
        }
        const qsizetype start = pos;
        while (pos < text.size() && !(text[pos].unicode() < 32 && text[pos] != Tab))
            ++pos;
        return text.mid(start, pos - start);
    }

    // Earlier copies wrote the largest doubles rounded up beyond range ("1.79769313486232E308"):
    // they are read as the values they were.
    bool IsNumber(const QString &s, double &Value) const
    {
        if (TryStrToFloat(s, Value, FSettings))
            return true;
        const QString trimmed = s.trimmed();
        // The comparison is on the text that FloatToStr writes under the same settings, so no
        // other number beyond the range is accepted.
        for (const double largest : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()})
            if (trimmed == FloatToStr(largest, FSettings)) {
                Value = largest;
                return true;
            }
        return false;
    }

    bool IsElapsedTime(const QString &s, double &Value) const
    {
        // A text that is no elapsed time is an ordinary outcome while the kind is being tried out,
        // so the conversion error becomes false.
        try {
            return FElapsedTime.ConvertStringToDateTime(s, Value);
        } catch (const EConvertError &) {
            return false;
        }
    }

    bool ReadX(const QString &First, double &X) const
    {
        // Once fixed, the kind holds for the whole table: a date in a table of elapsed times is
        // not read, and that ends the parse.
        switch (FKind) {
        case tkDateTime:
            return TryLocaleStrToDateTime(First, X, FSettings);
        case tkElapsedTime:
            return IsElapsedTime(First, X);
        default:
            return IsNumber(First, X);
        }
    }

    // False ends the parse.
    bool ProcessLine(const QString &line)
    {
        const qsizetype tab = line.indexOf(Tab);
        const QString first = tab < 0 ? line : line.left(tab);
        const QString cells = tab < 0 ? QString() : line.mid(tab + 1);
        double value = 0;
        if (FKind == tkUndecided) {
            // Before the data, an empty first cell marks a header line. After the data has begun,
            // such a line is passed over further down.
            if (first.isEmpty()) {
                MergeHeader(line);
                return true;
            }
            // The first reader to accept the cell fixes the kind, so the order of number, elapsed
            // time and date-time settles a text that several could read.
            if (IsNumber(first, value)) {
                FKind = tkSingleColumn;
                FSingleColumnSerie = std::make_unique<TSerie>(nullptr);
                FSingleColumnSerie->GetDataSet()->SetOrdinalValuesHasBeenSet(true);
            } else if (IsElapsedTime(first, value)) {
                FKind = tkElapsedTime;
            } else if (TryLocaleStrToDateTime(first, value, FSettings)) {
                FKind = tkDateTime;
            } else {
                MergeHeader(line);
                return true;
            }
            // The first data line has ordinal 1. From here on Parse does the counting.
            FLineCounter = 1;
        }
        if (FKind == tkSingleColumn) {
            if (!IsNumber(first, value))
                return false;
            // For now the number is taken as a Y value, with the line number as both X and
            // ordinal.
            FSinglePending.push_back(FSingleColumnSerie->CreateNewPoint(FLineCounter, value, FLineCounter));
            if (tab < 0)
                return true;
            // A second column after all: the table has X values, the single column was none.
            FKind = tkValue;
            // The values collected so far are given up. The lines "5" and "6 TAB 7" leave one
            // point, X = 6 and Y = 7, with ordinal 2.
            FSingleColumnSerie.reset();
            FSinglePending.clear();
            ProcessCells(cells, value);
            return true;
        }
        // A line without an X gives no points but does not end the parse.
        if (first.isEmpty())
            return true;
        if (!ReadX(first, value))
            return false;
        ProcessCells(cells, value);
        return true;
    }

    // Each cell adds its words to its column's caption.
    void MergeHeader(const QString &line)
    {
        ++FHeaderCount;
        const QStringList cells = line.split(Tab);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const bool last = c == cells.size() - 1;
            if (cells[c].isEmpty()) {
                // An empty cell in the middle holds its column's place, so later captions do not
                // move left. An empty cell after a trailing TAB adds none, which would upset the
                // count that Finish compares.
                if (!last && c >= FCaptions.size())
                    FCaptions.append(QString());
            } else if (c < FCaptions.size()) {
                // "Time TAB Conc" followed by "h TAB mg" gives "Time h" and "Conc mg". Trimming
                // removes the blank that joining to an empty caption leaves in front.
                FCaptions[c] = (FCaptions[c] + QLatin1Char(' ') + cells[c]).trimmed();
            } else {
                FCaptions.append(cells[c].trimmed());
            }
        }
    }

    // The two lists are grown separately because the caller's list may already be longer than the
    // pending one. New positions in the list hold no series yet.
    void EnsurePosition(size_t c)
    {
        if (FList.size() <= c)
            FList.resize(c + 1);
        if (FPending.size() <= c)
            FPending.resize(c + 1);
    }

    void ProcessCells(const QString &cells, double X)
    {
        if (cells.isEmpty())
            return;
        const QStringList fields = cells.split(Tab);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QString &cell = fields[i];
            const auto c = static_cast<size_t>(i);
            if (cell.isEmpty()) {
                // A final empty cell after a trailing TAB is no cell.
                if (i < fields.size() - 1)
                    EnsurePosition(c);
                continue;
            }
            EnsurePosition(c);
            double number = 0;
            // "<0.5" is no number as it stands. Where the caller gave a choice, the text after "<"
            // is read and number becomes 0.5; otherwise the cell counts as text.
            bool isNumber = IsNumber(cell, number);
            // "<x": a value under the detection limit x, where the caller asked for them.
            const bool underLimit =
                !isNumber && FUndetectableValues && cell.startsWith(QLatin1Char('<')) && IsNumber(cell.mid(1), number);
            isNumber = isNumber || underLimit;
            // The first filled cell of a column decides its series, unless the caller put one
            // there. With uvSkip a "<x" cell still makes a value series, though no point.
            if (isNumber && !FList[c])
                FList[c] = std::make_unique<TSerie>(nullptr);
            if (!FList[c])
                FList[c] = std::make_unique<TEventSerie>(nullptr);
            TSerieObject &serie = *FList[c];
            // An event series takes numbers as text too: the cells "low" and "3" give two events,
            // both at Y = 1.
            if (dynamic_cast<TEventSerie *>(&serie)) {
                std::unique_ptr<TXYPoint> point = serie.CreateNewPoint(X, 1, FLineCounter);
                if (auto *event = dynamic_cast<TEventPoint *>(point.get()))
                    event->SetText(cell);
                FPending[c].push_back(std::move(point));
            } else if (isNumber && dynamic_cast<TSerie *>(&serie)) {
                // Just numbers get this far. A text cell in a value column gives no point, and the
                // column remains a value series.
                if (!underLimit)
                    FPending[c].push_back(serie.CreateNewPoint(X, number, FLineCounter));
                else if (*FUndetectableValues != uvSkip)
                    FPending[c].push_back(UnderLimit(X, *FUndetectableValues == uvSetToZero ? 0 : number));
            }
        }
    }

    std::unique_ptr<TXYPoint> UnderLimit(double X, double Y) const
    {
        auto point = std::make_unique<TUnderDetectionLimitPoint>(X, Y);
        // This point is not made through CreateNewPoint, so its ordinal is set by hand.
        point->OrdinalNo = FLineCounter;
        return point;
    }

    std::vector<std::unique_ptr<TSerieObject>> &FList;
    const FormatSettings &FSettings;
    TQyvStrToDateTime FElapsedTime;
    std::optional<TUndetectableValues> FUndetectableValues;
    TTableKind FKind = tkUndecided;
    int FHeaderCount = 0;
    // 0 while inactive.
    int32_t FLineCounter = 0;
    // Index 0 belongs to the X column, so the caption of list position c is at c + 1.
    QStringList FCaptions;
    std::unique_ptr<TSerieObject> FSingleColumnSerie;
    // The points read for each column, and for the single column, handed to their series at once
    // when the parse is done: one announcement a series instead of one a point.
    std::vector<std::vector<std::unique_ptr<TXYPoint>>> FPending;
    std::vector<std::unique_ptr<TXYPoint>> FSinglePending;
};

} // namespace

void ConvertTabSeparatedTextToSeries(const QString &Text, std::vector<std::unique_ptr<TSerieObject>> &List,
                                     const QString &FallbackCaption, const FormatSettings &Settings)
{
    // Without a choice for undetectable values, a cell such as "<5" is text and can start an event
    // series.
    TTabSeparatedTextParser parser(List, Settings, std::nullopt);
    parser.Parse(Text);
    parser.Finish(FallbackCaption);
}

void ConvertTabSeparatedTextToSeries(const QString &Text, std::vector<std::unique_ptr<TSerieObject>> &List,
                                     TUndetectableValues UndetectableValues, const QString &DefaultCaption, uint32_t,
                                     const FormatSettings &Settings)
{
    TTabSeparatedTextParser parser(List, Settings, UndetectableValues);
    parser.Parse(Text);
    parser.Finish(DefaultCaption);
}
