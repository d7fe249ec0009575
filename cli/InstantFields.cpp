#include "cli/InstantFields.h"

#include "cli/ArgumentText.h"

namespace orvelcli {

namespace {

// Puts fields one after another into a list, over the fields of the row
// before, so that their strings keep their room.
class FieldWriter {
public:
    explicit FieldWriter(orvel::FieldList& list) : list_(list) {}
    ~FieldWriter() { list_.resize(n_); }
    template <typename T>
    void operator()(std::string_view name, T&& value) {
        if (n_ < list_.size()) {
            list_[n_].Name = name;
            list_[n_].Value = std::forward<T>(value);
        } else {
            list_.push_back({name, {}});
            list_.back().Value = std::forward<T>(value);
        }
        ++n_;
    }
    // A text goes into the string already there.
    void operator()(std::string_view name, std::string_view text) {
        if (n_ < list_.size() && std::holds_alternative<std::string>(list_[n_].Value)) {
            list_[n_].Name = name;
            std::get<std::string>(list_[n_].Value).assign(text);
            ++n_;
            return;
        }
        (*this)(name, std::string(text));
    }

private:
    orvel::FieldList& list_;
    std::size_t n_ = 0;
};

}  // namespace

void InstantFields(const InstantView& v, orvel::FieldList& fields, orvel::FieldList& labels) {
    const orvel::CardInputs& in = v.In;
    const orvel::CardFigures& f = v.Figures;
    const orvel::SolarFigures& s = f.Sun;
    char date[10], time[8];
    orvel::PutDate(in.Instant.Date(), date);
    orvel::PutClockSeconds(in.Instant, time);

    FieldWriter put(fields);
    put("date", std::string_view(date, sizeof date));
    put("time", std::string_view(time, sizeof time));
    put("TableYear", std::int64_t{v.Year.Table().TableYear});
    put("TableDays", std::int64_t{v.Year.Table().TableDays});
    put("Tabulated", s.Tabulated());
    put("source", std::string_view(orvel::TableSourceName(v.Year.Report().Source)));
    put("rowSource", std::string_view(orvel::TableSourceName(s.Source)));
    put("ObserverLat", in.Site.Latitude);
    put("ObserverLong", in.Site.Longitude);
    put("SunRA", s.SunRA);
    put("SunDec", s.SunDec);
    put("B0", s.B0);
    put("L0", s.L0);
    put("P", s.P);
    put("DiamMinutes", std::int64_t{s.DiamMinutes});
    put("DiamSeconds", s.DiamSeconds);
    put("CRNumber", std::int64_t{s.CRNumber});
    put("SunAltitude", s.SunAltitude);
    put("SunAzimuth", s.SunAzimuth);
    put("SpotX", in.Spot.X);
    put("SpotY", in.Spot.Y);
    put("FlipSign", std::int64_t{in.Card.FlipSign});
    put("MirrorSign", std::int64_t{in.Card.MirrorSign});
    put("DiskDiameter", in.Card.DiskDiameter);
    put("SpotSquares", in.Spot.Squares);
    put("GridSquareArea", f.GridSquareArea);
    put("OnDisk", f.Spot.has_value());
    if (f.Spot) {
        put("SpotRho", f.Spot->SpotRho);
        put("SpotLat", f.Spot->SpotLat);
        put("SpotLong", f.Spot->SpotLong);
    } else {
        put("SpotRho", std::monostate{});
        put("SpotLat", std::monostate{});
        put("SpotLong", std::monostate{});
    }
    put("SpotArea", f.SpotArea);
    if (v.Texts) put("AreaColor", std::string_view(v.Texts->Area.red ? "red" : "black"));

    FieldWriter label(labels);
    if (!v.Texts) return;
    const orvel::CardTexts& t = *v.Texts;
    label("RALabel", std::string_view(t.Solar.RALabel));
    label("DecLabel", std::string_view(t.Solar.DecLabel));
    label("AltLabel", std::string_view(t.Solar.AltLabel));
    label("AziLabel", std::string_view(t.Solar.AziLabel));
    label("B0Label", t.Solar.B0Label);
    label("L0Label", t.Solar.L0Label);
    label("PLabel", std::string_view(t.Solar.PLabel));
    label("DiamLabel", std::string_view(t.Solar.DiamLabel));
    label("CRLabel", std::string_view(t.Solar.CRLabel));
    label("LatLabel", std::string_view(t.LatLabel));
    label("LongLabel", std::string_view(t.LongLabel));
    label("AreaLabel", std::string_view(t.Area.text));
}

}  // namespace orvelcli
