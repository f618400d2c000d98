/*
 * Keeps at most one library loaded per object, reads the length-prefixed texts that plug-ins write
 * into a buffer, and lists the candidate files of a folder.
 */
#include "platform/plugins/plugin_library.h"

#include <QDir>
#include <array>

TPluginLibrary::~TPluginLibrary() { Unload(); }

bool TPluginLibrary::Load(const QString &FullFileName)
{
    // Dropped first, so after a failed load the object holds no library rather than the old one.
    Unload();
    FLibrary.setFileName(FullFileName);
    return FLibrary.load();
}

void TPluginLibrary::Unload()
{
    if (FLibrary.isLoaded())
        FLibrary.unload();
}

QByteArray PluginTextBytes(const unsigned char *Buffer)
{
    return QByteArray(reinterpret_cast<const char *>(Buffer + 1), Buffer[0]);
}

QByteArray AskPluginText(void (*Call)(unsigned char *, int32_t))
{
    if (Call == nullptr)
        return {};
    // Zeroed, so that a plug-in that writes nothing gives length 0 and an empty text.
    std::array<unsigned char, PluginTextBufferSize> buffer{};
    Call(buffer.data(), PluginTextMaxLength);
    return PluginTextBytes(buffer.data());
}

QStringList FindPluginFiles(const QString &Folder, const QString &Suffix)
{
    // Name filters match without regard to letter case unless told otherwise.
    QStringList found;
    const QFileInfoList entries = QDir(Folder).entryInfoList({QStringLiteral("*") + Suffix}, QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries)
        found.append(QDir::cleanPath(entry.absoluteFilePath()));
    return found;
}
