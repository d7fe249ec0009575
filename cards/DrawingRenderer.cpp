#include "cards/DrawingRenderer.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <variant>
#include <vector>

#include "cards/Paper.h"
#include "foundation/Angles.h"
#include "foundation/AtomicFile.h"
#include "foundation/FileRead.h"
#include "foundation/FixedText.h"
#include "sunspot/CardUnits.h"

namespace orvel {

namespace {

constexpr double kPointsPerInch = 72.0;
// Larger pages than this are no paper (and would overflow Cairo's fixed point).
constexpr double kLargestPageMm = 2000.0;
// Coordinates beyond this lie far off any page; Cairo's fixed point would
// wrap them into it.
constexpr double kFarOffPageMm = 100000.0;
// A4 at 600 dpi is 35 million; a raster page may not take much more memory.
constexpr double kLargestRasterPixels = 40e6;
// How far Cairo's curves may stray from true circles, mm. Its default, a
// tenth of a device unit, would let a disk's outline bulge by 0.1 mm.
constexpr double kCurveToleranceMm = 0.001;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Cairo's stream writer: appends to a std::string, reporting a failure to
// grow it as Cairo's own error instead of throwing through C code.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

OutputError RenderError(cairo_status_t status) {
    return {OutputProblem::Render, std::string("the drawing could not be rendered: ") + cairo_status_to_string(status)};
}

bool Usable(double v) { return std::isfinite(v) && std::fabs(v) <= kFarOffPageMm; }
bool Usable(const PagePoint& p) { return Usable(p.X) && Usable(p.Y); }

// Every number of the drawing is one Cairo can draw.
bool AllUsable(const Drawing& drawing) {
    for (const Shape& shape : drawing.Shapes) {
        const bool ok = std::visit(
            [](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, Polyline>) {
                    for (const PagePoint& p : s.Points)
                        if (!Usable(p)) return false;
                    return Usable(s.StrokeMm);
                } else if constexpr (std::is_same_v<S, Circle>) {
                    return Usable(s.Centre) && Usable(s.RadiusMm) && Usable(s.StrokeMm);
                } else if constexpr (std::is_same_v<S, Dot>) {
                    return Usable(s.Centre) && Usable(s.RadiusMm);
                } else if constexpr (std::is_same_v<S, Dots>) {
                    for (const PagePoint& p : s.Centres)
                        if (!Usable(p)) return false;
                    return Usable(s.RadiusMm);
                } else {
                    return Usable(s.At) && Usable(s.SizeMm);
                }
            },
            shape);
        if (!ok) return false;
    }
    return true;
}

std::optional<OutputError> DrawingProblem(const Drawing& drawing) {
    const auto pageOk = [](double mm) { return std::isfinite(mm) && mm > 0.0 && mm <= kLargestPageMm; };
    if (!pageOk(drawing.WidthMm) || !pageOk(drawing.HeightMm))
        return OutputError{OutputProblem::Usage, "the page must be between 0 and " + FixedDecimals(kLargestPageMm, 0) +
                                                     " mm each way"};
    if (!AllUsable(drawing))
        return OutputError{OutputProblem::Usage, "the drawing holds a position or size that is not a usable number"};
    return std::nullopt;
}

std::optional<OutputError> RasterProblem(const Drawing& drawing, double dpi) {
    if (!(dpi >= kSmallestRasterDpi && dpi <= kLargestRasterDpi))
        return OutputError{OutputProblem::Usage, "the resolution must be " + FixedDecimals(kSmallestRasterDpi, 0) +
                                                     " to " + FixedDecimals(kLargestRasterDpi, 0) + " dots per inch"};
    const double pixels = static_cast<double>(PixelsAcross(drawing.WidthMm, dpi)) * PixelsAcross(drawing.HeightMm, dpi);
    if (pixels > kLargestRasterPixels)
        return OutputError{OutputProblem::Usage, "the page has too many pixels at " + FixedDecimals(dpi, 0) + " dpi"};
    return std::nullopt;
}

void SetInk(cairo_t* cr, const Ink& ink) { cairo_set_source_rgb(cr, ink.Red, ink.Green, ink.Blue); }

void DrawShape(cairo_t* cr, const Polyline& line) {
    if (line.Points.size() < 2) return;
    cairo_new_path(cr);
    cairo_move_to(cr, line.Points.front().X, line.Points.front().Y);
    for (std::size_t i = 1; i < line.Points.size(); ++i) cairo_line_to(cr, line.Points[i].X, line.Points[i].Y);
    if (line.Closed) cairo_close_path(cr);
    cairo_set_line_width(cr, line.StrokeMm);
    SetInk(cr, line.Ink);
    cairo_stroke(cr);
}

void DrawShape(cairo_t* cr, const Circle& circle) {
    // A new path first: an arc would otherwise be joined to the current point.
    cairo_new_path(cr);
    cairo_arc(cr, circle.Centre.X, circle.Centre.Y, circle.RadiusMm, 0.0, TwoPi);
    cairo_close_path(cr);
    cairo_set_line_width(cr, circle.StrokeMm);
    SetInk(cr, circle.Ink);
    cairo_stroke(cr);
}

void DrawShape(cairo_t* cr, const Dot& dot) {
    cairo_new_path(cr);
    cairo_arc(cr, dot.Centre.X, dot.Centre.Y, dot.RadiusMm, 0.0, TwoPi);
    cairo_close_path(cr);
    SetInk(cr, dot.Ink);
    cairo_fill(cr);
}

// How finely the raster dots are placed: a quarter of a pixel each way.
constexpr int kDotPhases = 4;
// Wider dots than this, in pixels, are filled one by one: their stamps would
// take more memory than the fills take time.
constexpr double kLargestStampedRadius = 24.0;

// Each disc filled as a Dot is.
void FillEachDisc(cairo_t* cr, const Dots& dots) {
    SetInk(cr, dots.Ink);
    for (const PagePoint& c : dots.Centres) {
        cairo_new_path(cr);
        cairo_arc(cr, c.X, c.Y, dots.RadiusMm, 0.0, TwoPi);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// A raster's dots as one mask: Cairo draws the disc once at each quarter-pixel
// offset, and every centre takes the nearest of those stamps, so that tens of
// thousands of dots cost a copy each instead of a fill each. Where dots
// overlap the mask keeps the darker, which differs from one fill of them
// all only on pixels that two dots' edges share.
void StampDots(cairo_t* cr, const Dots& dots) {
    cairo_surface_t* target = cairo_get_target(cr);
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    double rx = dots.RadiusMm, ry = 0.0;
    cairo_user_to_device_distance(cr, &rx, &ry);
    const double radius = std::hypot(rx, ry);
    if (radius > kLargestStampedRadius) return FillEachDisc(cr, dots);
    const int side = static_cast<int>(std::ceil(2.0 * radius)) + 3;
    const double centre = std::floor(side / 2.0);
    std::vector<Surface> stamps;
    for (int i = 0; i < kDotPhases * kDotPhases; ++i) {
        Surface stamp(cairo_image_surface_create(CAIRO_FORMAT_A8, side, side));
        const Context s(cairo_create(stamp.get()));
        cairo_set_tolerance(s.get(), cairo_get_tolerance(cr));
        cairo_arc(s.get(), centre + static_cast<double>(i % kDotPhases) / kDotPhases,
                  centre + static_cast<double>(i / kDotPhases) / kDotPhases, radius, 0.0, TwoPi);
        cairo_fill(s.get());
        cairo_surface_flush(stamp.get());
        if (cairo_surface_status(stamp.get()) != CAIRO_STATUS_SUCCESS) return FillEachDisc(cr, dots);
        stamps.push_back(std::move(stamp));
    }
    Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return FillEachDisc(cr, dots);
    cairo_surface_flush(mask.get());
    unsigned char* out = cairo_image_surface_get_data(mask.get());
    const int outStride = cairo_image_surface_get_stride(mask.get());
    const int stampStride = cairo_image_surface_get_stride(stamps.front().get());
    for (const PagePoint& c : dots.Centres) {
        double x = c.X, y = c.Y;
        cairo_user_to_device(cr, &x, &y);
        // In quarter pixels: the whole pixel, and the quarters past it.
        const double px = std::round(x * kDotPhases), py = std::round(y * kDotPhases);
        const double baseX = std::floor(px / kDotPhases), baseY = std::floor(py / kDotPhases);
        const int phase = static_cast<int>((py - baseY * kDotPhases) * kDotPhases + (px - baseX * kDotPhases));
        const unsigned char* stamp = cairo_image_surface_get_data(stamps[phase].get());
        // The drawing's numbers are usable, so these are within a long's reach.
        const long left = static_cast<long>(baseX - centre), top = static_cast<long>(baseY - centre);
        for (int row = 0; row < side; ++row) {
            const long y0 = top + row;
            if (y0 < 0 || y0 >= height) continue;
            for (int col = 0; col < side; ++col) {
                const long x0 = left + col;
                if (x0 < 0 || x0 >= width) continue;
                unsigned char& o = out[y0 * outStride + x0];
                o = std::max(o, stamp[row * stampStride + col]);
            }
        }
    }
    cairo_surface_mark_dirty(mask.get());
    cairo_save(cr);
    cairo_identity_matrix(cr);
    SetInk(cr, dots.Ink);
    cairo_mask_surface(cr, mask.get(), 0.0, 0.0);
    cairo_restore(cr);
}

void DrawShape(cairo_t* cr, const Dots& dots) {
    if (dots.Centres.empty()) return;
    if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE) return StampDots(cr, dots);
    // In a file, each dot is a line of no length with round caps: a disc of
    // the line's width, written as two points instead of four curves. The
    // file holds the path as given; the tolerance only sets how finely Cairo
    // works out the stroke's extents, which the card's fine curves need not.
    cairo_save(cr);
    cairo_set_tolerance(cr, 0.1);
    cairo_new_path(cr);
    for (const PagePoint& c : dots.Centres) {
        cairo_move_to(cr, c.X, c.Y);
        cairo_line_to(cr, c.X, c.Y);
    }
    cairo_set_line_width(cr, 2.0 * dots.RadiusMm);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetInk(cr, dots.Ink);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawShape(cairo_t* cr, const Text& text) {
    if (text.Utf8.empty()) return;
    cairo_select_font_face(cr, kDrawingFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           text.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, text.SizeMm);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.Utf8.c_str(), &extents);
    double x = text.At.X;
    if (text.Across == AcrossAnchor::Middle) x -= extents.x_advance * 0.5;
    if (text.Across == AcrossAnchor::End) x -= extents.x_advance;
    double y = text.At.Y;
    if (text.UpDown != UpDownAnchor::Baseline) {
        // The capitals' height is that of an H in the same face and size.
        cairo_text_extents_t capital;
        cairo_text_extents(cr, "H", &capital);
        const double capHeight = -capital.y_bearing;
        y += text.UpDown == UpDownAnchor::CapMiddle ? capHeight * 0.5 : capHeight;
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    SetInk(cr, text.Ink);
    cairo_show_text(cr, text.Utf8.c_str());
    cairo_new_path(cr);
}

void DrawAll(cairo_t* cr, const Drawing& drawing) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Shape& shape : drawing.Shapes) std::visit([cr](const auto& s) { DrawShape(cr, s); }, shape);
}

// How a surface is left once drawn: a file's surface is finished, which
// writes its last bytes; an image's only flushed, as finishing would free
// its pixels.
enum class Surroundings { VectorFile, WhiteRaster };

// Draws on a surface whose user space is set up by `scale` (device units per
// mm); an error value if Cairo failed anywhere on the way.
Result<Done, OutputError> DrawOn(cairo_surface_t* surface, const Drawing& drawing, double scale, Surroundings kind) {
    const bool whitePage = kind == Surroundings::WhiteRaster;
    const Context cr(cairo_create(surface));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return RenderError(cairo_status(cr.get()));
    if (whitePage) {
        cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
        cairo_paint(cr.get());
    }
    cairo_set_tolerance(cr.get(), kCurveToleranceMm * scale);
    cairo_scale(cr.get(), scale, scale);
    DrawAll(cr.get(), drawing);
    const cairo_status_t drawn = cairo_status(cr.get());
    if (drawn != CAIRO_STATUS_SUCCESS) return RenderError(drawn);
    if (whitePage)
        cairo_surface_flush(surface);
    else
        cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    if (finished != CAIRO_STATUS_SUCCESS) return RenderError(finished);
    return Done{};
}

double PointsOf(double mm) { return mm / DefaultMmPerInch * kPointsPerInch; }

Result<std::string, OutputError> RenderVector(const Drawing& drawing, FileFormat format) {
    std::string bytes;
    Surface surface;
    double scale = 1.0;
    if (format == FileFormat::Pdf) {
        surface.reset(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, PointsOf(drawing.WidthMm),
                                                          PointsOf(drawing.HeightMm)));
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Orvel");
        scale = kPointsPerInch / DefaultMmPerInch;
    } else {
        // Cairo writes the size it is given followed by the document unit
        // ("210mm") and the same numbers as the view box, so with the unit
        // set to millimetres one user unit is one millimetre.
        surface.reset(cairo_svg_surface_create_for_stream(AppendBytes, &bytes, drawing.WidthMm, drawing.HeightMm));
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_MM);
    }
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return RenderError(cairo_surface_status(surface.get()));
    if (auto drawn = DrawOn(surface.get(), drawing, scale, Surroundings::VectorFile); !drawn) return drawn.Error();
    return bytes;
}

