#include "FormulaPass.h"

#include "FormulaScan.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

KeepAlivePacer::KeepAlivePacer(std::function<void()> keepAlive, std::chrono::milliseconds interval)
    : keepAlive_(std::move(keepAlive)), interval_(interval.count()) {
    clock_.start();
}

void KeepAlivePacer::fire() {
    keepAlive_();
    clock_.restart();
}

namespace {

struct Range {
    int start;
    int end;
};

// Where the document already holds raised or lowered characters. Numbers outside formulas are
// set back to the baseline only there, which spares a format change for almost every plain number.
std::vector<Range> RaisedOrLowered(const QTextDocument& doc) {
    std::vector<Range> ranges;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const auto align = fragment.charFormat().verticalAlignment();
            if (align != QTextCharFormat::AlignSubScript &&
                align != QTextCharFormat::AlignSuperScript)
                continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            if (!ranges.empty() && ranges.back().end == start)
                ranges.back().end = end;
            else
                ranges.push_back({start, end});
        }
    }
    return ranges;
}

class AlignmentWriter {
public:
    explicit AlignmentWriter(QTextDocument& doc) : cursor_(&doc) {
        sub_.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        super_.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        normal_.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
    QTextCursor& cursor() { return cursor_; }
    void select(int start, int end) {
        cursor_.setPosition(start);
        cursor_.setPosition(end, QTextCursor::KeepAnchor);
    }
    void subscript(int start, int end) { apply(start, end, sub_); }
    void superscript(int start, int end) { apply(start, end, super_); }
    void normal(int start, int end) { apply(start, end, normal_); }
    void remove(int start, int end) {
        select(start, end);
        cursor_.removeSelectedText();
    }

private:
    void apply(int start, int end, const QTextCharFormat& format) {
        select(start, end);
        cursor_.mergeCharFormat(format); // merges: every other property stays
    }
    QTextCursor cursor_;
    QTextCharFormat sub_, super_, normal_;
};

} // namespace

void FormatFormulas(QTextDocument& doc, KeepAlivePacer& pacer) {
    FormatFormulas(doc, doc.toRawText(), pacer);
}

void FormatFormulas(QTextDocument& doc, const QString& rawText, KeepAlivePacer& pacer) {
    using Kind = FormulaEdit::Kind;
    const std::vector<FormulaEdit> edits = ScanFormulas(rawText);
    pacer.tick();
    const std::vector<Range> raised = RaisedOrLowered(doc);
    pacer.tick();

    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    AlignmentWriter writer(doc);
    writer.cursor().beginEditBlock();
    // Back to front, so that deleting marks never moves a position still to be edited.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        switch (edit->kind) {
        case Kind::Subscript:
            writer.subscript(edit->start, edit->end);
            break;
        case Kind::Superscript:
            writer.superscript(edit->start, edit->end);
            break;
        case Kind::DeleteMarks:
            writer.remove(edit->start, edit->end);
            break;
        case Kind::Normal: {
            auto it = std::upper_bound(raised.begin(), raised.end(), edit->start,
                                       [](int pos, const Range& r) { return pos < r.end; });
            for (; it != raised.end() && it->start < edit->end; ++it)
                writer.normal(std::max(it->start, edit->start), std::min(it->end, edit->end));
            break;
        }
        }
        pacer.tick();
    }
    writer.cursor().endEditBlock();
    doc.setUndoRedoEnabled(undo);
}
