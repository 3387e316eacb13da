// What the isotope window computes: the typed formula read as every window reads it, with the
// window's charge and resolution controls. Reading uses the engine's global state (short names,
// the check), so it runs on the window's thread; the request then holds its own copy of
// everything the worker needs.
#pragma once

#include "isotope_pattern.h"

#include <QString>

#include <string>

// Peaks below this share of the largest are left out of the window's plot and table, and out of
// zerafin-calc's list unless asked otherwise.
constexpr double IsotopeShownMinPercent = 0.01;

struct TIsotopeRequest {
    bool Empty = false; // nothing but blanks typed: nothing to compute, nothing to report
    QString Error;      // why there is nothing to compute; empty when Formula can be computed
    bool ChargeWritten = false; // the text ends in a charge ("SO4^2-"), which then applies
    std::string Formula; // the formula to compute, its short names expanded, without the charge
    chem::TIsotopePatternOptions Options;
};

// The typed text with the window's controls. A charge written in the text wins over the
// control's (and the window shows it there); without one, the control's charge applies.
// resolution is in m/z units; nominal merges by integer mass instead.
TIsotopeRequest ReadIsotopeRequest(const QString& typed, int controlCharge, double resolution,
                                   bool nominal);

// The formula as the plot's title shows it: its digits as subscripts and isotope mass numbers as
// superscripts (HTML), followed by the charge.
QString IsotopeTitleHtml(const QString& typed);
