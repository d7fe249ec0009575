#include "reports/Seeing.h"

namespace orvel {

namespace {

constexpr char LetterOfDigit[] = {'E', 'G', 'F', 'P', 'P'};  // digits 1 to 5

}  // namespace

std::optional<int> SeeingDigit(char seeing) {
    switch (seeing) {
        case 'E': return 1;
        case 'G': return 2;
        case 'F': return 3;
        case 'P': return 4;
        default: break;
    }
    if (seeing >= '1' && seeing <= '5') return seeing - '0';
    return std::nullopt;
}

std::optional<char> SeeingLetter(char seeing) {
    if (seeing == 'E' || seeing == 'G' || seeing == 'F' || seeing == 'P') return seeing;
    if (seeing >= '1' && seeing <= '5') return LetterOfDigit[seeing - '1'];
    return std::nullopt;
}

std::optional<int> UsspsSeeing(char seeing) {
    const std::optional<int> digit = SeeingDigit(seeing);
    if (!digit) return std::nullopt;
    return 6 - *digit;
}

}  // namespace orvel
