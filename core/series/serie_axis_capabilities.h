#pragma once

#include "platform/base/tset.h"

#include <cstdint>

// How an X or Y value is read and shown: a day number, a plain number, a point number, or days
// since a sync point.
enum TSerieAxisCapabilities : uint8_t { sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime };

// Stored as one byte: bit 0 sac1900DateTime to bit 3 sacElapsedTime.
using TTheSerieAxisCapabilities = TSet<TSerieAxisCapabilities>;
