/*
 * Tells what kind of image a file holds from its leading bytes, then walks that format's structure
 * to learn the size and samples and to check that the data reaches its end, without decoding a
 * pixel. ReadImageHeader picks the walker, and each one hands what it found to Sized, where the
 * limits are applied. The low-level number readers do no bounds checking, so a walker must compare
 * a position with the file's size before it reads there. Failures come back as refusals whose text
 * completes a sentence about the file: Cut when bytes run out, Bad when they contradict the
 * format.
 */
#include "image/ImageHeader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace orvel {

namespace {

using Header = ImageResult<ImageHeader>;

Header Cut(const char* format) { return Header::Refused(std::string("it is a ") + format + " file cut off before its end"); }
Header Bad(const char* format, const std::string& what) {
    return Header::Refused(std::string("it is not a readable ") + format + " file (" + what + ")");
}

// Reads two bytes, most significant first, as JPEG and PNG store them. The cast to unsigned char
// keeps a byte such as 0xFF from being sign-extended. The caller must know that at + 1 lies inside
// the file.
std::uint32_t Big16(std::string_view b, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(b[at])} << 8) | static_cast<unsigned char>(b[at + 1]);
}
std::uint32_t Big32(std::string_view b, std::size_t at) { return (Big16(b, at) << 16) | Big16(b, at + 2); }

// The last step of each walker. A width or height that was never found is still 0 and is refused
// here, so the walkers need no check of their own for a missing one.
Header Sized(ImageHeader h, const ImageLimits& limits) {
    if (h.Width <= 0 || h.Height <= 0) return Header::Refused("its header gives an image of no pixels");
    // The sides are tested before the product, so the multiplication runs only on sides within
    // MaxSide and cannot overflow at the default limits. A value equal to a limit passes: 20,000 x
    // 3,200 is exactly 64,000,000 pixels and is accepted.
    if (h.Width > limits.MaxSide || h.Height > limits.MaxSide || h.Width * h.Height > limits.MaxPixels)
        return Header::Refused("its header gives an image of " + std::to_string(h.Width) + " x " +
                               std::to_string(h.Height) + " pixels, more than the " +
                               std::to_string(limits.MaxPixels / 1'000'000) + " million (or " +
                               std::to_string(limits.MaxSide) + " a side) that Orvel reads");
    if (h.Channels < 1 || h.Channels > 4) return Header::Refused("its header gives " + std::to_string(h.Channels) + " samples a pixel");
    return Header::Of(h);
}

// JPEG: the segments up to the frame header (its size), then every scan's
// entropy-coded data through to the end-of-image marker, which a cut-off
// file lacks. Progressive files have a dozen scans; thousands are a way to
// make the decoder work without end.
constexpr int MaxJpegScans = 256;

