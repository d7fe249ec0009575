// The options that describe the card and the observer, shared by instant,
// `instant -` and reduce: their texts as given, and their reading by the
// window's rules with a message that names the option.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "foundation/Result.h"
#include "log/ObserverProfile.h"
#include "reduction/CardReduction.h"

namespace orvelcli {

struct CardOptionTexts {
    std::optional<std::string> Lat, Long, Disk, Unit, Grid;
    std::optional<bool> Flip, Mirror;  // --flip or --no-flip, --mirror or --no-mirror
    // The observer's profile under the options: --no-profile leaves it
    // unread, --verbose says which one served.
    bool NoProfile = false, Verbose = false;
};

struct SpotOptionTexts {
    std::optional<std::string> X, Y, Squares;
};

// What reading a command's options gives: nothing, or the one-line
// message that names the option that is wrong.
using OptionsRead = orvel::Result<orvel::Done, std::string>;

// What the numbers may look like, for the messages.
inline constexpr const char* NumberForm = "digits with an optional leading '+' or '-' and at most one '.'";

// The observer's profile (log/ObserverProfile.h) that a command's options
// stand on: the one in the XDG config folder, or the built-in defaults
// where there is none or --no-profile is given. With --verbose, `note` is
// the line that says which it used, for the command to write on standard
// error once its arguments have passed (a refused command line stays one
// line). A profile that cannot be read is an error naming it.
OptionsRead LoadProfile(const CardOptionTexts& t, const char* command, orvel::ObserverProfile& profile,
                        std::string& note);

// Reads the card options into `site` and `card`, over the values they hold
// (the profile's) where an option is not given.
OptionsRead ReadCardOptions(const CardOptionTexts& t, orvel::ObserverSite& site, orvel::CardSetup& card);
// Both in turn: the profile, then its site and card under the card options.
OptionsRead ReadProfileCard(const CardOptionTexts& t, const char* command, orvel::ObserverProfile& profile,
                            std::string& note, orvel::ObserverSite& site, orvel::CardSetup& card);
// --date (required) and --time (00:00:00 when not given).
OptionsRead ReadInstantOptions(const std::optional<std::string>& date, const std::optional<std::string>& time,
                               orvel::UTInstant& t);
OptionsRead ReadSpotOptions(const SpotOptionTexts& t, orvel::SpotMeasure& spot);

}  // namespace orvelcli
