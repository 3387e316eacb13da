// Pasting into text boxes without trusting what the clipboard offers.
//
// When no program owns the X11 clipboard (after a fresh login, or once the program that copied
// has quit), Qt hands out an offer without a single format, and the rich and plain text boxes of
// Qt 6.4 crash on it: their paste reads the offer's first format unchecked. The same happens with
// an empty mouse selection (middle click) and with a drop that carries nothing. And an offer can
// change or vanish between two reads: an owner that quits after listing its formats delivers
// nothing when asked for them.
//
// Every editable multi-line text box of both programs is a TPasteGuarded box (TPasteSafeTextEdit,
// TPasteSafePlainTextEdit, or a class derived from one): all those ways of pasting end in
// insertFromMimeData, which here takes one copy of the formats the box can use and does nothing
// when there are none. A box that inserts in a way of its own overrides InsertPastedData, which
// only ever sees such a copy. Code that reads the clipboard itself takes a copy with
// CopyPastableData once and works on that. Line edits (QLineEdit, spin boxes, editable combo
// boxes) read the clipboard as plain text and need no guard.
#pragma once

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <memory>

// A copy of the formats a text box can paste (Markdown, Qt's rich text, HTML, plain text), in the
// order source offers them; null when source is null or offers none of them. The copy stays
// whole however the clipboard changes while it is pasted.
std::unique_ptr<QMimeData> CopyPastableData(const QMimeData* source);

// True when data holds text to paste: plain text or HTML that is not empty.
bool HoldsText(const QMimeData* data);

template <class Box> class TPasteGuarded : public Box {
public:
    using Box::Box;

protected:
    void insertFromMimeData(const QMimeData* source) final {
        if (const std::unique_ptr<QMimeData> copy = CopyPastableData(source))
            InsertPastedData(*copy);
    }
    // What the box does with a paste: by default what Qt's box does.
    virtual void InsertPastedData(const QMimeData& data) { Box::insertFromMimeData(&data); }
};

using TPasteSafeTextEdit = TPasteGuarded<QTextEdit>;
using TPasteSafePlainTextEdit = TPasteGuarded<QPlainTextEdit>;
