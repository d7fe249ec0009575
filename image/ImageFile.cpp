#include "image/ImageFile.h"

#include <fitsio.h>
#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "foundation/Calendar.h"
#include "foundation/FileRead.h"

namespace orvel {

namespace {

using Read = ImageResult<ImageFile>;

bool Digits(std::string_view s, std::size_t at, std::size_t count, int& v) {
    if (at + count > s.size()) return false;
    v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = s[at + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

bool ValidInstant(const UTInstant& t) {
    return t.UTYear >= 1601 && t.UTYear <= 9999 && t.UTMonth >= 1 && t.UTMonth <= 12 && t.UTDay >= 1 &&
           t.UTDay <= MonthLength(t.UTYear, t.UTMonth) && t.UTHour >= 0 && t.UTHour <= 23 && t.UTMinute >= 0 &&
           t.UTMinute <= 59 && t.UTSecond >= 0 && t.UTSecond <= 59;
}

// Moves an instant by whole seconds, carrying through the calendar.
UTInstant Shifted(UTInstant t, long long seconds) {
    long long s = ((t.UTHour * 60LL + t.UTMinute) * 60LL + t.UTSecond) + seconds;
    long long days = 0;
    while (s < 0) s += 86400, --days;
    while (s >= 86400) s -= 86400, ++days;
    t.UTHour = static_cast<int>(s / 3600);
    t.UTMinute = static_cast<int>(s / 60 % 60);
    t.UTSecond = static_cast<int>(s % 60);
    for (; days > 0; --days) {
        if (++t.UTDay > MonthLength(t.UTYear, t.UTMonth)) {
            t.UTDay = 1;
            if (++t.UTMonth > 12) t.UTMonth = 1, ++t.UTYear;
        }
    }
    for (; days < 0; ++days) {
        if (--t.UTDay < 1) {
            if (--t.UTMonth < 1) t.UTMonth = 12, --t.UTYear;
            t.UTDay = MonthLength(t.UTYear, t.UTMonth);
        }
    }
    return t;
}

// "hh:mm:ss[.fff]" from `at`: the seconds rounded, carried by Shifted.
bool ReadClock(std::string_view s, std::size_t at, UTInstant& t, long long& carry) {
    int h = 0, m = 0, sec = 0;
    if (!Digits(s, at, 2, h) || at + 2 >= s.size() || s[at + 2] != ':' || !Digits(s, at + 3, 2, m) ||
        at + 5 >= s.size() || s[at + 5] != ':' || !Digits(s, at + 6, 2, sec))
        return false;
    std::size_t end = at + 8;
    carry = 0;
    if (end < s.size() && s[end] == '.') {
        ++end;
        if (end < s.size() && s[end] >= '5' && s[end] <= '9') carry = 1;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    }
    if (s.substr(end).find_first_not_of(" Z") != std::string_view::npos) return false;
    t.UTHour = h, t.UTMinute = m, t.UTSecond = sec;
    return true;
}

std::string_view Unquoted(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

// The grey plane of a decoded image, full scale 1.
GrayImage GrayOf(const cv::Mat& decoded) {
    cv::Mat gray = decoded;
    if (decoded.channels() == 3) cv::cvtColor(decoded, gray, cv::COLOR_BGR2GRAY);
    else if (decoded.channels() == 4) cv::cvtColor(decoded, gray, cv::COLOR_BGRA2GRAY);
    double scale = 1.0;
    if (gray.depth() == CV_8U) scale = 1.0 / 255.0;
    else if (gray.depth() == CV_16U) scale = 1.0 / 65535.0;
    GrayImage g;
    g.Width = gray.cols;
    g.Height = gray.rows;
    g.Pixels.resize(static_cast<std::size_t>(g.Width) * static_cast<std::size_t>(g.Height));
    cv::Mat out(g.Height, g.Width, CV_32F, g.Pixels.data());
    gray.convertTo(out, CV_32F, scale);
    return g;
}

// A photograph's EXIF time, through libexif: the original time with its
// zone where the camera wrote one. A TIFF file's directory is the same
// structure as the EXIF block of a JPEG, so its bytes are handed over as one.
std::optional<ImageTime> ExifTimeOf(std::string_view bytes, ImageFormat format) {
    if (format != ImageFormat::Jpeg && format != ImageFormat::Tiff) return std::nullopt;
    ExifData* data = nullptr;
    if (format == ImageFormat::Jpeg) {
        data = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<unsigned int>(std::min<std::size_t>(bytes.size(), 0xFFFFFFFFu)));
    } else {
        // libexif wants "Exif\0\0" before the TIFF header; only the first
        // 4 MB, where a writer puts its directories, are looked at.
        std::string block("Exif\0\0", 6);
        block.append(bytes.substr(0, std::min<std::size_t>(bytes.size(), std::size_t{4} << 20)));
        data = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(block.data()),
                                       static_cast<unsigned int>(block.size()));
    }
    if (!data) return std::nullopt;
    const std::unique_ptr<ExifData, void (*)(ExifData*)> owned(data, exif_data_unref);
    const auto text = [&](ExifIfd ifd, ExifTag tag) -> std::string {
        ExifEntry* e = exif_content_get_entry(data->ifd[ifd], tag);
        if (!e || e->format != EXIF_FORMAT_ASCII || !e->data || e->size == 0) return {};
        return std::string(reinterpret_cast<const char*>(e->data), strnlen(reinterpret_cast<const char*>(e->data), e->size));
    };
    // OffsetTimeOriginal (EXIF 2.31), which libexif 0.6 has no name for.
    constexpr ExifTag OffsetTimeOriginal = static_cast<ExifTag>(0x9011);
    std::string time = text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    std::string zone = text(EXIF_IFD_EXIF, OffsetTimeOriginal);
    if (time.empty()) time = text(EXIF_IFD_0, EXIF_TAG_DATE_TIME), zone.clear();
    const std::optional<UTInstant> t = ReadExifTime(time, zone);
    if (!t) return std::nullopt;
    return ImageTime{*t, zone.empty() ? "EXIF, taken as UT" : "EXIF"};
}

// FITS through CFITSIO, from the bytes in memory: the HDU the header
// reader chose, its first plane, BSCALE and BZERO applied, the rows turned
// so that the first row of the file is the bottom one, as FITS viewers
// show it.
Read ReadFits(std::string_view bytes, const ImageHeader& header) {
    int status = 0;
    fitsfile* f = nullptr;
    // CFITSIO reads its memory file a 2880-byte block at a time, and reads
    // past the end of one that ends within a block: a file of whole blocks
    // is handed over as it is, another as a copy filled out with zeros.
    std::string padded;
    if (bytes.size() % 2880 != 0) {
        padded.assign(bytes);
        padded.resize((bytes.size() / 2880 + 1) * 2880, '\0');
        bytes = padded;
    }
    void* buffer = const_cast<char*>(bytes.data());
    std::size_t size = bytes.size();
    if (ffomem(&f, "image.fits", READONLY, &buffer, &size, 0, nullptr, &status) != 0) {
        ffcmsg();
        return Read::Refused("it is not a readable FITS file");
    }
    const std::unique_ptr<fitsfile, void (*)(fitsfile*)> closer(f, [](fitsfile* p) {
        int s = 0;
        ffclos(p, &s);
        ffcmsg();
    });
    // The first HDU that holds an image: CFITSIO moves to it itself when the
    // primary one is empty and the next holds a compressed image.
    int hdus = 0;
    ffthdu(f, &hdus, &status);
    for (int hdu = 1; hdu <= std::min(hdus, 16) && status == 0; ++hdu) {
        int type = 0;
        ffmahd(f, hdu, &type, &status);
        int naxis = 0;
        if (status == 0 && type == IMAGE_HDU) ffgidm(f, &naxis, &status);
        if (status == 0 && type == IMAGE_HDU && naxis >= 2) break;
    }
    LONGLONG axes[3] = {0, 0, 1};
    int naxis = 0;
    ffgidm(f, &naxis, &status);
    if (status == 0) ffgiszll(f, std::min(naxis, 3), axes, &status);
    if (status != 0 || naxis < 2 || axes[0] != header.Width || axes[1] != header.Height) {
        ffcmsg();
        return Read::Refused("it is not a readable FITS file (its image is not where its header says)");
    }
    GrayImage g;
    g.Width = static_cast<int>(axes[0]);
    g.Height = static_cast<int>(axes[1]);
    g.Pixels.resize(static_cast<std::size_t>(axes[0] * axes[1]));
    // Row by row into place: the file's first row is the image's last.
    const std::size_t w = static_cast<std::size_t>(g.Width);
    float blank = 0.0f;
    int anyBlank = 0;
    for (int y = 0; y < g.Height && status == 0; ++y) {
        LONGLONG first[3] = {1, g.Height - y, 1};
        ffgpxvll(f, TFLOAT, first, axes[0], &blank, g.Pixels.data() + static_cast<std::size_t>(y) * w, &anyBlank, &status);
    }
    if (status != 0) {
        ffcmsg();
        return Read::Refused("it is not a readable FITS file (its data cannot be read)");
    }
    // Integers at the full scale of their width, as the other formats are.
    const float scale = header.BitsPerSample == 8    ? 1.0f / 255.0f
                        : header.BitsPerSample == 16 ? 1.0f / 65535.0f
                                                     : 1.0f;
    for (float& v : g.Pixels) v = std::isfinite(v) ? v * scale : 0.0f;

    ImageFile out;
    out.Image = std::move(g);
    out.Header = header;
    char date[FLEN_VALUE] = {}, time[FLEN_VALUE] = {};
    int s = 0;
    ffgkys(f, "DATE-OBS", date, nullptr, &s);
    if (s != 0) date[0] = 0;
    s = 0;
    ffgkys(f, "TIME-OBS", time, nullptr, &s);
    if (s != 0) time[0] = 0;
    ffcmsg();
    if (const std::optional<UTInstant> t = ReadFitsDate(date, time)) out.Taken = ImageTime{*t, "DATE-OBS"};
    return Read::Of(std::move(out));
}

}  // namespace

std::optional<UTInstant> ReadFitsDate(std::string_view dateObs, std::string_view timeObs) {
    dateObs = Unquoted(dateObs);
    timeObs = Unquoted(timeObs);
    UTInstant t;
    if (!Digits(dateObs, 0, 4, t.UTYear) || dateObs.size() < 10 || dateObs[4] != '-' ||
        !Digits(dateObs, 5, 2, t.UTMonth) || dateObs[7] != '-' || !Digits(dateObs, 8, 2, t.UTDay))
        return std::nullopt;
    long long carry = 0;
    if (dateObs.size() > 10) {
        if (dateObs[10] != 'T' || !ReadClock(dateObs, 11, t, carry)) return std::nullopt;
    } else if (!timeObs.empty()) {
        if (!ReadClock(timeObs, 0, t, carry)) return std::nullopt;
    }
    if (!ValidInstant(t)) return std::nullopt;
    t = Shifted(t, carry);
    return ValidInstant(t) ? std::optional<UTInstant>(t) : std::nullopt;
}

std::optional<UTInstant> ReadExifTime(std::string_view time, std::string_view zone) {
    UTInstant t;
    if (time.size() < 19 || !Digits(time, 0, 4, t.UTYear) || time[4] != ':' || !Digits(time, 5, 2, t.UTMonth) ||
        time[7] != ':' || !Digits(time, 8, 2, t.UTDay) || time[10] != ' ')
        return std::nullopt;
    long long carry = 0;
    if (!ReadClock(time.substr(0, 19), 11, t, carry) || !ValidInstant(t)) return std::nullopt;
    long long offset = 0;
    if (!zone.empty()) {
        int h = 0, m = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, h) || zone[3] != ':' ||
            !Digits(zone, 4, 2, m) || h > 14 || m > 59)
            return std::nullopt;
        offset = (zone[0] == '+' ? -1 : 1) * (h * 3600LL + m * 60LL);
    }
    t = Shifted(t, offset);
    return ValidInstant(t) ? std::optional<UTInstant>(t) : std::nullopt;
}

