// juxvorel-metafile-svg wmf|emf FILE: the metafile's SVG on standard output. The image viewer
// runs it as a child process of its own under a time and a memory limit, so that what the
// converting libraries do with a hostile file stays here.

#include "platform/picture/metafile_svg.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// A metafile larger than this is no picture the viewer shows.
constexpr std::streamoff kMaxMetafileBytes = std::streamoff{256} * 1024 * 1024;

enum TConverterExit { ceConverted = 0, ceNotConverted = 1, ceUsage = 2, ceUnreadable = 3 };

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return ceUsage;
    const std::string_view kind = argv[1];
    if (kind != "wmf" && kind != "emf")
        return ceUsage;
    std::ifstream file(argv[2], std::ios::binary | std::ios::ate);
    if (!file)
        return ceUnreadable;
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxMetafileBytes)
        return ceUnreadable;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char *>(bytes.data()), size))
        return ceUnreadable;
    const std::string svg = MetafileToSvg(kind == "wmf" ? TMetafileKind::Wmf : TMetafileKind::Emf, bytes);
    if (svg.empty())
        return ceNotConverted;
    return std::fwrite(svg.data(), 1, svg.size(), stdout) == svg.size() && std::fflush(stdout) == 0 ? ceConverted
                                                                                                    : ceNotConverted;
}
