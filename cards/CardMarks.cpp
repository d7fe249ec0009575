#include "cards/CardMarks.h"

#include <cmath>
#include <cstdint>

#include "foundation/FixedText.h"
#include "readouts/ReadoutNumbers.h"

namespace orvel {

namespace {

// The cells, from the left: two end cells (inked, blank) that tell the
// strip's ends apart, the fields, a CRC-16 over them, and two end cells
// (blank, inked) again.
constexpr int kVersionBits = 4, kVersion = 1;
constexpr int kEndCells = 2;
constexpr double kStripLeftMm = 13.0, kStripTopMm = 5.0, kStripHeightMm = 3.0;
constexpr double kLineBaselineFromFootMm = 5.5, kLineSizeMm = 2.2;
constexpr double kMicrometresPerMm = 1000.0;

class BitWriter {
public:
    explicit BitWriter(CardCodeBits& bits) : bits_(bits) {}
    void Put(std::uint32_t value, int width) {
        for (int i = width - 1; i >= 0; --i) bits_[static_cast<std::size_t>(at_++)] = (value >> i) & 1u;
    }
    int At() const { return at_; }
    void Seek(int at) { at_ = at; }

private:
    CardCodeBits& bits_;
    int at_ = 0;
};

class BitReader {
public:
    explicit BitReader(const CardCodeBits& bits, int at) : bits_(bits), at_(at) {}
    std::uint32_t Get(int width) {
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i) v = (v << 1) | (bits_[static_cast<std::size_t>(at_++)] ? 1u : 0u);
        return v;
    }

private:
    const CardCodeBits& bits_;
    int at_;
};

// The fields after the end cells: version, date, time, diameter in
// micrometres, unit, flip, mirror, grid, spacing and paper.
constexpr int kFieldBits = kVersionBits + 14 + 4 + 5 + 5 + 6 + 6 + 20 + 1 + 1 + 1 + 1 + 2 + 1;
constexpr int kCrcBits = 16;
static_assert(kEndCells + kFieldBits + kCrcBits + kEndCells <= kCardCodeCells);

// CRC-16/CCITT-FALSE over the field bits, one bit at a time.
std::uint32_t Crc(const CardCodeBits& bits) {
    std::uint32_t crc = 0xFFFF;
    for (int i = kEndCells; i < kEndCells + kFieldBits; ++i) {
        const bool top = ((crc >> 15) & 1u) != bits[static_cast<std::size_t>(i)];
        crc = (crc << 1) & 0xFFFF;
        if (top) crc ^= 0x1021;
    }
    return crc;
}

int SpacingCode(int degrees) { return degrees == 5 ? 0 : degrees == 15 ? 2 : 1; }

}  // namespace

std::array<PagePoint, 4> CardMarkCentres(Paper paper) {
    const PaperSize p = PaperSizeOf(paper);
    const double i = kCardMarkInsetMm;
    return {PagePoint{i, i}, PagePoint{p.WidthMm - i, i}, PagePoint{p.WidthMm - i, p.HeightMm - i},
            PagePoint{i, p.HeightMm - i}};
}

CardCodeBits EncodeCardCode(const CardCode& c) {
    CardCodeBits bits{};
    BitWriter w(bits);
    w.Put(0b10, kEndCells);
    w.Put(kVersion, kVersionBits);
    const UTInstant& t = c.Instant;
    w.Put(static_cast<std::uint32_t>(t.UTYear), 14);
    w.Put(static_cast<std::uint32_t>(t.UTMonth), 4);
    w.Put(static_cast<std::uint32_t>(t.UTDay), 5);
    w.Put(static_cast<std::uint32_t>(t.UTHour), 5);
    w.Put(static_cast<std::uint32_t>(t.UTMinute), 6);
    w.Put(static_cast<std::uint32_t>(t.UTSecond), 6);
    const double um = std::round(c.DiskDiameterMm * kMicrometresPerMm);
    w.Put(um > 0 && um < (1 << 20) ? static_cast<std::uint32_t>(um) : 0u, 20);
    w.Put(c.Unit == DiameterUnit::Inches, 1);
    w.Put(c.FlipSign == -1, 1);
    w.Put(c.MirrorSign == -1, 1);
    w.Put(c.Grid == GridSize::TwentyFifthInch, 1);
    w.Put(static_cast<std::uint32_t>(SpacingCode(c.SpacingDeg)), 2);
    w.Put(c.Paper == Paper::Letter, 1);
    w.Put(Crc(bits), kCrcBits);
    w.Seek(kCardCodeCells - kEndCells);
    w.Put(0b01, kEndCells);
    return bits;
}