ImageResult<ImageFile> ReadImageBytes(std::string_view bytes, const ImageLimits& limits) try {
    if (bytes.size() > limits.MaxFileBytes) return Read::Refused("it is larger than Orvel reads");
    ImageResult<ImageHeader> header = ReadImageHeader(bytes, limits);
    if (!header) return Read::Refused(header.Error);
    if (header->Format == ImageFormat::Fits) return ReadFits(bytes, *header);

    const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8U, const_cast<char*>(bytes.data()));
    // Grey at the file's own depth, turned as its EXIF orientation says.
    const cv::Mat decoded = cv::imdecode(raw, cv::IMREAD_ANYDEPTH);
    if (decoded.empty()) return Read::Refused(std::string("it is not a readable ") + ImageFormatName(header->Format) + " file");
    if (decoded.depth() != CV_8U && decoded.depth() != CV_16U && decoded.depth() != CV_32F)
        return Read::Refused("its samples are of a depth Orvel does not read");
    ImageFile out;
    out.Header = *header;
    out.Image = GrayOf(decoded);
    out.Taken = ExifTimeOf(bytes, header->Format);
    return Read::Of(std::move(out));
} catch (const cv::Exception&) {
    return Read::Refused("it is not a readable image");
} catch (const std::bad_alloc&) {
    return Read::Refused("it needs more memory than there is");
}

