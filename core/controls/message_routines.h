#pragma once

#include <QString>

// A message box shown with the default arrow cursor, whatever cursor the screen shows (the
// hourglass of a long operation); that cursor comes back afterwards.
void ShowMessageDefaultCursor(const QString &text);
