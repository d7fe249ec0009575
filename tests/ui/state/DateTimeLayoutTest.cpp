#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

#include "ui/state/DateTimeLayout.h"

using namespace orvel;

namespace orvel {
void PrintTo(const DateLayout& l, std::ostream* os) {
    *os << "{" << l.DateLeft << ", " << l.DateWidth << ", " << l.TimeLeft << ", " << l.TimeWidth << ", " << l.UTLeft
        << ", " << l.UTWidth << "}";
}
void PrintTo(const LayoutMenuState& m, std::ostream* os) {
    *os << "{increase date " << m.IncreaseDateEnabled << ", decrease date " << m.DecreaseDateEnabled
        << ", increase time " << m.IncreaseTimeEnabled << ", decrease time " << m.DecreaseTimeEnabled << "}";
}
}  // namespace orvel

namespace {

using Handler = void (*)(DateLayout&, LayoutMenuState&);

// Whether the menu item of a handler is enabled.
bool& ItemOf(Handler h, LayoutMenuState& m) {
    if (h == IncreaseDateWindow) return m.IncreaseDateEnabled;
    if (h == DecreaseDateWindow) return m.DecreaseDateEnabled;
    if (h == IncreaseTimeWindow) return m.IncreaseTimeEnabled;
    return m.DecreaseTimeEnabled;
}

constexpr LayoutMenuState AllEnabled{};
constexpr LayoutMenuState IncreasesDisabled{false, true, false, true};
constexpr LayoutMenuState DecreaseDateDisabled{true, false, true, true};
constexpr LayoutMenuState DecreaseTimeDisabled{true, true, true, false};

struct Click {
    DateLayout after;
    LayoutMenuState menu;
};

}  // namespace

// The worked sequences from the long default, one click at a time, as long as
// the clicked item is enabled; the last click disables it.
TEST(DateTimeLayout, WorkedSequencesFromTheLongDefault) {
    struct Sequence {
        const char* name;
        Handler handler;
        std::vector<Click> clicks;
    };
    const Sequence sequences[] = {
        {"increase date",
         IncreaseDateWindow,
         {{{23, 152, 206, 72, 284, 19}, AllEnabled},
          {{17, 164, 212, 72, 290, 19}, AllEnabled},
          {{11, 176, 218, 72, 296, 19}, AllEnabled},
          {{11, 182, 218, 72, 296, 19}, AllEnabled},
          {{11, 188, 218, 72, 296, 19}, IncreasesDisabled}}},
        {"decrease date",
         DecreaseDateWindow,
         {{{35, 128, 194, 72, 272, 19}, AllEnabled},
          {{41, 116, 188, 72, 266, 19}, AllEnabled},
          {{47, 104, 182, 72, 260, 19}, AllEnabled},
          {{47, 92, 182, 72, 260, 19}, AllEnabled},
          {{53, 80, 176, 72, 254, 19}, AllEnabled},
          {{59, 68, 170, 72, 248, 19}, AllEnabled},
          {{59, 56, 170, 72, 248, 19}, AllEnabled},
          {{65, 44, 164, 72, 242, 19}, AllEnabled},
          {{71, 32, 158, 72, 236, 19}, AllEnabled},
          {{71, 20, 158, 72, 236, 19}, DecreaseDateDisabled}}},
        {"increase time",
         IncreaseTimeWindow,
         {{{23, 140, 194, 84, 284, 19}, AllEnabled},
          {{17, 140, 188, 96, 290, 19}, AllEnabled},
          {{11, 140, 182, 108, 296, 19}, AllEnabled},
          {{11, 140, 176, 114, 296, 19}, AllEnabled},
          {{11, 140, 170, 120, 296, 19}, AllEnabled},
          {{11, 140, 164, 126, 296, 19}, IncreasesDisabled}}},
        {"decrease time",
         DecreaseTimeWindow,
         {{{35, 140, 206, 60, 272, 19}, AllEnabled},
          {{41, 140, 212, 48, 266, 19}, AllEnabled},
          {{47, 140, 218, 36, 260, 19}, AllEnabled},
          {{47, 140, 230, 24, 260, 19}, AllEnabled},
          {{53, 140, 236, 12, 254, 19}, DecreaseTimeDisabled}}},
    };
    for (const auto& s : sequences) {
        DateLayout layout = DefaultLongLayout;
        LayoutMenuState menu;
        for (std::size_t i = 0; i < s.clicks.size(); ++i) {
            SCOPED_TRACE(testing::Message() << s.name << ", click " << i + 1);
            ASSERT_TRUE(ItemOf(s.handler, menu));
            s.handler(layout, menu);
            EXPECT_EQ(layout, s.clicks[i].after);
            EXPECT_EQ(menu, s.clicks[i].menu);
        }
    }
}

