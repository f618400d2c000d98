#pragma once

#include <QString>

// Why a name cannot be stored as typed in the analyzer's patient file, which holds each name
// in kNameLength Windows-1252 characters: the characters it has no code for, or the limit when
// the name is longer. Empty when it can be stored. Caption names the field in the text.
QString PatientNameProblem(const QString &Caption, const QString &Name);
