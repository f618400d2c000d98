// A math plug-in for the tests: its functions exercise every part of the contract, the sound
// and the unsound.
#include "platform/plugins/vorel_math_plugin.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Exports a plug-in whose texts go out as length-prefixed byte buffers and whose functions are
// picked by a number starting at 1. That number selects a name, two yes/no answers and a branch of
// Calculate, so the enum, the name table and the switch have to agree. Calculate builds its names
// and rows on the C heap through the small Set helpers and leaves them allocated for the caller.
// Some branches deliberately return tables whose counts, widths or pointers contradict each other.
#define SAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Values index FunctionNames after subtracting 1. fnCount repeats the last value, 7, so a function
// added at the end must also become the new fnCount.
enum Function : int32_t {
    fnIdentity = 1,
    fnFixedPair,
    fnBadShape,
    fnLongerRow,
    fnRowsWithoutStorage,
    fnNegativeCount,
    fnInterpolatedIdentity,
    fnCount = fnInterpolatedIdentity
};

// Kept in enum order: function 4, fnLongerRow, reads entry 3, "Longer later row".
const char *const FunctionNames[] = {
    "Identity",       "Fixed pair",           "Bad shape", "Longer later row", "Rows missing",
    "Negative count", "Interpolated identity"};

// Buffer needs MaxLength + 1 bytes: the length byte, then the text without a terminating zero.
// Longer text is cut, so "Sample" with a MaxLength of 4 is stored as 4 followed by "Samp".
void WriteText(unsigned char *Buffer, int32_t MaxLength, const char *Text)
{
    size_t length = std::strlen(Text);
    if (length > static_cast<size_t>(MaxLength))
        length = static_cast<size_t>(MaxLength);
    Buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(Buffer + 1, Text, length);
}

} // namespace

SAMPLE_EXPORT void DescribePlugin(unsigned char *Buffer, int32_t MaxLength)
{
    WriteText(Buffer, MaxLength, "Sample math plug-in");
}

SAMPLE_EXPORT void PluginGroupsName(unsigned char *Buffer, int32_t MaxLength)
{
    WriteText(Buffer, MaxLength, "Sample");
}

#ifndef SAMPLE_WITHOUT_FUNCTION_LIST
SAMPLE_EXPORT void NumberOfFunctionsInPlugin(int32_t *Count) { *Count = fnCount; }
#endif

SAMPLE_EXPORT void GetFunctionName(int32_t FunctionNo, unsigned char *Buffer, int32_t MaxLength)
{
    // A number outside 1 to 7 gives an empty text, length byte 0, instead of reading past the
    // table.
    WriteText(Buffer, MaxLength, FunctionNo >= 1 && FunctionNo <= fnCount ? FunctionNames[FunctionNo - 1] : "");
}

SAMPLE_EXPORT TVorelBool OneToOneCalculation(int32_t FunctionNo)
{
    return FunctionNo == fnIdentity || FunctionNo == fnInterpolatedIdentity;
}

// This answer is what sets function 7 apart from function 1, as both run the same calculation.
SAMPLE_EXPORT TVorelBool InterpolationRequested(int32_t FunctionNo) { return FunctionNo == fnInterpolatedIdentity; }

