#pragma once

#include <QString>

// The tutorial beside the program: the tutorial file and the program that plays it, both found
// in the "Tutorial" folder without regard to letter case; empty names when either is missing.
struct TTutorialFiles
{
    QString Folder;
    QString Data;
    QString Program;
};
TTutorialFiles FindTutorial(const QString &ProgramFolder);