// Alternates between two modes: stepping over segments by their stated length, and, after a
// start-of-scan segment, searching byte by byte for the next marker, because scan data has no
// length.
Header ReadJpeg(std::string_view b, const ImageLimits& limits) {
    const char* name = "JPEG";
    const std::size_t n = b.size();
    // Past the two-byte start-of-image marker, which ReadImageHeader has already matched.
    std::size_t pos = 2;
    int scans = 0;
    bool frame = false;
    ImageHeader h;
    h.Format = ImageFormat::Jpeg;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(b[at]); };
    for (;;) {
        if (pos >= n) return Cut(name);
        if (byte(pos) != 0xFF) return Bad(name, "a segment does not start with a marker");
        while (pos < n && byte(pos) == 0xFF) ++pos;  // fill bytes
        if (pos >= n) return Cut(name);
        const unsigned m = byte(pos++);
        // The only way out of the loop without a refusal, so a file that lacks this marker cannot
        // succeed. Bytes after it are not looked at.
        if (m == 0xD9) break;                                    // end of image
        // Start-of-image, TEM and restart markers stand alone. Reading a length after one would
        // take the next marker's bytes for a number.
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
        if (m == 0x00) return Bad(name, "a stray byte stuffing");
        if (pos + 2 > n) return Cut(name);
        // The length counts its own two bytes but not the marker, so pos + length is where the
        // next marker should start, and a value below 2 is impossible.
        const std::size_t length = Big16(b, pos);
        if (length < 2) return Bad(name, "a segment of no length");
        if (pos + length > n) return Cut(name);
        // The range 0xC0 to 0xCF holds the frame headers of the various JPEG processes, except
        // 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic conditioning).
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof && !frame) {
            // The fields below reach as far as pos + 7. With at least 8 bytes in the segment, and
            // the segment already known to lie in the file, those reads are in bounds.
            if (length < 8) return Bad(name, "a short frame header");
            h.BitsPerSample = byte(pos + 2);
            h.Height = Big16(b, pos + 3);
            h.Width = Big16(b, pos + 5);
            h.Channels = byte(pos + 7);
            // JPEG lets a height of 0 stand here when a later DNL segment supplies it. That form
            // is refused, since the size must be known before decoding.
            if (h.Height == 0) return Bad(name, "its height is given after the image");
            frame = true;
        }
        pos += length;
        // Only start-of-scan is followed by entropy-coded data; after other segments the next
        // marker comes at once.
        if (m != 0xDA) continue;
        if (!frame) return Bad(name, "a scan before the frame header");
        if (++scans > MaxJpegScans) return Bad(name, "more than " + std::to_string(MaxJpegScans) + " scans");
        // The entropy-coded data: 0xFF is followed by 0x00 (a stuffed byte),
        // a restart marker or fill, or else begins the next marker.
        for (;;) {
            // memchr jumps to the next 0xFF, since no other byte can begin a marker. The pos < n
            // test covers a scan header that ends exactly at the end of the file.
            const void* ff = pos < n ? std::memchr(b.data() + pos, 0xFF, n - pos) : nullptr;
            if (!ff) return Cut(name);
            pos = static_cast<std::size_t>(static_cast<const char*>(ff) - b.data());
            if (pos + 1 >= n) return Cut(name);
            const unsigned next = byte(pos + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                // Both bytes belong to the scan, so the search resumes after the pair.
                pos += 2;
            } else if (next == 0xFF) {
                // Moves one byte, not two, because the second 0xFF may itself be the start of a
                // marker.
                ++pos;
            } else {
                // Leaves pos on the 0xFF, where the outer loop expects a marker to start.
                break;
            }
        }
    }
    if (!frame || scans == 0) return Bad(name, "it ends before its image");
    return Sized(h, limits);
}