#ifndef SAMPLE_WITHOUT_CALCULATE
namespace {

char *CopyText(const char *Text)
{
    const size_t size = std::strlen(Text) + 1;
    auto *copy = static_cast<char *>(std::malloc(size));
    std::memcpy(copy, Text, size);
    return copy;
}

void SetNames(TVorelNameArray *Names, int32_t Count, const char *const *Texts)
{
    Names->Count = Count;
    Names->Names = static_cast<char **>(std::malloc(sizeof(char *) * static_cast<size_t>(Count)));
    for (int32_t i = 0; i < Count; ++i)
        Names->Names[i] = CopyText(Texts[i]);
}

void SetRow(TVorelRow *Row, int32_t Count, const double *Values)
{
    Row->Count = Count;
    Row->Values = static_cast<double *>(std::malloc(sizeof(double) * static_cast<size_t>(Count)));
    std::memcpy(Row->Values, Values, sizeof(double) * static_cast<size_t>(Count));
}

// Zeroed rows start with a count of 0, so a row is well defined before SetRow fills it.
void SetRows(TVorelTable *Table, int32_t Count)
{
    Table->Count = Count;
    Table->Rows = static_cast<TVorelRow *>(std::calloc(static_cast<size_t>(Count), sizeof(TVorelRow)));
}

// Copies names and values into new blocks, so the output shares no storage with the input. Each
// row keeps its own count, even where rows differ in length.
void Identity(const TVorelNameArray *InNames, const TVorelTable *InTable, TVorelNameArray *OutNames,
              TVorelTable *OutTable)
{
    SetNames(OutNames, InNames->Count, InNames->Names);
    SetRows(OutTable, InTable->Count);
    for (int32_t r = 0; r < InTable->Count; ++r)
        SetRow(&OutTable->Rows[r], InTable->Rows[r].Count, InTable->Rows[r].Values);
}

} // namespace

SAMPLE_EXPORT void Calculate(int32_t FunctionNo, const TVorelNameArray *InNames, const TVorelTable *InTable,
                             TVorelNameArray *OutNames, TVorelTable *OutTable, uint8_t *AxisFormats,
                             char **CustomCalcData)
{
    const double nan = std::nan("");
    switch (FunctionNo) {
    case fnIdentity:
    case fnInterpolatedIdentity:
        Identity(InNames, InTable, OutNames, OutTable);
        break;
    case fnFixedPair: {
        const char *const names[] = {"First", "Second"};
        SetNames(OutNames, 2, names);
        SetRows(OutTable, 2);
        const double first[] = {1, 1.5, nan};
        const double second[] = {2, 2.5, 3.5};
        SetRow(&OutTable->Rows[0], 3, first);
        SetRow(&OutTable->Rows[1], 3, second);
        // Value X; the custom data says it was seen.
        *AxisFormats = 1u << 1;
        // The 6 extra bytes hold the five characters of "seen:" and the terminating zero.
        char *seen = static_cast<char *>(std::malloc(std::strlen(*CustomCalcData) + 6));
        std::strcpy(seen, "seen:");
        std::strcat(seen, *CustomCalcData);
        // Freed only after its text has been appended. The incoming string must be non-null and
        // come from malloc, since the plug-in replaces it with its own block.
        std::free(*CustomCalcData);
        *CustomCalcData = seen;
        break;
    }
    // One name with three values per row, whereas the fixed pair has two names for three values.
    case fnBadShape: {
        const char *const names[] = {"Only"};
        SetNames(OutNames, 1, names);
        SetRows(OutTable, 1);
        const double row[] = {1, 2, 3};
        SetRow(&OutTable->Rows[0], 3, row);
        break;
    }
    // The first row fits its single name with two values; only the second is too long, so checking
    // the first row alone misses it.
    case fnLongerRow: {
        const char *const names[] = {"Only"};
        SetNames(OutNames, 1, names);
        SetRows(OutTable, 2);
        const double first[] = {1, 2};
        const double second[] = {2, 3, 4};
        SetRow(&OutTable->Rows[0], 2, first);
        SetRow(&OutTable->Rows[1], 3, second);
        break;
    }
    // Claims two rows behind a null pointer.
    case fnRowsWithoutStorage: {
        const char *const names[] = {"Only"};
        SetNames(OutNames, 1, names);
        OutTable->Count = 2;
        OutTable->Rows = nullptr;
        break;
    }
    // The table itself is well formed here; only the name count of -1 is invalid.
    case fnNegativeCount: {
        OutNames->Count = -1;
        OutNames->Names = nullptr;
        SetRows(OutTable, 1);
        const double row[] = {1, 2};
        SetRow(&OutTable->Rows[0], 2, row);
        break;
    }
    // An unknown number leaves the output arguments untouched.
    default:
        break;
    }
}
#endif
