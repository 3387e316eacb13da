// One-line boxes that show a formula rendered (counts lowered and blue, isotope mass numbers
// raised and red, coefficients green): the input and result boxes of Zerafin's windows.
#pragma once

#include <QString>
#include <QTextCharFormat>

class QLineEdit;
class QTextEdit;
class QWidget;

// A one-line formula box in "Courier New" at the given pixel size: no wrapping, no scroll bars,
// Tab moves the focus on, as high as one line.
QTextEdit* MakeFormulaBox(QWidget* parent, bool readOnly, int pixelSize = 16);

// A read-only box for a result number, in "Courier New" at the given pixel size.
QLineEdit* MakeResultBox(QWidget* parent, int pixelSize = 16);

// Replaces the box's text and renders it, without emitting the box's change signal.
void SetRenderedFormula(QTextEdit& box, const QString& text, const QTextCharFormat& templ);

// Renders the box's own text in place (after typing), keeping caret, selection and focus and
// without emitting the change signal; the next typed character starts in the template's look.
void RenderFormulaKeepingCaret(QTextEdit& box, const QTextCharFormat& templ);
