#include "harness/fuzz_target.h"
#include "harness/metafile_fuzzing.h"

// A Windows metafile through the viewer's converter, drawn.
VOREL_FUZZ_TARGET(wmf) { ConvertAndDrawMetafile(TMetafileKind::Wmf, Data, Size); }
