// The layout of the date picker, the time picker and the "UT" label in
// their group box, and the four menu steps that widen and narrow the boxes.
#pragma once

namespace orvel {

// The date picker's format: the short or the long date of the user's
// locale. The settings file writes it as a word.
enum class DateStyle { Short, Long };

// Pixels, relative to the group box's client area.
struct DateLayout {
    int DateLeft = 0, DateWidth = 0, TimeLeft = 0, TimeWidth = 0, UTLeft = 0, UTWidth = 0;
    bool operator==(const DateLayout&) const = default;
};

inline constexpr DateLayout DefaultShortLayout{60, 75, 180, 72, 258, 19};

// The width of the group box that holds the boxes: a layout beyond it (from
// a hand-edited or damaged file) would put a box off the window, make it
// vanish, or take the start-up seconds and gigabytes to lay out.
inline constexpr int DateGroupWidth = 325;
// Every left edge within the group box, every width from 1 pixel to the
// group box's width. Boxes may overlap, as a hand-made layout may want.
bool LayoutFitsTheWindow(const DateLayout& layout);
inline constexpr DateLayout DefaultLongLayout{29, 140, 200, 72, 278, 19};

// Enabled states of the four menu items, shared by both date styles.
struct LayoutMenuState {
    bool IncreaseDateEnabled = true;
    bool DecreaseDateEnabled = true;
    bool IncreaseTimeEnabled = true;
    bool DecreaseTimeEnabled = true;
    bool operator==(const LayoutMenuState&) const = default;
};

// The four menu steps, on the layout in force; each sets the enabled states.
// The menus never take a width below 10 pixels: a decrease that would does
// nothing and disables its item. Widths already below that (from the settings
// file) are left as they are; a layout within 12 of the int limits is not stepped.
void IncreaseDateWindow(DateLayout& layout, LayoutMenuState& menu);
void DecreaseDateWindow(DateLayout& layout, LayoutMenuState& menu);
void IncreaseTimeWindow(DateLayout& layout, LayoutMenuState& menu);
void DecreaseTimeWindow(DateLayout& layout, LayoutMenuState& menu);

}  // namespace orvel