// PNG: the header chunk, then each chunk's length through to IEND.
Header ReadPng(std::string_view b, const ImageLimits& limits) {
    const char* name = "PNG";
    const std::size_t n = b.size();
    // 33 bytes are the 8-byte signature and a whole IHDR chunk: 4 of length, 4 of type, 13 of data
    // and 4 of checksum. The fixed offsets up to 25 rely on this.
    if (n < 33) return Cut(name);
    if (Big32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return Bad(name, "no header chunk");
    ImageHeader h;
    h.Format = ImageFormat::Png;
    h.Width = Big32(b, 16);
    h.Height = Big32(b, 20);
    h.BitsPerSample = static_cast<unsigned char>(b[24]);
    // Samples as stored in the file: a palette image (3) has one index per pixel, 4 is grey with
    // alpha, and 6 is RGB with alpha.
    switch (static_cast<unsigned char>(b[25])) {
        case 0: case 3: h.Channels = 1; break;
        case 2: h.Channels = 3; break;
        case 4: h.Channels = 2; break;
        case 6: h.Channels = 4; break;
        default: return Bad(name, "an unknown colour type");
    }
    if (h.Width > 0x7FFFFFFF || h.Height > 0x7FFFFFFF) return Bad(name, "a size beyond the format's");
    // The walk starts again at IHDR, just after the signature, so the header chunk is stepped over
    // like the others.
    std::size_t pos = 8;
    for (;;) {
        // 12 is what a chunk takes besides its data: length, type and checksum. Passing this test
        // also keeps the subtraction n - pos - 12 below from wrapping round.
        if (pos + 12 > n) return Cut(name);
        const std::size_t length = Big32(b, pos);
        if (length > 0x7FFFFFFF) return Bad(name, "a chunk longer than the format allows");
        const std::string_view type = b.substr(pos + 4, 4);
        if (length > n - pos - 12) return Cut(name);
        // For IHDR this goes from 8 to 8 + 12 + 13 = 33. The step comes before the IEND test, so
        // IEND counts only when its checksum is in the file too; checksums are not verified.
        pos += 12 + length;
        if (type == "IEND") break;
    }
    return Sized(h, limits);
}

// TIFF: the first image's directory, and each strip or tile within the file.
class TiffReader {
public:
    // Reads the first byte to choose the byte order, so the view must not be empty;
    // ReadImageHeader has matched four bytes by then.
    TiffReader(std::string_view b) : b_(b), little_(b[0] == 'I') {}

    std::uint32_t U16(std::size_t at) const {
        const auto c = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(b_[at + i])}; };
        return little_ ? c(0) | (c(1) << 8) : (c(0) << 8) | c(1);
    }
    std::uint32_t U32(std::size_t at) const {
        return little_ ? U16(at) | (U16(at + 2) << 16) : (U16(at) << 16) | U16(at + 2);
    }

    // Collects the wanted tags in one pass over the directory, then checks each strip or tile. The
    // pass must finish first, because the offsets and the byte counts are separate entries.
    Header Read(const ImageLimits& limits) {
        const char* name = "TIFF";
        const std::size_t n = b_.size();
        if (n < 8) return Cut(name);
        if (U16(2) == 43) return Bad(name, "BigTIFF is not read");
        if (U16(2) != 42) return Bad(name, "no TIFF mark");
        const std::size_t ifd = U32(4);
        // A directory cannot start inside the 8-byte file header, and its 2-byte entry count must
        // be in the file before it is read.
        if (ifd < 8 || ifd + 2 > n) return Cut(name);
        const std::size_t entries = U16(ifd);
        if (ifd + 2 + entries * 12 > n) return Cut(name);
        ImageHeader h;
        h.Format = ImageFormat::Tiff;
        // TIFF's own defaults, which hold when the file leaves these tags out.
        h.Channels = 1;
        h.BitsPerSample = 1;
        Entry offsets, counts;
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = ifd + 2 + i * 12;
            // An entry is 12 bytes: tag, type, count, and a 4-byte field at + 8 that holds the
            // value or its offset.
            const Entry e{U16(at), U16(at + 2), U32(at + 4), at + 8};
            std::uint32_t first = 0;
            switch (e.Tag) {
                case 256:
                    if (!Value(e, 0, first)) return Bad(name, "a bad width");
                    h.Width = first;
                    break;
                case 257:
                    if (!Value(e, 0, first)) return Bad(name, "a bad height");
                    h.Height = first;
                    break;
                case 258:
                    if (!Value(e, 0, first)) return Bad(name, "bad bits a sample");
                    // Clamped before the cast, so that a huge LONG cannot become a negative int.
                    h.BitsPerSample = static_cast<int>(std::min<std::uint32_t>(first, 1024));
                    break;
                case 277:
                    if (!Value(e, 0, first)) return Bad(name, "bad samples a pixel");
                    h.Channels = static_cast<int>(std::min<std::uint32_t>(first, 1024));
                    break;
                // Strips (273, 279) and tiles (324, 325) are handled alike, as parallel lists of
                // offsets and byte counts.
                case 273: case 324: offsets = e; break;
                case 279: case 325: counts = e; break;
                default: break;
            }
        }
        // Tag stays 0 when no such entry was met. The two lists are paired by index, so their
        // counts must agree.
        if (offsets.Tag == 0 || counts.Tag == 0 || offsets.Count != counts.Count || offsets.Count == 0)
            return Bad(name, "no strips or tiles");
        for (std::uint32_t i = 0; i < offsets.Count; ++i) {
            std::uint32_t offset = 0, count = 0;
            if (!Value(offsets, i, offset) || !Value(counts, i, count)) return Cut(name);
            // Added in 64 bits: an offset of 0xFFFFFFFF and a count of 2 would wrap to 1 in 32
            // bits and seem to fit.
            if (std::uint64_t{offset} + count > n) return Cut(name);
        }
        return Sized(h, limits);
    }

private:
    struct Entry {
        std::uint32_t Tag = 0, Type = 0, Count = 0;
        std::size_t ValueAt = 0;  // where the value, or its offset, is
    };
    // The i-th SHORT or LONG of an entry, in place or where its offset points.
    bool Value(const Entry& e, std::uint32_t i, std::uint32_t& v) const {
        const std::size_t size = e.Type == 3 ? 2 : e.Type == 4 ? 4 : 0;
        if (size == 0 || i >= e.Count) return false;
        const std::uint64_t total = std::uint64_t{size} * e.Count;
        // Values of 4 bytes or less in total sit in the entry itself. Two SHORTs take 4 bytes and
        // are read at ValueAt and ValueAt + 2; three take 6, so the field holds their offset
        // instead.
        const std::uint64_t at = total <= 4 ? e.ValueAt + size * i : std::uint64_t{U32(e.ValueAt)} + size * i;
        if (at + size > b_.size()) return false;
        v = size == 2 ? U16(static_cast<std::size_t>(at)) : U32(static_cast<std::size_t>(at));
        return true;
    }
    std::string_view b_;
    bool little_;
};

