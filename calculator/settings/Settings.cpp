/*
 * Defines the global Settings, which starts with TSettings' defaults, a comparison over every
 * field, and the mapping from settings to the engine's amount style.
 */
#include "Settings.h"

#include <algorithm>

TSettings Settings;

bool operator==(const TSettings& a, const TSettings& b) {
    // GridWidth is compared element by element over its four entries.
    return a.Precise == b.Precise && a.AutoPrecise == b.AutoPrecise && a.OpCorrect == b.OpCorrect &&
           a.OpAtomWeight == b.OpAtomWeight && a.OpError == b.OpError && a.OpCalc == b.OpCalc &&
           a.OpShort == b.OpShort && a.OpHistory == b.OpHistory && a.Clip == b.Clip &&
           a.OpOnTop == b.OpOnTop && a.OpBlend == b.OpBlend && a.AlphaBlend == b.AlphaBlend &&
           a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height &&
           std::equal(std::begin(a.GridWidth), std::end(a.GridWidth), std::begin(b.GridWidth)) &&
           a.SimpleLeft == b.SimpleLeft && a.SimpleTop == b.SimpleTop &&
           a.isSimpleForm == b.isSimpleForm;
}

bool operator!=(const TSettings& a, const TSettings& b) {
    return !(a == b);
}

chem::TAmountStyle AmountStyle(const TSettings& settings) {
    // Only AutoPrecise and Precise are set; the rest of style stays as default-constructed.
    chem::TAmountStyle style;
    style.AutoPrecise = settings.AutoPrecise;
    style.Precise = settings.Precise;
    return style;
}