ImageResult<ImageFile> ReadImageFile(const std::string& path, const ImageLimits& limits) {
    // Read in large pieces: a photograph is tens of megabytes.
    FileStream in(path);
    switch (in.Status()) {
        case FileStatus::Read: break;
        case FileStatus::Missing: return Read::Refused("no such file");
        case FileStatus::NotRegular: return Read::Refused("it is not a regular file");
        default: return Read::Refused("it cannot be read: " + SystemReason(in.Error()));
    }
    // The file's size as a first guess, so that its bytes are read once into
    // place; a file that grows meanwhile is read on to its end all the same.
    std::error_code unknown;
    const std::uintmax_t guess = std::filesystem::file_size(path, unknown);
    std::size_t room = unknown || guess > limits.MaxFileBytes ? std::size_t{4} << 20 : static_cast<std::size_t>(guess) + 1;
    std::unique_ptr<char[]> buffer(new char[room]);
    std::size_t used = 0;
    for (;;) {
        if (used == room) {
            if (room > limits.MaxFileBytes) return Read::Refused("it is larger than Orvel reads");
            std::unique_ptr<char[]> larger(new char[room * 2]);
            std::memcpy(larger.get(), buffer.get(), used);
            buffer = std::move(larger);
            room *= 2;
        }
        const std::ptrdiff_t n = in.Read(buffer.get() + used, room - used);
        if (n < 0) return Read::Refused("it cannot be read: " + SystemReason(in.Error()));
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    const std::string_view bytes(buffer.get(), used);
    return ReadImageBytes(bytes, limits);
}

}  // namespace orvel