Result<Surface, OutputError> RasterSurface(const Drawing& drawing, double dpi) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PixelsAcross(drawing.WidthMm, dpi),
                                               PixelsAcross(drawing.HeightMm, dpi)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return RenderError(cairo_surface_status(surface.get()));
    if (auto drawn = DrawOn(surface.get(), drawing, dpi / DefaultMmPerInch, Surroundings::WhiteRaster); !drawn)
        return drawn.Error();
    return surface;
}

Result<std::string, OutputError> RenderPng(const Drawing& drawing, double dpi) {
    Result<Surface, OutputError> surface = RasterSurface(drawing, dpi);
    if (!surface) return surface.Error();
    std::string bytes;
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface->get(), AppendBytes, &bytes);
    if (status != CAIRO_STATUS_SUCCESS) return RenderError(status);
    return bytes;
}

std::string LowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

Result<FileFormat, OutputError> FileFormatFromName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    const std::string ending = dot == std::string::npos || dot == 0 ? "" : LowerCase(name.substr(dot));
    if (ending == ".pdf") return FileFormat::Pdf;
    if (ending == ".svg") return FileFormat::Svg;
    if (ending == ".png") return FileFormat::Png;
    return OutputError{OutputProblem::Usage, "'" + path + "': the file name must end in .pdf, .svg or .png"};
}

