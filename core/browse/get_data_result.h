#pragma once

#include "platform/base/tobject.h"

#include <cstdint>
#include <memory>
#include <vector>

// What a get-data call delivered; the caller shows the objects accordingly.
enum TGetDataResultType : uint8_t { gdrtSeries, gdrtPlot, gdrtComment, gdrtCalculatedSeries };

// The new objects a get-data call delivers; the caller owns them.
using TGetDataResultList = std::vector<std::unique_ptr<TObject>>;
