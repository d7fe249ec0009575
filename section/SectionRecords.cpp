#include "section/SectionRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cards/PlotTicks.h"
#include "foundation/Calendar.h"

namespace orvel::section {

namespace {

FieldValue Optional(const std::optional<double>& v) { return v ? FieldValue(*v) : FieldValue(); }

void AppendMeans(const std::optional<MeanAndSpread>& total, const std::optional<MeanAndSpread>& north,
                 const std::optional<MeanAndSpread>& south, FieldList& out) {
    out.push_back({"Index", total ? FieldValue(total->Mean) : FieldValue()});
    out.push_back({"Spread", total ? Optional(total->Spread) : FieldValue()});
    out.push_back({"North", north ? FieldValue(north->Mean) : FieldValue()});
    out.push_back({"NorthSpread", north ? Optional(north->Spread) : FieldValue()});
    out.push_back({"South", south ? FieldValue(south->Mean) : FieldValue()});
    out.push_back({"SouthSpread", south ? Optional(south->Spread) : FieldValue()});
}

constexpr double PageWidth = 297.0, PageHeight = 210.0;
const Ink Black{0, 0, 0};
const Ink Grey{0.6, 0.6, 0.6};
const Ink North{0.75, 0.1, 0.1};
const Ink South{0.1, 0.2, 0.75};

Text Label(PagePoint at, std::string text, double size, AcrossAnchor across = AcrossAnchor::Start,
           UpDownAnchor upDown = UpDownAnchor::Baseline, bool bold = false, Ink ink = Black) {
    Text t;
    t.At = at;
    t.Utf8 = std::move(text);
    t.SizeMm = size;
    t.Across = across;
    t.UpDown = upDown;
    t.Bold = bold;
    t.Ink = ink;
    return t;
}

std::string OneDecimal(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

}  // namespace

void AppendFactorFields(const PersonalFactor& f, FieldList& out) {
    out.push_back({"Observer", f.Observer});
    out.push_back({"CommonDays", std::int64_t{f.CommonDays}});
    out.push_back({"k", Optional(f.K)});
    out.push_back({"Spread", Optional(f.Spread)});
}

void AppendDailyIndexFields(const DailyIndex& d, FieldList& out) {
    out.push_back({"date", DateText(d.Day)});
    out.push_back({"Observers", std::int64_t{d.Observers}});
    AppendMeans(d.Total, d.North, d.South, out);
}

void AppendMonthlyIndexFields(const MonthlyIndex& m, FieldList& out) {
    out.push_back({"year", std::int64_t{m.Year}});
    out.push_back({"month", std::int64_t{m.Month}});
    out.push_back({"Days", std::int64_t{m.Days}});
    AppendMeans(m.Total, m.North, m.South, out);
}

Drawing SectionIndexDrawing(std::span<const DailyIndex> days, const MonthlyIndex& month, const std::string& title) {
    Drawing d;
    d.WidthMm = PageWidth;
    d.HeightMm = PageHeight;
    const double left = 24.0, right = PageWidth - 12.0, top = 24.0, bottom = PageHeight - 26.0;
    const int length = month.Month >= 1 && month.Month <= 12 ? MonthLength(month.Year, month.Month) : 31;

    // The index up to the highest day's index with its spread, in whole tens.
    double most = 10.0;
    for (const DailyIndex& day : days) {
        if (!std::isfinite(day.Total.Mean)) continue;
        most = std::max(most, day.Total.Mean + day.Total.Spread.value_or(0.0));
        for (const MeanAndSpread* h : {&day.North, &day.South})
            if (std::isfinite(h->Mean)) most = std::max(most, h->Mean);
    }
    if (!(most < 1e6)) most = 1e6;
    const double step = TickStep(most, 10);
    const double highest = std::ceil(most / step) * step;
    const auto x = [&](double day) { return left + (day - 0.5) / length * (right - left); };
    const auto y = [&](double index) { return bottom - std::clamp(index, 0.0, highest) / highest * (bottom - top); };

    for (int k = 0; k * step <= highest + 1e-9; ++k) {
        const double v = k * step, at = y(v);
        d.Shapes.push_back(Polyline{{{left, at}, {right, at}}, k == 0 ? 0.25 : 0.1, false, k == 0 ? Black : Grey});
        d.Shapes.push_back(Label({left - 2.0, at}, std::to_string(std::llround(v)), 3.0, AcrossAnchor::End,
                                 UpDownAnchor::CapMiddle));
    }
    for (int day = 1; day <= length; ++day) {
        const double at = x(day);
        d.Shapes.push_back(Polyline{{{at, bottom}, {at, bottom + 1.5}}, 0.2, false, Black});
        if (day == 1 || day % 5 == 0)
            d.Shapes.push_back(Label({at, bottom + 6.0}, std::to_string(day), 3.0, AcrossAnchor::Middle));
    }
    d.Shapes.push_back(Polyline{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}, 0.3, true, Black});
    d.Shapes.push_back(Label({PageWidth / 2, 12.0}, title, 5.0, AcrossAnchor::Middle, UpDownAnchor::Baseline, true));
    d.Shapes.push_back(Label({(left + right) / 2, PageHeight - 8.0}, "Day of the month (UT)", 3.5, AcrossAnchor::Middle));
    d.Shapes.push_back(Label({6.0, top - 6.0}, "Index", 3.5));

