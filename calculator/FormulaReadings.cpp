/*
 * Turns the typed text into what the main window shows beyond the weight. ReadInput runs the
 * engine's reader once and converts its byte positions into QString indices and character counts.
 * BuildCandidateList, LiveResultTip and LookOfCandidate work from that reading or read a text
 * again. From these they offer the normalized form, the letter-case readings from
 * SearchCaseCandidates and the hydrate or isotope alternatives. No function here keeps state
 * between calls.
 */
#include "FormulaReadings.h"

#include "FormulaInput.h"
#include "chemlib.h"

namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The letter-case readings of an expanded text, each with suffix (a typed charge) after it.
TCandidateList CaseList(const std::string& expanded, const std::string& suffix) {
    const TCaseCandidates found = SearchCaseCandidates(expanded, FromStd(suffix));
    return {found.items, found.best};
}

// Keeps the list free of duplicates, each reading staying at the first place it got.
void AppendNew(QStringList& items, const QString& item) {
    if (!items.contains(item)) items << item;
}

// "2-", "+", "3+": the charge as chemists say it (the engine's suffix without its caret).
QString ChargeLabel(int charge) {
    // mid(1) drops the suffix's leading caret: "^2-" becomes "2-".
    return FromStd(chem::ChargeSuffix(charge)).mid(1);
}

} // namespace

TInputReading ReadInput(const std::string& typed) {
    TInputReading reading;
    reading.TypedAngles = chem::HasAngleBrackets(typed);
    chem::TFormulaReading read = chem::ReadFormula(typed);
    reading.Code = read.Code;
    reading.Charge = read.Charge;
    reading.Expanded = std::move(read.Expanded);
    // NeutralLength is a byte offset into the UTF-8 text, so the neutral part and the charge text
    // split at the same byte.
    reading.NeutralTyped = typed.substr(0, read.NeutralLength);
    reading.ChargeText = typed.substr(read.NeutralLength);
    // ErrorStart counts bytes from 1, so before is the byte count ahead of the fault, and ErrorEnd
    // serves as an exclusive byte end. Example: in "H₂x" a fault at byte 5 gives before 4, whose
    // prefix "H₂" is 2 QString units, so ErrorFrom is 2 and ErrorCharacter is 3.
    if (read.Code != 0 && read.ErrorStart > 0) {
        const auto before = static_cast<std::size_t>(read.ErrorStart - 1);
        reading.ErrorFrom = static_cast<int>(QString::fromUtf8(typed.data(), before).size());
        reading.ErrorTo = static_cast<int>(QString::fromUtf8(typed.data(), read.ErrorEnd).size());
        reading.ErrorCharacter =
            chem::CountCharacters(std::string_view(typed).substr(0, before)) + 1;
    }
    return reading;
}

QString ErrorPlaceText(int character) {
    return QString("第 %1 个字符").arg(character);
}

QString ErrorMessageWithPlace(const TInputReading& reading) {
    const std::string_view message = chem::FormulaErrorMessages[reading.Code];
    QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    if (reading.ErrorCharacter > 0) text += "(" + ErrorPlaceText(reading.ErrorCharacter) + ")";
    return text;
}

double LiveWeight(const TInputReading& reading) {
    return chem::ChargedWeight(chem::CalcFormulaWeight(reading.Expanded), reading.Charge);
}

TCandidateList BuildCandidateList(const std::string& typed, const TInputReading& reading,
                                  int opCorrect) {
    TCandidateList list;
    if (reading.TypedAngles || opCorrect == 2) return list;
    // For a text that does not read, the notation's form is tried first. A second read is only
    // worth doing when normalizing changed the text.
    if (reading.Code != 0) {
        const chem::TNormalizedFormula form = chem::NormalizeFormula(typed);
        if (form.Changed && !form.Text.empty()) {
            const chem::TFormulaReading read = chem::ReadFormula(form.Text);
            const std::string charge = form.Text.substr(read.NeutralLength);
            // A form that reads is offered first and selected. Its hydrate or isotope readings
            // follow, then its letter-case readings, each only once.
            if (read.Code == 0) {
                // Pasted from a web page or typed in full-width mode: the notation's form is
                // offered, never put in behind the user's back.
                list.Items << FromStd(form.Text);
                list.Selected = 0;
                for (const chem::TAlternativeReading& other : chem::AlternativeReadings(form.Text))
                    AppendNew(list.Items, FromStd(other.Text));
                for (const QString& item : CaseList(read.Expanded, charge).Items)
                    AppendNew(list.Items, item);
                return list;
            }
            // Code 5, here as for the typed text below, leads to the letter-case readings with the
            // form's own charge after each. Other codes offer nothing.
            if (read.Code == 5) return CaseList(read.Expanded, charge);
        }
        if (reading.Code == 5) return CaseList(reading.Expanded, reading.ChargeText);
        return list;
    }
    // For a text that reads, letter-case readings come only under OpCorrect 1. Under 0 the list
    // stays empty unless there are alternatives.
    if (opCorrect == 1) list = CaseList(reading.Expanded, reading.ChargeText);
    const std::vector<chem::TAlternativeReading> others = chem::AlternativeReadings(typed);
    if (others.empty()) return list;
    // The reading as typed stays first and selected: Enter calculates what was typed.
    if (list.Items.isEmpty()) {
        list.Items << FromStd(typed);
        list.Selected = 0;
    }
    // Alternatives go right after the selected entry, or after entry 0 when none is selected, in
    // their own order. With items [A, B], Selected 0 and new X, Y, the result is [A, X, Y, B].
    qsizetype at = std::max(list.Selected, 0) + 1;
    for (const chem::TAlternativeReading& other : others) {
        const QString text = FromStd(other.Text);
        if (!list.Items.contains(text)) list.Items.insert(at++, text);
    }
    return list;
}

