#include "cli/CardOptions.h"

#include "cli/ArgumentText.h"
#include "foundation/FixedText.h"
#include "foundation/PrintableText.h"
#include "sunspot/EntryRules.h"

namespace orvelcli {

namespace {

std::string Bad(const char* option, const std::string& text, const std::string& what) {
    return std::string("bad ") + option + " " + text + " (" + what + ")";
}

}  // namespace

OptionsRead ReadCardOptions(const CardOptionTexts& t, orvel::ObserverSite& site, orvel::CardSetup& card) {
    if (t.Lat) {
        const auto v = ReadNumber(*t.Lat, orvel::AcceptObserverLatitude);
        if (!v) return Bad("--lat", *t.Lat, "a number from -90 to 90");
        site.Latitude = *v;
    }
    if (t.Long) {
        const auto v = ReadNumber(*t.Long, orvel::AcceptObserverLongitude);
        if (!v) return Bad("--long", *t.Long, "a number from -180 to 360");
        site.Longitude = *v;
    }
    if (t.Unit) {
        if (*t.Unit != "mm" && *t.Unit != "in") return Bad("--unit", *t.Unit, "mm or in");
        card.Unit = *t.Unit == "in" ? orvel::DiameterUnit::Inches : orvel::DiameterUnit::Millimetres;
    }
    // Without --disk and --unit the diameter stays (the profile's). The
    // default of 150 is in the unit given, as in the window's box: 150 in
    // with --unit in.
    if (t.Disk || t.Unit) {
        const std::string disk = t.Disk.value_or("150");
        const auto mm = ReadNumber(disk, [&](std::string_view s) { return orvel::AcceptDiskDiameter(s, card.Unit); });
        if (!mm) return Bad("--disk", disk, std::string("a number from 0.000001 to 1000000: ") + NumberForm);
        card.DiskDiameter = *mm;
    }
    if (t.Grid) {
        if (*t.Grid != "mm" && *t.Grid != "inch") return Bad("--grid", *t.Grid, "mm or inch");
        card.Grid = *t.Grid == "inch" ? orvel::GridSize::TwentyFifthInch : orvel::GridSize::Millimetre;
    }
    if (t.Flip) card.FlipSign = *t.Flip ? -1 : 1;
    if (t.Mirror) card.MirrorSign = *t.Mirror ? -1 : 1;
    return orvel::Done{};
}

OptionsRead ReadProfileCard(const CardOptionTexts& t, const char* command, orvel::ObserverProfile& profile,
                            std::string& note, orvel::ObserverSite& site, orvel::CardSetup& card) {
    if (OptionsRead read = LoadProfile(t, command, profile, note); !read) return read;
    site = profile.Site;
    card = profile.Card;
    return ReadCardOptions(t, site, card);
}

OptionsRead LoadProfile(const CardOptionTexts& t, const char* command, orvel::ObserverProfile& profile,
                        std::string& note) {
    profile = orvel::ObserverProfile{};
    note.clear();
    const std::string said = std::string("orvel-cli ") + command + ": ";
    if (t.NoProfile) {
        if (t.Verbose) note = said + "no profile read (--no-profile): the built-in defaults serve\n";
        return orvel::Done{};
    }
    const std::string path = orvel::ObserverProfilePath();
    const orvel::ProfileRead read = orvel::ReadObserverProfile(path);
    switch (read.What) {
        case orvel::ProfileRead::Status::Missing:
            if (t.Verbose)
                note = said +
                       (path.empty() ? std::string("no profile (neither XDG_CONFIG_HOME nor HOME is set)")
                                     : "no profile at " + orvel::PrintableText(path)) +
                       ": the built-in defaults serve\n";
            return orvel::Done{};
        case orvel::ProfileRead::Status::Refused:
            return "the profile " + orvel::PrintableText(path) + " cannot be used: " + orvel::PrintableText(read.Problem) +
                   " (mend it, or give --no-profile)";
        case orvel::ProfileRead::Status::Read: break;
    }
    profile = read.Profile;
    if (t.Verbose) {
        const orvel::ObserverProfile& p = profile;
        note = said + "profile " + orvel::PrintableText(path) + ": observer " + (p.Observer.empty() ? "(none)" : p.Observer) +
               ", latitude " + orvel::ShortestText(p.Site.Latitude) + ", longitude " +
               orvel::ShortestText(p.Site.Longitude) + " (east positive), disk " +
               (p.Card.Unit == orvel::DiameterUnit::Inches
                    ? orvel::FixedDecimals(p.Card.DiskDiameter / orvel::DefaultMmPerInch, 2) + " in"
                    : orvel::FixedDecimals(p.Card.DiskDiameter, 1) + " mm") +
               (p.Card.FlipSign == -1 ? ", flipped" : "") + (p.Card.MirrorSign == -1 ? ", mirrored" : "") +
               (p.Card.Grid == orvel::GridSize::TwentyFifthInch ? ", 1/25 in grid" : ", 1 mm grid") +
               (p.PersonalFactor ? ", k " + orvel::ShortestText(*p.PersonalFactor) : std::string()) +
               (p.UsspsStation.empty() ? std::string() : ", USSPS station " + p.UsspsStation) + "\n";
    }
    return orvel::Done{};
}

OptionsRead ReadInstantOptions(const std::optional<std::string>& date, const std::optional<std::string>& time,
                               orvel::UTInstant& t) {
    if (!date) {
        return std::string("--date is required");
    }
    if (!ReadDate(*date, t)) return Bad("--date", *date, DateForm);
    if (time && !ReadTime(*time, t)) return Bad("--time", *time, TimeForm);
    return orvel::Done{};
}

OptionsRead ReadSpotOptions(const SpotOptionTexts& t, orvel::SpotMeasure& spot) {
    if (t.X) {
        const auto v = ReadNumber(*t.X, orvel::AcceptSpotCoordinate);
        if (!v) return Bad("--x", *t.X, std::string("a number in mm: ") + NumberForm);
        spot.X = *v;
    }
    if (t.Y) {
        const auto v = ReadNumber(*t.Y, orvel::AcceptSpotCoordinate);
        if (!v) return Bad("--y", *t.Y, std::string("a number in mm: ") + NumberForm);
        spot.Y = *v;
    }
    if (t.Squares) {
        const auto v = ReadNumber(*t.Squares, orvel::AcceptSpotSquares);
        if (!v) return Bad("--squares", *t.Squares, std::string("a number of 0 or more: ") + NumberForm);
        spot.Squares = *v;
    }
    return orvel::Done{};
}

}  // namespace orvelcli
