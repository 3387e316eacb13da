// A document read as paragraphs of uniformly styled spans, for the HTML and RTF writers.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QVector>

struct TTextSpan {
    QString Text; // may hold QChar::LineSeparator for a line break inside the paragraph
    QStringList Families;
    double PointSize = 12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool HasColour = false; // false: the reader's default text colour
    QColor Colour;
    int VerticalShift = 0; // -1 subscript, 0 normal, 1 superscript
};

using TTextParagraph = QVector<TTextSpan>;

QVector<TTextParagraph> ReadTextSpans(const QTextDocument& document);
