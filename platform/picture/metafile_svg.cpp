#include "platform/picture/metafile_svg.h"

#include <algorithm>
#include <cstdlib>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <vector>

namespace {

// The SVG's pixels: the screen's 96 per inch, as the program's own metafiles are drawn.
constexpr double kPixelsPerInch = 96;

uint32_t MetafileLE16(std::span<const uint8_t> Bytes, size_t At)
{
    return At + 2 <= Bytes.size() ? uint32_t{Bytes[At]} | uint32_t{Bytes[At + 1]} << 8 : 0;
}

uint32_t MetafileLE32(std::span<const uint8_t> Bytes, size_t At)
{
    return MetafileLE16(Bytes, At) | MetafileLE16(Bytes, At + 2) << 16;
}

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// libwmf allocates the header's largest record before it reads one (gigabytes for a damaged
// header): a header that claims more than the file holds is refused before it gets there.
bool PlausibleWmfHeader(std::span<const uint8_t> Bytes)
{
    const size_t header = MetafileLE32(Bytes, 0) == kPlaceableKey ? 22 : 0;
    if (Bytes.size() < header + 18)
        return false;
    const uint32_t type = MetafileLE16(Bytes, header);
    const uint32_t headerWords = MetafileLE16(Bytes, header + 2);
    const uint64_t largestRecord = uint64_t{MetafileLE32(Bytes, header + 12)} * 2;
    return (type == 1 || type == 2) && headerWords == 9 && largestRecord <= Bytes.size() - header;
}

// libemf2svg reads the header's description and pixel format wherever their offsets point: both
// must lie inside the header record, and that inside the file.
bool PlausibleEmfHeader(std::span<const uint8_t> Bytes)
{
    constexpr uint32_t kHeaderType = 1;
    constexpr uint32_t kSignature = 0x464D4520;
    const uint64_t size = MetafileLE32(Bytes, 4);
    if (Bytes.size() < 88 || MetafileLE32(Bytes, 0) != kHeaderType || size < 88 || size > Bytes.size() ||
        MetafileLE32(Bytes, 40) != kSignature)
        return false;
    // It reads a description wherever its offset points, whatever its length says.
    const uint64_t description = MetafileLE32(Bytes, 60);
    const uint64_t descriptionAt = MetafileLE32(Bytes, 64);
    if ((description > 0 || descriptionAt > 0) && descriptionAt + description * 2 > size)
        return false;
    const uint64_t pixelFormat = size >= 100 ? MetafileLE32(Bytes, 88) : 0;
    return pixelFormat == 0 || MetafileLE32(Bytes, 92) + pixelFormat <= size;
}

// Every step of libwmf reports through the API's state; the first failure ends the conversion.
bool WmfOk(const wmfAPI *API) { return API->err == wmf_E_None; }

std::string PlayWmf(wmfAPI *API, std::vector<unsigned char> &Copy)
{
    if (wmf_mem_open(API, Copy.data(), static_cast<long>(Copy.size())) != wmf_E_None)
        return {};
    wmfD_Rect bbox{};
    if (wmf_scan(API, 0, &bbox) != wmf_E_None)
        return {};
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_display_size(API, &width, &height, kPixelsPerInch, kPixelsPerInch) != wmf_E_None || width == 0 ||
        height == 0)
        return {};
    wmf_svg_t *device = WMF_SVG_GetData(API);
    device->out = wmf_stream_create(API, nullptr);
    if (!device->out)
        return {};
    device->bbox = bbox;
    device->width = width;
    device->height = height;
    device->flags |= WMF_SVG_INLINE_IMAGES;
    wmf_play(API, 0, &bbox);
    char *text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(API, device->out, &text, &length);
    device->out = nullptr;
    if (!WmfOk(API) || !text)
        return {};
    // The stream's memory belongs to the API and goes with it.
    return std::string(text, length);
}

} // namespace

std::string WmfToSvg(std::span<const uint8_t> Bytes)
{
    if (!PlausibleWmfHeader(Bytes))
        return {};
    std::vector<unsigned char> copy(Bytes.begin(), Bytes.end());
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI *api = nullptr;
    std::string svg;
    if (wmf_api_create(&api, flags, &options) == wmf_E_None)
        svg = PlayWmf(api, copy);
    if (api)
        wmf_api_destroy(api);
    return svg;
}

std::string EmfToSvg(std::span<const uint8_t> Bytes)
{
    if (!PlausibleEmfHeader(Bytes))
        return {};
    // The description's texts are read up to their terminating zeros, which a damaged file
    // may lack: zeros after the end stop the search there.
    constexpr size_t kTerminatingZeros = 16;
    std::vector<char> copy(Bytes.size() + kTerminatingZeros, '\0');
    std::copy(Bytes.begin(), Bytes.end(), copy.begin());
    char noNameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = noNameSpace;
    options.emfplus = true;
    options.svgDelimiter = true;
    char *text = nullptr;
    size_t length = 0;
    const int converted = emf2svg(copy.data(), Bytes.size(), &text, &length, &options);
    std::string svg;
    if (converted && text)
        svg.assign(text, length);
    std::free(text);
    return svg;
}

std::string MetafileToSvg(TMetafileKind Kind, std::span<const uint8_t> Bytes)
{
    return Kind == TMetafileKind::Wmf ? WmfToSvg(Bytes) : EmfToSvg(Bytes);
}