    // The monthly mean across the month, beneath the days.
    if (month.Total && std::isfinite(month.Total->Mean)) {
        const double at = y(month.Total->Mean);
        d.Shapes.push_back(Polyline{{{left, at}, {right, at}}, 0.3, false, Grey});
        d.Shapes.push_back(Label({right - 1.0, at - 1.5}, "monthly mean " + OneDecimal(month.Total->Mean), 3.0,
                                 AcrossAnchor::End, UpDownAnchor::Baseline, false, Grey));
    }
    // The hemispheres, each a line through its days.
    for (const bool northern : {true, false}) {
        Polyline line{{}, 0.25, false, northern ? North : South};
        Dots dots{{}, 0.6, northern ? North : South};
        for (const DailyIndex& day : days) {
            const MeanAndSpread& h = northern ? day.North : day.South;
            if (!std::isfinite(h.Mean) || day.Day.Year != month.Year || day.Day.Month != month.Month) continue;
            const PagePoint p{x(day.Day.Day), y(h.Mean)};
            line.Points.push_back(p);
            dots.Centres.push_back(p);
        }
        if (line.Points.size() > 1) d.Shapes.push_back(std::move(line));
        d.Shapes.push_back(std::move(dots));
    }
    // The whole disk: each day's index with a bar of its spread.
    Dots index{{}, 0.9, Black};
    for (const DailyIndex& day : days) {
        if (!std::isfinite(day.Total.Mean) || day.Day.Year != month.Year || day.Day.Month != month.Month) continue;
        const double at = x(day.Day.Day);
        if (day.Total.Spread)
            d.Shapes.push_back(Polyline{{{at, y(day.Total.Mean - *day.Total.Spread)},
                                         {at, y(day.Total.Mean + *day.Total.Spread)}},
                                        0.3, false, Black});
        index.Centres.push_back({at, y(day.Total.Mean)});
    }
    d.Shapes.push_back(std::move(index));
    // The key.
    d.Shapes.push_back(Label({left + 2.0, top + 5.0}, "whole disk (bar: the observers' spread)", 3.0));
    d.Shapes.push_back(Label({left + 2.0, top + 9.5}, "northern hemisphere", 3.0, AcrossAnchor::Start,
                             UpDownAnchor::Baseline, false, North));
    d.Shapes.push_back(Label({left + 2.0, top + 14.0}, "southern hemisphere", 3.0, AcrossAnchor::Start,
                             UpDownAnchor::Baseline, false, South));
    return d;
}

}  // namespace orvel::section
