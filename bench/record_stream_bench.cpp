// Writing and reading record streams against reference loops over the same bytes.
#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"

#include <QBuffer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Nested writes 1,000 doubles at each of the 100 depths, so it holds 100,000 doubles against the
// 1,000,000 of the flat shape.
constexpr int kDoubles = 1000000;
constexpr int kSideBySide = 100000;
constexpr int kDepth = 100;

// The order gives the benchmark arguments their meaning, since state.range(0) is cast straight to
// this type.
enum Shape { Doubles, SideBySide, Nested };

// Writes one whole sequence to the writer's current stream, so the output stream and
// IncludeChecksum must be set beforehand. BM_Read tells the ids 100, 2001 and 2004 apart, so a
// change of id here needs the same change there.
void WriteShape(TVeltWriter &w, Shape shape)
{
    w.StartWriteSequence();
    switch (shape) {
    case Doubles:
        for (int i = 0; i < kDoubles; ++i)
            w.WriteDouble(2004, i * 0.5);
        break;
    case SideBySide:
        for (int i = 0; i < kSideBySide; ++i) {
            w.FoldBegin(100);
            w.WriteInteger(2001, i);
            w.FoldEnd();
        }
        break;
    case Nested:
        // Each level stays open while the next begins inside it, so 100 folds are open after this
        // loop and the second loop must close exactly that many.
        for (int i = 0; i < kDepth; ++i) {
            w.FoldBegin(100);
            for (int j = 0; j < 1000; ++j)
                w.WriteDouble(2004, j);
        }
        for (int i = 0; i < kDepth; ++i)
            w.FoldEnd();
        break;
    }
    w.StopWriteSequence();
}

QByteArray Stream(Shape shape, bool checksum)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TVeltWriter w;
    w.IncludeChecksum = checksum;
    w.SetOutputStream(&buffer);
    WriteShape(w, shape);
    return bytes;
}

void SetBytes(benchmark::State &state, qsizetype size)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    rusage usage{};
    // On Linux ru_maxrss is in kilobytes. It is the peak of the whole process and never falls, so
    // a run also shows what earlier runs in the same process reached.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["stream_MB"] = static_cast<double>(size) / 1e6;
}

void BM_Write(benchmark::State &state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const bool checksum = state.range(1) != 0;
    qsizetype size = 0;
    // One writer for many streams, as the program's savers use it.
    TVeltWriter w;
    w.IncludeChecksum = checksum;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The buffer lives for one iteration, so the shared writer needs the new one before each
        // sequence.
        w.SetOutputStream(&buffer);
        WriteShape(w, shape);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state, size);
}

// A plain buffered copy of a stream of the same size, in the writer's item-sized pieces.
void BM_WriteReference(benchmark::State &state)
{
    const QByteArray source = Stream(static_cast<Shape>(state.range(0)), true);
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QByteArray pending;
        for (qsizetype i = 0; i < source.size(); i += 16) {
            // The last piece may be shorter than 16 bytes. 4,096 full pieces make the 65,536 bytes
            // that trigger a write, and the write after the loop takes the rest.
            pending.append(source.constData() + i, std::min<qsizetype>(16, source.size() - i));
            if (pending.size() >= 65536) {
                buffer.write(pending);
                pending.clear();
            }
        }
        buffer.write(pending);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state, source.size());
}

void BM_Read(benchmark::State &state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const QByteArray source = Stream(shape, state.range(1) != 0);
    double sum = 0;
    for (auto _ : state) {
        TVeltReader r;
        r.ReadStream(source, [&](int32_t id, TVeltReader &reader) {
            // Whatever is neither a fold nor a double is read as an integer, which holds because
            // 2001 is the only other id written.
            if (id == 100)
                reader.FoldBegin(id);
            else if (id == 2004)
                sum += reader.ReadDouble();
            else
                sum += reader.ReadInteger();
        });
    }
    benchmark::DoNotOptimize(sum);
    SetBytes(state, source.size());
}

// Summing the same bytes one at a time.
void BM_ReadReference(benchmark::State &state)
{
    const QByteArray source = Stream(static_cast<Shape>(state.range(0)), true);
    for (auto _ : state) {
        unsigned sum = 0;
        const char *p = source.constData();
        for (qsizetype i = 0; i < source.size(); ++i) {
            // The cast keeps bytes above 127 from counting as negative where char is signed;
            // DoNotOptimize at each step stops the compiler from merging the additions.
            sum += static_cast<uint8_t>(p[i]);
            benchmark::DoNotOptimize(sum);
        }
    }
    SetBytes(state, source.size());
}

} // namespace

// Arguments: shape (0 doubles, 1 side by side, 2 nested), checksum.
BENCHMARK(BM_Write)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReference)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadReference)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
