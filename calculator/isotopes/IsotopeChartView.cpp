/*
 * Shows isotope peaks as a stick plot in a Qt Charts view and lets the user zoom, pan, hover and
 * export it. SetPeaks builds one line series with three points per peak, works out a padded home
 * m/z range and applies it through ResetZoom. Every range change goes through SetRange, which sets
 * the tick interval before it sets the range. The mouse and key handlers feed SetXRange, ZoomX or
 * SetRange. The hovered peak found by PeakAt and the peak marked from outside share the one
 * highlight series, and the hovered peak wins. RenderPlot paints the scene with both series hidden
 * and then draws the sticks by hand, cut to the shown axes.
 */
#include "IsotopeChartView.h"

#include "FormulaFonts.h"

#include <QContextMenuEvent>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double TopY = 105;       // headroom above the 100 % peak
constexpr double BelowY = -TopY;   // where the sticks' foot runs, out of sight below the axis
constexpr int HitPixels = 5;       // how near the pointer must be to a stick
constexpr int MinDragPixels = 5;   // a smaller drag is a click, not a zoom
constexpr double MinSpan = 1e-4;   // the narrowest m/z range zoomed to
constexpr double WheelStep = 1.25; // zoom per notch of the wheel
constexpr double KeyStep = 1.5;    // zoom per + or -
constexpr double PanShare = 0.1;   // what an arrow key moves, of the shown range
// The number of intervals is the plot's pixel size divided by this value; a plot 450 pixels wide
// asks NiceStep for about 5 intervals.
constexpr double XTickPixels = 90; // about one tick per this many pixels
constexpr double YTickPixels = 45;

// A tick interval of 1, 2 or 5 times a power of ten giving about `count` intervals over span.
double NiceStep(double span, double count) {
    // The count is held at a minimum of 1, so a plot narrower than one tick spacing still gets a
    // single interval over the whole span.
    const double raw = span / std::max(count, 1.0);
    // A zero, negative, NaN or infinite span, such as low equal to high, falls back to a step of
    // 1; the negated comparison also catches NaN.
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    // The normalised value lies in [1,10) and is rounded to 1, 2, 5 or 10; span 23 over 5 gives
    // 4.6, hence 5, and span 0.07 over 4 gives 1.75 × 0.01, hence 0.02.
    return (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * magnitude;
}

// Ticks for the range low..high over this many pixels. Set before the range itself: an axis
// shown with the interval of a much narrower range would first lay out thousands of ticks.
void SetTicks(QValueAxis& axis, double low, double high, double pixels, double pixelsPerTick) {
    const double step = NiceStep(high - low, pixels / pixelsPerTick);
    // A step of 0.02 gives floor(-1.699) = -2, so 2 decimals, while 5 or 10 give 0. The 1e-9 keeps
    // an exact power of ten whose logarithm lands just below the integer from getting an extra
    // decimal.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    axis.setTickInterval(step);
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

} // namespace

// The chart, axes and series are created here and then given to the chart and the view by
// addSeries, addAxis and setChart, which take ownership of them.
TIsotopeChartView::TIsotopeChartView(QWidget* parent)
    : QChartView(parent), chart_(new QChart), axisX_(new QValueAxis), axisY_(new QValueAxis),
      sticks_(new QLineSeries), highlight_(new QLineSeries) {
    setObjectName("chartView");
    chart_->legend()->hide();
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setBackgroundRoundness(0);
    chart_->setMargins(QMargins(4, 4, 8, 4));
    chart_->setTitleFont(FormulaFont(15));
    const QFont labels = ChineseUiFont(12);
    for (QValueAxis* axis : {axisX_, axisY_}) {
        axis->setLabelsFont(labels);
        axis->setTitleFont(labels);
        axis->setTickType(QValueAxis::TicksDynamic);
        // Dynamic ticks anchored at 0 fall on multiples of the interval chosen by SetTicks; an
        // interval of 0.02 puts ticks at 140.00, 140.02 and so on.
        axis->setTickAnchor(0);
    }
    axisX_->setTitleText(QStringLiteral("m/z"));
    axisY_->setTitleText(QStringLiteral("相对强度 (%)"));
    SetRange(*axisY_, 0, TopY);

    sticks_->setPen(QPen(QColor(31, 78, 156), 1.6));
    highlight_->setPen(QPen(QColor(220, 30, 30), 3));
    chart_->addSeries(sticks_);
    chart_->addSeries(highlight_);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    // Both series use the same axes, so a mapToPosition call made with sticks_ also gives the
    // right places for the highlight.
    for (QLineSeries* series : {sticks_, highlight_}) {
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
    }
    setChart(chart_);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand); // ours: it ignores tiny drags
    // The rubber band is a child of the viewport, so its geometry uses the same coordinates as the
    // positions in mouse events.
    rubberBand_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    setMouseTracking(true);
    // Tracking is on for both the view and its viewport, so moves without a button held still
    // reach mouseMoveEvent and drive hovering.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // When the plot area is resized, the current ranges are applied again so the tick count suits
    // the new pixel size.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { UpdateTicks(); });
    Clear();
}

