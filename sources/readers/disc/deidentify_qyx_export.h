#pragma once

#include <QString>

// Writes NewLastName as the last-name line of the analyzer's text export ("PATIENT.QYX"): the
// line after the machine line, found as the reader finds it (behind an optional block of formats
// and empty lines). Every other byte stays as it was, and the line is written in the encoding
// the file was read in (UTF-8, else Windows-1252), through a file renamed into place. False when
// the file cannot be read or written or has no last-name line.
bool ReplaceQyxLastName(const QString &FileName, const QString &NewLastName);
