#pragma once
// The look of every character of a document as one letter, so tests compare whole formulas.

#include <QTextBlock>
#include <QTextDocument>

// n plain (no alignment, no colour of its own), c count (subscript, blue), i isotope mass number
// (superscript, red), k coefficient (normal, green), ? anything else; "|" between paragraphs.
inline QString DescribeFormats(const QTextDocument& document) {
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) out += u'|';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const auto align = f.verticalAlignment();
            const bool coloured = f.hasProperty(QTextFormat::ForegroundBrush) &&
                                  f.foreground().style() != Qt::NoBrush;
            const QColor colour = f.foreground().color();
            QChar letter = u'?';
            if (align == QTextCharFormat::AlignNormal && !coloured)
                letter = u'n';
            else if (align == QTextCharFormat::AlignSubScript && colour == QColor(0, 0, 255))
                letter = u'c';
            else if (align == QTextCharFormat::AlignSuperScript && colour == QColor(255, 0, 0))
                letter = u'i';
            else if (align == QTextCharFormat::AlignNormal && colour == QColor(0, 128, 0))
                letter = u'k';
            out += QString(it.fragment().length(), letter);
        }
    }
    return out;
}
