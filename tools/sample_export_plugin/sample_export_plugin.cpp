// An export plug-in for the tests. Its export writes, into the folder named by the environment
// variable VOREL_SAMPLE_EXPORT_DIR, the file "export.txt": the length byte it was handed as a
// decimal number on the first line, then the database folder's bytes as they came. It keeps to
// the C library, so nothing keeps it from being unloaded.
#include "platform/plugins/vorel_export_plugin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define SAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void WriteText(unsigned char *Buffer, int32_t MaxLength, const char *Text)
{
    size_t length = std::strlen(Text);
    if (length > static_cast<size_t>(MaxLength))
        length = static_cast<size_t>(MaxLength);
    Buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(Buffer + 1, Text, length);
}

} // namespace

#ifdef SAMPLE_EXPORT_LEGACY_TEXTS
// Texts of an older plug-in: a Windows-1252 name, and a description whose buffer holds more
// bytes than its length byte admits.
SAMPLE_EXPORT void DescribePlugin(unsigned char *Buffer, int32_t MaxLength)
{
    WriteText(Buffer, MaxLength, "Short and more beyond the length");
    Buffer[0] = 5;
}

SAMPLE_EXPORT void PluginName(unsigned char *Buffer, int32_t MaxLength)
{
    WriteText(Buffer, MaxLength, "Export f\xF6r tests");
}
#else
SAMPLE_EXPORT void DescribePlugin(unsigned char *Buffer, int32_t MaxLength)
{
    WriteText(Buffer, MaxLength, "Lists the database folder \xE2\x80\x93 caf\xC3\xA9");
}

SAMPLE_EXPORT void PluginName(unsigned char *Buffer, int32_t MaxLength)
{
    WriteText(Buffer, MaxLength, "Sample export");
}
#endif

#ifndef SAMPLE_EXPORT_WITHOUT_EXPORT
SAMPLE_EXPORT void PlugInExport(unsigned char *Buffer)
{
    const char *folder = std::getenv("VOREL_SAMPLE_EXPORT_DIR");
    if (folder == nullptr)
        return;
    char name[4096];
    if (std::snprintf(name, sizeof name, "%s/export.txt", folder) >= static_cast<int>(sizeof name))
        return;
    FILE *file = std::fopen(name, "wb");
    if (file == nullptr)
        return;
    std::fprintf(file, "%u\n", static_cast<unsigned>(Buffer[0]));
    std::fwrite(Buffer + 1, 1, Buffer[0], file);
    std::fclose(file);
}
#endif
