#include "BenchLogs.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>

#include "foundation/Calendar.h"
#include "log/LogFile.h"
#include "science/Rotation.h"

namespace orvelbench {

namespace {

struct Region {
    double lat, lon;    // at its birth
    double born, dies;  // days from the start
    int number;
};

// A folder of the process's own, removed with what it holds at exit.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

std::vector<orvel::Observation> DailyCards(int firstYear, int years) {
    using namespace orvel;
    YearTables tables;
    std::mt19937 random(20011);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Region> regions;
    std::vector<Observation> cards;
    const CardSetup card{150.0, DiameterUnit::Millimetres, 1, 1, GridSize::Millimetre};
    constexpr char Seeings[] = {'E', 'G', 'F', 'P'};
    int number = 0;
    double day = 0;
    for (int y = firstYear; y < firstYear + years; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= MonthLength(y, m); ++d, ++day) {
                // About one region born a day, living 2 to 30 days.
                const int births = static_cast<int>(random() % 3);
                for (int b = 0; b < births; ++b) {
                    const double lat = (unit(random) < 0.5 ? -1 : 1) * (5 + 25 * unit(random));
                    regions.push_back({lat, 360 * unit(random), day, day + 2 + 28 * unit(random), ++number});
                }
                std::erase_if(regions, [&](const Region& r) { return r.dies < day; });
                Observation o;
                o.Instant = {y, m, d, 10, 0, 0};
                o.Site = {51.5, -0.1};
                o.Card = card;
                o.Observer = "BNCH";
                o.Seeing = Seeings[random() % 4];
                const SolarFigures sun = ComputeInstant(tables, o.Instant, o.Site.Latitude, o.Site.Longitude);
                for (const Region& r : regions) {
                    const double lon = r.lon + CarringtonDrift(DefaultRotationRate, r.lat, day - r.born);
                    Group g;
                    g.Number = r.number % 100000;
                    for (double dl : {-1.5, 0.0, 1.5}) {
                        const ApparentPlace p = PlaceOnDisk(r.lat, lon + dl, sun);
                        if (!p.OnDisk) continue;
                        const CardPoint xy = CardPointOf(p, card.DiskDiameter, 1, 1);
                        g.Spots.push_back({0, {xy.X, xy.Y, 4}});
                    }
                    if (!g.Spots.empty()) o.Groups.push_back(g);
                }
                cards.push_back(std::move(o));
            }
        }
    }
    return cards;
}

void WriteLog(const std::string& path, int years) {
    orvel::YearTables tables;
    orvel::Result<orvel::LogFile, orvel::LogError> file = orvel::LogFile::Open(path);
    if (!file) throw std::runtime_error(file.Error().Message);
    const std::vector<orvel::Observation> cards = DailyCards(FirstYear, years);
    std::vector<orvel::Observation> year;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        year.push_back(cards[i]);
        if (i + 1 == cards.size() || cards[i + 1].Instant.UTYear != cards[i].Instant.UTYear) {
            orvel::Result<std::size_t, orvel::LogError> imported = file->ImportObservations(year, tables);
            if (!imported) throw std::runtime_error(imported.Error().Message);
            year.clear();
        }
    }
}

const std::string& LogOfYears(int years) {
    static std::map<int, std::string> made;
    auto [at, fresh] = made.try_emplace(years);
    if (!fresh) return at->second;
    // Logs made beforehand with orvel_bench_make_log, so that a measure of
    // the process's memory leaves out the making.
    if (const char* kept = std::getenv("ORVEL_BENCH_LOGS")) {
        at->second = (std::filesystem::path(kept) / (std::to_string(years) + "y") / orvel::DefaultLogFileName).string();
        if (std::filesystem::exists(at->second)) return at->second;
    }
    static Folder folder;
    {
        const std::filesystem::path own = folder.Path() / (std::to_string(years) + "y");
        std::filesystem::create_directory(own);
        at->second = (own / orvel::DefaultLogFileName).string();
        WriteLog(at->second, years);
    }
    return at->second;
}

}  // namespace orvelbench
