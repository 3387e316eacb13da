#include "HistoryReport.h"

#include "FormulaRichText.h"
#include "FormulaRuns.h"
#include "chemlib.h"

#include <QByteArray>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

void AppendEntry(std::vector<std::string>& lines, const std::string& entry, bool withShortNames,
                 const chem::TAmountStyle& style) {
    const std::string typed = chem::MapShiftedDigits(entry);
    const std::string expanded = chem::ExpandShortNames(typed);
    // No syntax check: an entry whose short names changed since reports a weight of 0 and no
    // element lines.
    chem::TElementCounts counts{}, masses{};
    chem::CountElements(expanded, counts, masses);
    const double total = chem::SumElementValues(masses);

    lines.push_back("化学式：" + typed + "\t*" + expanded + "*");
    lines.push_back("式量：" + chem::FormatAmount(total, style));
    lines.push_back("最简式：" + chem::BuildCondensedFormula(counts, style.Precise));
    lines.push_back("元素统计：");
    lines.push_back("\t元素\t原子数\t元素质量\t质量分数");
    for (const chem::TCompositionRow& row :
         chem::BuildCompositionRows(counts, masses, expanded, typed, withShortNames, style)) {
        std::string label = row.Cells[0];
        // One-letter symbols take a space, so that the symbols of a table line up.
        if (row.Element != 0 && label.size() == 1) label += ' ';
        lines.push_back("\t" + label + "\t" + row.Cells[1] + "\t" + row.Cells[2] + "\t" +
                        row.Cells[3]);
    }
    lines.emplace_back();
}

} // namespace

std::vector<std::string> HistoryReportLines(const std::vector<std::string>& entries,
                                            bool withShortNames, const chem::TAmountStyle& style) {
    std::vector<std::string> lines;
    lines.reserve(entries.size() * 10);
    for (const std::string& entry : entries) AppendEntry(lines, entry, withShortNames, style);
    return lines;
}

namespace {

bool IsBlank(QStringView text) {
    for (const QChar c : text)
        if (c != u'\t' && c != u' ') return false;
    return true;
}

// The runs of one line, a number's role taking in the blanks that lead to the next number of the
// same role: the TABs between the green columns of a table line are invisible either way, and
// one run instead of five keeps a long report quick to build.
QVector<TFormulaRun> ReportRuns(const QString& line) {
    QVector<TFormulaRun> runs;
    ForEachFormulaRun(line, [&](const TFormulaRun& run) {
        const int n = static_cast<int>(runs.size());
        if (run.Role != TRunRole::Plain && n >= 2 && runs[n - 2].Role == run.Role &&
            runs[n - 1].Role == TRunRole::Plain &&
            IsBlank(QStringView(line).mid(runs[n - 1].Start, runs[n - 1].Length))) {
            runs.removeLast();
            runs.last().Length = run.Start + run.Length - runs.last().Start;
            return;
        }
        runs.push_back(run);
    });
    return runs;
}

} // namespace

void WriteColouredReport(QTextDocument& document, const std::vector<std::string>& lines) {
    document.clear();
    const QTextCharFormat plain;
    const QTextCharFormat count = FormulaRoleFormat(TRunRole::Count);
    const QTextCharFormat isotope = FormulaRoleFormat(TRunRole::IsotopeMass);
    const QTextCharFormat coefficient = FormulaRoleFormat(TRunRole::Coefficient);
    auto formatOf = [&](TRunRole role) -> const QTextCharFormat& {
        switch (role) {
        case TRunRole::Count:
            return count;
        case TRunRole::IsotopeMass:
            return isotope;
        case TRunRole::Coefficient:
            return coefficient;
        case TRunRole::Plain:
            break;
        }
        return plain;
    };
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Plain text, line breaks included, goes in with one call up to the next number: the
    // document's cost is per call.
    QString pending;
    auto flush = [&] {
        if (pending.isEmpty()) return;
        cursor.insertText(pending, plain);
        pending.clear();
    };
    bool first = true;
    for (const std::string& bytes : lines) {
        if (!first) pending += u'\n';
        first = false;
        // Each line starts afresh: a number at its start is no count of the line before.
        const QString line = QString::fromStdString(bytes);
        for (const TFormulaRun& run : ReportRuns(line)) {
            if (run.Role == TRunRole::Plain) {
                pending += QStringView(line).mid(run.Start, run.Length);
            } else {
                flush();
                cursor.insertText(line.mid(run.Start, run.Length), formatOf(run.Role));
            }
        }
    }
    flush();
    cursor.endEditBlock();
}

QByteArray ReportPlainText(const QTextDocument& document) {
    QByteArray text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) text += "\r\n";
        text += block.text().toUtf8();
    }
    return text;
}
