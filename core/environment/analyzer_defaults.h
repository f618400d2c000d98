#pragma once

#include <QString>

// Where the analyzer program keeps its patient folders and its ini file when the settings name
// none: "GOX/DATA/" and "GOX/GOXDATA.INI" in the user's home folder (its own machine used a
// fixed drive). Both are empty without a home folder.
QString DefaultGoxDataPath();
QString DefaultGoxDataIniFullFileName();
