#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The wizard's texts from the string table; the help texts are their lines joined with CR LF.
namespace ImportWizardTexts {

QString Step1Help();
QString Step2TableHelp();
QString Step2RecordsHelp();
QString Step3Help();
QString Step4Help();
// Step 4 when no line failed but the notes above the list have something to say.
QString Step4NotesHelp();

// The three decimal entries in front of the recent time formats, days first.
QStringList DecimalTimeFormats();
// The recent time formats before any were stored.
QStringList DefaultTimeFormats();

// What step 3 says while Finish is off, Problem being the parser's reason.
QString FinishProblemText(const QString &Problem);

// What step 4 says of a column set to Time whose text was not read with its mask (empty: none
// chosen; Valid: whether the converter takes it), naming the first row that failed.
QString UnreadTimeColumnText(int32_t Column, const QString &Mask, bool Valid, int32_t Row, const QString &Text);

// What step 1 says of the settings kept from the last import, Settings being each one's text.
QString CarriedSettingsText(const QStringList &Settings);

// A line of step 4: the row in four digits, the line and, when known, why it failed.
QString FailedLineText(int32_t Row, const QString &Line, const QString &Reason);

// What step 4 says of the cells whose time format left text unread: the first of them and how
// many there were.
QString TimeTextLeftText(int32_t Column, const QString &Mask, int32_t Row, const QString &Text, const QString &Left,
                         int64_t Count);

// What step 4 says of a column whose times carry offsets: the clock they are shown on, that
// of the first row (Row, Text).
QString TimeScaleText(int32_t Column, int32_t Minutes, int32_t Row, const QString &Text);

// What step 4 says of a text qualifier still open at the end of the input, opened in Row.
QString UnclosedQualifierText(int32_t Row, QChar Qualifier);

} // namespace ImportWizardTexts
