// The isotope plot saved as a picture: PNG (at twice the pixels shown, for print) or SVG.
#pragma once

#include <QString>

class QWidget;
class TIsotopeChartView;

// "PNG 图片(*.png)" and "SVG 图片(*.svg)": the file dialog's choices.
QString PlotImageFilter();

// Asks where to save; the chosen type's suffix is added to a name typed without one. Empty when
// the user cancelled.
QString ChoosePlotImageFile(QWidget* parent);

// Writes the plot to path, as SVG when it ends in ".svg" (any case), else as PNG. The file is
// written whole or not at all (an old file stays as it was); false with the reason in error.
bool SavePlotImage(TIsotopeChartView& view, const QString& path, QString& error);
