/*
 * Builds a repeatable text from a fixed seed: each line joins pieces picked at random with spaces
 * or commas, and lines are added until the size in bytes is reached.
 */
#include "SampleText.h"

#include <QStringList>
#include <cstdint>

namespace {
const QStringList Pieces{
    QStringLiteral("H2SO4"),        QStringLiteral("5CuSO4·5H2O"),   QStringLiteral("Fe`3+"),
    QStringLiteral("SO4`2-"),       QStringLiteral("(NH4)2SO4"),     QStringLiteral("1.5 mol"),
    QStringLiteral("{13C}O2"),      QStringLiteral("K4[Fe(CN)6]"),   QStringLiteral("C6H12O6"),
    QStringLiteral("the solution"), QStringLiteral("was heated to"), QStringLiteral("25 °C"),
    QStringLiteral("硫酸铜"),       QStringLiteral("溶液中加入"),    QStringLiteral("产率 95.5%"),
    QStringLiteral("and"),          QStringLiteral("gives"),         QStringLiteral("Ca(OH)2"),
    QStringLiteral("Cl`-"),         QStringLiteral("in 250 mL"),     QStringLiteral("2 H2 + O2"),
    QStringLiteral("→ 2 H2O"),      QStringLiteral("pH 7.4"),        QStringLiteral("(2024)"),
};
} // namespace

QString SampleText(int bytes) {
    std::uint32_t seed = 20240611u;
    auto next = [&seed] {
        // Linear congruential step. The shift drops the low bits, whose values repeat over short
        // cycles.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    QString text;
    int size = 0;
    while (size < bytes) {
        QString line;
        // The length limit is drawn again on every check, from 36 to 55 bytes, so line lengths
        // vary.
        while (line.toUtf8().size() < 36 + static_cast<int>(next() % 20)) {
            if (!line.isEmpty())
                line += next() % 4 == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
            line += Pieces[static_cast<int>(next() % Pieces.size())];
        }
        line += u'\n';
        size += static_cast<int>(line.toUtf8().size());
        text += line;
    }
    return text;
}
