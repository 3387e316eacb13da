#pragma once
// Builds a rich-text document from a compact description and reads one back, so that tests can
// state the vertical alignment of every character in one line:
//   '.' normal, '_' subscript, '^' superscript.
// Every character gets one of three looks (font, size, weight, slant, colour) by its index, so that
// a test sees whether the look of each character survived.

#include "FormulaPass.h"

#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <chrono>

namespace RichFixture {

inline QTextCharFormat Look(int index) {
    QTextCharFormat f;
    switch (index % 3) {
    case 0:
        f.setFontFamilies({QStringLiteral("Liberation Mono")});
        f.setFontPointSize(12);
        f.setForeground(QColor(0xC0, 0x10, 0x10));
        break;
    case 1:
        f.setFontFamilies({QStringLiteral("Liberation Serif")});
        f.setFontPointSize(20);
        f.setFontWeight(QFont::Bold);
        f.setForeground(QColor(0x10, 0x20, 0xD0));
        break;
    default:
        f.setFontFamilies({QStringLiteral("Noto Sans CJK SC")});
        f.setFontPointSize(9);
        f.setFontItalic(true);
        f.setForeground(QColor(0x10, 0x90, 0x30));
        break;
    }
    return f;
}

inline QTextCharFormat::VerticalAlignment AlignOf(QChar mark) {
    if (mark == u'_') return QTextCharFormat::AlignSubScript;
    if (mark == u'^') return QTextCharFormat::AlignSuperScript;
    return QTextCharFormat::AlignNormal;
}

inline QChar MarkOf(QTextCharFormat::VerticalAlignment align) {
    if (align == QTextCharFormat::AlignSubScript) return u'_';
    if (align == QTextCharFormat::AlignSuperScript) return u'^';
    if (align == QTextCharFormat::AlignNormal) return u'.';
    return u'?';
}

// '\n' starts a new paragraph; `align` (same length as text, or empty) gives source alignments.
inline void Fill(QTextDocument& doc, const QString& text, const QString& align = {}) {
    doc.clear();
    QTextCursor cursor(&doc);
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            cursor.insertBlock();
            continue;
        }
        QTextCharFormat f = Look(i);
        f.setVerticalAlignment(AlignOf(align.isEmpty() ? QChar(u'.') : align[i]));
        cursor.insertText(QString(text[i]), f);
    }
}

// The format of the character at a document position.
inline QTextCharFormat FormatAt(const QTextDocument& doc, int position) {
    QTextCursor cursor(const_cast<QTextDocument*>(&doc));
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

// The alignment marks of every character ('\n' for a paragraph break).
inline QString Marks(const QTextDocument& doc) {
    const QString raw = doc.toRawText();
    QString out;
    for (int i = 0; i < raw.size(); ++i)
        out += raw[i] == QChar::ParagraphSeparator ? QChar(u'\n')
                                                   : MarkOf(FormatAt(doc, i).verticalAlignment());
    return out;
}

// The text with paragraph breaks as '\n' and everything else (line separators too) as it is.
inline QString PlainText(const QTextDocument& doc) {
    return doc.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// The formatting pass as the window runs it, with no events to keep alive.
inline void RunPass(QTextDocument& doc) {
    TKeepAlivePacer pacer({}, std::chrono::milliseconds(8));
    FormatFormulas(doc, pacer);
}

} // namespace RichFixture
