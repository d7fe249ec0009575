// The section's results as named fields, for orvel-cli's CSV and JSON and
// for any table, and the index of a month as a drawing for the cards'
// renderer (cards/DrawingRenderer.h: SVG, PDF, PNG).
#pragma once

#include <span>
#include <string>

#include "cards/Drawing.h"
#include "log/RecordFields.h"
#include "section/PersonalFactors.h"
#include "section/SectionIndex.h"

namespace orvel::section {

// An observer's factor: Observer, CommonDays, k, Spread (null without one).
void AppendFactorFields(const PersonalFactor& f, FieldList& out);

// A day's index: date, Observers, Index, Spread, North, NorthSpread,
// South, SouthSpread (a spread is null from one observer).
void AppendDailyIndexFields(const DailyIndex& d, FieldList& out);

// A month's: year, month, Days, Index, Spread, North, NorthSpread, South,
// SouthSpread (null in a month without a day).
void AppendMonthlyIndexFields(const MonthlyIndex& m, FieldList& out);

// The daily index of one month on a landscape A4 page: each day's index
// with its spread about it, the hemispheres' beside it, and the monthly
// mean across the month. `title` heads the page.
Drawing SectionIndexDrawing(std::span<const DailyIndex> days, const MonthlyIndex& month, const std::string& title);

}  // namespace orvel::section