std::optional<CardCode> DecodeCardCode(const CardCodeBits& bits) {
    if (!bits[0] || bits[1] || bits[kCardCodeCells - 2] || !bits[kCardCodeCells - 1]) return std::nullopt;
    BitReader r(bits, kEndCells);
    if (r.Get(kVersionBits) != kVersion) return std::nullopt;
    CardCode c;
    UTInstant& t = c.Instant;
    t.UTYear = static_cast<int>(r.Get(14));
    t.UTMonth = static_cast<int>(r.Get(4));
    t.UTDay = static_cast<int>(r.Get(5));
    t.UTHour = static_cast<int>(r.Get(5));
    t.UTMinute = static_cast<int>(r.Get(6));
    t.UTSecond = static_cast<int>(r.Get(6));
    c.DiskDiameterMm = r.Get(20) / kMicrometresPerMm;
    c.Unit = r.Get(1) ? DiameterUnit::Inches : DiameterUnit::Millimetres;
    c.FlipSign = r.Get(1) ? -1 : 1;
    c.MirrorSign = r.Get(1) ? -1 : 1;
    c.Grid = r.Get(1) ? GridSize::TwentyFifthInch : GridSize::Millimetre;
    const std::uint32_t spacing = r.Get(2);
    c.Paper = r.Get(1) ? Paper::Letter : Paper::A4;
    if (r.Get(kCrcBits) != Crc(bits)) return std::nullopt;
    if (spacing > 2 || t.UTMonth < 1 || t.UTMonth > 12 || t.UTDay < 1 || t.UTDay > 31 || t.UTHour > 23 ||
        t.UTMinute > 59 || t.UTSecond > 59 || !(c.DiskDiameterMm > 0))
        return std::nullopt;
    c.SpacingDeg = spacing == 0 ? 5 : spacing == 2 ? 15 : 10;
    return c;
}

CardCodeStrip CardCodeStripOn(Paper paper) {
    const PaperSize p = PaperSizeOf(paper);
    const double width = p.WidthMm - 2 * kStripLeftMm;
    return {kStripLeftMm, kStripTopMm, width / kCardCodeCells, kStripHeightMm};
}

std::string CardCodeLine(const CardCode& c) {
    const UTInstant& t = c.Instant;
    const auto two = [](std::string& out, int v) {
        if (v < 10) out += '0';
        out += std::to_string(v);
    };
    std::string line = std::to_string(t.UTYear);
    line += '-';
    two(line, t.UTMonth);
    line += '-';
    two(line, t.UTDay);
    line += ' ';
    two(line, t.UTHour);
    line += ':';
    two(line, t.UTMinute);
    line += ':';
    two(line, t.UTSecond);
    line += " UT · disk ";
    if (c.Unit == DiameterUnit::Inches) {
        line += FixedDecimals(c.DiskDiameterMm / DefaultMmPerInch, 2);
        line += " in";
    } else {
        line += FixedDecimals(c.DiskDiameterMm, 1);
        line += " mm";
    }
    line += c.FlipSign == -1 ? " · south up, " : " · north up, ";
    line += c.MirrorSign == -1 ? "east left" : "east right";
    line += c.Grid == GridSize::TwentyFifthInch ? " · squares 1/25 in" : " · squares 1 mm";
    line += " · grid ";
    line += std::to_string(c.SpacingDeg);
    line += DegreeSign;
    return line;
}

void AddCardMarks(const CardCode& code, Drawing& page) {
    const double h = kCardMarkSideMm / 2;
    for (const PagePoint& c : CardMarkCentres(code.Paper)) {
        // A filled square: its outline drawn as wide as the square is.
        page.Shapes.push_back(Polyline{{{c.X - h / 2, c.Y - h / 2}, {c.X + h / 2, c.Y - h / 2}, {c.X + h / 2, c.Y + h / 2},
                                        {c.X - h / 2, c.Y + h / 2}},
                                       h, true, {}});
    }
    const CardCodeStrip strip = CardCodeStripOn(code.Paper);
    const CardCodeBits bits = EncodeCardCode(code);
    for (int i = 0; i < kCardCodeCells; ++i) {
        if (!bits[static_cast<std::size_t>(i)]) continue;
        const double left = strip.LeftMm + i * strip.CellWidthMm, top = strip.TopMm;
        // A cell filled as a thick line down its middle: square ends, its full width.
        const double x = left + strip.CellWidthMm / 2, w = strip.CellWidthMm;
        page.Shapes.push_back(Polyline{{{x, top + w / 2}, {x, top + strip.CellHeightMm - w / 2}}, w, false, {}});
    }
    const PaperSize p = PaperSizeOf(code.Paper);
    page.Shapes.push_back(Text{{kStripLeftMm, p.HeightMm - kLineBaselineFromFootMm}, CardCodeLine(code), kLineSizeMm,
                               AcrossAnchor::Start, UpDownAnchor::Baseline, false, {0.35, 0.35, 0.35}});
}

}  // namespace orvel
