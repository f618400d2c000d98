/*
 * Orders points by X or by ordinal, through plain three-way comparisons and through the sorting
 * half of TPointKeyOrder. Sort hands SortKeyed an array of keys already turned into unsigned bits;
 * a radix sort groups equal bits together, and a second pass settles the order inside each group.
 * Only that second pass looks at the points themselves.
 */
#include "core/points/point_order.h"

#include "core/points/analyzer_points.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

int32_t ComparePointsByX(const TXYPoint *a, const TXYPoint *b)
{
    if (a->XValue < b->XValue)
        return -1;
    if (a->XValue > b->XValue)
        return 1;
    // Reached for equal X, and also when either X is NaN, since both comparisons above are then
    // false.
    const auto *pa = dynamic_cast<const TPlexaDataPoint *>(a);
    const auto *pb = dynamic_cast<const TPlexaDataPoint *>(b);
    if (pa == nullptr || pb == nullptr)
        return 0;
    return pa->AttemptNo < pb->AttemptNo ? -1 : (pa->AttemptNo > pb->AttemptNo ? 1 : 0);
}

int32_t ComparePointsByOrdinal(const TXYPoint *a, const TXYPoint *b)
{
    return a->OrdinalNo < b->OrdinalNo ? -1 : (a->OrdinalNo > b->OrdinalNo ? 1 : 0);
}

int64_t TPointKeyOrder::Tie(const TXYPoint &Point) const
{
    const auto *plexa = dynamic_cast<const TPlexaDataPoint *>(&Point);
    // The smallest 64-bit number puts points without an AttemptNo ahead of those that have one.
    return plexa != nullptr ? plexa->AttemptNo : std::numeric_limits<int64_t>::min();
}

namespace {

using TKeyed = TPointKeyOrder::TKeyed;

unsigned Digit(const TKeyed &Keyed, unsigned Shift) { return static_cast<unsigned>(Keyed.Bits >> Shift) & 0xFF; }

void InsertionSort(TKeyed *First, TKeyed *Last)
{
    // Compares the whole key, which is enough at any depth because the entries of one bucket
    // already agree in the higher bytes.
    for (TKeyed *i = First + 1; i < Last; ++i) {
        const TKeyed k = *i;
        TKeyed *j = i;
        for (; j > First && k.Bits < (j - 1)->Bits; --j)
            *j = *(j - 1);
        *j = k;
    }
}

// Most significant byte first, in place: each byte's buckets are counted, the entries moved into
// them along cycles, and every bucket sorted by the next byte.
void RadixSort(TKeyed *First, TKeyed *Last, unsigned Shift)
{
    constexpr std::ptrdiff_t kSmall = 32;
    while (Last - First > kSmall) {
        std::size_t begin[256] = {};
        for (const TKeyed *k = First; k < Last; ++k)
            ++begin[Digit(*k, Shift)];
        // If the first entry's bucket counts every entry, moving them would change nothing.
        if (begin[Digit(*First, Shift)] == static_cast<std::size_t>(Last - First)) {
            // One bucket holds all: on to the next byte.
            if (Shift == 0)
                return;
            Shift -= 8;
            continue;
        }
        std::size_t end[256];
        std::size_t sum = 0;
        // Turns counts into ranges: counts 2, 0, 3 give begin 0, 2, 2 and end 2, 2, 5.
        for (unsigned b = 0; b < 256; ++b) {
            const std::size_t count = begin[b];
            begin[b] = sum;
            sum += count;
            end[b] = sum;
        }
        std::size_t next[256];
        std::copy(std::begin(begin), std::end(begin), next);
        for (unsigned b = 0; b < 256; ++b) {
            while (next[b] < end[b]) {
                // Lifts one entry out and swaps it into the next open slot of its own bucket,
                // carrying on with the entry found there, until one belonging to b turns up to
                // fill the gap. Slots before next[b] are final.
                TKeyed moving = First[next[b]];
                for (unsigned d = Digit(moving, Shift); d != b; d = Digit(moving, Shift))
                    std::swap(moving, First[next[d]++]);
                First[next[b]++] = moving;
            }
        }
        // Also keeps Shift - 8 below from wrapping around.
        if (Shift == 0)
            return;
        for (unsigned b = 0; b < 256; ++b)
            if (end[b] - begin[b] > 1)
                RadixSort(First + begin[b], First + end[b], Shift - 8);
        return;
    }
    InsertionSort(First, Last);
}

} // namespace

void TPointKeyOrder::SortKeyed(std::span<TKeyed> Keyed) const
{
    if (Keyed.size() < 2)
        return;
    RadixSort(Keyed.data(), Keyed.data() + Keyed.size(), 56);
    // Points of equal key: by X, bedside-analyzer points by ascending AttemptNo after the others;
    // otherwise in their places before, which the radix sort does not keep.
    const auto before = [this](const TKeyed &a, const TKeyed &b) {
        if (!FByOrdinal) {
            const int64_t ta = Tie(*a.Point), tb = Tie(*b.Point);
            if (ta != tb)
                return ta < tb;
        }
        return a.Place < b.Place;
    };
    // Walks the runs of equal bits. std::sort is not stable, but no two places are equal, so the
    // result is fully determined.
    for (auto run = Keyed.begin(); run != Keyed.end();) {
        const auto after = std::find_if(run + 1, Keyed.end(), [&run](const TKeyed &k) { return k.Bits != run->Bits; });
        if (after - run > 1)
            std::sort(run, after, before);
        run = after;
    }
}
