// Cards of fixed solar figures, so that what a test reads back depends on
// the card's drawing alone and not on the ephemeris.
#pragma once

#include <optional>
#include <string>

#include "cards/CardLayout.h"
#include "cards/CardRequest.h"
#include "cards/SvgReadBack.h"
#include "diagram/DiskGrid.h"
#include "diagram/DiskProjection.h"
#include "foundation/Angles.h"

namespace orveltest {

// Solar figures of a March morning: the south pole turned towards us, the
// axis leaning west of north.
inline orvel::SolarFigures MarchSun() {
    orvel::SolarFigures sun;
    sun.B0 = -7.2;
    sun.L0 = 327.2;
    sun.P = -24.5;
    sun.DiamMinutes = 32;
    sun.DiamSeconds = 10.0;
    sun.CRNumber = 2282;
    return sun;
}

inline orvel::CardRequest CardOf(const orvel::SolarFigures& sun, double diameterMm = 150.0) {
    orvel::CardRequest request;
    request.Sun = sun;
    request.Card.DiskDiameter = diameterMm;
    request.Header.Date = "15 Mar 2024";
    request.Header.Time = "10:30:00";
    request.Header.Observer = "ABCD";
    request.Header.B0 = "-7.20\u00B0";
    request.Header.L0 = "327.20\u00B0";
    request.Header.P = "-24.50\u00B0";
    request.Header.CR = "2282";
    return request;
}

inline double DiameterDeg(const orvel::SolarFigures& sun) { return orvel::DegreesFromArc(sun.DiamMinutes, sun.DiamSeconds); }

// Where the core puts a grid point on the card's page, mm; empty behind the limb.
inline std::optional<SvgPoint> CorePagePoint(const orvel::CardRequest& request, double phi, double delta) {
    const auto place = orvel::ProjectGridPointExact(phi, delta, request.Sun.B0, DiameterDeg(request.Sun));
    if (!place || !place->Visible) return std::nullopt;
    const orvel::DiskXY xy =
        orvel::DiskXYOf(*place, request.Sun.P, request.Card.FlipSign, request.Card.MirrorSign);
    const orvel::CardDisk disk = orvel::CardDiskOn(request.Paper, request.Card.DiskDiameter);
    return SvgPoint{disk.Centre.X + xy.X * disk.RadiusMm, disk.Centre.Y - xy.Y * disk.RadiusMm};
}

}  // namespace orveltest
