#pragma once
// The rich-text box of the window. Pasting takes HTML when the clipboard holds it, else plain
// text; copying gives the same HTML/RTF/plain text as "复制到剪贴板", so subscripts survive
// Ctrl+C too. Pictures referenced by pasted HTML are not loaded: Pelbar reads only the clipboard.

#include <QPointer>
#include <QTextEdit>
#include <QTimer>

class TRichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichTextBox(QWidget* parent = nullptr);
    // Inserts the data at the caret, replacing the selection, without scrolling to it (which
    // would lay out a long text at once); the caller places the caret afterwards.
    void InsertClipboardData(const QMimeData* source);
    // Puts the caret at the end of the text. Moving the caret scrolls to it, which needs the whole
    // text laid out; a long text is laid out in the background, so the caret waits for that
    // instead of freezing the window. A caret the user placed meanwhile is left alone.
    void PutCaretAtEnd();

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool LaidOutToEnd() const;
    void CaretWaitTick();
    QTimer caretWait_;
    QPointer<QTextDocument> caretWaitDocument_;
    int caretWaitPosition_ = 0;
    int caretWaitAnchor_ = 0;
};
