/*
 * Checks the letters of a sunspot group's two classes and turns the Zurich letter into a weight,
 * which QualityOf sums over an observation's groups.
 */
#include "log/GroupClass.h"

namespace orvel {

bool IsZurichClass(char c) { return c >= 'A' && c <= 'J' && c != 'I'; }

bool IsMcIntoshClass(std::string_view c) {
    if (c.size() != 3) return false;
    const char z = c[0], p = c[1], d = c[2];
    const bool penumbra = p == 'r' || p == 's' || p == 'a' || p == 'h' || p == 'k';
    switch (z) {
        case 'A': return p == 'x' && d == 'x';
        case 'B': return p == 'x' && (d == 'o' || d == 'i');
        case 'H': return penumbra && d == 'x';
        case 'C': return penumbra && (d == 'o' || d == 'i');
        case 'D':
        case 'E':
        // Dkc passes, while Drc fails on its r.
        case 'F': return penumbra && (d == 'o' || d == 'i' || (d == 'c' && p != 'r'));
        default: return false;
    }
}

namespace {
constexpr char ZurichLetters[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'J'};
}  // namespace

int ZurichWeight(char zurich) {
    for (int i = 0; i < 9; ++i) {
        if (ZurichLetters[i] == zurich) return i + 1;
    }
    return 0;
}

QualityNumber QualityOf(const Observation& o) {
    QualityNumber q;
    for (const Group& g : o.Groups) {
        const int w = g.Zurich ? ZurichWeight(*g.Zurich) : 0;
        // A letter that ZurichWeight does not know counts here too: groups of C, E and no class
        // give Q = 3 + 5 = 8 and Unclassified = 1.
        if (w == 0) ++q.Unclassified;
        q.Q += w;
    }
    return q;
}

}  // namespace orvel
