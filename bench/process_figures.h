#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <vector>

// What a process holds once it has started: its resident memory and the shared libraries it
// has mapped. A started program prints them as one line for the benchmark that started it.
struct TProcessFigures
{
    int64_t ResidentKb = 0;
    int64_t SharedLibraries = 0;
};

inline TProcessFigures OwnProcessFigures()
{
    TProcessFigures figures;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            figures.ResidentKb = std::stoll(line.substr(6));
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            libraries.insert(line.substr(path));
    }
    figures.SharedLibraries = static_cast<int64_t>(libraries.size());
    return figures;
}

inline void PrintOwnProcessFigures()
{
    const TProcessFigures figures = OwnProcessFigures();
    std::printf("%lld %lld\n", static_cast<long long>(figures.ResidentKb),
                static_cast<long long>(figures.SharedLibraries));
    std::fflush(stdout);
}

inline TProcessFigures ParseProcessFigures(const std::string &Line)
{
    TProcessFigures figures;
    if (std::sscanf(Line.c_str(), "%lld %lld", reinterpret_cast<long long *>(&figures.ResidentKb),
                    reinterpret_cast<long long *>(&figures.SharedLibraries)) != 2)
        figures = {};
    return figures;
}

// The processor time, user and system, of the children waited for so far.
inline double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The median of the rounds' figures; 0 without a round.
inline double MedianOf(std::vector<double> Values)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const size_t middle = Values.size() / 2;
    return Values.size() % 2 ? Values[middle] : (Values[middle - 1] + Values[middle]) / 2;
}
