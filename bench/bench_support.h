#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <malloc.h>

// Nanoseconds per point over the iterations run (the counter inverts a rate in seconds).
inline void ReportNsPerPoint(benchmark::State &state, double PointsPerIteration)
{
    state.counters["ns_per_point"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * PointsPerIteration * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What the global allocator holds for the program: small blocks and the large ones it maps apart.
inline std::size_t HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Seconds that F takes, for benchmarks that time a reference pass next to the measured one.
template <typename F>
double SecondsOf(F &&Run)
{
    const auto start = std::chrono::steady_clock::now();
    Run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
