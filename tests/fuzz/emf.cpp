#include "harness/fuzz_target.h"
#include "harness/metafile_fuzzing.h"

// An enhanced metafile through the viewer's converter, drawn.
VOREL_FUZZ_TARGET(emf) { ConvertAndDrawMetafile(TMetafileKind::Emf, Data, Size); }
