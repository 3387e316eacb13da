// Pasting into text boxes without trusting what the clipboard offers.
//
// When no program owns the X11 clipboard (after a fresh login, or once the program that copied
// has quit), Qt hands out an offer without a single format, and the rich and plain text boxes of
// Qt 6.4 crash on it: their paste reads the offer's first format unchecked. The same happens with
// an empty mouse selection (middle click) and with a drop that carries nothing. Every editable
// multi-line text box of Zerafin is a TPasteGuarded box (TPasteSafeTextEdit,
// TPasteSafePlainTextEdit, or a class derived from one): all those ways of pasting end in
// insertFromMimeData, which here takes a copy of the formats the box can use and does nothing
// when there are none. Line edits (QLineEdit, spin boxes, editable combo boxes) read the
// clipboard as plain text and need no guard.
#pragma once

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <memory>

// A copy of the formats a text box can paste (Markdown, Qt's rich text, HTML, plain text), in the
// order source offers them; null when source is null or offers none of them. The copy stays
// whole however the clipboard changes while it is pasted.
std::unique_ptr<QMimeData> CopyPastableData(const QMimeData* source);

template <class Box> class TPasteGuarded : public Box {
public:
    using Box::Box;

protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (const std::unique_ptr<QMimeData> copy = CopyPastableData(source))
            Box::insertFromMimeData(copy.get());
    }
};

using TPasteSafeTextEdit = TPasteGuarded<QTextEdit>;
using TPasteSafePlainTextEdit = TPasteGuarded<QPlainTextEdit>;
