// A formula drawn into a list item or grid cell, with its numbers styled by role.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>

// Sizes and positions of the drawn formula, in pixels.
namespace FormulaMetrics {
constexpr int NormalHeight = 18;                         // letters, signs and coefficients
constexpr int SmallHeight = NormalHeight * 4 / 5;        // counts and isotope mass numbers (14)
constexpr int NormalTop = NormalHeight / 4;              // below the rectangle's top (4)
constexpr int IsotopeTop = NormalHeight / 6;             // below the rectangle's top (3)
constexpr int CountTop = NormalHeight / 6 + SmallHeight; // above the rectangle's bottom (17)
constexpr int NormalCharWidth = 10;                      // width estimate per character
constexpr int SmallCharWidth = 8;
} // namespace FormulaMetrics

// The width estimate of a drawn formula: 10 px per normal and 8 px per small character.
int EstimateFormulaRuns(const QString& text);

// The width DrawFormulaRuns gives text: the real widths of its runs in their fonts, added up.
int FormulaRunsWidth(const QString& text);

// Draws text inside rect (clipped to it), starting 1 px right of its left edge: plain runs in the
// palette's text colour, counts small, lowered and blue, isotope mass numbers small, raised and
// red, coefficients normal and green; all in the highlighted-text colour when highlighted. The
// caller has filled the background. Returns EstimateFormulaRuns(text).
int DrawFormulaRuns(QPainter& painter, const QRect& rect, const QString& text, bool highlighted,
                    const QPalette& palette);
