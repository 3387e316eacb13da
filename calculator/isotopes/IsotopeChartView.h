// The isotope window's stick plot: one vertical line per peak at its m/z, as high as its
// relative intensity. The wheel zooms the m/z axis around the pointer, a dragged rectangle zooms
// into it (a flat one zooms only m/z), a double click (or Home) shows everything again; + and -
// zoom and the arrows move with the keyboard. Pointing at a stick shows its m/z and intensity.
#pragma once

#include "isotope_pattern.h"

#include <QChartView>

#include <vector>

class QLineSeries;
class QRubberBand;
class QValueAxis;

class TIsotopeChartView : public QChartView {
    Q_OBJECT
public:
    explicit TIsotopeChartView(QWidget* parent = nullptr);

    // Draws these peaks (in increasing m/z) under the title (HTML) and shows them all.
    void SetPeaks(const std::vector<chem::TIsotopePeak>& peaks, const QString& titleHtml);
    // No sticks and no title.
    void Clear();

    // The top of every stick drawn, (m/z, relative intensity), in order.
    QList<QPointF> Sticks() const;
    // The peak the pointer is on (-1: none); the peak marked from outside (the table's row).
    int HoveredPeak() const { return hovered_; }
    void MarkPeak(int index);
    // Where stick index stands on the widget (its top), for pointing at it.
    QPoint StickTop(int index) const;

    // The shown part of the axes.
    double MinX() const;
    double MaxX() const;
    double MinY() const;
    double MaxY() const;
    // factor < 1 zooms in; the m/z value at centre stays where it is.
    void ZoomX(double factor, double centre);
    void ResetZoom();

    // Draws the plot as it is shown (without the marked stick) into target.
    void RenderPlot(class QPainter& painter, const QRectF& target);

    // The tooltip text of a peak.
    static QString PeakText(const chem::TIsotopePeak& peak);

signals:
    void PeakHovered(int index); // -1 when the pointer leaves the sticks

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int PeakAt(const QPointF& viewPoint) const;
    void SetHovered(int index, const QPoint& globalPos);
    void ShowHighlight();
    void SetXRange(double low, double high);
    void SetRange(QValueAxis& axis, double low, double high);
    void UpdateTicks();
    QRectF PlotAreaInView() const;

    QChart* chart_;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    QLineSeries* sticks_;
    QLineSeries* highlight_;
    QRubberBand* rubberBand_;
    QPoint dragOrigin_;
    bool dragging_ = false;
    std::vector<chem::TIsotopePeak> peaks_;
    double homeLow_ = 0, homeHigh_ = 1;
    int hovered_ = -1;
    int marked_ = -1;
};
