#pragma once

#include <QString>
#include <cstdint>

class QWidget;
class TfrmMain;

// The help context F1 serves for Widget: its own (the "HelpContext" property), else that of the
// nearest widget it sits in, up to its window; the main window's is its own field. 0 for none.
int32_t HelpContextOf(const QWidget *Widget);

// Opens HelpFile through the desktop at the section of Context, or at its top when Context is 0
// or the file has no such section. A missing file, or one the desktop cannot open, is said so.
void ShowHelpFile(const QString &HelpFile, int32_t Context);

// F1 anywhere in the program: the main window's help file at the context of the focused
// widget (of the active window when nothing has the focus), for as long as Main lives.
void InstallHelpKey(TfrmMain &Main);
