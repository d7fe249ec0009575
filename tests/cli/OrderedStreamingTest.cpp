// instant - and reduce formatted on several threads: the same text whatever
// the threads, over inputs of many batches with every kind of row (a year's
// end with and without a data file, observer columns, groups counted and not
// measured); the first bad row named while the batches before it are still
// being written; a failed output stops the work; and a short data file is
// warned about once.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "almanac/AlmanacRows.h"
#include "almanac/AlmanacSun.h"
#include "cli/DrawingReduction.h"
#include "cli/InstantRows.h"
#include "ephemeris/DataFile.h"
#include "support/TempDir.h"

namespace {

using namespace orvelcli;

// Keeps the text, or refuses it once it has taken `room` bytes.
class KeptSink : public TextSink {
public:
    explicit KeptSink(std::size_t room = SIZE_MAX) : room_(room) {}
    bool Take(std::string& text) override {
        if (kept.size() + text.size() > room_) return false;
        kept += text;
        text.clear();
        return true;
    }
    std::string kept;

private:
    std::size_t room_;
};

orvel::CsvReader ReaderOf(const std::string& text, std::size_t& at) {
    at = 0;
    return orvel::CsvReader([&text, &at](char* into, std::size_t room) {
        const std::size_t n = std::min(room, text.size() - at);
        std::memcpy(into, text.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    });
}

// Instants of many batches: each 31 December of 2005 to 2007 (2006 has a data
// file, short: its last row is 10 December), a few sites.
std::string Instants(int rows, int badAt = -1) {
    std::string text = "date,time,lat,long\n";
    char line[96];
    for (int i = 0; i < rows; ++i) {
        const int year = 2005 + i % 3, month = i % 5 == 0 ? 12 : 1 + i % 12, day = i % 5 == 0 ? 31 : 1 + i % 28;
        std::snprintf(line, sizeof line, "%04d-%02d-%02d,%02d:%02d:%02d,%s,%s\n", year, month, i == badAt ? 32 : day,
                      i % 24, i % 60, (i * 7) % 60, i % 4 ? "51.5" : "", i % 3 ? "-0.1" : "");
        text += line;
    }
    return text;
}

// Drawings of cards of 1 to 12 spots in up to three groups, some counted only.
std::string Drawings(int cards) {
    std::string text = "date,time,group,x,y,squares,spots,hemisphere\n";
    char line[128];
    for (int c = 0; c < cards; ++c) {
        for (int s = 0; s < 1 + c % 12; ++s) {
            const int group = 1 + s % 3;
            if (c % 7 == 0 && group == 3) {
                std::snprintf(line, sizeof line, "2006-%02d-%02d,%02d:%02d,%d,,,,4,S\n", 1 + c % 12, 1 + c % 28,
                              c / 336 % 24, c / 28 % 12, group);
            } else {
                std::snprintf(line, sizeof line, "2006-%02d-%02d,%02d:%02d,%d,%.1f,%.1f,%d,,\n", 1 + c % 12,
                              1 + c % 28, c / 336 % 24, c / 28 % 12, group, -50.0 + (c * 13 + s * 7) % 100,
                              -50.0 + (c * 17 + s * 11) % 100, s % 9);
            }
            text += line;
        }
    }
    return text;
}

class OrderedStreaming : public ::testing::Test {
protected:
    orveltest::TempWorkDir dir;
    void SetUp() override {
        orvel::YearTableArray table{};
        orvel::AlmanacYear(2006, table);
        dir.Write(orvel::DataFileNameFor(2006), orvel::DataFileText(2006, table, 344));
    }

    static std::string InstantText(const std::string& input, Format format, bool labels, std::size_t threads,
                                   std::string* warned = nullptr) {
        std::size_t at = 0;
        orvel::CsvReader in = ReaderOf(input, at);
        KeptSink sink;
        orvel::YearTables years(orvel::AlmanacRows());
        std::ostringstream err;
        DataFileWarnings warnings(err);
        const RowsOutcome r = WriteInstantRows(in, orvel::CardInputs{}, format, labels, sink, years, &warnings, threads);
        EXPECT_EQ(r.What, RowsOutcome::Kind::Done) << r.Error.Text();
        if (warned) *warned = err.str();
        return sink.kept;
    }

    static std::string DrawingText(const std::string& input, Format format, std::size_t threads) {
        std::size_t at = 0;
        orvel::CsvReader in = ReaderOf(input, at);
        KeptSink sink;
        orvel::YearTables years(orvel::AlmanacRows());
        orvel::CardSetup card;
        card.DiskDiameter = 150.0;
        const RowsOutcome r = WriteReducedDrawing(in, orvel::ObserverSite{}, card, format, sink, years, nullptr, threads);
        EXPECT_EQ(r.What, RowsOutcome::Kind::Done) << r.Error.Text();
        return sink.kept;
    }
};

TEST_F(OrderedStreaming, TheTextIsTheSameWhateverTheThreads) {
    const std::string instants = Instants(3000), drawings = Drawings(700);
    for (const Format format : {Format::Csv, Format::Json}) {
        for (const bool labels : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(format)) + (labels ? " labels" : ""));
            std::string warned;
            const std::string alone = InstantText(instants, format, labels, 0, &warned);
            EXPECT_EQ(std::count(alone.begin(), alone.end(), '\n'), 3000 + (format == Format::Csv ? 1 : 0));
            // The short file is named once, whatever the threads.
            EXPECT_EQ(warned.find("orveldata2006.txt"), warned.rfind("orveldata2006.txt")) << warned;
            EXPECT_NE(warned.find("orveldata2006.txt"), std::string::npos) << warned;
            for (const std::size_t threads : {1u, 3u, 7u}) {
                std::string warnedToo;
                EXPECT_EQ(InstantText(instants, format, labels, threads, &warnedToo), alone) << threads;
                EXPECT_EQ(warnedToo, warned) << threads;
            }
        }
    }
    for (const Format format : {Format::Csv, Format::Json, Format::Text}) {
        SCOPED_TRACE(static_cast<int>(format));
        const std::string alone = DrawingText(drawings, format, 0);
        for (const std::size_t threads : {1u, 3u}) EXPECT_EQ(DrawingText(drawings, format, threads), alone) << threads;
    }
}

