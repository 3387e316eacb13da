#include "calc_output.h"

#include "TextEncoding.h"
#include "chemlib.h"

#include <charconv>
#include <cmath>

using namespace chem;

namespace {

void AppendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

void AppendStringField(std::string& out, const char* key, std::string_view value) {
    AppendKey(out, key);
    AppendJsonString(out, value);
}

void AppendNumberField(std::string& out, const char* key, double value) {
    AppendKey(out, key);
    AppendJsonNumber(out, value);
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    static const char Hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = ini::Utf8SequenceLength(text, i);
            if (n == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text, i, n);
                i += n;
            }
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 17);
    out.append(buf, r.ptr);
}

int WriteFormulaLine(std::string_view input, const TCalcContext& context, bool json,
                     std::string& out) {
    // Without short names the text stands as typed: no copy for the common case.
    const bool expands = ShortNamesEnabled && !ShortNameList.empty();
    const std::string expandedCopy = expands ? ExpandShortNames(std::string(input)) : std::string();
    const std::string_view expanded = expands ? std::string_view(expandedCopy) : input;
    const bool typedAngles = HasAngleBrackets(input);
    TElementCounts counts{}, masses{};
    // A valid formula is read once: checked and counted together.
    const bool counted = !typedAngles && CountValidFormula(expanded, counts, masses);
    const int code = counted ? 0 : typedAngles ? 1 : CheckFormula(expanded);
    double weight = 0;
    if (code == 0) {
        if (!counted) CountElements(expanded, counts, masses);
        weight = SumElementValues(masses);
    }

    if (!json) {
        out += input;
        out += '\t';
        if (code == 0) {
            out += FormatAmount(weight, context.Style);
            out += '\t';
            out += BuildCondensedFormula(counts, context.Style.Precise);
        } else {
            out += FormulaErrorMessages[code];
        }
        out += '\n';
        return code;
    }

    out += '{';
    AppendStringField(out, "input", input);
    out += ',';
    AppendStringField(out, "expanded", expanded);
    out += ",\"code\":";
    out += std::to_string(code);
    out += ',';
    AppendStringField(out, "message", FormulaErrorMessages[code]);
    if (code == 0) {
        out += ',';
        AppendNumberField(out, "weight", weight);
        out += ',';
        AppendNumberField(out, "live_weight", CalcFormulaWeight(expanded));
        out += ',';
        AppendStringField(out, "weight_text", FormatAmount(weight, context.Style));
        out += ',';
        AppendStringField(out, "condensed", BuildCondensedFormula(counts, context.Style.Precise));
        out += ',';
        AppendNumberField(out, "unsaturation", DegreeOfUnsaturation(counts));
        const auto rows =
            BuildCompositionRows(counts, masses, std::string(expanded), std::string(input),
                                 context.ShortRows, context.Style);
        out += ",\"elements\":[";
        bool first = true;
        for (const TCompositionRow& row : rows) {
            if (row.Element == 0) continue;
            if (!first) out += ',';
            first = false;
            out += '{';
            AppendStringField(out, "symbol", row.Cells[0]);
            out += ',';
            AppendNumberField(out, "count", row.Count);
            out += ',';
            AppendStringField(out, "count_text", row.Cells[1]);
            out += ',';
            AppendNumberField(out, "mass", row.Mass);
            out += ',';
            AppendStringField(out, "mass_text", row.Cells[2]);
            out += ',';
            AppendStringField(out, "percent_text", row.Cells[3]);
            out += '}';
        }
        out += "],\"short_rows\":[";
        first = true;
        for (const TCompositionRow& row : rows) {
            if (row.Element != 0) continue;
            if (!first) out += ',';
            first = false;
            out += '{';
            AppendStringField(out, "label", row.Cells[0]);
            out += ',';
            AppendStringField(out, "count_text", row.Cells[1]);
            out += ',';
            AppendStringField(out, "mass_text", row.Cells[2]);
            out += ',';
            AppendStringField(out, "percent_text", row.Cells[3]);
            out += '}';
        }
        out += ']';
    }
    if (context.Correct) {
        std::string best;
        out += ",\"candidates\":[";
        if ((code == 0 || code == 5) && !typedAngles && context.Limit > 0) {
            long found = 0;
            CorrectLetterCase(
                [&](const std::string& candidate) {
                    if (found++ > 0) out += ',';
                    AppendJsonString(out, CollapseShortNames(candidate));
                    return found < context.Limit;
                },
                expanded, best, context.MaxPasses);
        }
        out += "],";
        AppendStringField(out, "best", best.empty() ? best : CollapseShortNames(best));
    }
    out += "}\n";
    return code;
}
