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

// Where the block already holds raised or lowered characters, relative to its start. Numbers
// outside formulas are set back to the baseline only there, which spares a format change for
// almost every plain number.
std::vector<TRange> RaisedOrLowered(const QTextBlock& block) {
    std::vector<TRange> ranges;
    const int base = block.position();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const auto align = fragment.charFormat().verticalAlignment();
        if (align != QTextCharFormat::AlignSubScript && align != QTextCharFormat::AlignSuperScript)
            continue;
        const int start = fragment.position() - base;
        const int end = start + fragment.length();
        if (!ranges.empty() && ranges.back().End == start)
            ranges.back().End = end;
        else
            ranges.push_back({start, end});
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

// One paragraph: a line break resets the walk, so paragraphs are independent of each other, and
// walking them one by one needs no copy of the whole text.
void FormatBlock(const QTextBlock& block, TAlignmentWriter& writer) {
    using TKind = TFormulaEdit::TKind;
    const std::vector<TFormulaEdit> edits = ScanFormulas(block.text());
    if (edits.empty()) return;
    const std::vector<TRange> raised = RaisedOrLowered(block);
    const int base = block.position();
    // Back to front, so that deleting marks never moves a position still to be edited.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        switch (edit->Kind) {
        case TKind::Subscript:
            writer.Subscript(base + edit->Start, base + edit->End);
            break;
        case TKind::Superscript:
            writer.Superscript(base + edit->Start, base + edit->End);
            break;
        case TKind::DeleteMarks:
            writer.Remove(base + edit->Start, base + edit->End);
            break;
        case TKind::Normal: {
            auto it = std::upper_bound(raised.begin(), raised.end(), edit->Start,
                                       [](int pos, const TRange& r) { return pos < r.End; });
            for (; it != raised.end() && it->Start < edit->End; ++it)
                writer.Normal(base + std::max(it->Start, edit->Start),
                              base + std::min(it->End, edit->End));
            break;
        }
        }
    }
}

} // namespace

void FormatFormulas(QTextDocument& doc, TKeepAlivePacer& pacer) {
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    TAlignmentWriter writer(doc);
    writer.Cursor().beginEditBlock();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        FormatBlock(block, writer);
        pacer.Tick();
    }
    writer.Cursor().endEditBlock();
    doc.setUndoRedoEnabled(undo);
}

int CountedLength(const QTextDocument& doc) {
    // Every position is a character of some paragraph or a break between two (paragraph
    // separators, the marks of a table's cells); the final paragraph mark is none of them.
    const int positions = doc.characterCount() - 1;
    int inParagraphs = 0;
    int breaksInside = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        inParagraphs += static_cast<int>(text.size());
        for (const QChar c : text)
            if (FormulaChars::IsLineBreak(c)) ++breaksInside;
    }
    const int breaks = positions - inParagraphs + breaksInside;
    return positions + breaks;
}
