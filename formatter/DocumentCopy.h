#pragma once
// A copy of a rich-text document with all its formatting, for the formatting pass to work on.
// QTextDocument::clone records the whole insertion in the new document's undo history, which
// for a long text takes several times the text's memory and is never used: the copy here keeps
// no history at all.

class QTextDocument;

// Into an empty document made by the caller (with the layout of the box that shows it).
void CopyDocumentInto(const QTextDocument& source, QTextDocument& copy);
