#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

// An index outside an array, or a row that does not fit its matrix.
class EIndexOutOfBounds : public Exception
{
public:
    using Exception::Exception;
};

// A block that cannot be had, or that is larger than MaxBigByteArraySize.
class ENotEnoughMemory : public Exception
{
public:
    using Exception::Exception;
};

// No byte array grows beyond this, so that a size read from a file cannot ask for gigabytes.
constexpr int64_t MaxBigByteArraySize = int64_t(256) * 1024 * 1024;
// Raises ENotEnoughMemory, with the size, for a block of N bytes above the bound.
void CheckBigByteArraySize(int64_t N);

// Count bytes, indexed 1..Count, every access checked. The bytes start as zeros.
class TBigByteArray
{
public:
    TBigByteArray() = default;
    explicit TBigByteArray(int64_t N);
    TBigByteArray(TBigByteArray &&) noexcept = default;
    TBigByteArray &operator=(TBigByteArray &&) noexcept = default;

    int64_t Count() const { return FCount; }
    uint8_t GetVal(int64_t i) const;
    void SetVal(int64_t i, uint8_t Value);
    TBigByteArray Copy() const;

    // The bytes themselves, for the codec's loops that check their own bounds.
    uint8_t *Address() { return FAddress.get(); }
    const uint8_t *Address() const { return FAddress.get(); }

private:
    struct FreeBlock
    {
        void operator()(uint8_t *p) const { std::free(p); }
    };

    void CheckIndex(int64_t i) const;

    std::unique_ptr<uint8_t[], FreeBlock> FAddress;
    int64_t FCount = 0;
};

// Count1 columns by Count2 rows, held row by row; element (i, j) is column i, row j, from 1.
class TByteArray2D
{
public:
    TByteArray2D() = default;
    TByteArray2D(int64_t N1, int64_t N2);
    TByteArray2D(TByteArray2D &&) noexcept = default;
    TByteArray2D &operator=(TByteArray2D &&) noexcept = default;

    int64_t Count1() const { return FCount1; }
    int64_t Count2() const { return FCount2; }
    uint8_t GetVal(int64_t i, int64_t j) const;
    void SetVal(int64_t i, int64_t j, uint8_t Value);
    TByteArray2D Copy() const;
    TBigByteArray CopyRow(int64_t RowNo) const;
    void SetRow(int64_t RowNo, const TBigByteArray &RowValues);

    const TBigByteArray &Values() const { return FValues; }
    TBigByteArray &Values() { return FValues; }
    // Row j (from 1) as Count1 bytes, for loops over whole rows.
    uint8_t *Row(int64_t j) { return FValues.Address() + (j - 1) * FCount1; }
    const uint8_t *Row(int64_t j) const { return FValues.Address() + (j - 1) * FCount1; }

private:
    int64_t Offset(int64_t i, int64_t j) const;
    void CheckRow(int64_t RowNo) const;

    TBigByteArray FValues;
    int64_t FCount1 = 0;
    int64_t FCount2 = 0;
};
