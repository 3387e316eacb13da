/*
 * Builds the program's fonts from two shared faces, each a family list tried in order, then sized
 * in pixels or points. Weight and style are set to regular explicitly.
 */
#include "FormulaFonts.h"

#include <QStringList>

namespace {

QFont FormulaFace() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("monospace")});
    // The monospace hint lets font matching fall back to a fixed-width face when none of the
    // listed families exists.
    font.setStyleHint(QFont::Monospace);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

QFont ChineseFace() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

} // namespace

QFont FormulaFont(int pixelSize) {
    QFont font = FormulaFace();
    font.setPixelSize(pixelSize);
    return font;
}

QFont ChineseUiFont(int pixelSize) {
    QFont font = ChineseFace();
    font.setPixelSize(pixelSize);
    return font;
}

// A point size scales with the screen's logical resolution, unlike the pixel sizes of the other
// fonts.
QFont ChineseUiPointFont(int pointSize) {
    QFont font = ChineseFace();
    font.setPointSize(pointSize);
    return font;
}

QFont TahomaUiFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setPixelSize(pixelSize);
    return font;
}
