#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "platform/gif/gifunit.h"

// A GIF picture read from its file, every image and its delay asked for, and drawn as a bitmap.
VOREL_FUZZ_TARGET(gif)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    TGifFile gif;
    try {
        gif.LoadFromFile(environment.Place(QStringLiteral("picture.gif"), InputBytes(Data, Size)));
        gif.AnimateInterval();
        gif.AsBitmap();
    } catch (const Exception &) {
    }
}
