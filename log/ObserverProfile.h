// The observer's own profile, one for both faces: the observer code, the
// USSPS station number, the site, the card (its diameter, orientation and
// grid) and the personal factor k. The window writes it from its settings;
// orvel-cli takes its values wherever an option is not given, so that
// `log add` without --lat and --observer records the observer's own. An
// option given always wins.
//
// It is a small text file in the user's XDG config folder,
// $XDG_CONFIG_HOME/orvel/profile (~/.config/orvel/profile), beside and apart
// from the window's settings file, which stays as it always was. One
// "key = value" a line, numbers in the C locale; '#' starts a comment.
#pragma once

#include <optional>
#include <string>

#include "foundation/AtomicFile.h"
#include "reduction/CardReduction.h"

namespace orvel {

struct ObserverProfile {
    std::string Observer;                  // the observer code, as the networks know it; may be empty
    std::string UsspsStation;              // the USSPS station indicator, five figures; may be empty
    ObserverSite Site;                     // degrees, north and east positive
    CardSetup Card;                        // the diameter in mm, with the unit it is given in
    std::optional<double> PersonalFactor;  // k
    // The section's shared log the window's Log > Section Log opens, read
    // only: a file or a postgresql:// address without a password (libpq
    // reads that from ~/.pgpass); empty for none.
    std::string Section;
    bool operator==(const ObserverProfile&) const = default;
};

// Why `address` cannot be a profile's section log; empty when it can.
std::string SectionAddressProblem(const std::string& address);

// The variables the profile's place is found from, unset as nullopt.
struct ConfigEnvironment {
    std::optional<std::string> XdgConfigHome;
    std::optional<std::string> Home;
};
ConfigEnvironment ThisConfigEnvironment();

// $XDG_CONFIG_HOME/orvel/profile, or ~/.config/orvel/profile; empty when
// neither variable names a folder (a relative XDG_CONFIG_HOME is none).
std::string ObserverProfilePath(const ConfigEnvironment& environment = ThisConfigEnvironment());

struct ProfileRead {
    enum class Status { Missing, Read, Refused } What = Status::Missing;
    ObserverProfile Profile;  // the defaults unless Read
    std::string Problem;      // Refused: "line 3: bad latitude '95' (-90 to 90)"
};

ProfileRead ParseObserverProfile(const std::string& text);
ProfileRead ReadObserverProfile(const std::string& path);

std::string ObserverProfileText(const ObserverProfile& profile);
// Replaces the file whole, making its folder (mode 0700) when there is none.
Result<Done, FileError> WriteObserverProfile(const std::string& path, const ObserverProfile& profile);

// The folders up to a file of the config folder, each made private (mode
// 0700) when new; false with errno set when one cannot be made.
bool MakeConfigFolders(const std::string& file);


}  // namespace orvel
