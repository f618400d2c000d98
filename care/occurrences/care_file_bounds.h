#pragma once

#include "core/persist/velt_reader.h"

#include <cstdint>
#include <limits>

// Every length and count read from a care data file is checked against the group that holds
// it: a damaged entry must neither run into its neighbours nor make the reader guess.
constexpr int64_t kNoEnclosingEnd = std::numeric_limits<int64_t>::max();

[[noreturn]] void RaiseCareFileError();
// Raises unless Count more bytes fit before GroupEnd.
void RequireCareBytes(const TVeltReader &VeltReader, int64_t GroupEnd, int64_t Count);
// Reads the length of the group that starts here, checks that it ends by EnclosingEnd, enters
// it and answers where it ends.
int64_t BeginCareGroup(TVeltReader &VeltReader, int64_t EnclosingEnd);
