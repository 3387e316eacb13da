// What the main window makes of the text in its input box, beyond the weight: where a fault is,
// which readings to offer in the candidate list (the notation's form of a pasted text, the
// letter-case readings, the hydrate and isotope readings), what the live result's tooltip says,
// and what the list shows beside each reading. Widget-free, so it is tested on its own.
#pragma once

#include "formats.h"

#include <QString>
#include <QStringList>

#include <string>

// The typed text read as every window reads it (ReadFormula), with the fault's place in the
// terms of the text as a QString.
struct TInputReading {
    int Code = 0;             // 0: it reads
    int Charge = 0;           // read after '^' at the end; 0 when none
    std::string Expanded;     // the text before the charge, its short names expanded
    std::string NeutralTyped; // the typed text before the charge
    std::string ChargeText;   // the typed charge ("^2-"), empty when none
    bool TypedAngles = false;
    // The offending characters as QString indices [ErrorFrom, ErrorTo); both -1 when it reads.
    int ErrorFrom = -1;
    int ErrorTo = -1;
    int ErrorCharacter = 0; // the first of them, counted in characters from 1
};
TInputReading ReadInput(const std::string& typed);

// "第 7 个字符"
QString ErrorPlaceText(int character);

// The error message of the code with its place: "分子式中有非法字符！(第 2 个字符)".
QString ErrorMessageWithPlace(const TInputReading& reading);

// The weight shown for a text that reads (the live result's: electrons of a charge included).
double LiveWeight(const TInputReading& reading);

// The candidate list: its readings in order and the one selected (-1: none).
struct TCandidateList {
    QStringList Items;
    int Selected = -1;
};

// What the list offers for the typed text under the setting OpCorrect (0 only for errors,
// 1 always, 2 never):
//  - a text that does not read while its notation's form does (H₂O, ＮａＣｌ, CuSO4·5H2O): that
//    form first and selected, then its other readings; a form that reads only in another letter
//    case (ｎａｃｌ): those readings;
//  - the letter-case readings, where and in the order they were always offered (a charge kept
//    after each);
//  - a text that reads with a hydrate point or a leading mass number (CuSO4.5H2O, 13CO2): the
//    other reading right after the selected one, the text as typed first when nothing else is
//    offered, so that Enter still calculates what was typed.
// Nothing with typed angle brackets or OpCorrect 2.
TCandidateList BuildCandidateList(const std::string& typed, const TInputReading& reading,
                                  int opCorrect);

// The text a taken candidate puts into the input box: digits typed with Shift mapped back
// (MapShiftedDigits), but never within a charge written at its end, whose '^' would become a 6.
QString CandidateInputText(const QString& candidate);

// What the live result's tooltip says about the text: the fault and its place (and the form that
// reads, if any), which reading the result shows when another one is offered, a charge, or that a
// final sign is read as a separator with the charge's proper form. Empty when there is nothing to
// say.
QString LiveResultTip(const std::string& typed, const TInputReading& reading,
                      const chem::TAmountStyle& style);

// What the list shows beside a reading: its weight, and whether it holds an element past bismuth.
struct TCandidateLook {
    bool Valid = false;
    QString WeightText;
    bool Caution = false;
    QString CautionTip; // names the element when Caution
};
TCandidateLook LookOfCandidate(const QString& candidate, const chem::TAmountStyle& style);

// The charge as superscript characters after a formula: "²⁻", "⁺", "³⁺"; empty for 0.
QString SuperscriptCharge(int charge);
