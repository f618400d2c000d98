#pragma once

#include <QString>

class IMediaModule;

// The web and video module, loaded at the first call and kept for the rest of the run; nullptr
// when it cannot be had, with Error telling why. A failed load is tried again at the next call.
IMediaModule *LoadMediaModule(QString &Error);

// The module's file: by default beside the program. Empty: the default.
QString MediaModuleFile();
void SetMediaModuleFile(const QString &FileName);
