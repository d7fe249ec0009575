// orvel-cli image: a white-light photograph or a scanned card measured as
// the window measures it (image/), printed as reduce prints a drawing, and
// with --record stored in the log as one observation.
#include <cmath>
#include <map>

#include "almanac/AlmanacRows.h"
#include "cli/ArgumentText.h"
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/DataFileWarnings.h"
#include "cli/ObservationRecords.h"
#include "foundation/FixedText.h"
#include "foundation/PrintableText.h"
#include "image/CardScan.h"
#include "image/ImageFile.h"
#include "log/LogFile.h"
#include "sunspot/EntryText.h"

namespace orvelcli {

namespace {

constexpr const char* Name = "image";

// A north angle: any number of degrees, taken into (-180, 180].
std::optional<double> ReadAngle(const std::string& text) {
    const std::optional<double> v = ReadNumber(text, [](std::string_view s) -> std::optional<double> {
        if (!orvel::IsNumericText(s)) return std::nullopt;
        return orvel::ReadNumericText(s);
    });
    // Refuses what is not finite or lies beyond a million degrees either way, before the angle is
    // folded.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e6) return std::nullopt;
    // fmod keeps the sign and gives a value between -360 and 360, so one turn added or taken away
    // is enough. 270 becomes -90, -190 becomes 170, and both 540 and -180 end as 180, the end of
    // the range that is included.
    double a = std::fmod(*v, 360.0);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

// The fit as named fields for the records. The names are spelled out again in ImageHelp, so a
// change to one belongs in both. Registered tells what fixed the disk: the limb on a photograph,
// the marks on a printed card, the drawn limb on another card.
orvel::FieldList FitFields(const std::string& file, const orvel::ImageMeasurement& m, const std::string& timeFrom) {
    const orvel::Limb& limb = m.Fit.Circle;
    return {{"kind", std::string("fit")},
            {"File", file},
            {"ImageKind", std::string(orvel::ImageKindName(m.Kind))},
            {"Width", static_cast<std::int64_t>(m.WidthPx)},
            {"Height", static_cast<std::int64_t>(m.HeightPx)},
            {"LimbX", limb.CentreX},
            {"LimbY", limb.CentreY},
            {"LimbRadius", limb.RadiusPx},
            {"LimbPoints", static_cast<std::int64_t>(m.Fit.Points)},
            {"LimbPointsUsed", static_cast<std::int64_t>(m.Fit.Used)},
            {"LimbRms", m.Fit.RmsPx},
            {"NorthAngle", m.Setup.Orientation.NorthAngleDeg},
            {"Mirror", m.Setup.Orientation.Mirror},
            {"Registered", std::string(m.Kind == orvel::ImageKind::Photograph ? "limb"
                                       : m.Printed                          ? "marks"
                                                                            : "drawn limb")},
            {"TimeFrom", timeFrom}};
}

// The same fit as lines for a reader, with lengths and angles to two decimals. The file name goes
// in as given, so the caller passes it already escaped.
std::string FitText(const std::string& file, const orvel::ImageMeasurement& m, const std::string& timeFrom) {
    const orvel::Limb& limb = m.Fit.Circle;
    std::string t = file + ": " + orvel::ImageKindName(m.Kind) + ", " + std::to_string(m.WidthPx) + " x " +
                    std::to_string(m.HeightPx) + " px";
    if (m.Kind == orvel::ImageKind::Card) t += m.Printed ? ", registered by its marks" : ", registered by its drawn limb";
    t += "\n  limb centre " + orvel::FixedDecimals(limb.CentreX, 2) + ", " + orvel::FixedDecimals(limb.CentreY, 2) +
         " px, radius " + orvel::FixedDecimals(limb.RadiusPx, 2) + " px (" + std::to_string(m.Fit.Used) + " of " +
         std::to_string(m.Fit.Points) + " limb points, " + orvel::FixedDecimals(m.Fit.RmsPx, 2) + " px rms)\n";
    t += "  north " + orvel::FixedDecimals(m.Setup.Orientation.NorthAngleDeg, 2) + "° from the top" +
         (m.Setup.Orientation.Mirror ? ", mirrored" : "") + "; time from " + timeFrom + "\n";
    return t;
}

}  // namespace

// Checks the options first, then reads and measures the image, checks the resulting observation,
// and only then opens the log if --record is given. A refusal at any of the earlier steps
// therefore leaves the log untouched. The text is built whole and written in one go at the end.
int ImageCommand(const ImageArgs& a, std::ostream& err) {
    // The observer profile's site, disk, grid and code where no option is
    // given; the orientation is the image's own, never the profile's.
    orvel::ObserverProfile profile;
    // Held back until the output has been written; it is printed only when the command succeeds.
    std::string note;
    orvel::ObserverSite site;
    orvel::CardSetup card;
    if (OptionsRead read = ReadProfileCard(a.Sheet, Name, profile, note, site, card); !read)
        return UsageError(err, Name, read.Error());
    // Clears signs that the profile may have set. For a scanned card, MirrorSign is set again
    // below from this command's own --mirror.
    card.FlipSign = card.MirrorSign = 1;  // image takes no --flip or --mirror
    double northAngle = 0.0;
    if (a.NorthAngle) {
        const std::optional<double> v = ReadAngle(*a.NorthAngle);
        if (!v) return UsageError(err, Name, "bad --north-angle " + *a.NorthAngle + " (degrees: " + NumberForm + ")");
        northAngle = *v;
    }
    // Stays empty when neither option is given, which lets the image supply its own time. One
    // option without the other is refused, so a date is not completed with a time from elsewhere.
    std::optional<orvel::UTInstant> given;
    if (a.Date || a.Time) {
        if (!a.Date) return UsageError(err, Name, "--time needs --date");
        if (!a.Time) return UsageError(err, Name, "--date needs --time: an image's UT, HH:MM[:SS]");
        orvel::UTInstant t;
        if (OptionsRead read = ReadInstantOptions(a.Date, a.Time, t); !read) return UsageError(err, Name, read.Error());
        given = t;
    }
    // Carries only the observer and the seeing, checked here before the image is read and copied
    // into the observation once the measurement has made one.
    orvel::Observation extra;
    extra.Observer = a.Observer.value_or(profile.Observer);
    if (a.Seeing) {
        // Exactly one character is taken, so an empty text or one such as "10" is refused before
        // its first character is looked at.
        if (a.Seeing->size() != 1 || !orvel::IsSeeing((*a.Seeing)[0]))
            return UsageError(err, Name, "bad --seeing " + *a.Seeing + " (E, G, F, P or 1 to 5)");
        extra.Seeing = (*a.Seeing)[0];
    }

    // Messages escape what they quote; the text output escapes the name itself.
    const std::string& file = a.Input;
    orvel::ImageResult<orvel::ImageFile> image = orvel::ReadImageFile(a.Input);
    if (!image) return UsageError(err, Name, file + ": " + image.Error);

    // One set of year tables serves the measuring, the reduction and the log, so the warnings
    // noted near the end cover the years that any of them loaded.
    orvel::YearTables years(orvel::AlmanacRows());
    orvel::ImageResult<orvel::ImageMeasurement> m;
    std::string timeFrom = "--date and --time";
    if (a.Card) {
        orvel::CardScanSetup setup;
        // May still be empty here, unlike for a photograph, because a printed card can bring its
        // instant in its code.
        setup.Instant = given;
        setup.Site = site;
        setup.Card = card;
        setup.Card.MirrorSign = a.Mirror ? -1 : 1;
        setup.NorthAngleDeg = northAngle;
        m = orvel::MeasureCardScan(image->Image, setup, years);
        // When the card's code was read, it is named as the source of the time even if --date and
        // --time were given.
        if (m && m->Printed) timeFrom = "the card's printed code";
    } else {
        // A photograph must have its instant before it is measured, from the options or from the
        // file.
        if (!given && !image->Taken)
            return UsageError(err, Name, file + ": it gives no date and time: --date and --time are needed");
        orvel::PhotoSetup setup;
        // The options win over the file's own time, and timeFrom changes only when the file's time
        // is used.
        setup.Instant = given ? *given : image->Taken->Instant;
        if (!given) timeFrom = image->Taken->From;
        setup.Site = site;
        setup.Card = card;
        // For a photograph the angle and the mirroring belong to the frame, so they go into the
        // orientation, and the card keeps both its signs at 1.
        setup.Orientation = {northAngle, a.Mirror};
        m = orvel::MeasurePhotograph(image->Image, setup, years);
    }
    if (!m) return UsageError(err, Name, file + ": " + m.Error);

    orvel::Observation o = orvel::ObservationOf(*m, a.Input);
    // Filled in before ObservationProblem runs, so that the check sees the observation as it would
    // be stored.
    o.Observer = extra.Observer;
    o.Seeing = extra.Seeing;
    if (const std::string problem = orvel::ObservationProblem(o); !problem.empty())
        return UsageError(err, Name, file + ": " + problem);
    // Each spot's pixels, in the observation's order.
    SpotPixels pixels(o.Groups.size());
    {
        // The measurement lists its spots flat, each with a group number, while pixels is indexed
        // by the group's place in the observation. With groups numbered 1 and 2, a spot of group 2
        // goes to pixels[1]. This relies on each spot's number being among the observation's
        // groups, and on the spots of a group coming in the same order in both.
        std::map<int, std::size_t> at;
        for (std::size_t g = 0; g < o.Groups.size(); ++g) at[o.Groups[g].Number] = g;
        for (const orvel::ImageSpot& s : m->Spots) pixels[at[s.Group]].push_back({s.X, s.Y});
    }
    // Reduced here so that there is something to print without a log. With --record it is replaced
    // by what the log returns.
    orvel::LoggedObservation stored{o, orvel::ReduceObservation(o, years)};
    std::string recorded;
    if (a.Record) {
        const std::string path = a.Log.value_or(orvel::DefaultLogFileName);
        orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(path);
        if (!log) return LogFailure(err, Name, log.Error());
        orvel::Result<orvel::LoggedObservation, orvel::LogError> added = log->AddObservation(o, years);
        if (!added) return LogFailure(err, Name, added.Error());
        // The log's copy carries the Id used in the message below, so the printed record and the
        // stored one are the same.
        stored = *added;
        recorded = "recorded as observation " + std::to_string(stored.Record.Id) + " in " + orvel::LogName(path) + "\n";
    }
    // Comes after the last use of the year tables, since only tables already loaded can be noted.
    DataFileWarnings(err).NoteHeld(years);

    const Format format = a.Out.Json ? Format::Json : a.Out.Csv ? Format::Csv : Format::Text;
    std::string text;
    const orvel::FieldList fit = FitFields(a.Input, *m, timeFrom);
    // The fit has to be in the text before the records object is made, because its constructor may
    // write an opening of its own there, such as the CSV header.
    if (format == Format::Text) text = FitText(orvel::PrintableText(file), *m, timeFrom);
    ObservationRecords records(format, ObservationRecords::Origin::Image, text, &fit);
    records.Append(text, stored.Record, stored.Figures, pixels);
    // Only the text format gets this line; in JSON or CSV it would be a line that is not a record.
    if (format == Format::Text) text += recorded;
    const int status = WriteOutput(std::move(text), a.Out.File, err, Name);
    if (status == ExitOk) err << note;
    return status;
}

// ---- On the command line ----------------------------------------------------

namespace {

constexpr const char* ImageUsage =
    "usage: orvel-cli image FILE [--date D --time T] [--north-angle DEG] [--mirror]\n"
    "       [--card] [--json|--csv] [-o FILE] [--record [--log FILE]] [card options]";

// Restates rules that the code above carries out, such as the options winning over the file's time
// and the names of the fit's fields, so it has to change along with them.
constexpr const char* ImageHelp =
    "Measures a white-light photograph of the whole disk (JPEG, PNG, 8- or 16-bit\n"
    "TIFF, FITS) or, with --card, a scanned or photographed drawing card, as the\n"
    "window's Log > Measure Image... does: the limb is fitted, the spots found and\n"
    "put in groups by their heliographic separation, and each spot placed on a card\n"
    "of --disk (x and y in mm, squares of --grid), so that it is reduced, reported\n"
    "and printed as any drawing is.\n"
    "\n"
    "A photograph's UT comes from FITS DATE-OBS or its EXIF time (taken as UT when\n"
    "the camera gave no zone), else --date and --time, which win over the file's.\n"
    "--north-angle is the angle of celestial north in the frame as it is shown,\n"
    "degrees from the top towards the left; with 0 and no --mirror, north is up\n"
    "and east on the left, as a photograph of the sky shows it. --mirror: the image\n"
    "is mirror-reversed. A photograph's card has north up and east on the left.\n"
    "\n"
    "A card that Orvel printed registers itself from its four marks and reads its\n"
    "date, UT, disk, orientation and grids from its printed code; its pencil spots\n"
    "are found within the printed limb. Another card needs --date, --time and\n"
    "--disk: its limb is the largest drawn circle, its top is --north-angle from\n"
    "the scan's top, and --mirror means east is on its left.\n"
    "\n"
    "Output: a record of the fit (kind fit: File, ImageKind, Width, Height, LimbX,\n"
    "LimbY, LimbRadius in pixels, LimbPoints, LimbPointsUsed, LimbRms, NorthAngle,\n"
    "Mirror, Registered, TimeFrom), then reduce's records, each spot's with PixelX\n"
    "and PixelY. --record stores the observation in the log, with the image's name\n"
    "and fit; an observation already at its instant is refused. A file that is not\n"
    "an image, an image with no disk, or a poor limb fit is refused in one line,\n"
    "status 2, and nothing is stored.";

constexpr CommandPage ImagePage{ImageUsage, ImageHelp};

}  // namespace

void DeclareImage(CommandShelf& shelf) {
    // The options are bound to members of this object and are filled when the command line is
    // parsed, after this function has returned. The callback's copy of the pointer keeps it alive
    // until then; a local ImageArgs would leave the bindings dangling.
    auto args = std::make_shared<ImageArgs>();
    ImageArgs& image = *args;
    CLI::App* imageCommand = shelf.Add("image", "measure a photograph or a scanned card", ImagePage);
    imageCommand->add_option("FILE", image.Input, "the image: JPEG, PNG, TIFF or FITS")->required()->type_name("");
    // Bound to an optional, so that ImageCommand can tell an option left out from one that was
    // given.
    AddText(imageCommand, "--date", image.Date, "YYYY-MM-DD", "UT date the image was taken");
    AddText(imageCommand, "--time", image.Time, "HH:MM[:SS]", "UT time the image was taken");
    AddText(imageCommand, "--north-angle", image.NorthAngle, "DEG",
            "angle of north in the frame, degrees from its top towards\nits left (default 0)");
    // Without the override a flag is either present or absent; a form such as --mirror=false is
    // rejected by the parser.
    imageCommand->add_flag("--mirror", image.Mirror, "the image is mirror-reversed (a card: east is on its left)")
        ->disable_flag_override();
    imageCommand->add_flag("--card", image.Card, "a scanned drawing card rather than a photograph")
        ->disable_flag_override();
    imageCommand->add_flag("--record", image.Record, "store the observation in the log")->disable_flag_override();
    AddLogFileOption(imageCommand, image.Log);
    AddText(imageCommand, "--observer", image.Observer, "CODE", "the observer's code, such as an AAVSO solar code");
    AddText(imageCommand, "--seeing", image.Seeing, "S", "the seeing: E, G, F or P, or 1 (best) to 5");
    AddCardOptions(imageCommand, image.Sheet, false);
    AddOutputOptions(imageCommand, image.Out, true, "one JSON object per line, with a kind key",
                     "a header, then a row per record, with a kind column");
    shelf.Runs(imageCommand, [args](const std::string& name, std::ostream&, std::ostream& err) {
        // An empty output name is refused before the command runs, and so before an image is read
        // or an observation recorded.
        if (const auto refused = RefuseEmptyOutput(args->Out.File, name, err)) return *refused;
        return ImageCommand(*args, err);
    });
}

}  // namespace orvelcli
