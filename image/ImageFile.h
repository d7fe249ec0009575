// Reading an image file: a photograph (JPEG, PNG, 8- or 16-bit TIFF, FITS)
// or a scanned card, into one plane of grey, with the instant it was taken
// where the file says (FITS DATE-OBS, a photograph's EXIF time).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ephemeris/SolarInstant.h"
#include "image/GrayImage.h"
#include "image/ImageHeader.h"

namespace orvel {

// When the file says it was taken, and where it says so.
struct ImageTime {
    UTInstant Instant;  // UT, to the whole second
    // "DATE-OBS", "EXIF" (with its zone) or "EXIF, taken as UT" (the
    // camera gave no zone).
    std::string From;
};

struct ImageFile {
    GrayImage Image;  // the first image of the file; a colour one in its luminance
    ImageHeader Header;
    std::optional<ImageTime> Taken;
};

// The file's bytes are read whole (a regular file, up to the limit), its
// header checked (ImageHeader.h), and only then decoded. Every refusal is
// one line that names no file: the caller names it.
ImageResult<ImageFile> ReadImageFile(const std::string& path, const ImageLimits& limits = {});
ImageResult<ImageFile> ReadImageBytes(std::string_view bytes, const ImageLimits& limits = {});

// The instant of a FITS DATE-OBS (with TIME-OBS when the date holds no
// time): "2024-03-15T10:30:00.5" or "2024-03-15"; seconds rounded to the
// whole second. Empty when it is not such a date.
std::optional<UTInstant> ReadFitsDate(std::string_view dateObs, std::string_view timeObs = {});

// An EXIF time "2024:03:15 10:30:00" with an optional zone "+01:00", taken
// to UT. Empty when it is not such a time.
std::optional<UTInstant> ReadExifTime(std::string_view time, std::string_view zone = {});

}  // namespace orvel
