#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <ctime>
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

// Fixes the allocator's threshold for mapping large blocks apart, which it otherwise raises to the
// largest block freed so far: every large block is then mapped afresh and returned when freed, so
// a pass meets fresh pages whatever the benchmarks before it left behind.
inline void MapLargeBlocksAfresh()
{
    constexpr int kThreshold = 128 * 1024; // the allocator's own starting value
    mallopt(M_MMAP_THRESHOLD, kThreshold);
}

// Seconds that F takes, for benchmarks that time a reference pass next to the measured one.
template <typename F>
double SecondsOf(F &&Run)
{
    const auto start = std::chrono::steady_clock::now();
    Run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor seconds that F takes on this thread, for a ratio of two passes on a shared machine:
// time spent waiting for the processor counts in neither.
template <typename F>
double ThreadCpuSecondsOf(F &&Run)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double start = now();
    Run();
    return now() - start;
}

// Processor seconds of a measured pass and its reference, timed in rounds. The two swap places
// from round to round: the pass that runs first pays for the memory the process has to map
// afresh, and that must not always be the same one.
struct TPairedSeconds
{
    double Measured = 0;
    double Reference = 0;
    int64_t Rounds = 0;

    template <typename M, typename R>
    void Time(M &&RunMeasured, R &&RunReference)
    {
        if (Rounds++ % 2 == 0) {
            Measured += ThreadCpuSecondsOf(RunMeasured);
            Reference += ThreadCpuSecondsOf(RunReference);
        } else {
            Reference += ThreadCpuSecondsOf(RunReference);
            Measured += ThreadCpuSecondsOf(RunMeasured);
        }
    }
    double Ratio() const { return Measured / Reference; }
};

// The sizes of a growth bench, 10^5 to 10^6, with the fitted complexity: its O(N) factor and RMS
// tell whether the growth is linear.
inline void GrowthFrom1e5To1e6(benchmark::internal::Benchmark *Bench)
{
    for (const int64_t n : {100000, 250000, 500000, 750000, 1000000})
        Bench->Arg(n);
    Bench->Complexity(benchmark::oN);
}
