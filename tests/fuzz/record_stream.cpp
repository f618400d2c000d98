#include "core/persist/velt_reader.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"

#include <QBuffer>

// The record stream under a reader of every kind of item: the identifier's low bits choose how
// its item is read, so that folds, groups, texts, numbers and buffers all meet damaged lengths.
VOREL_FUZZ_TARGET(record_stream)
{
    TFuzzEnvironment::Begin(kName);
    QByteArray bytes = InputBytes(Data, Size);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TVeltReader reader;
    const auto readItem = [](int32_t id, TVeltReader &r) {
        switch (static_cast<uint32_t>(id) % 9) {
        case 0:
            r.FoldBegin(id);
            break;
        case 1:
            r.ReadString();
            break;
        case 2:
            r.ReadInteger();
            break;
        case 3:
            r.ReadDouble();
            break;
        case 4:
            r.ReadBoolean();
            break;
        case 5: {
            char buffer[16];
            r.ReadBuffer(buffer, sizeof buffer);
            break;
        }
        case 6: {
            r.SimpleGroupBegin(r.ReadRecordLength());
            r.ReadInteger();
            r.SimpleGroupEnd();
            break;
        }
        case 7:
            if (r.GetCurrentLevel() > 0)
                r.SetCurrentObject(nullptr);
            r.SkipItem();
            break;
        default:
            r.SkipItem();
        }
    };
    try {
        reader.ReadStream(&stream, readItem);
    } catch (const Exception &) {
    }
}
