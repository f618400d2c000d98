#pragma once

#include <QString>

class TMainActions;
class TfrmMain;

// Gives the view and help actions of the main window their handlers: the data browser's pane,
// the tool bars, the history window, the options, the help file, the tutorial and the maker's
// home page.
void AttachViewHelpActions(TfrmMain &Main, TMainActions &Actions);

// The tutorial beside the program: the tutorial file and the program that plays it, both found
// in the "Tutorial" folder without regard to letter case; empty names when either is missing.
struct TTutorialFiles
{
    QString Folder;
    QString Data;
    QString Program;
};
TTutorialFiles FindTutorial(const QString &ProgramFolder);
