// The image readers: each format read back from real files, the time a file
// gives (FITS DATE-OBS, EXIF with and without a zone), and hostile files
// refused from their headers without the memory they ask for.
#include <gtest/gtest.h>

#include <libexif/exif-data.h>
#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <sstream>

#include "image/CardScan.h"
#include "image/ImageFile.h"
#include "image/SpotFinder.h"
#include "image/SyntheticSun.h"
#include "support/TempDir.h"

using namespace orvel;
using namespace orveltest;

namespace {

std::string Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

GrayImage Ramp(int w, int h) {
    GrayImage g;
    g.Width = w, g.Height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g.Pixels.push_back(static_cast<float>((x + 2 * y) % 97) / 96.0f);
    return g;
}

void ExpectSameTime(const std::optional<ImageTime>& t, UTInstant want, const std::string& from) {
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Instant.UTYear, want.UTYear);
    EXPECT_EQ(t->Instant.UTMonth, want.UTMonth);
    EXPECT_EQ(t->Instant.UTDay, want.UTDay);
    EXPECT_EQ(t->Instant.UTHour, want.UTHour);
    EXPECT_EQ(t->Instant.UTMinute, want.UTMinute);
    EXPECT_EQ(t->Instant.UTSecond, want.UTSecond);
    EXPECT_EQ(t->From, from);
}

// A JPEG with an EXIF block of the original time and, when given, its zone.
std::string JpegWithExif(const std::string& time, const std::string& zone) {
    std::vector<unsigned char> jpeg;
    cv::Mat m(64, 64, CV_8U, cv::Scalar(128));
    cv::imencode(".jpg", m, jpeg);
    ExifData* data = exif_data_new();
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    const auto add = [&](ExifIfd ifd, ExifTag tag, const std::string& text) {
        ExifEntry* e = exif_entry_new();
        exif_content_add_entry(data->ifd[ifd], e);
        e->tag = tag;
        e->format = EXIF_FORMAT_ASCII;
        e->components = text.size() + 1;
        e->size = static_cast<unsigned int>(text.size() + 1);
        e->data = static_cast<unsigned char*>(malloc(e->size));
        std::memcpy(e->data, text.c_str(), e->size);
        exif_entry_unref(e);
    };
    add(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, time);
    if (!zone.empty()) add(EXIF_IFD_EXIF, static_cast<ExifTag>(0x9011), zone);
    unsigned char* block = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &block, &size);
    exif_data_unref(data);
    std::string out(reinterpret_cast<const char*>(jpeg.data()), 2);  // SOI
    out += '\xFF';
    out += '\xE1';
    out += static_cast<char>((size + 2) >> 8);
    out += static_cast<char>((size + 2) & 0xFF);
    out.append(reinterpret_cast<const char*>(block), size);
    out.append(reinterpret_cast<const char*>(jpeg.data()) + 2, jpeg.size() - 2);
    free(block);
    return out;
}

}  // namespace

TEST(ImageFile, EachFormatReadsBackItsPixels) {
    const TempWorkDir dir;
    const GrayImage ramp = Ramp(120, 80);
    for (const char* name : {"ramp.png", "ramp.tif", "ramp.fits", "ramp.jpg"}) {
        SCOPED_TRACE(name);
        WriteImage(ramp, name, 100);
        ImageResult<ImageFile> read = ReadImageFile(name);
        ASSERT_TRUE(read) << read.Error;
        ASSERT_EQ(read->Image.Width, 120);
        ASSERT_EQ(read->Image.Height, 80);
        // 16 bits keep the ramp to a step of 1/65535; JPEG to its blocks.
        const double tolerance = std::string(name).ends_with(".jpg") ? 0.03 : 1e-4;
        double worst = 0;
        for (std::size_t i = 0; i < ramp.Pixels.size(); ++i)
            worst = std::max(worst, static_cast<double>(std::fabs(read->Image.Pixels[i] - ramp.Pixels[i])));
        EXPECT_LT(worst, tolerance);
    }
    // An 8-bit colour PNG is read as its grey.
    cv::Mat colour(10, 10, CV_8UC3, cv::Scalar(0, 255, 0));
    ASSERT_TRUE(cv::imwrite("green.png", colour));
    ImageResult<ImageFile> green = ReadImageFile("green.png");
    ASSERT_TRUE(green);
    EXPECT_NEAR(green->Image.Pixels[0], 0.587, 0.01);
}

