#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

// A set of enumeration values as the stored formats hold it: bit n stands for ordinal n, so a
// set of up to eight values is one byte in a file.
template <typename E>
requires std::is_enum_v<E>
class TSet
{
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values)
            Include(v);
    }
    static constexpr TSet FromBits(uint64_t bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }

    constexpr bool Contains(E v) const { return (FBits >> Ordinal(v)) & 1u; }
    constexpr void Include(E v) { FBits |= uint64_t{1} << Ordinal(v); }
    constexpr void Exclude(E v) { FBits &= ~(uint64_t{1} << Ordinal(v)); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr uint64_t Bits() const { return FBits; }
    // The first byte as stored for sets of up to eight values.
    constexpr uint8_t ToByte() const { return static_cast<uint8_t>(FBits & 0xFF); }

    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr unsigned Ordinal(E v) { return static_cast<unsigned>(v); }
    uint64_t FBits = 0;
};