void TIsotopeChartView::Clear() {
    SetPeaks({}, QString());
}

void TIsotopeChartView::SetPeaks(const std::vector<chem::TIsotopePeak>& peaks,
                                 const QString& titleHtml) {
    // The peaks are kept because hit testing, the highlight and RenderPlot all index into them;
    // the hovered and marked indices are cleared because they may point past the new list.
    peaks_ = peaks;
    hovered_ = marked_ = -1;
    QToolTip::hideText();
    // One line draws every stick: up from below the axis and back down; the runs from one
    // stick's foot to the next lie below the axis, where the plot cuts them off.
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(peaks.size() * 3));
    for (const chem::TIsotopePeak& peak : peaks) {
        // Peaks at 44 (100 %) and 45 (1.2 %) give (44,-105), (44,100), (44,-105), (45,-105),
        // (45,1.2), (45,-105); the run from 44 to 45 lies at -105, out of sight.
        points.append(QPointF(peak.MZ, BelowY));
        points.append(QPointF(peak.MZ, peak.Relative));
        points.append(QPointF(peak.MZ, BelowY));
    }
    sticks_->replace(points);
    highlight_->clear();
    chart_->setTitle(titleHtml);
    // Without peaks the home range is 0 to 1. Otherwise each side gets 8 % of the span, but at
    // least 1: peaks from 44 to 48 pad by 1, giving 43 to 49.
    if (peaks.empty()) {
        homeLow_ = 0;
        homeHigh_ = 1;
    } else {
        const double low = peaks.front().MZ, high = peaks.back().MZ;
        const double pad = std::max((high - low) * 0.08, 1.0);
        homeLow_ = low - pad;
        homeHigh_ = high + pad;
    }
    ResetZoom();
}

// The stick tops are read back from the series rather than from peaks_, so this reports what is
// drawn.
QList<QPointF> TIsotopeChartView::Sticks() const {
    QList<QPointF> tops;
    const QList<QPointF> points = sticks_->points();
    // The bound i + 2 < size leaves out a trailing group that has fewer than three points.
    for (qsizetype i = 0; i + 2 < points.size(); i += 3) {
        // A stick is drawn only when it rises from below the axis at its own m/z.
        if (points[i].y() < 0 && points[i + 2].y() < 0 && points[i].x() == points[i + 1].x() &&
            points[i + 2].x() == points[i + 1].x())
            tops.append(points[i + 1]);
    }
    return tops;
}

QRectF TIsotopeChartView::PlotAreaInView() const {
    // The plot area is mapped from chart coordinates through the scene into viewport coordinates,
    // and the bounding rectangle of the result is returned.
    return mapFromScene(chart_->mapToScene(chart_->plotArea())).boundingRect();
}

