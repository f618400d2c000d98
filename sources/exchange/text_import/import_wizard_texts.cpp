/*
 * Builds the sentences shown by the text import wizard: fixed help for its steps, the lists of
 * time formats it offers, and messages filled in from the facts of one import. The functions keep
 * no state and call nothing in the wizard; each returns a new string or list made from its
 * arguments. Messages about a row write its number with at least four digits, so 7 reads as 0007
 * and 12345 stays whole. Text from the user's data is put in by a single multi-argument arg call
 * or by plain concatenation, so a percent sign in a cell is not taken for a placeholder.
 */
#include "sources/exchange/text_import/import_wizard_texts.h"

#include "core/format/utc_offset.h"

namespace ImportWizardTexts {

namespace {

// The separator stands between the lines only, so the last one ends without a CR LF.
QString Lines(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }

} // namespace

QString Step1Help()
{
    // The parser honours text qualifiers, so the help says what they do.
    return Lines({QStringLiteral("Select the characters that separate the fields in your data. A delimiter between "
                                 "Text Qualifiers does not separate fields; a field enclosed in them loses them."),
                  QStringLiteral("If you choose Treat Consecutive Delimiters as one, only the first delimiter will be "
                                 "used if there are more than one consecutive delimiter.")});
}

QString Step2TableHelp()
{
    return QStringLiteral("If your data is divided into columns and the different values are below each other in "
                          "columns, select Data in Table.");
}

QString Step2RecordsHelp()
{
    return QStringLiteral("If your data consists of rows that define both the parameter and the value for that "
                          "parameter, select Data in Records.");
}

QString Step3Help()
{
    return Lines({QStringLiteral("Please set the formats to be used for the columns and the rows."),
                  QStringLiteral("The columns and rows can be selected by clicking on the headers."),
                  QStringLiteral("The time formats:"), QStringLiteral("d stands for day."),
                  QStringLiteral("M stands for month."), QStringLiteral("y stands for year."),
                  QStringLiteral("h and H both stand for hour: 13:00 reads as 13:00 with either."),
                  QStringLiteral("m stands for minutes"), QStringLiteral("s stands for seconds"),
                  QStringLiteral("t stands for the AM/PM marker; a 12-hour text needs it (hh:mm tt)."),
                  QStringLiteral("Z stands for the offset from UTC (Z, +01:00, +0100, -05:00) after a date and time; "
                                 "the times are then read as the instants they name.")});
}

QString Step4Help()
{
    return QStringLiteral("A number of rows could not be interpreted. These rows are shown below. If you would like "
                          "to change some of the settings, select Previous to go back and change the settings.");
}

QString Step4NotesHelp()
{
    return QStringLiteral("Every row could be read, but the import may not be what you expect (see below). Finish "
                          "imports it as it is; select Previous to go back and change the settings.");
}

// These are labels rather than masks: they hold words, and a column using one is read as a decimal
// number of that unit.
QStringList DecimalTimeFormats()
{
    return {QStringLiteral("Days (decimal)"), QStringLiteral("Hours (decimal)"), QStringLiteral("Minutes (decimal)")};
}

QStringList DefaultTimeFormats()
{
    return {QStringLiteral("yyyy-MM-dd HH:mm:ss"),
            QStringLiteral("yyyy-MM-dd HH:mm:ssZ"),
            QStringLiteral("yyyy-MM-dd"),
            QStringLiteral("HH:mm"),
            QStringLiteral("yyyy/MM/dd"),
            QStringLiteral("yyyy.MM.dd"),
            QStringLiteral("hh:mm tt"),
            QStringLiteral("hhh:mm")};
}

QString FinishProblemText(const QString &Problem) { return QStringLiteral("Finish is not available: ") + Problem; }

// Picks one of three sentences by testing the mask first, then Valid: no mask chosen, a mask that
// is not valid, or a valid mask that the text did not match.
QString UnreadTimeColumnText(int32_t Column, const QString &Mask, bool Valid, int32_t Row, const QString &Text)
{
    const QString row = QStringLiteral("%1").arg(Row, 4, 10, QLatin1Char('0'));
    // Tested before Valid, because the other two sentences quote the mask and would show an empty
    // pair of quotes here. This sentence therefore has three placeholders, not four.
    if (Mask.isEmpty())
        return QStringLiteral("Column %1 is set to Time but has no time format, so its times were not read (first "
                              "in row %2: %3). Choose a time format for it in step 3.")
            .arg(QString::number(Column), row, Text);
    if (!Valid)
        return QStringLiteral("Column %1 is set to Time, but its time format \"%2\" is not valid, so its times were "
                              "not read (first in row %3: %4).")
            .arg(QString::number(Column), Mask, row, Text);
    // Reached only with a valid mask, so the cell's text is what did not fit.
    return QStringLiteral("Column %1 is set to Time, but its times could not be read with the time format \"%2\" "
                          "(first in row %3: %4).")
        .arg(QString::number(Column), Mask, row, Text);
}

// The settings are parted by semicolons and closed with a full stop: two entries A and B end the
// sentence as "A; B."; the entries should bring no full stop of their own.
QString CarriedSettingsText(const QStringList &Settings)
{
    return QStringLiteral("Kept from the last import, and applied to this one unless you change them (steps 2 and "
                          "3): ") +
           Settings.join(QStringLiteral("; ")) + u'.';
}

QString FailedLineText(int32_t Row, const QString &Line, const QString &Reason)
{
    // The line is added after arg has run. Passed in before it, a "%1" inside the user's data
    // would be replaced by the row number.
    const QString text = QStringLiteral(" %1: ").arg(Row, 4, 10, QLatin1Char('0')) + Line;
    return Reason.isEmpty() ? text : text + QStringLiteral("   (") + Reason + u')';
}

// Says what the mask left over and adds a hint when the remainder is something a longer mask could
// read. With mask "yyyy-MM-dd HH:mm:ss" and remainder "+01:00", the hint proposes "yyyy-MM-dd
// HH:mm:ssZ".
QString TimeTextLeftText(int32_t Column, const QString &Mask, int32_t Row, const QString &Text, const QString &Left,
                         int64_t Count)
{
    const QString cells = Count == 1 ? QStringLiteral("1 cell") : QStringLiteral("%1 cells").arg(Count);
    int32_t minutes = 0;
    // Only whether the remainder reads as an offset matters; the minutes are required by the call
    // and not used. Otherwise the hint is an empty string, and adding it changes nothing.
    const QString offset = ReadUtcOffset(Left, minutes)
                               ? QStringLiteral(" \"%1\" is an offset from UTC: Z at the end of the time format "
                                                "reads it (\"%2Z\").")
                                     .arg(Left, Mask)
                               : QString();
    // Six values go in with one call, so the numbering has to match the order of the arguments:
    // mask, column, cell count, row, cell text, remainder.
    return QStringLiteral("The time format \"%1\" of column %2 leaves text unread in %3, which the import ignores; "
                          "the first is in row %4: \"%5\", whose \"%6\" is not read. To read it, go back and give "
                          "the column a time format that holds it; Finish imports the times without it.")
               .arg(Mask, QString::number(Column), cells, QStringLiteral("%1").arg(Row, 4, 10, QLatin1Char('0')), Text,
                    Left) +
           offset;
}

// Minutes is the offset of the display clock from UTC, turned into text by UtcOffsetText; Row and
// Text name the cell that set it, so the user can check where the clock came from.
QString TimeScaleText(int32_t Column, int32_t Minutes, int32_t Row, const QString &Text)
{
    return QStringLiteral("The times of column %1 carry offsets from UTC and are read as the instants they name: "
                          "times are shown at %2, the offset of the first row (row %3: \"%4\"), so a clock change "
                          "neither adds nor repeats an hour.")
        .arg(QString::number(Column), UtcOffsetText(Minutes), QStringLiteral("%1").arg(Row, 4, 10, QLatin1Char('0')),
             Text);
}

QString UnclosedQualifierText(int32_t Row, QChar Qualifier)
{
    // The row number is formatted by an inner call because padding needs the numeric form of arg,
    // while the outer call takes strings only.
    return QStringLiteral("Row %1 opens a text qualifier (%2) that is not closed before the end of the input: its "
                          "last field was read up to the end.")
        .arg(QStringLiteral("%1").arg(Row, 4, 10, QLatin1Char('0')), QString(Qualifier));
}

} // namespace ImportWizardTexts
