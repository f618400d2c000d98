#pragma once

#include <cstdint>
#include <span>
#include <string>

// Windows metafiles (libwmf) and enhanced metafiles (libemf2svg) turned into an SVG document.
// Both libraries trust their input more than a file from outside deserves, so the program runs
// these only in a child process of their own (see metafile_converter.h). An empty answer means
// the bytes could not be converted.
std::string WmfToSvg(std::span<const uint8_t> Bytes);
std::string EmfToSvg(std::span<const uint8_t> Bytes);

// Which converter a file's name asks for.
enum class TMetafileKind : uint8_t { Wmf, Emf };
std::string MetafileToSvg(TMetafileKind Kind, std::span<const uint8_t> Bytes);
