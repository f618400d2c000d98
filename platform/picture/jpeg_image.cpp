#include "platform/picture/jpeg_image.h"

#include "platform/platform_log.h"

#include <QList>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>
// libjpeg's header needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace {

// A progressive picture of more scans than this is a denial of service, not a photograph.
constexpr int kMaxJPEGScans = 500;
// libjpeg's own working memory (coefficient buffers of progressive pictures) beyond the pixels.
constexpr long kMaxJPEGWorkingMemory = 512L * 1024 * 1024;

// The error manager returns to the decoder through this jump instead of ending the program.
struct TJPEGErrorManager
{
    jpeg_error_mgr Public;
    std::jmp_buf Return;
};

[[noreturn]] void JPEGErrorExit(j_common_ptr Info)
{
    char text[JMSG_LENGTH_MAX];
    (*Info->err->format_message)(Info, text);
    qCWarning(lcPlatform, "JPEG: %s", text);
    std::longjmp(reinterpret_cast<TJPEGErrorManager *>(Info->err)->Return, 1);
}

// Warnings (a truncated file among them) are the picture's business, not the user's.
void JPEGOutputMessage(j_common_ptr) {}

// Reads from the bytes in memory; the end of the data gives an end-of-image marker, as libjpeg's
// own readers do, so a truncated picture shows what was there.
struct TJPEGMemorySource
{
    jpeg_source_mgr Public;
    const JOCTET *Data;
    size_t Size;
};

const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

void JPEGInitSource(j_decompress_ptr) {}

boolean JPEGFillInputBuffer(j_decompress_ptr Info)
{
    WARNMS(Info, JWRN_JPEG_EOF);
    Info->src->next_input_byte = kFakeEndOfImage;
    Info->src->bytes_in_buffer = sizeof kFakeEndOfImage;
    return TRUE;
}

void JPEGSkipInputData(j_decompress_ptr Info, long Count)
{
    if (Count <= 0)
        return;
    jpeg_source_mgr &source = *Info->src;
    const auto wanted = static_cast<size_t>(Count);
    // A skip past the end leaves only the end of the picture.
    if (wanted > source.bytes_in_buffer) {
        (*source.fill_input_buffer)(Info);
        return;
    }
    source.next_input_byte += wanted;
    source.bytes_in_buffer -= wanted;
}

void JPEGTermSource(j_decompress_ptr) {}

void UseMemorySource(jpeg_decompress_struct &Info, TJPEGMemorySource &Source, const QByteArray &Bytes)
{
    Source.Data = reinterpret_cast<const JOCTET *>(Bytes.constData());
    Source.Size = static_cast<size_t>(Bytes.size());
    Source.Public.init_source = JPEGInitSource;
    Source.Public.fill_input_buffer = JPEGFillInputBuffer;
    Source.Public.skip_input_data = JPEGSkipInputData;
    Source.Public.resync_to_restart = jpeg_resync_to_restart;
    Source.Public.term_source = JPEGTermSource;
    Source.Public.next_input_byte = Source.Data;
    Source.Public.bytes_in_buffer = Source.Size;
    Info.src = &Source.Public;
}

struct TJPEGProgress
{
    jpeg_progress_mgr Public;
    const std::function<void(int32_t)> *OnProgress;
    int32_t LastPercent;
};

void JPEGProgressMonitor(j_common_ptr Info)
{
    auto &info = *reinterpret_cast<j_decompress_ptr>(Info);
    if (info.input_scan_number > kMaxJPEGScans)
        ERREXIT1(Info, JERR_BAD_SCAN_SCRIPT, info.input_scan_number);
    auto &progress = *reinterpret_cast<TJPEGProgress *>(Info->progress);
    const jpeg_progress_mgr &state = progress.Public;
    if (state.pass_limit <= 0 || state.total_passes <= 0)
        return;
    const int64_t done = int64_t{state.completed_passes} * state.pass_limit + state.pass_counter;
    const int64_t all = int64_t{state.total_passes} * state.pass_limit;
    const auto percent = static_cast<int32_t>(std::min<int64_t>(100, done * 100 / all));
    if (percent != progress.LastPercent && *progress.OnProgress) {
        progress.LastPercent = percent;
        (*progress.OnProgress)(percent);
    }
}

int ScaleDenominator(TJPEGScale Scale)
{
    switch (Scale) {
    case jsHalf:
        return 2;
    case jsQuarter:
        return 4;
    case jsEighth:
        return 8;
    case jsFullSize:
        break;
    }
    return 1;
}

void ApplySettings(jpeg_decompress_struct &Info, const TJPEGSettings &Settings)
{
    Info.scale_num = 1;
    Info.scale_denom = static_cast<unsigned>(ScaleDenominator(Settings.Scale));
    Info.do_fancy_upsampling = Settings.Smoothing ? TRUE : FALSE;
    const bool best = Settings.Performance == jpBestQuality;
    Info.dct_method = best ? JDCT_ISLOW : JDCT_IFAST;
    // libjpeg turns CMYK into nothing but CMYK: the rows are converted here, also to grey.
    const bool cmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        Info.out_color_space = JCS_CMYK;
    else if (Settings.Grayscale)
        Info.out_color_space = JCS_GRAYSCALE;
    else
        Info.out_color_space = JCS_RGB;
    if (Settings.PixelFormat == jf8Bit && !Settings.Grayscale && !cmyk) {
        Info.quantize_colors = TRUE;
        Info.desired_number_of_colors = 256;
        Info.two_pass_quantize = best ? TRUE : FALSE;
        Info.dither_mode = best ? JDITHER_FS : JDITHER_ORDERED;
    }
}

