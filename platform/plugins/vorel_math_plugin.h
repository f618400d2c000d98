/*
 * The interface of a math plug-in: a shared library named "*.m1" in the folder "Plugin/"
 * beside the program. The program looks the functions below up by name; only Calculate is
 * required. All are plain C functions with the platform's default calling convention.
 *
 * Values:
 * - Booleans are one byte, 0 being false.
 * - A text buffer is 256 bytes: a length byte, then up to 255 single-byte Windows-1252
 *   characters (no terminating zero needed). The program passes the buffer and the maximum
 *   length 255; the plug-in writes the length byte and the characters.
 * - Names are UTF-8 texts ending in a zero byte.
 * - A table row holds Count doubles: element 0 is the X, element c the value of column c; NaN
 *   is an empty cell.
 * - Memory: what the program passes in is the program's and stays valid during the call only.
 *   What the plug-in returns (OutNames and its texts, OutTable and its rows, CustomCalcData) is
 *   allocated with the C library's malloc, and the program releases it with free. An array with
 *   Count 0 may be NULL. A negative count, or a NULL array with a non-zero count, makes the
 *   program refuse the output.
 * - CustomCalcData comes in as a malloc'ed copy of the text the calculation was started with
 *   (never NULL); the plug-in may free it and put a malloc'ed text of its own in its place.
 *
 * Functions are numbered from 1. A function is "one to one" when every input gives exactly one
 * result of its own, in input order. The returned table is used when OutNames and OutTable are
 * both non-empty and the first row has exactly one element more than there are names; every
 * other row may be shorter, never longer.
 */
#ifndef VOREL_MATH_PLUGIN_H
#define VOREL_MATH_PLUGIN_H

#include <stdint.h>

#define VOREL_MATH_PLUGIN_INTERFACE_VERSION 1
#define VOREL_MATH_PLUGIN_TEXT_BUFFER_SIZE 256
#define VOREL_MATH_PLUGIN_TEXT_MAX_LENGTH 255

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t TVorelBool;

typedef struct TVorelNameArray
{
    int32_t Count;
    char **Names;
} TVorelNameArray;

typedef struct TVorelRow
{
    int32_t Count;
    double *Values;
} TVorelRow;

typedef struct TVorelTable
{
    int32_t Count;
    TVorelRow *Rows;
} TVorelTable;

/* Optional: a description and the caption of the menu group. */
typedef void (*TDescribePlugin)(unsigned char *Buffer, int32_t MaxLength);
typedef void (*TPluginGroupsName)(unsigned char *Buffer, int32_t MaxLength);
/* Optional, both or neither: the functions offered. */
typedef void (*TNumberOfFunctionsInPlugin)(int32_t *Count);
typedef void (*TGetFunctionName)(int32_t FunctionNo, unsigned char *Buffer, int32_t MaxLength);
/* Optional, false when absent. */
typedef TVorelBool (*TOneToOneCalculation)(int32_t FunctionNo);
/* Optional, false when absent: empty input cells are to be filled by interpolation. */
typedef TVorelBool (*TInterpolationRequested)(int32_t FunctionNo);
/* Required. OutNames and OutTable come in empty, AxisFormats 0 (bit 0 date-time, bit 1 value,
   bit 2 ordinal, bit 3 elapsed time; 0 keeps the program's formats). */
typedef void (*TCalculate)(int32_t FunctionNo, const TVorelNameArray *InNames, const TVorelTable *InTable,
                           TVorelNameArray *OutNames, TVorelTable *OutTable, uint8_t *AxisFormats,
                           char **CustomCalcData);

#ifdef __cplusplus
}
#endif

#endif
