// The faces of the program, each with fallbacks for systems that lack the Windows fonts.
#pragma once

#include <QFont>

// Formulas and numbers: "Courier New", else the metric-compatible "Liberation Mono", else any
// monospace face; regular, at a size in pixels.
QFont FormulaFont(int pixelSize);

// The window font "宋体" (SimSun), else a Noto CJK face, at a size in pixels.
QFont ChineseUiFont(int pixelSize);

// The same face at a size in points (the header row of the composition grid).
QFont ChineseUiPointFont(int pointSize);

// The window font "Tahoma" of the batch and unsaturation windows, with a sans-serif face and a
// Noto CJK face behind it for the Chinese labels, at a size in pixels.
QFont TahomaUiFont(int pixelSize);