TEST(ImageFile, TheTimeAFileGives) {
    const TempWorkDir dir;
    WriteImage(Ramp(16, 16), "dated.fits", 90, "2024-03-15T10:30:29.6");
    ImageResult<ImageFile> fits = ReadImageFile("dated.fits");
    ASSERT_TRUE(fits) << fits.Error;
    ExpectSameTime(fits->Taken, {2024, 3, 15, 10, 30, 30}, "DATE-OBS");

    struct Case {
        const char* time;
        const char* zone;
        UTInstant want;
        const char* from;
    } cases[] = {{"2024:03:15 10:30:00", "", {2024, 3, 15, 10, 30, 0}, "EXIF, taken as UT"},
                 {"2024:03:15 00:30:00", "+02:00", {2024, 3, 14, 22, 30, 0}, "EXIF"},
                 {"2023:12:31 23:30:00", "-05:30", {2024, 1, 1, 5, 0, 0}, "EXIF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ImageResult<ImageFile> jpeg = ReadImageBytes(JpegWithExif(c.time, c.zone));
        ASSERT_TRUE(jpeg) << jpeg.Error;
        ExpectSameTime(jpeg->Taken, c.want, c.from);
    }
    // The dates a file may hold that are not times.
    EXPECT_FALSE(ReadFitsDate("'2024-02-30T10:00:00'"));
    EXPECT_FALSE(ReadFitsDate("15/03/24"));
    EXPECT_TRUE(ReadFitsDate("'2024-03-15'", "'10:30:00'"));
    EXPECT_FALSE(ReadExifTime("0000:00:00 00:00:00"));
    EXPECT_FALSE(ReadExifTime("2024:03:15 10:30:00", "+25:00"));
}

// Hostile files, each refused from its header: the readers are run with an
// address space of 1 GB, so that a decoder that believed a huge header
// would fail to get its memory rather than take the machine's.
TEST(ImageFile, HostileFilesAreRefusedFromTheirHeaders) {
    const TempWorkDir dir;
    WriteImage(Ramp(300, 200), "good.png");
    WriteImage(Ramp(300, 200), "good.jpg");
    WriteImage(Ramp(300, 200), "good.tif");
    WriteImage(Ramp(300, 200), "good.fits");
    const std::string png = Bytes("good.png"), jpg = Bytes("good.jpg"), tif = Bytes("good.tif"), fits = Bytes("good.fits");

    // A PNG that declares 60000 x 60000 pixels over a few bytes of data: a
    // decompression bomb (its header's check sum is not looked at).
    std::string bomb = png;
    for (int i : {16, 20}) {
        bomb[static_cast<std::size_t>(i)] = 0, bomb[static_cast<std::size_t>(i) + 1] = 0;
        bomb[static_cast<std::size_t>(i) + 2] = static_cast<char>(0xEA), bomb[static_cast<std::size_t>(i) + 3] = 0x60;
    }
    std::string hugeFits = fits;
    const std::size_t naxis1 = hugeFits.find("NAXIS1  =");
    hugeFits.replace(naxis1 + 10, 20, "             9000000");
    std::string hugeJpeg = jpg;
    const std::size_t sof = hugeJpeg.find("\xFF\xC0");
    hugeJpeg[sof + 5] = static_cast<char>(0xFF), hugeJpeg[sof + 6] = static_cast<char>(0xFF);
    hugeJpeg[sof + 7] = static_cast<char>(0xFF), hugeJpeg[sof + 8] = static_cast<char>(0xFF);

    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"a PNG bomb", bomb, "more than the 64 million"},
        {"a FITS file of a huge declared size", hugeFits, "more than the 64 million"},
        {"a JPEG of 65535 x 65535", hugeJpeg, "more than the 64 million"},
        {"a cut-off PNG", png.substr(0, png.size() / 2), "cut off"},
        {"a cut-off JPEG", jpg.substr(0, jpg.size() - 300), "cut off"},
        {"a cut-off TIFF", tif.substr(0, tif.size() / 2), "cut off"},
        {"a cut-off FITS", fits.substr(0, fits.size() - 2880), "cut off"},
        {"a text", "date,time,group\n", "not an image Orvel reads"},
        {"nothing", "", "empty"},
    };
    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit tight{std::size_t{1} << 30, old.rlim_max};
    setrlimit(RLIMIT_AS, &tight);
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageResult<ImageFile> read = ReadImageBytes(c.bytes);
        ASSERT_FALSE(read);
        EXPECT_NE(read.Error.find(c.says), std::string::npos) << read.Error;
        EXPECT_EQ(read.Error.find('\n'), std::string::npos);
    }
    setrlimit(RLIMIT_AS, &old);
    // The whole files read.
    for (const std::string* whole : {&png, &jpg, &tif, &fits}) EXPECT_TRUE(ReadImageBytes(*whole));
    // Not a regular file.
    EXPECT_EQ(ReadImageFile("/dev/zero").Error, "it is not a regular file");
    EXPECT_EQ(ReadImageFile("missing.png").Error, "no such file");
}

// Files the fuzzer found, each of which once made a reader or the measuring
// read past its bytes or samples (CFITSIO past a file that ends within a
// block): read and measured as the fuzzer does, they come to a result or a
// refusal (the sanitizer build checks the reads).
TEST(ImageFile, FilesTheFuzzerFoundAreMeasuredOrRefused) {
    for (const char* name : {"limb-fall-at-the-frame.tif", "cfitsio-block-past-the-end.fits"}) {
        SCOPED_TRACE(name);
        ImageResult<ImageFile> read = ReadImageFile(std::string(ORVEL_SOURCE_DIR) + "/tests/data/images/" + name);
        if (!read) {
            EXPECT_EQ(read.Error.find('\n'), std::string::npos);
            continue;
        }
        ImageResult<LimbFit> fit = FitLimb(read->Image);
        if (fit) {
            const QuietSun quiet(read->Image, fit->Circle);
            for (const ImageSpot& s : FindSpots(read->Image, fit->Circle, quiet)) EXPECT_GT(s.AreaPx, 0);
        } else {
            EXPECT_EQ(fit.Error.find('\n'), std::string::npos);
        }
        (void)FindCardMarks(read->Image);
    }
}
