// One renderer for every drawing: PDF and SVG at true scale, PNG and
// in-memory images at a chosen resolution, all through Cairo, which needs no
// display, so that orvel-cli can make them on a server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cards/Drawing.h"
#include "cards/OutputError.h"

namespace orvel {

enum class FileFormat { Pdf, Svg, Png };

// The format a file name's ending asks for: .pdf, .svg or .png, in any case.
// Any other ending is a usage error.
Result<FileFormat, OutputError> FileFormatFromName(const std::string& path);

// Resolutions of raster output, dots per inch. Above the largest an A4
// page would take more than 140 MB of memory.
inline constexpr double kDefaultPngDpi = 300.0;
inline constexpr double kSmallestRasterDpi = 10.0;
inline constexpr double kLargestRasterDpi = 600.0;

// A page as pixels: Width x Height 32-bit words in rows of Stride bytes,
// premultiplied ARGB in the machine's byte order (Cairo's ARGB32, Qt's
// Format_ARGB32_Premultiplied). The page is white where nothing is drawn.
struct RasterImage {
    int Width = 0, Height = 0, Stride = 0;
    std::vector<std::uint8_t> Pixels;
};

// Pixels across and down a page of that size at that resolution: the
// nearest whole numbers, so that one millimetre is dpi / 25.4 pixels.
int PixelsAcross(double mm, double dpi);

// The file's bytes. PDF and SVG pages are exactly the drawing's size (SVG
// in millimetres: one user unit is 1 mm); pngDpi is used for PNG only.
Result<std::string, OutputError> RenderDrawing(const Drawing& drawing, FileFormat format, double pngDpi = kDefaultPngDpi);

// Renders in memory, then replaces the file atomically. Empty when written.
Result<Done, OutputError> WriteDrawing(const Drawing& drawing, const std::string& path, FileFormat format,
                                        double pngDpi = kDefaultPngDpi);

Result<RasterImage, OutputError> RasterizeDrawing(const Drawing& drawing, double dpi);

}  // namespace orvel
