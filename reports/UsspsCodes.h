// The figures of the ISES USSPS code that the log's records are coded to.
#pragma once

#include <optional>
#include <string_view>

#include "log/ObservationFigures.h"

namespace orvel {

// c, the size of the disk measured on: 1 under 15 cm, 2 from 15 to 30 cm,
// 3 over 30 cm (diameter in mm).
int UsspsDiskSize(double diskDiameterMm);

// f, the penumbra of the largest spot, from the McIntosh class's second
// letter: x 0, r 1, s 2, a 3, h 4, k 5; 0 for a Zurich A or B without a
// McIntosh class. Empty when neither tells.
std::optional<int> UsspsPenumbra(const Group& group);

// The code's g: the compactness of the group (the McIntosh class's third
// letter: o open, i intermediate, c compact) with the size of its leading
// spot against its following one, 1 to 9:
//              leading largest  following largest  nearly the same
//   open              1                2                  3
//   intermediate      4                5                  6
//   compact           7                8                  9
// The leading spot is the group's westernmost measured spot on the disk
// (greatest CMD) and the following spot its easternmost; "nearly the same"
// is the smaller area within SameSizeFraction of the larger. '/' for a
// unipolar group (compactness x, or Zurich A, H or J) as the code has it,
// and empty when the class or the measured spots do not tell.
inline constexpr double SameSizeFraction = 0.2;
std::optional<char> UsspsCompactness(const Group& group, const std::vector<SpotFigures>& spots);

// h, the group's Zurich class as a figure, A 1, B 2, C 3, D 4, E 5, F 6,
// G 7, H 8, J 9 (the weights of the BAA's Q). From the McIntosh class when
// no Zurich class is given, as the code book pairs them (J a small H: H
// with a penumbra r, s or a is J). Empty when neither tells.
std::optional<int> UsspsZurich(const Group& group);

}  // namespace orvel
