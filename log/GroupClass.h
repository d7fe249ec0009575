// The classes an observer gives a sunspot group: the Zurich class and the
// McIntosh class (McIntosh, Solar Physics 125, 251-267, 1990).
#pragma once

#include <string_view>

#include "log/Observation.h"

namespace orvel {

// A, B, C, D, E, F, G, H or J (the Zurich scheme has no I).
bool IsZurichClass(char c);

// One of the 60 valid combinations Zpc of the modified Zurich class Z
// (A, B, C, D, E, F, H), the penumbra p of the largest spot (x, r, s, a, h,
// k) and the compactness c (x, o, i, c): Axx; Bxo and Bxi; H with r, s, a, h
// or k and x; C with r, s, a, h or k and o or i; D, E and F with r, s, a, h
// or k and o, i or c, except rudimentary penumbra in a compact group (Drc,
// Erc, Frc). Exactly as written: a capital and two small letters.
bool IsMcIntoshClass(std::string_view c);

// A=1, B=2, ... H=8, J=9 (the Zurich scheme has no I); 0 for no class.
int ZurichWeight(char zurich);

// The BAA programme's Quality number of a day: the weights of its groups'
// Zurich classes summed.
struct QualityNumber {
    int Q = 0;
    int Unclassified = 0;  // groups without a Zurich class, which add nothing
};
QualityNumber QualityOf(const Observation& o);

}  // namespace orvel
