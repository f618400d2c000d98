#pragma once

#include <QCursor>
#include <QString>
#include <cstdint>

// The screen's cursor table: numbered cursors that windows show by number. Number 0 is the
// arrow, -1 no cursor; the program's own cursors are loaded into 1 to 7.
QCursor ScreenCursor(int32_t Number);
void SetScreenCursor(int32_t Number, const QCursor &Cursor);

// Loads the program's cursors from its resources: 1 "MOVECURVECURSORX", 2 "MOVECURVECURSORY",
// 3 "MARKAREACURSOR", 4 "MARKRECTCURSOR", 5 "EVENTCURSOR", 6 "ZOOMIN", 7 "ZOOMOUT".
void LoadProgramCursors();
// The resource name of cursor Number (1 to 7), else empty.
QString ProgramCursorName(int32_t Number);
