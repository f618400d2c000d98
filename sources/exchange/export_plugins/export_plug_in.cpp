/*
 * Loads one export library, reads its name and description, and on request passes it the database
 * folder. The folder travels as a length byte followed by the path's bytes, which is why its
 * length is limited.
 */
#include "sources/exchange/export_plugins/export_plug_in.h"

#include "platform/base/exception.h"
#include "platform/base/windows1252.h"
#include "platform/plugins/vorel_export_plugin.h"

#include <QFile>
#include <array>
#include <cstring>

// Stops the build if the program's buffer sizes and those of the plug-in interface ever differ.
static_assert(PluginTextBufferSize == VOREL_EXPORT_PLUGIN_TEXT_BUFFER_SIZE);
static_assert(PluginTextMaxLength == VOREL_EXPORT_PLUGIN_TEXT_MAX_LENGTH);

bool TExportPlugIn::Load(const QString &FullFileName)
{
    FFullFileName = FullFileName;
    FLoaded = FHandle.Load(FullFileName);
    FActive = FLoaded;
    if (!FLoaded)
        return false;
    FDescription = Utf8OrWindows1252ToString(AskPluginText(FHandle.Resolve<TDescribeExportPlugin>("DescribePlugin")));
    FName = Utf8OrWindows1252ToString(AskPluginText(FHandle.Resolve<TExportPluginName>("PluginName")));
    return true;
}

void TExportPlugIn::Export(const QString &DatabasePath)
{
    // Looked up only now, so a library without this export still loads and appears in the menu.
    const auto plugInExport = FLoaded ? FHandle.Resolve<TPlugInExport>("PlugInExport") : nullptr;
    if (plugInExport == nullptr)
        throw Exception(QStringLiteral("Exception: Not a correct plugin"));
    const QByteArray folder = QFile::encodeName(DatabasePath);
    // Counts encoded bytes, not characters: in UTF-8 an "ä" takes two.
    if (folder.size() > PluginTextMaxLength)
        throw Exception(QStringLiteral("The database folder \"%1\" is longer than %2 bytes; an export plug-in cannot "
                                       "be given it.")
                            .arg(DatabasePath)
                            .arg(PluginTextMaxLength));
    std::array<unsigned char, PluginTextBufferSize> buffer{};
    // "/data" is stored as 5 and then its five bytes; the rest of the buffer stays zero.
    buffer[0] = static_cast<unsigned char>(folder.size());
    std::memcpy(buffer.data() + 1, folder.constData(), static_cast<size_t>(folder.size()));
    plugInExport(buffer.data());
}
