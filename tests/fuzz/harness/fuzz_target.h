#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// What a fuzz target does with one input: hands the bytes to its reader as the program would.
using TFuzzEntry = void (*)(const uint8_t *Data, size_t Size);

// Every target linked into the program, by name.
const std::map<std::string, TFuzzEntry> &FuzzTargets();
// Adds a target under Name; a second target of the same name stops the program, since one of
// them would never run.
bool RegisterFuzzTarget(const char *Name, TFuzzEntry Entry);

// Defines the target Name: the braces that follow are the body of FuzzOne(Data, Size) in the
// namespace fuzz_<Name>, entered into the table under "Name" before main runs; kName is "Name".
#define VOREL_FUZZ_TARGET(Name)                                                                                        \
    namespace fuzz_##Name                                                                                              \
    {                                                                                                                  \
        [[maybe_unused]] constexpr char kName[] = #Name;                                                               \
        void FuzzOne(const uint8_t *Data, size_t Size);                                                                \
        [[maybe_unused]] const bool Registered = RegisterFuzzTarget(#Name, &FuzzOne);                                  \
    }                                                                                                                  \
    void fuzz_##Name::FuzzOne(const uint8_t *Data, size_t Size)
