#pragma once

#include <QString>

// Gives the program's version texts the version it was built with ("0.1.0.0" gives "0.1" as
// major.minor).
void InstallProgramVersionTexts();

// Text ("Version %1", translated) with the program's version as major.minor; a translated text
// may show the program file's date in the short date format as its second argument.
QString ProgramVersionCaption(const QString &Text);