QPoint TIsotopeChartView::StickTop(int index) const {
    // An index out of range gives a null point, (0,0).
    if (index < 0 || index >= static_cast<int>(peaks_.size())) return QPoint();
    const chem::TIsotopePeak& peak = peaks_[static_cast<std::size_t>(index)];
    const QPointF inChart = chart_->mapToPosition(QPointF(peak.MZ, peak.Relative), sticks_);
    return mapFromScene(chart_->mapToScene(inChart));
}

double TIsotopeChartView::MinX() const {
    return axisX_->min();
}
double TIsotopeChartView::MaxX() const {
    return axisX_->max();
}
double TIsotopeChartView::MinY() const {
    return axisY_->min();
}
double TIsotopeChartView::MaxY() const {
    return axisY_->max();
}

void TIsotopeChartView::SetXRange(double low, double high) {
    // A range at least as wide as the home range snaps exactly to home and drops the requested
    // centre. A range narrower than MinSpan is widened around its midpoint. Any other range is
    // used as it is, even if it reaches past home.
    const double home = homeHigh_ - homeLow_;
    if (high - low >= home) { // never further out than everything
        low = homeLow_;
        high = homeHigh_;
    }
    if (high - low < MinSpan) {
        const double centre = (low + high) / 2;
        low = centre - MinSpan / 2;
        high = centre + MinSpan / 2;
    }
    SetRange(*axisX_, low, high);
}

void TIsotopeChartView::SetRange(QValueAxis& axis, double low, double high) {
    // Before the first layout the plot area has no size, so 500 pixels wide or 300 pixels high are
    // assumed for the tick count.
    const QRectF area = chart_->plotArea();
    if (&axis == axisX_)
        SetTicks(axis, low, high, area.width() > 0 ? area.width() : 500, XTickPixels);
    else
        SetTicks(axis, low, high, area.height() > 0 ? area.height() : 300, YTickPixels);
    axis.setRange(low, high);
}

void TIsotopeChartView::ZoomX(double factor, double centre) {
    const double low = axisX_->min(), high = axisX_->max();
    // Distances from the centre are scaled, so the centre stays in place: 40 to 50 zoomed by 0.5
    // about 42 becomes 41 to 46.
    SetXRange(centre - (centre - low) * factor, centre + (high - centre) * factor);
}

void TIsotopeChartView::ResetZoom() {
    SetRange(*axisX_, homeLow_, homeHigh_);
    SetRange(*axisY_, 0, TopY);
}

void TIsotopeChartView::UpdateTicks() {
    // The current ranges are applied again only to choose new ticks for a plot area whose size has
    // changed.
    SetRange(*axisX_, axisX_->min(), axisX_->max());
    SetRange(*axisY_, axisY_->min(), axisY_->max());
}

QString TIsotopeChartView::PeakText(const chem::TIsotopePeak& peak) {
    return QStringLiteral("m/z %1\n相对强度 %2%\n比例 %3")
        .arg(QString::number(peak.MZ, 'f', 5), QString::number(peak.Relative, 'f', 4),
             QString::number(peak.Fraction, 'f', 8));
}

