#include "FormulaPainter.h"

#include "FormulaFonts.h"
#include "FormulaRuns.h"

#include <QColor>
#include <QFontMetrics>

using namespace FormulaMetrics;

namespace {

bool IsSmall(TRunRole role) {
    return role == TRunRole::Count || role == TRunRole::IsotopeMass;
}

QColor RunColour(TRunRole role, const QPalette& palette) {
    return role == TRunRole::Plain ? palette.color(QPalette::Text) : RoleColour(role);
}

// The top of the run's character cell. The bottom is taken as the first row below the
// rectangle, so that small counts end a few pixels above the cell's lower edge.
int RunTop(TRunRole role, const QRect& rect) {
    switch (role) {
    case TRunRole::Count:
        return rect.top() + rect.height() - CountTop;
    case TRunRole::IsotopeMass:
        return rect.top() + IsotopeTop;
    case TRunRole::Coefficient:
    case TRunRole::Plain:
        break;
    }
    return rect.top() + NormalTop;
}

} // namespace

int EstimateFormulaRuns(const QString& text) {
    int estimate = 0;
    ForEachFormulaRun(text, [&estimate](const TFormulaRun& run) {
        estimate += run.Length * (IsSmall(run.Role) ? SmallCharWidth : NormalCharWidth);
    });
    return estimate;
}

int FormulaRunsWidth(const QString& text) {
    const QFontMetrics normal(FormulaFont(NormalHeight));
    const QFontMetrics small(FormulaFont(SmallHeight));
    int width = 0;
    ForEachFormulaRun(text, [&](const TFormulaRun& run) {
        width +=
            (IsSmall(run.Role) ? small : normal).horizontalAdvance(text.mid(run.Start, run.Length));
    });
    return width;
}

int DrawFormulaRuns(QPainter& painter, const QRect& rect, const QString& text, bool highlighted,
                    const QPalette& palette) {
    if (text.isEmpty()) return 0;
    const QFont normalFont = FormulaFont(NormalHeight);
    const QFont smallFont = FormulaFont(SmallHeight);
    const QColor highlightText = palette.color(QPalette::HighlightedText);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Only runs that reach into what can be painted are drawn: a long formula in a scrolled list
    // has thousands of runs outside it.
    QRectF paintable = painter.clipBoundingRect();
    if (const QPaintDevice* device = painter.device())
        paintable &= painter.worldTransform().inverted().mapRect(
            QRectF(0, 0, device->width(), device->height()));
    int x = rect.left() + 1;
    for (const TFormulaRun& run : SplitFormulaRuns(text)) {
        if (x > paintable.right()) break;
        const QString part = text.mid(run.Start, run.Length);
        painter.setFont(IsSmall(run.Role) ? smallFont : normalFont);
        const QFontMetrics metrics = painter.fontMetrics();
        const int width = metrics.horizontalAdvance(part);
        if (x + width >= paintable.left()) {
            painter.setPen(highlighted ? highlightText : RunColour(run.Role, palette));
            painter.drawText(x, RunTop(run.Role, rect) + metrics.ascent(), part);
        }
        x += width;
    }
    painter.restore();
    return EstimateFormulaRuns(text);
}
