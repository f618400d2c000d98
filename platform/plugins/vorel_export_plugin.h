/*
 * The interface of an export plug-in: a shared library named "*.e1" in the folder "Plugin/" of
 * the per-user data folder. The program looks the functions below up by name; only
 * PlugInExport is required, and only when the user starts the export. All are plain C
 * functions with the platform's default calling convention.
 *
 * Every buffer is 256 bytes: a length byte, then up to 255 text bytes (no terminating zero
 * needed). Texts are UTF-8; a name or description that is not valid UTF-8 is read as
 * Windows-1252. The program passes the buffer and the maximum length 255 to DescribePlugin and
 * PluginName, which write the length byte and the text.
 *
 * PlugInExport gets the analyzer's database folder: its length byte and the bytes of its local
 * file name, which the plug-in can open as it stands. The plug-in does the export itself.
 */
#ifndef VOREL_EXPORT_PLUGIN_H
#define VOREL_EXPORT_PLUGIN_H

#include <stdint.h>

#define VOREL_EXPORT_PLUGIN_TEXT_BUFFER_SIZE 256
#define VOREL_EXPORT_PLUGIN_TEXT_MAX_LENGTH 255

#ifdef __cplusplus
extern "C" {
#endif

/* Optional: the hint of the menu entry. */
typedef void (*TDescribeExportPlugin)(unsigned char *Buffer, int32_t MaxLength);
/* Optional: the caption of the menu entry. */
typedef void (*TExportPluginName)(unsigned char *Buffer, int32_t MaxLength);
/* Required when the export is started: runs the export of the folder in Buffer. */
typedef void (*TPlugInExport)(unsigned char *Buffer);

#ifdef __cplusplus
}
#endif

#endif
