#pragma once

#include "platform/plugins/math_plugin_library.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// One loaded math plug-in library and what it said about itself.
class TPlugIn
{
public:
    QString FullFileName;
    // Unloaded with the entry.
    std::unique_ptr<TMathPluginLibrary> Handle;
    bool Loaded = false;
    bool Active = false;
    QString Description;
    // The caption of its menu group.
    QString GroupName;
    // Position i names function number i + 1.
    QStringList Functions;
    // Asked again at every calculation.
    bool OneToOne = false;
};

// The menu items the shell makes from the loaded plug-ins: a group per library, an item per
// function.
class TPluginGroupMenuItem
{
public:
    QString Caption;
    QString PlugInModule;
};

class TPluginFunctionMenuItem
{
public:
    QString Caption;
    // From 1.
    int32_t FunctionNo = 0;
    // The library's full file name.
    QString PlugInModule;
};
