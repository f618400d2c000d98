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

// The three decimal entries in front of the recent time formats, days first.
QStringList DecimalTimeFormats();
// The recent time formats before any were stored.
QStringList DefaultTimeFormats();

// What step 3 says while Finish is off, Problem being the parser's reason.
QString FinishProblemText(const QString &Problem);

// What step 4 says of a column set to Time whose text was not read with its mask (empty: none
// chosen; Valid: whether the converter takes it), naming the first row that failed.
QString UnreadTimeColumnText(int32_t Column, const QString &Mask, bool Valid, int32_t Row, const QString &Text);

} // namespace ImportWizardTexts
