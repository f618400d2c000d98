#pragma once

#include "platform/base/tobject.h"
#include "platform/plugins/plugin_library.h"

#include <QString>

// One export plug-in library of the plug-in folder. Freeing it unloads the library when it was
// loaded.
class TExportPlugIn : public TObject
{
public:
    TExportPlugIn() = default;
    QString ClassName() const override { return QStringLiteral("TExportPlugIn"); }

    const QString &GetFullFileName() const { return FFullFileName; }
    bool GetLoaded() const { return FLoaded; }
    bool GetActive() const { return FActive; }
    const QString &GetName() const { return FName; }
    const QString &GetDescription() const { return FDescription; }

    // Loads the library at FullFileName and asks it for its description and name (each empty
    // without its export). False when the file is no library that can be loaded.
    bool Load(const QString &FullFileName);
    // Hands DatabasePath to the library's "PlugInExport". Raises "Exception: Not a correct
    // plugin" when the library is not loaded or lacks the export, and a clear error when the
    // folder does not fit the 255 bytes of the buffer (cutting it would name another folder).
    void Export(const QString &DatabasePath);

private:
    QString FFullFileName;
    TPluginLibrary FHandle;
    bool FLoaded = false;
    bool FActive = false;
    QString FName;
    QString FDescription;
};
