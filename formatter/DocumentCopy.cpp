#include "DocumentCopy.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>

QTextDocument* CopyDocument(const QTextDocument& source, QObject* parent) {
    auto* copy = new QTextDocument(parent);
    CopyDocumentInto(source, *copy);
    return copy;
}

void CopyDocumentInto(const QTextDocument& source, QTextDocument& target) {
    QTextDocument* copy = &target;
    copy->setUndoRedoEnabled(false);
    // The document-wide settings first, so that the text is not laid out twice.
    copy->setDefaultFont(source.defaultFont());
    copy->setDefaultTextOption(source.defaultTextOption());
    copy->setDefaultStyleSheet(source.defaultStyleSheet());
    copy->setIndentWidth(source.indentWidth());
    copy->setPageSize(source.pageSize());
    copy->rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
    QTextCursor cursor(copy);
    if (source.isEmpty()) {
        // An empty document still has the format of its one paragraph, for what is typed next.
        const QTextCursor from(const_cast<QTextDocument*>(&source));
        cursor.setBlockFormat(from.blockFormat());
        cursor.setBlockCharFormat(from.blockCharFormat());
    } else {
        cursor.insertFragment(QTextDocumentFragment(&source));
    }
}