// FITS: 2880-byte blocks of 80-character cards. The image is the first
// HDU with two axes or more, or a tile-compressed one (ZIMAGE = T).
constexpr std::size_t FitsBlock = 2880, FitsCard = 80;
// Bounds the search for END to 1000 blocks, or 2,880,000 bytes, for each header.
constexpr std::size_t MaxFitsHeaderBlocks = 1000;
constexpr int MaxFitsHdus = 16;

struct FitsCards {
    std::string_view XTension;
    // Gcount starts at 1 because it multiplies the data size and is often absent from a primary
    // header.
    long long Bitpix = 0, Naxis = 0, Pcount = 0, Gcount = 1;
    long long Axes[3] = {0, 0, 1};
    bool ZImage = false;
    long long ZBitpix = 0, ZNaxis = 0;
    long long ZAxes[3] = {0, 0, 1};
    std::size_t HeaderEnd = 0;  // the byte after the header's last block
};

// Parses the integer at the start of a card's value, which may be followed by a blank or a
// comment: "16 / bits" gives 16, while "16.5" is refused for the point after the digits.
bool FitsInteger(std::string_view value, long long& v) {
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    value.remove_prefix(first);
    // std::from_chars takes a minus sign but not a plus.
    if (!value.empty() && value[0] == '+') value.remove_prefix(1);
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    return ec == std::errc() && (end == value.data() + value.size() || *end == ' ' || *end == '/');
}

// Reads the header from `at`; false when it is cut off or never ends.
bool ReadFitsCards(std::string_view b, std::size_t at, FitsCards& c) {
    for (std::size_t block = 0; block < MaxFitsHeaderBlocks; ++block) {
        if (at + FitsBlock > b.size()) return false;
        for (std::size_t card = 0; card < FitsBlock / FitsCard; ++card) {
            const std::string_view line = b.substr(at + card * FitsCard, FitsCard);
            const std::string_view key = line.substr(0, 8);
            if (key == "END     ") {
                // The header fills its last block whatever card END is on, so the data starts at
                // the block's end.
                c.HeaderEnd = at + FitsBlock;
                return true;
            }
            // Cards without "= " in columns 9 and 10, such as COMMENT and HISTORY, hold no value.
            if (line.substr(8, 2) != "= ") continue;
            const std::string_view value = line.substr(10);
            long long v = 0;
            // Stores the length of axis 1 to 3. The rest of the key must be blank, so that NAXIS12
            // is not taken for axis 1.
            const auto axis = [&](std::string_view prefix, long long* axes) {
                if (key.substr(0, prefix.size()) != prefix) return;
                const char d = key[prefix.size()];
                if (d >= '1' && d <= '3' && key.substr(prefix.size() + 1).find_first_not_of(' ') == std::string_view::npos &&
                    FitsInteger(value, v))
                    axes[d - '1'] = v;
            };
            // Kept with its opening quote, which is why ReadFits compares it with strings that
            // begin with one.
            if (key == "XTENSION") c.XTension = value.substr(0, 10);
            else if (key == "BITPIX  " && FitsInteger(value, v)) c.Bitpix = v;
            else if (key == "NAXIS   " && FitsInteger(value, v)) c.Naxis = v;
            else if (key == "PCOUNT  " && FitsInteger(value, v)) c.Pcount = v;
            else if (key == "GCOUNT  " && FitsInteger(value, v)) c.Gcount = v;
            else if (key == "ZIMAGE  ") c.ZImage = value.find_first_not_of(' ') != std::string_view::npos && value[value.find_first_not_of(' ')] == 'T';
            else if (key == "ZBITPIX " && FitsInteger(value, v)) c.ZBitpix = v;
            else if (key == "ZNAXIS  " && FitsInteger(value, v)) c.ZNaxis = v;
            else {
                axis("NAXIS", c.Axes);
                axis("ZNAXIS", c.ZAxes);
            }
        }
        at += FitsBlock;
    }
    return false;
}

