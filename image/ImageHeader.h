// What an image file says of itself before a pixel is decoded: its format,
// its size and its samples, read from its header by a small bounded reader.
// The decoders are asked for the pixels only once the size is within the
// limits and the file is whole, so that a file declaring a huge image, a
// decompression bomb or a cut-off file is refused without the memory it
// would take.
#pragma once

#include <cstdint>
#include <string_view>

#include "image/GrayImage.h"

namespace orvel {

enum class ImageFormat { Jpeg, Png, Tiff, Fits };

// "JPEG", "PNG", "TIFF" or "FITS".
const char* ImageFormatName(ImageFormat format);

struct ImageHeader {
    ImageFormat Format = ImageFormat::Png;
    std::int64_t Width = 0, Height = 0;  // pixels
    int Channels = 1;                    // samples per pixel
    int BitsPerSample = 8;               // a FITS file's BITPIX, without its sign
};

// What the reader takes at most: a 600 dpi A4 scan has 35 million pixels, a
// 61-megapixel camera's frame 61 million.
struct ImageLimits {
    std::int64_t MaxPixels = 64'000'000;
    std::int64_t MaxSide = 20'000;
    std::size_t MaxFileBytes = std::size_t{512} << 20;
};

// The header of the bytes of a whole file. Refuses a format other than
// JPEG, PNG, TIFF and FITS, a header that is cut off or contradicts itself,
// a size of 0 or beyond the limits, and a file whose image data ends before
// its header says it does.
ImageResult<ImageHeader> ReadImageHeader(std::string_view bytes, const ImageLimits& limits = {});

}  // namespace orvel
