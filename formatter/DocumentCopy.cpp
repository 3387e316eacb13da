#include "DocumentCopy.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

void CopyDocumentInto(const QTextDocument& source, QTextDocument& copy) {
    copy.setUndoRedoEnabled(false);
    // The document-wide settings first, so that the text is not laid out twice.
    copy.setDefaultFont(source.defaultFont());
    copy.setDefaultTextOption(source.defaultTextOption());
    copy.setDefaultStyleSheet(source.defaultStyleSheet());
    copy.setIndentWidth(source.indentWidth());
    copy.setPageSize(source.pageSize());
    copy.rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
    QTextCursor cursor(&copy);
    if (source.isEmpty()) {
        // An empty document still has the format of its one paragraph, for what is typed next.
        const QTextCursor from(const_cast<QTextDocument*>(&source));
        cursor.setBlockFormat(from.blockFormat());
        cursor.setBlockCharFormat(from.blockCharFormat());
    } else {
        cursor.insertFragment(QTextDocumentFragment(&source));
    }
}
