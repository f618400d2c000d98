// Encoding a full-HD plot picture (16 colours) and a picture of random 8-bit indices (a full
// string table every few thousand codes) as GIF raster data, against giflib's encoder writing
// the same indices to memory in the same run.
#include "platform/gif/gifunit.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// A double, so that products with the iteration count are formed in floating point and cast back
// once: 10 iterations give 20736000 pixels.
constexpr double kPixels = double(kWidth) * kHeight;

// White, a gray grid and 14 curves: 16 colours, drawn without antialiasing as the export does.
QImage PlotPicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(200, 200, 200));
    for (int x = 0; x < kWidth; x += 96)
        painter.drawLine(x, 0, x, kHeight - 1);
    for (int y = 0; y < kHeight; y += 54)
        painter.drawLine(0, y, kWidth - 1, y);
    for (int c = 0; c < 14; ++c) {
        // Hues run from 0 to 13 * 25 = 325, below the limit of 360 that fromHsv sets. They are all
        // different, which with white and the gray makes the 16 colours.
        painter.setPen(QColor::fromHsv(c * 25, 255, 160));
        QPoint last(0, kHeight / 2);
        for (int x = 4; x < kWidth; x += 4) {
            // The curve swings 360 rows about row 540, so it stays within rows 180 to 900. For c =
            // 0 and x = 4 the sine of 4 / 60 gives row 563. The shift and the period both depend
            // on c, which keeps the curves from covering one another.
            const QPoint next(x, int(kHeight / 2 + (kHeight / 3) * std::sin((x + c * 97) / (60.0 + c * 9))));
            painter.drawLine(last, next);
            last = next;
        }
    }
    return image;
}

// Pixels holds positions in Colors, so the two belong together and are handed on as a pair.
struct TIndices
{
    TColorTable Colors;
    TByteArray2D Pixels;
};

TIndices PlotIndices()
{
    TIndices indices;
    BitmapToPixels(PlotPicture(), indices.Colors, indices.Pixels);
    return indices;
}

TIndices RandomIndices()
{
    TIndices indices;
    InitGrayScale(indices.Colors);
    indices.Pixels = TByteArray2D(kWidth, kHeight);
    // The fixed seed gives the same picture in every run, so times of different runs can be
    // compared.
    QRandomGenerator random(102);
    // The values are filled as one flat block counted from 0, unlike Row, which is called with
    // numbers from 1.
    uint8_t *p = indices.Pixels.Values().Address();
    for (int64_t i = 0; i < indices.Pixels.Values().Count(); ++i)
        p[i] = uint8_t(random.bounded(256));
    return indices;
}

// Made at the first call and kept for the rest of the run. Both encoders thus get the very same
// indices, and since the call is an argument of the benchmark functions, the drawing is done
// before their timed loops start.
const TIndices &Plot()
{
    static const TIndices indices = PlotIndices();
    return indices;
}

const TIndices &Random()
{
    static const TIndices indices = RandomIndices();
    return indices;
}

void EncodeRasterData(benchmark::State &state, const TIndices &indices)
{
    TGifFile gif;
    gif.AddSubImage(indices.Colors, indices.Pixels);
    // Sub-images are numbered from 1. The reference is taken after the image was added, and the
    // loop encodes this one image again and again.
    TGifSubImage &image = gif.GetSubImage(1);
    for (auto _ : state) {
        image.EncodeRasterData();
        benchmark::DoNotOptimize(image.CompressedRasterData.TotalSize());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kPixels));
}

// The output function given to EGifOpen; UserData is the vector passed there. giflib takes a
// returned count other than the one asked for as a write error, so the full count goes back.
int AppendToMemory(GifFileType *gif, const GifByteType *bytes, int count)
{
    static_cast<std::vector<GifByteType> *>(gif->UserData)
        ->insert(static_cast<std::vector<GifByteType> *>(gif->UserData)->end(), bytes, bytes + count);
    return count;
}

// giflib writing the same indices, screen and image descriptors included, to memory.
void GiflibEncode(benchmark::State &state, const TIndices &indices)
{
    const int colors = indices.Colors.Count;
    // All entries are black, as the colours have no influence on the compressed indices. Their
    // number does: GifMakeMapObject returns null for a count that is not a power of two.
    std::vector<GifColorType> map(size_t(colors), GifColorType{0, 0, 0});
    std::vector<GifByteType> out;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later iterations need not grow the vector again.
        out.clear();
        int error = 0;
        GifFileType *gif = EGifOpen(&out, AppendToMemory, &error);
        ColorMapObject *colorMap = GifMakeMapObject(colors, map.data());
        EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, colorMap);
        // With no colour map of its own the image uses the one of the screen descriptor, which
        // therefore has to be written first.
        EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
        for (int row = 1; row <= kHeight; ++row)
            EGifPutLine(gif, const_cast<GifPixelType *>(indices.Pixels.Row(row)), kWidth);
        // Writes the end of the stream and frees gif, so the size is read after it.
        EGifCloseFile(gif, &error);
        // The screen descriptor took a copy of the map, so this one is still ours to free.
        GifFreeMapObject(colorMap);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kPixels));
}

void BM_GifEncodePlot(benchmark::State &state) { EncodeRasterData(state, Plot()); }
void BM_GifEncodeRandom(benchmark::State &state) { EncodeRasterData(state, Random()); }
void BM_GiflibEncodePlot(benchmark::State &state) { GiflibEncode(state, Plot()); }
void BM_GiflibEncodeRandom(benchmark::State &state) { GiflibEncode(state, Random()); }

// The export's whole way from the rendered bitmap: colours gathered, then encoded.
void BM_GifBitmapToPixelsAndEncodePlot(benchmark::State &state)
{
    // Drawn once before the loop; the time covers gathering the colours, adding the image and
    // encoding it.
    const QImage picture = PlotPicture();
    for (auto _ : state) {
        TColorTable colors;
        TByteArray2D pixels;
        BitmapToPixels(picture, colors, pixels);
        TGifFile gif;
        gif.AddSubImage(colors, pixels);
        gif.GetSubImage(1).EncodeRasterData();
        benchmark::DoNotOptimize(gif.GetSubImage(1).CompressedRasterData.TotalSize());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kPixels));
}

} // namespace

// Benchmarks run in the order of registration, so giflib's time for a picture is printed ahead of
// the times to compare with it.
BENCHMARK(BM_GiflibEncodePlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifEncodePlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifBitmapToPixelsAndEncodePlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GiflibEncodeRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifEncodeRandom)->Unit(benchmark::kMillisecond);
