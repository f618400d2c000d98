/*
 * Implements a bounds-checked byte block and, on top of it, a matrix stored row by row.
 * TByteArray2D turns column and row into one 1-based index and leaves storage and the size limit
 * to TBigByteArray. Index errors and refused allocations are raised as exceptions.
 */
#include "dyn_arr_b.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

[[noreturn]] void RaiseIndexOutOfBounds()
{
    throw EIndexOutOfBounds(QStringLiteral("Dynamic array index out of bounds"));
}

[[noreturn]] void RaiseNotEnoughMemory(int64_t N)
{
    throw ENotEnoughMemory(
        QStringLiteral("error in TBigByteArray.create: Not enough contiguous memory available\r\n requested memory "
                       "block: %1 bytes")
            .arg(N));
}

// Columns times rows, saturated, so that no product of two sizes wraps round to a small block.
int64_t BlockSize(int64_t N1, int64_t N2)
{
    if (N1 <= 0 || N2 <= 0)
        return 0;
    // Tested by division, since the product itself could overflow. The saturated result is far
    // above MaxBigByteArraySize, so the array constructor refuses it.
    if (N1 > std::numeric_limits<int64_t>::max() / N2)
        return std::numeric_limits<int64_t>::max();
    return N1 * N2;
}

} // namespace

void CheckBigByteArraySize(int64_t N)
{
    if (N > MaxBigByteArraySize)
        RaiseNotEnoughMemory(N);
}

TBigByteArray::TBigByteArray(int64_t N)
{
    // Zero or a negative size gives an empty array whose Address is null.
    if (N <= 0)
        return;
    CheckBigByteArraySize(N);
    // calloc hands large blocks out as untouched zero pages, so a large image that is never
    // filled costs little.
    FAddress.reset(static_cast<uint8_t *>(std::calloc(static_cast<size_t>(N), 1)));
    if (!FAddress)
        RaiseNotEnoughMemory(N);
    // Set only once the block exists, so CheckIndex never lets an index through to a missing
    // block.
    FCount = N;
}

void TBigByteArray::CheckIndex(int64_t i) const
{
    if (i < 1 || i > FCount)
        RaiseIndexOutOfBounds();
}

uint8_t TBigByteArray::GetVal(int64_t i) const
{
    CheckIndex(i);
    return FAddress[i - 1];
}

void TBigByteArray::SetVal(int64_t i, uint8_t Value)
{
    CheckIndex(i);
    FAddress[i - 1] = Value;
}

TBigByteArray TBigByteArray::Copy() const
{
    TBigByteArray copy(FCount);
    // An empty array has a null address, which memcpy must not be given even for zero bytes.
    if (FCount > 0)
        std::memcpy(copy.Address(), Address(), static_cast<size_t>(FCount));
    return copy;
}

TByteArray2D::TByteArray2D(int64_t N1, int64_t N2)
    : FValues(BlockSize(N1, N2)), FCount1(std::max<int64_t>(N1, 0)), FCount2(std::max<int64_t>(N2, 0))
{
}

int64_t TByteArray2D::Offset(int64_t i, int64_t j) const
{
    // Each index is checked against its own side: with 4 columns, (5, 1) would otherwise give 5,
    // which is a valid index but belongs to row 2.
    if (i < 1 || i > FCount1 || j < 1 || j > FCount2)
        RaiseIndexOutOfBounds();
    // With 4 columns, element (2, 3) is 2 + 2 * 4 = 10, counted from 1 as TBigByteArray expects.
    return i + (j - 1) * FCount1;
}

void TByteArray2D::CheckRow(int64_t RowNo) const
{
    if (RowNo < 1 || RowNo > FCount2)
        RaiseIndexOutOfBounds();
}

uint8_t TByteArray2D::GetVal(int64_t i, int64_t j) const { return FValues.GetVal(Offset(i, j)); }

void TByteArray2D::SetVal(int64_t i, int64_t j, uint8_t Value) { FValues.SetVal(Offset(i, j), Value); }

TByteArray2D TByteArray2D::Copy() const
{
    TByteArray2D copy;
    copy.FValues = FValues.Copy();
    // The sides are copied separately because the block cannot tell them: 0 by 5 and 5 by 0 both
    // hold no bytes.
    copy.FCount1 = FCount1;
    copy.FCount2 = FCount2;
    return copy;
}

TBigByteArray TByteArray2D::CopyRow(int64_t RowNo) const
{
    CheckRow(RowNo);
    TBigByteArray row(FCount1);
    if (FCount1 > 0)
        std::memcpy(row.Address(), Row(RowNo), static_cast<size_t>(FCount1));
    return row;
}

void TByteArray2D::SetRow(int64_t RowNo, const TBigByteArray &RowValues)
{
    CheckRow(RowNo);
    // Without this test a shorter row would make memcpy read past its end, and a longer one would
    // be cut silently.
    if (RowValues.Count() != FCount1)
        throw EIndexOutOfBounds(QStringLiteral("Row doesn't have equal number of elements as Matrix row"));
    if (FCount1 > 0)
        std::memcpy(Row(RowNo), RowValues.Address(), static_cast<size_t>(FCount1));
}
