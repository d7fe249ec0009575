// An image measured as an observer's card: its frame on the card, its
// spots in groups, and the observation the log keeps of it, reduced as any
// card is. The window edits the spots and the limb and measures again; the
// command line measures once.
#pragma once

#include <string>
#include <vector>

#include "image/ImageFrame.h"
#include "image/SpotFinder.h"
#include "log/ObservationFigures.h"

namespace orvel {

enum class ImageKind { Photograph, Card };

// "photograph" or "card", as the log keeps it.
const char* ImageKindName(ImageKind kind);

// What the observer gives with a photograph: its instant and site, the card
// its spots are put on (diameter, unit and grid; a photograph's card has
// north up and east on the left, as the sky shows it) and how the camera
// is turned.
struct PhotoSetup {
    UTInstant Instant;
    ObserverSite Site;
    CardSetup Card;
    PhotoOrientation Orientation;
};

struct ImageMeasurement {
    ImageKind Kind = ImageKind::Photograph;
    bool Printed = false;  // a card that registered itself by its marks: no limb handles
    int PrintedSpacingDeg = 0;  // of the grid printed on such a card
    int WidthPx = 0, HeightPx = 0;  // the image's
    LimbFit Fit;        // the limb in the image's pixels
    ImageFrame Frame;   // pixels to the card
    PhotoSetup Setup;   // the instant, site, card and orientation it was measured for
    SolarFigures Sun;   // of the instant
    std::vector<ImageSpot> Spots;
};

// Spots are of one group when they lie within an ellipse of these
// half-axes of each other, degrees of longitude and of latitude, directly
// or through other spots of the group: groups stretch along the parallels.
inline constexpr double GroupLongitudeReachDeg = 8.0;
inline constexpr double GroupLatitudeReachDeg = 4.0;

// The card of a photograph: `card` with north up and east on the left.
CardSetup PhotographCard(CardSetup card);

// The photograph's limb fitted, its spots found and grouped.
ImageResult<ImageMeasurement> MeasurePhotograph(const GrayImage& image, const PhotoSetup& setup, YearTables& years);

// The spot's place and area on the card.
SpotMeasure SpotOnCard(const ImageMeasurement& m, const ImageSpot& spot);

// Numbers every spot's group afresh from their heliographic separation: 1
// for the group furthest east, and so on westwards.
void GroupSpots(ImageMeasurement& m);

// The observation of the measurement: its groups in the order of their
// numbers, each spot on the card, each group's count of spots its umbrae
// (a spot with none counts once). `imageName` is the file's name, kept
// with the fit.
Observation ObservationOf(const ImageMeasurement& m, const std::string& imageName);

// The edits of the window, each on the measurement's spots (by their index
// in Spots). A spot put in joins the group of the nearest spot within the
// groups' reach, or starts a group of the next free number.
void AddSpot(ImageMeasurement& m, ImageSpot spot);
void RemoveSpot(ImageMeasurement& m, std::size_t spot);
void MoveToGroup(ImageMeasurement& m, std::size_t spot, int group);
void StartNewGroup(ImageMeasurement& m, std::size_t spot);
// The spot whose middle is nearest (x, y) within `reachPx`; empty when none is.
std::optional<std::size_t> SpotNear(const ImageMeasurement& m, double x, double y, double reachPx);

// A photograph turned or mirrored otherwise, or of another instant: the
// spots stay where they are in the image, their places on the Sun move.
void Reorient(ImageMeasurement& m, const PhotoOrientation& orientation);
void Retime(ImageMeasurement& m, const UTInstant& instant, YearTables& years);

// The spots found again within the limb as it stands, and grouped: what
// the window does after the limb was corrected by hand.
void FindSpotsAgain(ImageMeasurement& m, const GrayImage& image);

// The frame moved to a corrected limb (the window's handles), for a
// photograph or a card registered by its limb; the spots stay where they
// are in the image.
void MoveLimb(ImageMeasurement& m, const Limb& limb);

}  // namespace orvel
