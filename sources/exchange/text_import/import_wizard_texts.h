#pragma once

#include <QString>
#include <QStringList>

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

} // namespace ImportWizardTexts
