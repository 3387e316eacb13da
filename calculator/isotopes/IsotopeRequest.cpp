/*
 * Turns the typed text and the control values into a request, and builds the plot's HTML title
 * from the same text. A charge written at the end of the text replaces the control's charge, and
 * blank text yields an empty request with no error.
 */
#include "IsotopeRequest.h"

#include "FormulaReadings.h"
#include "FormulaRuns.h"
#include "chemlib.h"

namespace {

// Zero gives no text, a magnitude of 1 gives only the sign, and a minus uses U+2212: 2 gives
// "<sup>2+</sup>" and -1 gives "<sup>−</sup>".
QString ChargeHtml(int charge) {
    if (charge == 0) return QString();
    const QString sign = charge > 0 ? QStringLiteral("+") : QStringLiteral("\u2212");
    const int magnitude = charge > 0 ? charge : -charge;
    return QStringLiteral("<sup>") + (magnitude == 1 ? QString() : QString::number(magnitude)) +
           sign + QStringLiteral("</sup>");
}

} // namespace

TIsotopeRequest ReadIsotopeRequest(const QString& typed, int controlCharge, double resolution,
                                   bool nominal) {
    // The options are filled first, so even an empty or failed request carries the controls'
    // resolution, nominal choice and charge.
    TIsotopeRequest request;
    request.Options.Resolution = resolution;
    request.Options.Nominal = nominal;
    request.Options.Charge = controlCharge;
    if (typed.trimmed().isEmpty()) {
        request.Empty = true;
        return request;
    }
    // The check's message with the place of the fault in characters, as zerafin-calc writes it.
    const TInputReading reading = ReadInput(typed.toStdString());
    // A written charge is taken before the error check, so the window shows it even when the text
    // has a fault. A written charge of 0 is treated as no written charge.
    if (reading.Charge != 0) {
        request.ChargeWritten = true;
        request.Options.Charge = reading.Charge;
    }
    if (reading.Code != 0) {
        request.Error = ErrorMessageWithPlace(reading);
        return request;
    }
    // Formula is filled only when reading succeeded, so an empty Error means it holds something to
    // compute.
    request.Formula = reading.Expanded;
    return request;
}

QString IsotopeTitleHtml(const QString& typed) {
    const chem::TFormulaReading reading = chem::ReadFormula(typed.toStdString());
    // The charge's bytes are ASCII, so the neutral part's length in UTF-16 follows from them.
    const QString neutral =
        reading.Charge != 0
            ? typed.left(typed.size() -
                         static_cast<qsizetype>(typed.toStdString().size() - reading.NeutralLength))
            : typed;
    QString html;
    ForEachFormulaRun(neutral, [&](const TFormulaRun& run) {
        // Each run is escaped before tags are added around it, so its characters cannot form
        // markup.
        const QString part = neutral.mid(run.Start, run.Length).toHtmlEscaped();
        switch (run.Role) {
        case TRunRole::Count:
            html += QStringLiteral("<sub>") + part + QStringLiteral("</sub>");
            break;
        case TRunRole::IsotopeMass:
            html += QStringLiteral("<sup>") + part + QStringLiteral("</sup>");
            break;
        default:
            html += part;
        }
    });
    return html + ChargeHtml(reading.Charge);
}
