#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QStringList>
#include <cstdint>

// The size of a plug-in's text buffer: a length byte, then up to 255 text bytes.
inline constexpr int32_t PluginTextBufferSize = 256;
inline constexpr int32_t PluginTextMaxLength = 255;

// A plug-in library (math "*.m1" or export "*.e1"), loaded with QLibrary from its full file
// name and asked through exports looked up by name. Unloaded when freed.
class TPluginLibrary
{
public:
    TPluginLibrary() = default;
    ~TPluginLibrary();
    TPluginLibrary(const TPluginLibrary &) = delete;
    TPluginLibrary &operator=(const TPluginLibrary &) = delete;

    // False when the file is no library that can be loaded.
    bool Load(const QString &FullFileName);
    void Unload();
    bool IsLoaded() const { return FLibrary.isLoaded(); }

    // The export named Name, or nullptr (also when not loaded).
    template <typename F>
    F Resolve(const char *Name)
    {
        return FLibrary.isLoaded() ? reinterpret_cast<F>(FLibrary.resolve(Name)) : nullptr;
    }

private:
    QLibrary FLibrary;
};

// The text bytes of a filled plug-in buffer of PluginTextBufferSize bytes: as many as its length
// byte says, which can never reach beyond the buffer.
QByteArray PluginTextBytes(const unsigned char *Buffer);
// Calls Call(buffer, PluginTextMaxLength) on a zeroed buffer and answers the text bytes; empty
// without Call.
QByteArray AskPluginText(void (*Call)(unsigned char *, int32_t));

// The full names (cleaned, see QDir::cleanPath) of the normal files in Folder whose names end in
// Suffix (".m1") in any letter case, sorted.
QStringList FindPluginFiles(const QString &Folder, const QString &Suffix);
