// A settings file of any bytes: what the reader gives is written and read
// back, and the second reading must give what the first did (a value the
// program stores is one it takes back).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "sunspot/CardUnits.h"
#include "ui/state/SettingsFile.h"

namespace {

orvel::SettingsToWrite AsWritten(const orvel::StoredSettings& s) {
    orvel::SettingsToWrite w;
    w.FlipSign = s.FlipSign;
    w.MirrorSign = s.MirrorSign;
    w.DiamUnit = s.DiamUnit.value_or(orvel::DiameterUnit::Millimetres);
    w.DiskDiameter = orvel::DiameterInMm(s.DiamValue, w.DiamUnit);
    w.Style = s.Style;
    w.ShortLayout = s.ShortLayout;
    w.LongLayout = s.LongLayout;
    w.Grid = s.Grid;
    w.ObserverLat = s.ObserverLat;
    w.ObserverLong = s.ObserverLong;
    return w;
}

orvel::StoredSettings Read(const std::string& text) {
    std::istringstream in(text);
    return orvel::ReadSettings(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orvel::StoredSettings first = Read(std::string(reinterpret_cast<const char*>(data), size));
    const std::string written = orvel::FormatSettings(AsWritten(first));
    const orvel::StoredSettings second = Read(written);
    // Written again, it reads back the same: six digits lose nothing more.
    if (orvel::FormatSettings(AsWritten(second)) != written) std::abort();
    // A stored diameter comes back in its own unit (no diameter at all is
    // written as the default 150 mm, and comes back as that).
    if (first.DiamUnit && second.DiamUnit != first.DiamUnit) std::abort();
    return 0;
}
