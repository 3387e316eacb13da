#include "unsaturation.h"

namespace chem {

double DegreeOfUnsaturation(const TElementCounts& counts) {
    // Valences the formula assumes: four (C, Si, Ge), three (B, N, Al, P, Ga, As), one (H, the
    // alkali metals, the halogens); every other element, O and S among them, is left out.
    static const int FourValent[] = {6, 14, 32};
    static const int ThreeValent[] = {5, 7, 13, 15, 31, 33};
    static const int OneValent[] = {1, 3, 11, 19, 37, 55, 9, 17, 35, 53};
    double a = 0, b = 0;
    for (int e : FourValent) a += counts[e];
    for (int e : ThreeValent) {
        a += counts[e];
        b += counts[e];
    }
    for (int e : OneValent) b += counts[e];
    return (2 * a + 2 - b) / 2;
}

std::string MapShiftedDigits(std::string text) {
    for (char& c : text) {
        switch (c) {
        case ' ':
        case '|':
            c = '.';
            break;
        case '_':
        case '`':
            c = '0';
            break;
        case '!':
        case '"':
            c = '1';
            break;
        case '\'':
        case '@':
            c = '2';
            break;
        case '#':
        case ',':
            c = '3';
            break;
        case '$':
        case '/':
            c = '4';
            break;
        case '%':
        case ':':
            c = '5';
            break;
        case ';':
        case '^':
            c = '6';
            break;
        case '&':
        case '<':
            c = '7';
            break;
        case '*':
        case '>':
            c = '8';
            break;
        case '?':
        case '~':
            c = '9';
            break;
        default:
            break;
        }
    }
    return text;
}

} // namespace chem