// The short default first spreads six times, then grows into the gap and stops at 171.
TEST(DateTimeLayout, ShortStyleWidensIntoTheGapUntil171) {
    DateLayout layout = DefaultShortLayout;
    LayoutMenuState menu;
    std::vector<int> widths;
    while (menu.IncreaseDateEnabled && widths.size() < 20) {
        IncreaseDateWindow(layout, menu);
        widths.push_back(layout.DateWidth);
        if (widths.size() == 6) {
            EXPECT_EQ(layout, (DateLayout{24, 147, 216, 72, 294, 19}));
        }
    }
    EXPECT_EQ(widths, (std::vector<int>{87, 99, 111, 123, 135, 147, 153, 159, 165, 171}));
    EXPECT_EQ(layout, (DateLayout{24, 171, 216, 72, 294, 19}));
    EXPECT_EQ(menu, IncreasesDisabled);
}

// The enabled states are shared by both styles: an item disabled in one style
// stays disabled in the other until an increase there enables it again.
TEST(DateTimeLayout, StyleSwitchKeepsTheSharedEnabledStates) {
    DateLayout longLayout = DefaultLongLayout;
    DateLayout shortLayout = DefaultShortLayout;
    LayoutMenuState menu;
    while (menu.DecreaseDateEnabled) DecreaseDateWindow(longLayout, menu);
    ASSERT_EQ(longLayout.DateWidth, 20);

    // Switched to the short style: still disabled, until the date box grows.
    EXPECT_FALSE(menu.DecreaseDateEnabled);
    IncreaseDateWindow(shortLayout, menu);
    EXPECT_TRUE(menu.DecreaseDateEnabled);

    // Back in the long style the item is enabled, but a step would take the
    // date box below 10 pixels: nothing moves and the item is disabled again.
    const DateLayout before = longLayout;
    DecreaseDateWindow(longLayout, menu);
    EXPECT_EQ(longLayout, before);
    EXPECT_FALSE(menu.DecreaseDateEnabled);
}

// A layout read from the settings file may start narrow, wide or absurd; the
// menus never step a width below 10 pixels and never overflow.
TEST(DateTimeLayout, DecreasesStopAtTenPixels) {
    struct Case {
        const char* name;
        Handler handler;
        DateLayout start, after;
        bool itemEnabledAfter;
    };
    const Case cases[] = {
        {"date box 22 wide steps to 10", DecreaseDateWindow, {29, 22, 200, 72, 278, 19}, {35, 10, 194, 72, 272, 19},
         false},
        {"date box 21 wide stays", DecreaseDateWindow, {29, 21, 200, 72, 278, 19}, {29, 21, 200, 72, 278, 19}, false},
        {"date box of negative width stays", DecreaseDateWindow, {29, -40, 200, 72, 278, 19},
         {29, -40, 200, 72, 278, 19}, false},
        {"time box 22 wide steps to 10", DecreaseTimeWindow, {29, 140, 200, 22, 278, 19}, {35, 140, 206, 10, 272, 19},
         false},
        {"time box 15 wide stays", DecreaseTimeWindow, {29, 140, 200, 15, 278, 19}, {29, 140, 200, 15, 278, 19}, false},
        {"time box of zero width stays", DecreaseTimeWindow, {29, 140, 200, 0, 278, 19}, {29, 140, 200, 0, 278, 19},
         false},
        {"a narrow time box can still grow", IncreaseTimeWindow, {29, 140, 200, 4, 278, 19},
         {23, 140, 194, 16, 284, 19}, true},
        {"numbers at the int limits stay", DecreaseDateWindow, {INT_MIN, INT_MAX, INT_MAX, 72, INT_MIN, 19},
         {INT_MIN, INT_MAX, INT_MAX, 72, INT_MIN, 19}, true},
        {"numbers at the int limits do not grow", IncreaseDateWindow, {INT_MAX, 75, INT_MIN, 72, 258, INT_MAX},
         {INT_MAX, 75, INT_MIN, 72, 258, INT_MAX}, true},
        {"numbers in the millions still step", IncreaseTimeWindow, {3000000, 75, -3000000, 72, 258, 19},
         {2999994, 75, -3000006, 84, 264, 19}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DateLayout layout = c.start;
        LayoutMenuState menu;
        c.handler(layout, menu);
        EXPECT_EQ(layout, c.after);
        EXPECT_EQ(ItemOf(c.handler, menu), c.itemEnabledAfter);
    }
}