// The decoded picture's pixels.
QImage::Format FormatFor(const jpeg_decompress_struct &Info, bool Grayscale)
{
    if (Info.quantize_colors)
        return QImage::Format_Indexed8;
    return Grayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
}

// Adobe's CMYK pictures store the inks inverted; a row becomes RGB or, with Grayscale, the
// luminance libjpeg gives its own grey.
void CMYKRowToPixels(const JSAMPLE *Row, JDIMENSION Width, bool Grayscale, JSAMPLE *Target)
{
    for (JDIMENSION x = 0; x < Width; ++x) {
        const unsigned k = Row[4 * x + 3];
        const unsigned r = Row[4 * x] * k / 255;
        const unsigned g = Row[4 * x + 1] * k / 255;
        const unsigned b = Row[4 * x + 2] * k / 255;
        if (Grayscale) {
            Target[x] = static_cast<JSAMPLE>((r * 299 + g * 587 + b * 114 + 500) / 1000);
        } else {
            Target[3 * x] = static_cast<JSAMPLE>(r);
            Target[3 * x + 1] = static_cast<JSAMPLE>(g);
            Target[3 * x + 2] = static_cast<JSAMPLE>(b);
        }
    }
}

bool FitsTheBound(const jpeg_decompress_struct &Info, bool Grayscale)
{
    const int64_t bytesPerPixel = FormatFor(Info, Grayscale) == QImage::Format_RGB888 ? 3 : 1;
    return int64_t{Info.output_width} * Info.output_height * bytesPerPixel <= MaxPictureBytes;
}

struct TJPEGDecoding
{
    jpeg_decompress_struct Info;
    TJPEGErrorManager Error;
    TJPEGMemorySource Source;
    TJPEGProgress Progress;
    QImage Image;
    std::vector<JSAMPLE> CMYKRow;
    JDIMENSION RowsRead = 0;
};

// Everything that lives across the jump is in Decoding, which the caller owns; this frame keeps
// nothing that the jump would skip.
bool RunDecoding(TJPEGDecoding &Decoding, const QByteArray &Bytes, const TJPEGSettings &Settings, bool HeaderOnly)
{
    jpeg_decompress_struct &info = Decoding.Info;
    if (setjmp(Decoding.Error.Return))
        return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJPEGWorkingMemory;
    info.progress = &Decoding.Progress.Public;
    UseMemorySource(info, Decoding.Source, Bytes);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (HeaderOnly)
        return true;
    ApplySettings(info, Settings);
    jpeg_calc_output_dimensions(&info);
    if (!FitsTheBound(info, Settings.Grayscale))
        return false;
    jpeg_start_decompress(&info);
    Decoding.Image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                            FormatFor(info, Settings.Grayscale));
    if (Decoding.Image.isNull())
        return false;
    Decoding.Image.fill(Qt::white);
    const bool cmyk = info.out_color_space == JCS_CMYK;
    if (cmyk)
        Decoding.CMYKRow.resize(size_t{info.output_width} * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW target = Decoding.Image.scanLine(static_cast<int>(info.output_scanline));
        JSAMPROW row = cmyk ? Decoding.CMYKRow.data() : target;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        if (cmyk)
            CMYKRowToPixels(row, info.output_width, Settings.Grayscale, target);
        ++Decoding.RowsRead;
    }
    if (info.quantize_colors) {
        QList<QRgb> colours;
        for (int i = 0; i < info.actual_number_of_colors; ++i)
            colours.append(qRgb(info.colormap[0][i], info.colormap[1][i], info.colormap[2][i]));
        Decoding.Image.setColorTable(colours);
    }
    jpeg_finish_decompress(&info);
    return true;
}

void PrepareDecoding(TJPEGDecoding &Decoding, const std::function<void(int32_t)> &OnProgress)
{
    Decoding.Info.err = jpeg_std_error(&Decoding.Error.Public);
    Decoding.Error.Public.error_exit = JPEGErrorExit;
    Decoding.Error.Public.output_message = JPEGOutputMessage;
    Decoding.Progress.Public.progress_monitor = JPEGProgressMonitor;
    Decoding.Progress.OnProgress = &OnProgress;
    Decoding.Progress.LastPercent = -1;
}

} // namespace

TJPEGSize ReadJPEGSize(const QByteArray &Bytes)
{
    TJPEGDecoding decoding{};
    const std::function<void(int32_t)> none;
    PrepareDecoding(decoding, none);
    TJPEGSize size;
    if (RunDecoding(decoding, Bytes, TJPEGSettings{}, true))
        size = {static_cast<int32_t>(decoding.Info.image_width), static_cast<int32_t>(decoding.Info.image_height)};
    jpeg_destroy_decompress(&decoding.Info);
    return size;
}

QImage DecodeJPEG(const QByteArray &Bytes, const TJPEGSettings &Settings,
                  const std::function<void(int32_t)> &OnProgress)
{
    TJPEGDecoding decoding{};
    PrepareDecoding(decoding, OnProgress);
    const bool whole = RunDecoding(decoding, Bytes, Settings, false);
    jpeg_destroy_decompress(&decoding.Info);
    // A picture that broke off part way shows its decoded rows; one without any is none.
    if (!whole && decoding.RowsRead == 0)
        return {};
    return decoding.Image;
}
