// Cards as files and as images: what the window and orvel-cli call.
#pragma once

#include <optional>
#include <string>

#include "cards/CardRequest.h"
#include "cards/DrawingRenderer.h"
#include "cards/OutputError.h"

namespace orvel {

// The card's format from the file name's ending: .pdf, .svg or .png.
Result<FileFormat, OutputError> CardFormatFor(const std::string& path);

// Draws the card and replaces the file with it atomically. Empty when the
// file was written; otherwise a usage error (the request, the resolution)
// or a write error naming the file and the system's reason.
Result<Done, OutputError> WriteCard(const CardRequest& request, const std::string& path, FileFormat format,
                                     double pngDpi = kDefaultPngDpi);
// The same, with the format from the file name.
Result<Done, OutputError> WriteCard(const CardRequest& request, const std::string& path,
                                     double pngDpi = kDefaultPngDpi);

// The card's page as pixels at the given resolution, for a preview.
Result<RasterImage, OutputError> RenderCardImage(const CardRequest& request, double dpi);

}  // namespace orvel