int PixelsAcross(double mm, double dpi) { return static_cast<int>(std::lround(mm / DefaultMmPerInch * dpi)); }

Result<std::string, OutputError> RenderDrawing(const Drawing& drawing, FileFormat format, double pngDpi) {
    if (auto problem = DrawingProblem(drawing)) return *problem;
    if (format != FileFormat::Png) return RenderVector(drawing, format);
    if (auto problem = RasterProblem(drawing, pngDpi)) return *problem;
    return RenderPng(drawing, pngDpi);
}

Result<Done, OutputError> WriteDrawing(const Drawing& drawing, const std::string& path, FileFormat format,
                                        double pngDpi) {
    Result<std::string, OutputError> bytes = RenderDrawing(drawing, format, pngDpi);
    if (!bytes) return bytes.Error();
    const auto written = WriteFileAtomically(path, *bytes);
    if (!written)
        return OutputError{OutputProblem::Write, "cannot write '" + path + "': " + SystemReason(written.Error().Number)};
    return Done{};
}

Result<RasterImage, OutputError> RasterizeDrawing(const Drawing& drawing, double dpi) {
    if (auto problem = DrawingProblem(drawing)) return *problem;
    if (auto problem = RasterProblem(drawing, dpi)) return *problem;
    Result<Surface, OutputError> surface = RasterSurface(drawing, dpi);
    if (!surface) return surface.Error();
    cairo_surface_t* s = surface->get();
    RasterImage image;
    image.Width = cairo_image_surface_get_width(s);
    image.Height = cairo_image_surface_get_height(s);
    image.Stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const std::size_t size = static_cast<std::size_t>(image.Stride) * static_cast<std::size_t>(image.Height);
    image.Pixels.assign(data, data + size);
    return image;
}

}  // namespace orvel
