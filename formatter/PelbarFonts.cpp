/*
 * Builds the window's two fonts: a fixed list of monospace faces at 16 pixels for the text boxes,
 * and the system font with simplified-Chinese faces added after its own.
 */
#include "PelbarFonts.h"

#include <QStringList>

namespace {
const QStringList ChineseFaces{
    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei")};
}

QFont PelbarFonts::TextBox() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(16);
    return font;
}

QFont PelbarFonts::Ui(const QFont& systemFont) {
    QFont font = systemFont;
    QStringList families = systemFont.families();
    // A font given only one family can report an empty families() list; its family() keeps the
    // system face first.
    if (families.isEmpty()) families << systemFont.family();
    // Faces already listed are skipped, so order is kept without duplicates.
    for (const QString& face : ChineseFaces)
        if (!families.contains(face)) families << face;
    font.setFamilies(families);
    return font;
}
