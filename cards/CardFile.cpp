#include "cards/CardFile.h"

#include "cards/CardLayout.h"

namespace orvel {

Result<FileFormat, OutputError> CardFormatFor(const std::string& path) { return FileFormatFromName(path); }

Result<Done, OutputError> WriteCard(const CardRequest& request, const std::string& path, FileFormat format,
                                     double pngDpi) {
    const Result<Drawing, OutputError> drawing = BuildCardDrawing(request);
    if (!drawing) return drawing.Error();
    return WriteDrawing(*drawing, path, format, pngDpi);
}

Result<Done, OutputError> WriteCard(const CardRequest& request, const std::string& path, double pngDpi) {
    const Result<FileFormat, OutputError> format = CardFormatFor(path);
    if (!format) return format.Error();
    return WriteCard(request, path, *format, pngDpi);
}

Result<RasterImage, OutputError> RenderCardImage(const CardRequest& request, double dpi) {
    const Result<Drawing, OutputError> drawing = BuildCardDrawing(request);
    if (!drawing) return drawing.Error();
    return RasterizeDrawing(*drawing, dpi);
}

}  // namespace orvel