QString CandidateInputText(const QString& candidate) {
    const std::string text = candidate.toStdString();
    const chem::TFormulaReading read = chem::ReadFormula(text);
    // Only a charged candidate keeps its tail out of the digit mapping; an uncharged one is mapped
    // in full.
    const std::size_t keep = read.Charge != 0 ? read.NeutralLength : text.size();
    return FromStd(chem::MapShiftedDigits(text.substr(0, keep)) + text.substr(keep));
}

QString LiveResultTip(const std::string& typed, const TInputReading& reading,
                      const chem::TAmountStyle& style) {
    if (typed.empty()) return {};
    if (reading.Code != 0) {
        QString tip = ErrorMessageWithPlace(reading);
        const std::string normalized = chem::NormalizedReading(typed);
        if (!normalized.empty()) tip += "\n规范写法：" + FromStd(normalized);
        return tip;
    }
    QStringList lines;
    if (reading.Charge != 0)
        lines << "电荷 " + ChargeLabel(reading.Charge) + "：结果已计入电子的质量。";
    const std::vector<chem::TAlternativeReading> others = chem::AlternativeReadings(typed);
    for (const chem::TAlternativeReading& other : others) {
        const bool hydrate = other.Kind == chem::TAlternativeKind::Hydrate;
        lines << (hydrate ? QString("当前结果按原样读出：点号是小数点。")
                          : QString("当前结果按原样读出：开头的数字是系数。"));
        // Each alternative is read and weighed afresh, so the tip shows the weight that reading
        // would give.
        const QString weight =
            FromStd(chem::FormatAmount(LiveWeight(ReadInput(other.Text)), style));
        lines << (hydrate ? QString("结晶水读法 ") : QString("同位素读法 ")) + FromStd(other.Text) +
                     "：" + weight + "（见候选列表）";
    }
    // Only an uncharged reading is checked for a final sign. A nonempty CaretChargeForm result is
    // the form suggested for the charge.
    if (reading.Charge == 0) {
        const std::string caret = chem::CaretChargeForm(typed);
        if (!caret.empty()) {
            lines << QString("末尾的“%1”是分隔符，不是电荷。").arg(QChar(typed.back()));
            lines << "电荷写作：" + FromStd(caret);
        }
    }
    return lines.join(u'\n');
}

TCandidateLook LookOfCandidate(const QString& candidate, const chem::TAmountStyle& style) {
    TCandidateLook look;
    const chem::TFormulaReading read = chem::ReadFormula(candidate.toStdString());
    // A candidate that fails to read, or that DescribeCandidate rejects, returns with Valid false
    // and no weight.
    if (read.Code != 0) return look;
    const chem::TCandidateFacts facts = chem::DescribeCandidate(read.Expanded);
    if (!facts.Valid) return look;
    look.Valid = true;
    look.WeightText =
        FromStd(chem::FormatAmount(chem::ChargedWeight(facts.Weight, read.Charge), style));
    // Compares atomic numbers. The tip takes the symbol from ElementSymbols, indexed by that same
    // number.
    if (facts.HeaviestElement > chem::Bismuth) {
        look.Caution = true;
        const std::string_view symbol = chem::ElementSymbols[facts.HeaviestElement];
        look.CautionTip =
            QString("含 %1（%2 号元素）：比铋重的放射性元素，很少是想要的读法。")
                .arg(QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size())))
                .arg(facts.HeaviestElement);
    }
    return look;
}

QString SuperscriptCharge(int charge) {
    if (charge == 0) return {};
    // Indexed by digit value: ten superscript digits, then the terminator.
    static const char16_t Digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    const QString label = ChargeLabel(charge);
    QString text;
    for (const QChar c : label) {
        if (c.isDigit())
            text += QChar(Digits[c.digitValue()]);
        else
            text += c == u'-' ? QChar(u'⁻') : QChar(u'⁺');
    }
    return text;
}
