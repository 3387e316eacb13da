// A one-line box that shows a formula with its numbers rendered by role: the main window's input
// box and its result boxes.
//
// A formula of any length stays quick to edit and costs nothing while the window idles. Qt lays
// out and paints a line as a whole, and every formatted number is a shaping pass of its own: a
// 20,000-character formula formatted throughout takes a tenth of a second per keystroke, and a
// 200,000-character one keeps half a core busy just blinking the caret. So a formula longer than
// the box can show has only the part around the view formatted (FormattedRange); the rest keeps
// the template, which nobody sees there, and the formatted part follows the view as it scrolls.
// The line's layout is kept between paints instead of being shaped again for each, and such a box
// paints only what it shows, with a caret of its own that blinks as Qt's does: Qt would draw the
// whole line for every blink.
#pragma once

#include "PasteGuard.h"

#include <QBasicTimer>
#include <QLineEdit>
#include <QTextCharFormat>

#include <memory>
#include <utility>

class TFormulaBox : public TPasteSafeTextEdit {
    Q_OBJECT
public:
    // Formulas up to twice this many characters are always formatted whole.
    static constexpr int MinimumHalfWindow = 512;

    explicit TFormulaBox(QWidget* parent = nullptr);

    // Renders the text with templ, which is kept for the view's later moves: line breaks become
    // "+", numbers take their roles' formats. Caret and selection stay, the caret is kept in view
    // and text typed next starts in the template. Emits no textChanged.
    void Render(const QTextCharFormat& templ);
    // Replaces the text and renders it, without textChanged.
    void SetFormula(const QString& text, const QTextCharFormat& templ);
    // The whole formula rendered, as a document of its own (for copying it as rich text).
    std::unique_ptr<QTextDocument> RenderedDocument() const;

    // The characters [first, second) whose numbers carry their formats.
    std::pair<int, int> FormattedRange() const { return {formattedFrom_, formattedTo_}; }

protected:
    // A copy or drag of a partly formatted formula carries the selection rendered whole.
    QMimeData* createMimeDataFromSelection() const override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Characters on each side of a centre that get formatted: at least twice what the box can
    // show, so the view can move a whole box width before the range has to follow it.
    int HalfWindow() const;
    int Length() const;
    // Formats the range around centre (everything when the formula is short).
    void FormatAround(int centre);
    // After a scroll or resize: moves the formatted range over the view when the view has left
    // it, keeping what is shown where it was.
    void FollowView();
    // Paints the characters in view of a partly formatted formula.
    void PaintShownPart(const QRect& area);
    bool ShowsCaret() const;
    // The caret of a partly formatted formula: on now and blinking from here.
    void RestartCaret();
    void UpdateCaret();

    QTextCharFormat template_;
    bool rendered_ = false;
    bool formatting_ = false;
    bool partly_ = false; // only a part is formatted: this box paints itself
    bool caretOn_ = false;
    QBasicTimer caretBlink_;
    int formattedFrom_ = 0;
    int formattedTo_ = 0;
};

// A one-line formula box in "Courier New" at the given pixel size: no wrapping, no scroll bars,
// Tab moves the focus on, as high as one line.
TFormulaBox* MakeFormulaBox(QWidget* parent, bool readOnly, int pixelSize = 16);

// A read-only box for a result number, in "Courier New" at the given pixel size.
QLineEdit* MakeResultBox(QWidget* parent, int pixelSize = 16);