Header ReadFits(std::string_view b, const ImageLimits& limits) {
    const char* name = "FITS";
    std::size_t at = 0;
    for (int hdu = 0; hdu < MaxFitsHdus; ++hdu) {
        // Fresh for each HDU, so that nothing from one header carries over to the next.
        FitsCards c;
        if (!ReadFitsCards(b, at, c)) return Cut(name);
        const long long bits = c.Bitpix < 0 ? -c.Bitpix : c.Bitpix;
        if (bits != 8 && bits != 16 && bits != 32 && bits != 64) return Bad(name, "a BITPIX of " + std::to_string(c.Bitpix));
        if (c.Naxis < 0 || c.Naxis > 999 || c.Pcount < 0 || c.Gcount < 0) return Bad(name, "bad axes");
        // The data's size: every axis, up to the 999 the format allows, may
        // make it; only the first three are kept, so the rest must be 1 or
        // the image is not one Orvel reads.
        if (c.Naxis > 3) return Bad(name, "more than three axes");
        // With NAXIS = 0 there is no data array; starting from 1 would count one element that does
        // not exist.
        long long elements = c.Naxis == 0 ? 0 : 1;
        for (long long i = 0; i < c.Naxis; ++i) {
            if (c.Axes[i] < 0 || c.Axes[i] > (1LL << 40)) return Bad(name, "an axis of " + std::to_string(c.Axes[i]));
            elements = elements * c.Axes[i];
            if (elements > (1LL << 50)) return Bad(name, "more data than any file holds");
        }
        // For 1024 x 1024 pixels of 16 bits with no extra parameters this is 2 x 1 x (0 +
        // 1,048,576) = 2,097,152 bytes, which padding to whole blocks makes 729 x 2880 =
        // 2,099,520.
        const long long dataBytes = bits / 8 * c.Gcount * (c.Pcount + elements);
        const std::size_t dataEnd = c.HeaderEnd + static_cast<std::size_t>(dataBytes);
        // The primary HDU has no XTENSION card, so its position alone qualifies it.
        const bool image = c.Naxis >= 2 && (hdu == 0 || c.XTension.substr(0, 8) == "'IMAGE  ");
        const bool compressed = c.ZImage && c.XTension.substr(0, 10) == "'BINTABLE'";
        if (image || compressed) {
            ImageHeader h;
            h.Format = ImageFormat::Fits;
            // In a compressed HDU the plain axes describe the table that holds the tiles; the
            // image's own size is in the Z keywords.
            const long long* axes = compressed ? c.ZAxes : c.Axes;
            const long long zbits = c.ZBitpix < 0 ? -c.ZBitpix : c.ZBitpix;
            h.BitsPerSample = static_cast<int>(compressed ? zbits : bits);
            if (compressed && c.ZNaxis < 2) return Bad(name, "a compressed image of fewer than two axes");
            h.Width = axes[0];
            h.Height = axes[1];
            h.Channels = 1;  // of a cube, the first plane
            Header sized = Sized(h, limits);
            // Size refusals come first, so an oversized image is reported as such even when its
            // file is also short. Padding after the data is not required.
            if (sized && dataEnd > b.size()) return Cut(name);
            return sized;
        }
        // On to the next HDU, after the data's blocks.
        const std::size_t padded = (static_cast<std::size_t>(dataBytes) + FitsBlock - 1) / FitsBlock * FitsBlock;
        // Nothing follows the padded data, so there is no further HDU to try.
        if (padded > b.size() || c.HeaderEnd + padded >= b.size()) return Bad(name, "no image in it");
        at = c.HeaderEnd + padded;
    }
    return Bad(name, "no image in its first " + std::to_string(MaxFitsHdus) + " parts");
}

}  // namespace

const char* ImageFormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Jpeg: return "JPEG";
        case ImageFormat::Png: return "PNG";
        case ImageFormat::Tiff: return "TIFF";
        case ImageFormat::Fits: return "FITS";
    }
    // Reached only for a value that is none of the enumerators.
    return "image";
}

// The signatures that hold a zero byte are given an explicit length, since a plain literal would
// end at that byte. BigTIFF's marks are matched as well, so that such a file gets its own refusal
// from TiffReader rather than the general one.
ImageResult<ImageHeader> ReadImageHeader(std::string_view b, const ImageLimits& limits) {
    if (b.empty()) return Header::Refused("it is empty");
    if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
        static_cast<unsigned char>(b[2]) == 0xFF)
        return ReadJpeg(b, limits);
    if (b.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8))) return ReadPng(b, limits);
    if (b.starts_with(std::string_view("II*\0", 4)) || b.starts_with(std::string_view("MM\0*", 4)) ||
        b.starts_with(std::string_view("II+\0", 4)) || b.starts_with(std::string_view("MM\0+", 4)))
        return TiffReader(b).Read(limits);
    if (b.starts_with("SIMPLE  =")) return ReadFits(b, limits);
    return Header::Refused("it is not an image Orvel reads (JPEG, PNG, TIFF or FITS)");
}

}  // namespace orvel
