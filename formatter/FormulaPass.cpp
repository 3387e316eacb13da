#include "FormulaPass.h"

#include "FormulaScan.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

TKeepAlivePacer::TKeepAlivePacer(std::function<void()> keepAlive,
                                 std::chrono::milliseconds interval)
    : keepAlive_(std::move(keepAlive)), interval_(interval.count()) {
    clock_.start();
}

void TKeepAlivePacer::Fire() {
    keepAlive_();
    clock_.restart();
}

namespace {

struct TRange {
    int Start;
    int End;
};

// Where the document already holds raised or lowered characters. Numbers outside formulas are
// set back to the baseline only there, which spares a format change for almost every plain number.
std::vector<TRange> RaisedOrLowered(const QTextDocument& doc) {
    std::vector<TRange> ranges;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const auto align = fragment.charFormat().verticalAlignment();
            if (align != QTextCharFormat::AlignSubScript &&
                align != QTextCharFormat::AlignSuperScript)
                continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            if (!ranges.empty() && ranges.back().End == start)
                ranges.back().End = end;
            else
                ranges.push_back({start, end});
        }
    }
    return ranges;
}

class TAlignmentWriter {
public:
    explicit TAlignmentWriter(QTextDocument& doc) : cursor_(&doc) {
        sub_.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        super_.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        normal_.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
    QTextCursor& Cursor() { return cursor_; }
    void Select(int start, int end) {
        cursor_.setPosition(start);
        cursor_.setPosition(end, QTextCursor::KeepAnchor);
    }
    void Subscript(int start, int end) { Apply(start, end, sub_); }
    void Superscript(int start, int end) { Apply(start, end, super_); }
    void Normal(int start, int end) { Apply(start, end, normal_); }
    void Remove(int start, int end) {
        Select(start, end);
        cursor_.removeSelectedText();
    }

private:
    void Apply(int start, int end, const QTextCharFormat& format) {
        Select(start, end);
        cursor_.mergeCharFormat(format); // merges: every other property stays
    }
    QTextCursor cursor_;
    QTextCharFormat sub_, super_, normal_;
};

} // namespace

void FormatFormulas(QTextDocument& doc, TKeepAlivePacer& pacer) {
    FormatFormulas(doc, doc.toRawText(), pacer);
}

void FormatFormulas(QTextDocument& doc, const QString& rawText, TKeepAlivePacer& pacer) {
    using TKind = TFormulaEdit::TKind;
    const std::vector<TFormulaEdit> edits = ScanFormulas(rawText);
    pacer.Tick();
    const std::vector<TRange> raised = RaisedOrLowered(doc);
    pacer.Tick();

    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    TAlignmentWriter writer(doc);
    writer.Cursor().beginEditBlock();
    // Back to front, so that deleting marks never moves a position still to be edited.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        switch (edit->Kind) {
        case TKind::Subscript:
            writer.Subscript(edit->Start, edit->End);
            break;
        case TKind::Superscript:
            writer.Superscript(edit->Start, edit->End);
            break;
        case TKind::DeleteMarks:
            writer.Remove(edit->Start, edit->End);
            break;
        case TKind::Normal: {
            auto it = std::upper_bound(raised.begin(), raised.end(), edit->Start,
                                       [](int pos, const TRange& r) { return pos < r.End; });
            for (; it != raised.end() && it->Start < edit->End; ++it)
                writer.Normal(std::max(it->Start, edit->Start), std::min(it->End, edit->End));
            break;
        }
        }
        pacer.Tick();
    }
    writer.Cursor().endEditBlock();
    doc.setUndoRedoEnabled(undo);
}