int TIsotopeChartView::PeakAt(const QPointF& viewPoint) const {
    // The plot area is widened by HitPixels on each side, so the pointer just outside the edge can
    // still hit a stick.
    const QRectF area = PlotAreaInView().adjusted(-HitPixels, -HitPixels, HitPixels, HitPixels);
    if (!area.contains(viewPoint)) return -1;
    int best = -1;
    // The best distance starts one pixel beyond reach, so the first stick in reach always wins;
    // after that, only a nearer stick replaces it, or an equally near one with a higher relative
    // intensity.
    double bestDistance = HitPixels + 1;
    for (int i = 0; i < static_cast<int>(peaks_.size()); ++i) {
        const QPoint top = StickTop(i);
        const double distance = std::abs(top.x() - viewPoint.x());
        if (distance > HitPixels) continue;
        // Along the stick, from a little above its top down to the axis.
        const QPointF base = mapFromScene(chart_->mapToScene(
            chart_->mapToPosition(QPointF(peaks_[static_cast<std::size_t>(i)].MZ, 0), sticks_)));
        // The pointer must lie between HitPixels above the stick's top and HitPixels below its
        // foot at zero intensity.
        if (viewPoint.y() < top.y() - HitPixels || viewPoint.y() > base.y() + HitPixels) continue;
        if (distance < bestDistance || (distance == bestDistance && best >= 0 &&
                                        peaks_[static_cast<std::size_t>(i)].Relative >
                                            peaks_[static_cast<std::size_t>(best)].Relative)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void TIsotopeChartView::SetHovered(int index, const QPoint& globalPos) {
    // The tooltip is shown again on every move over a peak so it follows the pointer. The
    // highlight and the signal change only when the peak changes.
    if (index >= 0)
        QToolTip::showText(globalPos, PeakText(peaks_[static_cast<std::size_t>(index)]), this);
    else if (hovered_ >= 0)
        QToolTip::hideText();
    if (index == hovered_) return;
    hovered_ = index;
    ShowHighlight();
    emit PeakHovered(index);
}

void TIsotopeChartView::MarkPeak(int index) {
    // An index out of range clears the mark rather than being kept.
    marked_ = index >= 0 && index < static_cast<int>(peaks_.size()) ? index : -1;
    ShowHighlight();
}

void TIsotopeChartView::ShowHighlight() {
    const int index = hovered_ >= 0 ? hovered_ : marked_;
    if (index < 0) {
        highlight_->clear();
        return;
    }
    const chem::TIsotopePeak& peak = peaks_[static_cast<std::size_t>(index)];
    // The highlight starts at BelowY, so the plot cuts off its foot just as it does for the
    // sticks.
    highlight_->replace({QPointF(peak.MZ, BelowY), QPointF(peak.MZ, peak.Relative)});
}

void TIsotopeChartView::mousePressEvent(QMouseEvent* event) {
    // A drag starts only with the left button inside the plot area, from a rubber band of size
    // zero.
    if (event->button() == Qt::LeftButton && PlotAreaInView().contains(event->position())) {
        dragOrigin_ = event->position().toPoint();
        dragging_ = true;
        rubberBand_->setGeometry(QRect(dragOrigin_, QSize()));
        rubberBand_->show();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void TIsotopeChartView::mouseMoveEvent(QMouseEvent* event) {
    // During a drag the band is kept inside the plot area and hovering is paused.
    if (dragging_) {
        const QRect area = PlotAreaInView().toAlignedRect();
        rubberBand_->setGeometry(
            QRect(dragOrigin_, event->position().toPoint()).normalized().intersected(area));
        event->accept();
        return;
    }
    SetHovered(PeakAt(event->position()), event->globalPosition().toPoint());
    QChartView::mouseMoveEvent(event);
}

void TIsotopeChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    rubberBand_->hide();
    // The band is normalised, so its top-left corner has the lower m/z and the higher intensity.
    const QRect box = rubberBand_->geometry();
    auto valueAt = [this](const QPoint& viewPoint) {
        return chart_->mapToValue(chart_->mapFromScene(mapToScene(viewPoint)), sticks_);
    };
    const QPointF topLeft = valueAt(box.topLeft()), bottomRight = valueAt(box.bottomRight());
    // Width and height are checked on their own: a flat band zooms only m/z, a tall narrow one
    // only intensity, and a band under 5 pixels both ways changes nothing.
    if (box.width() >= MinDragPixels) SetXRange(topLeft.x(), bottomRight.x());
    if (box.height() >= MinDragPixels)
        SetRange(*axisY_, std::max(0.0, bottomRight.y()), std::max(topLeft.y(), 1e-6));
    event->accept();
}

void TIsotopeChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QChartView::mouseDoubleClickEvent(event);
        return;
    }
    // Any drag that is still running is dropped before everything is shown again.
    dragging_ = false;
    rubberBand_->hide();
    ResetZoom();
    event->accept();
}

void TIsotopeChartView::wheelEvent(QWheelEvent* event) {
    // One notch is 120 units. With no notch or no peaks the event is ignored, so it passes on to
    // the parent.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0 || peaks_.empty()) {
        event->ignore();
        return;
    }
    const QPointF value =
        chart_->mapToValue(chart_->mapFromScene(mapToScene(event->position().toPoint())), sticks_);
    // Outside the shown range the pointer's m/z is clamped to the nearer edge. One notch up gives
    // a factor of 1.25⁻¹ = 0.8, which zooms in.
    const double centre = std::clamp(value.x(), axisX_->min(), axisX_->max());
    ZoomX(std::pow(WheelStep, -notches), centre);
    event->accept();
}

void TIsotopeChartView::keyPressEvent(QKeyEvent* event) {
    const double low = axisX_->min(), high = axisX_->max(), centre = (low + high) / 2;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomX(1 / KeyStep, centre);
        break;
    case Qt::Key_Minus:
        ZoomX(KeyStep, centre);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const double shift = (high - low) * PanShare * (event->key() == Qt::Key_Left ? -1 : 1);
        // Panning works only when zoomed in, and it calls SetRange directly, so it can move past
        // the home range without being clamped.
        if (high - low < homeHigh_ - homeLow_) SetRange(*axisX_, low + shift, high + shift);
        break;
    }
    case Qt::Key_Home:
    case Qt::Key_0:
        ResetZoom();
        break;
    default:
        // Keys not handled here go to the base class and return before the accept below.
        QChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TIsotopeChartView::leaveEvent(QEvent* event) {
    // Leaving the view clears the hover, hides the tooltip and emits -1 if a peak was hovered.
    SetHovered(-1, QPoint());
    QChartView::leaveEvent(event);
}

void TIsotopeChartView::contextMenuEvent(QContextMenuEvent* event) {
    // With no actions no menu is shown, and the event is not passed on.
    if (actions().isEmpty()) return;
    QMenu menu(this);
    menu.addActions(actions());
    menu.exec(event->globalPos());
}

void TIsotopeChartView::RenderPlot(QPainter& painter, const QRectF& target) {
    // The chart without its sticks, which are drawn below by hand: the line that draws them on
    // screen runs below the axis between sticks and relies on the plot's clipping, which
    // QSvgGenerator does not write.
    const bool marked = highlight_->isVisible();
    highlight_->setVisible(false);
    sticks_->setVisible(false);
    const QRectF source = sceneRect();
    scene()->render(&painter, target, source);
    sticks_->setVisible(true);
    highlight_->setVisible(marked);

    painter.save();
    // The translate, scale and translate steps map scene coordinates onto target, so the
    // hand-drawn sticks land where the rendered scene put the axes.
    painter.translate(target.topLeft());
    painter.scale(target.width() / source.width(), target.height() / source.height());
    painter.translate(-source.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(sticks_->pen());
    // The sticks start at the lower edge of the y axis, or at 0 if that edge is below 0. Peaks
    // outside the m/z range, or at or below that foot, are skipped, and tops above the axis are
    // cut at its maximum.
    const double foot = std::max(0.0, axisY_->min());
    for (const chem::TIsotopePeak& peak : peaks_) {
        if (peak.MZ < axisX_->min() || peak.MZ > axisX_->max() || peak.Relative <= foot) continue;
        auto at = [this](double x, double y) {
            return chart_->mapToScene(chart_->mapToPosition(QPointF(x, y), sticks_));
        };
        painter.drawLine(at(peak.MZ, foot), at(peak.MZ, std::min(peak.Relative, axisY_->max())));
    }
    painter.restore();
}
