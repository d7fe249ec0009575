// orvel-cli card as a process: the file it writes is the cards layer's card
// of the request the options describe, blank or of a logged observation,
// and a bad request is one line on standard error with status 2 and no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "cards/CardFile.h"
#include "log/LogFile.h"
#include "support/TempDir.h"

using orveltest::RunCli;

namespace {

// The card the cards layer writes for `request`, as bytes.
std::string CoreCard(const orveltest::TempWorkDir& dir, const orvel::CardRequest& request, const std::string& name) {
    EXPECT_TRUE(orvel::WriteCard(request, name).HasValue());
    return dir.Read(name);
}

}  // namespace

TEST(CardCommand, ABlankCardIsTheCardOfTheOptionsInstantAndCard) {
    const orveltest::TempWorkDir dir;
    const auto r = RunCli(
        "card --date 2024-05-10 --time 09:30 --disk 6 --unit in --flip --mirror --lat 40 --spacing 15 "
        "--paper letter --observer ABC -o cli.svg");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err + r.out, "");

    orvel::YearTables years;
    orvel::CardSetup card;
    card.DiskDiameter = 6 * 25.4;
    card.Unit = orvel::DiameterUnit::Inches;
    card.FlipSign = card.MirrorSign = -1;
    orvel::CardRequest request =
        orvel::BlankCardRequest({2024, 5, 10, 9, 30, 0}, {40.0, 0.5}, card, "ABC", years);
    request.SpacingDeg = 15;
    request.Paper = orvel::Paper::Letter;
    const std::string svg = dir.Read("cli.svg");
    EXPECT_EQ(svg, CoreCard(dir, request, "core.svg"));
    EXPECT_NE(svg.find("width=\"215.9mm\" height=\"279.4mm\""), std::string::npos);
}

TEST(CardCommand, ALoggedObservationsCardCarriesItsSpots) {
    const orveltest::TempWorkDir dir;
    ASSERT_EQ(RunCli("log add --date 2024-05-10 --time 09:30 --group 1 --x 20 --y 30 --squares 12").status, 0);
    ASSERT_EQ(RunCli("log add --date 2024-05-10 --time 09:30 --group 2 --x -40 --y -20 --squares 5").status, 0);
    const auto r = RunCli("card --observation 1 -o logged.svg");
    ASSERT_EQ(r.status, 0) << r.err;

    auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
    ASSERT_TRUE(log) << log.Error().Message;
    const auto logged = log->LoadObservation(1);
    ASSERT_TRUE(logged);
    const orvel::CardRequest request = orvel::ObservationCardRequest(*logged);
    ASSERT_EQ(request.Spots.size(), 2u);
    EXPECT_EQ(dir.Read("logged.svg"), CoreCard(dir, request, "core.svg"));
}

TEST(CardCommand, ABadRequestIsOneLineWithStatusTwoAndNoFile) {
    const orveltest::TempWorkDir dir;
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"card --date 2024-05-10 --spacing 7 -o c.svg", "bad --spacing 7"},
        {"card --date 2024-05-10 --paper a5 -o c.svg", "bad --paper a5"},
        {"card --date 2024-05-10 --dpi 5000 -o c.png", "bad --dpi 5000"},
        {"card --date 2024-05-10 -o c.txt", ".pdf, .svg or .png"},
        {"card --date 2024-05-10 -o no-such-folder/c.svg", "cannot write 'no-such-folder/c.svg'"},
        {"card --date 2024-05-10", "-o FILE.pdf"},
        {"card --date 2024-05-10 -o -", "-o FILE.pdf"},
        {"card --time 10:00 -o c.svg", "--date"},
        {"card --date 2024-05-10 --disk 0 -o c.svg", "--disk"},
        {"card --observation 1 --date 2024-05-10 -o c.svg", "not both"},
        {"card --observation 1 -o c.svg", "orvellog.sqlite"},
        {"card --observation x -o c.svg", "bad --observation x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto r = RunCli(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(std::filesystem::is_empty(".")) << "a file was left";
    }
}
