// NOAA's regions on a printed card: an open square centred where the region
// will stand, at true scale, with its number, and the note of the summary
// they come from; none on a card that was not given any.
#include <gtest/gtest.h>

#include <variant>

#include "cards/CardLayout.h"
#include "cards/CardRequest.h"

namespace {

using namespace orvel;

TEST(CardRegions, ASquareWhereTheRegionWillStand) {
    YearTables years;
    CardRequest request = BlankCardRequest({2024, 5, 11, 9, 15, 0}, {51.5, 0.5}, CardSetup{}, "", years);
    const Result<Drawing, OutputError> plain = BuildCardDrawing(request);
    ASSERT_TRUE(plain);
    request.Regions = {{"13664", -46.0, -39.5}, {"13670", 0.9, 28.1}};
    request.RegionsNote = "NOAA regions (squares): the summary of 2024-05-11";
    const Result<Drawing, OutputError> marked = BuildCardDrawing(request);
    ASSERT_TRUE(marked);
    // Two squares, two numbers and the note more than the blank card.
    EXPECT_EQ(marked->Shapes.size(), plain->Shapes.size() + 5);

    const CardDisk disk = CardDiskOn(request.Paper, request.Card.DiskDiameter);
    int squares = 0;
    for (const Shape& shape : marked->Shapes) {
        const auto* line = std::get_if<Polyline>(&shape);
        if (!line || !line->Closed || line->Points.size() != 4 || line->Ink.Green == 0.0) continue;
        double x = 0, y = 0;
        for (const PagePoint& p : line->Points) x += p.X / 4, y += p.Y / 4;
        // 1 mm on the card is 1 mm on the page; y grows downwards on the page.
        const CardRegion& r = request.Regions[static_cast<std::size_t>(squares)];
        EXPECT_NEAR(x, disk.Centre.X + r.X, 1e-9) << r.Label;
        EXPECT_NEAR(y, disk.Centre.Y - r.Y, 1e-9) << r.Label;
        EXPECT_NEAR(line->Points[1].X - line->Points[0].X, 2 * kCardRegionHalfSideMm, 1e-9);
        ++squares;
    }
    EXPECT_EQ(squares, 2);
    bool labelled = false;
    for (const Shape& shape : marked->Shapes)
        if (const auto* t = std::get_if<Text>(&shape); t && t->Utf8 == "13664") labelled = true;
    EXPECT_TRUE(labelled);
}

}  // namespace
