// orvel-cli's command line over any words: the input is the words after
// the program's name, each ended by a NUL byte, and goes in as argv with
// the output to strings and standard output (where -o - writes) to a file
// in memory. Every run ends in a status, and a refused command line
// (status 2) is a one-line message and nothing on either output, as
// scripts rely on. Whatever a command writes holds no control character
// but line ends and tabs, no nan or inf (unless a word spells them), and
// no runaway digits. The commands run in the fuzzer's own folder, emptied
// for each input but for a log of a few observations of March 2024, so
// that the log's commands have something to show; a '/' in a word becomes
// '_', so that no word names a file anywhere else, and standard input is
// empty.
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "cli/CommandLine.h"
#include "log/LogFile.h"

namespace {

const orvelfuzz::Scratch& Folder() {
    static const orvelfuzz::Scratch folder;
    return folder;
}

constexpr std::size_t MostWords = 16;

// The seeded log's bytes: three observations of March 2024, in both
// hemispheres, made through the log once.
const std::string& SeedLog() {
    static const std::string bytes = [] {
        const std::string path = Folder().File("seed.sqlite");
        {
            orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(path);
            if (!log) orvelfuzz::Broken("no seed log: " + log.Error().Message);
            orvel::YearTables years;
            for (int day : {5, 6, 20}) {
                orvel::Observation o;
                o.Instant = {2024, 3, day, 9, 30, 0};
                o.Observer = "ABC";
                o.Seeing = 'G';
                for (int g = 1; g <= 2; ++g) {
                    orvel::Group& group = o.Groups.emplace_back();
                    group.Number = g;
                    group.Zurich = 'C';
                    group.Spots.push_back({0, {10.0 * g - day, g == 1 ? 30.0 : -25.0, 3.0}});
                    group.Spots.push_back({0, {10.0 * g - day + 2, g == 1 ? 31.0 : -26.0, 1.0}});
                }
                if (!log->AddObservation(o, years)) orvelfuzz::Broken("the seed log took no observation");
            }
        }
        std::string seed = orvelfuzz::ReadBytes(path);
        std::filesystem::remove(path);
        return seed;
    }();
    return bytes;
}

// A word that spells nan or inf may come back in a message or a name.
bool SpellsNanOrInf(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const int empty = ::open("/dev/null", O_RDONLY);
    if (empty < 0 || ::dup2(empty, STDIN_FILENO) < 0) std::abort();
    ::close(empty);
    // Cairo and fontconfig keep the font faces of the cards' texts for the
    // process's life; given back at the exit (Cairo's first), they are no
    // leak to the leak check.
    std::atexit(FcFini);
    std::atexit(cairo_debug_reset_static_data);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"orvel-cli"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() <= MostWords; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += c == '/' ? '_' : c;
        }
    }
    if (!word.empty() && words.size() <= MostWords) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);

    const std::string& seed = SeedLog();
    Folder().Clear();
    orvelfuzz::WriteBytes(Folder().File(orvel::DefaultLogFileName), seed);
    // In the folder for the run only: libFuzzer's own paths are relative to
    // where it was started.
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(Folder().File(""));
    std::ostringstream out, err;
    std::string written;
    int status = 0;
    {
        const orvelfuzz::StandardOutputCapture standardOutput;
        status = orvelcli::RunCommandLine(static_cast<int>(words.size()), argv.data(), out, err);
        written = standardOutput.Text();
    }
    std::filesystem::current_path(started);
    const std::string e = err.str();
    if (status == 2) {
        if (!out.str().empty() || !written.empty())
            orvelfuzz::Broken("a refused command line wrote output:\n" + out.str() + written);
        if (e.empty() || e.back() != '\n' || std::count(e.begin(), e.end(), '\n') != 1)
            orvelfuzz::Broken("a refused command line's message is not one line:\n" + e);
    }
    if (orvelfuzz::HasControlBytes(e)) orvelfuzz::Broken("a message holds a control character:\n" + e);
    const std::string shown = out.str() + written;
    if (orvelfuzz::HasControlBytes(shown)) orvelfuzz::Broken("the output holds a control character:\n" + shown);
    if (orvelfuzz::HasRunawayDigits(shown)) orvelfuzz::Broken("the output holds a runaway figure:\n" + shown);
    bool spelled = false;
    for (const std::string& w : words) spelled = spelled || SpellsNanOrInf(w);
    if (!spelled && orvelfuzz::ShowsNanOrInf(shown)) orvelfuzz::Broken("the output shows nan or inf:\n" + shown);
    return 0;
}
