#pragma once

#include "platform/picture/metafile_svg.h"

#include <cstddef>
#include <cstdint>

// The conversion the image viewer's converter process runs (here in the fuzzing process), and the
// SVG it answers drawn as the viewer draws it.
void ConvertAndDrawMetafile(TMetafileKind Kind, const uint8_t *Data, size_t Size);
