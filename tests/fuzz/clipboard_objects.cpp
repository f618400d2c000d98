/*
 * Reads the input as a stream of plot objects from memory; an Exception from the parser counts as
 * a normal end.
 */
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"
#include "plot/persist/qyv_stream_parser.h"

#include <QBuffer>
#include <memory>
#include <vector>

// The object stream of a paste ("Vorel object"): series and annotations.
VOREL_FUZZ_TARGET(clipboard_objects)
{
    TFuzzEnvironment::Begin(kName);
    // QBuffer uses this array in place, so it must outlive the stream.
    QByteArray bytes = InputBytes(Data, Size);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    std::vector<std::unique_ptr<TObject>> objects;
    try {
        TQyvStreamParser().ReadObjects(objects, &stream);
    } catch (const Exception &) {
    }
}
