// The image readers over any bytes: the header reader, the decoders
// (OpenCV's, CFITSIO's) and libexif's time. A file is refused in one line
// or read at the size its header gave, with every sample a number; what is
// read then goes through the limb fit, the spot finder and the card marks'
// search, which must not fail on an image of any content.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "image/CardScan.h"
#include "image/ImageFile.h"
#include "image/SpotFinder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits, so that each input is quick: the limits' own checks are
    // what a large file meets.
    orvel::ImageLimits limits;
    limits.MaxPixels = 1 << 20;
    limits.MaxSide = 2048;
    limits.MaxFileBytes = 1 << 22;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    orvel::ImageResult<orvel::ImageFile> read = orvel::ReadImageBytes(bytes, limits);
    if (!read) {
        if (read.Error.empty() || read.Error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const orvel::GrayImage& g = read->Image;
    if (g.Width != read->Header.Width || g.Height != read->Header.Height) std::abort();
    if (g.Pixels.size() != static_cast<std::size_t>(g.Width) * static_cast<std::size_t>(g.Height)) std::abort();
    for (float v : g.Pixels)
        if (!std::isfinite(v)) std::abort();
    if (g.Width * g.Height > 256 * 256) return 0;
    orvel::ImageResult<orvel::LimbFit> fit = orvel::FitLimb(g);
    if (fit) {
        const orvel::QuietSun quiet(g, fit->Circle);
        for (const orvel::ImageSpot& s : orvel::FindSpots(g, fit->Circle, quiet))
            if (!std::isfinite(s.X) || !std::isfinite(s.Y) || !(s.AreaPx > 0)) std::abort();
    }
    (void)orvel::FindCardMarks(g);
    return 0;
}