// The first bad row is the one named, with batches before it in the
// workers' hands; an output that fails stops the reading at once.
TEST_F(OrderedStreaming, TheFirstBadRowIsNamedAndAFailedOutputStops) {
    const std::string input = Instants(5000, 4321);
    for (const std::size_t threads : {0u, 3u}) {
        std::size_t at = 0;
        orvel::CsvReader in = ReaderOf(input, at);
        KeptSink sink;
        orvel::YearTables years;
        const RowsOutcome r = WriteInstantRows(in, orvel::CardInputs{}, Format::Csv, false, sink, years, nullptr, threads);
        EXPECT_EQ(r.What, RowsOutcome::Kind::BadInput);
        EXPECT_EQ(r.Error.Line, 4321 + 2) << threads;
        EXPECT_EQ(r.Error.Column, "date");
    }
    const std::string many = Instants(20000), drawings = Drawings(2000);
    for (const std::size_t threads : {0u, 3u}) {
        std::size_t at = 0;
        orvel::CsvReader in = ReaderOf(many, at);
        KeptSink sink(100000);
        orvel::YearTables years;
        const RowsOutcome r = WriteInstantRows(in, orvel::CardInputs{}, Format::Json, false, sink, years, nullptr, threads);
        EXPECT_EQ(r.What, RowsOutcome::Kind::WriteFailed) << threads;
        EXPECT_LT(at, many.size());  // it stopped reading
        std::size_t drawn = 0;
        orvel::CsvReader rows = ReaderOf(drawings, drawn);
        KeptSink small(50000);
        orvel::CardSetup card;
        card.DiskDiameter = 150.0;
        EXPECT_EQ(WriteReducedDrawing(rows, orvel::ObserverSite{}, card, Format::Csv, small, years, nullptr, threads).What,
                  RowsOutcome::Kind::WriteFailed);
        EXPECT_LT(drawn, drawings.size());
    }
}

}  // namespace
