#include "platform/picture/metafile_svg.h"

#include <cstdlib>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <vector>

namespace {

// The SVG's pixels: the screen's 96 per inch, as the program's own metafiles are drawn.
constexpr double kPixelsPerInch = 96;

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
    if (Bytes.empty())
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
    if (Bytes.empty())
        return {};
    std::vector<char> copy(Bytes.begin(), Bytes.end());
    char noNameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = noNameSpace;
    options.emfplus = true;
    options.svgDelimiter = true;
    char *text = nullptr;
    size_t length = 0;
    const int converted = emf2svg(copy.data(), copy.size(), &text, &length, &options);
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
