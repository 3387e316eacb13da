/*
 * Asks where to save the isotope plot and writes it there as PNG or SVG. The dialog remembers its
 * last folder for the rest of the run and follows the chosen filter's suffix. Writing goes through
 * QSaveFile, which replaces the target only on commit.
 */
#include "PlotImage.h"

#include "IsotopeChartView.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {

// filterSelected returns this exact text, so the suffix switch in ChoosePlotImageFile depends on
// it staying identical.
const char* const PngFilter = "PNG 图片(*.png)";
const char* const SvgFilter = "SVG 图片(*.svg)";

// The folder of the last picture saved in this run; the home folder at first.
QString& LastFolder() {
    // A function-local static is initialised once, on first use, and keeps its value for the rest
    // of the run.
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

QString PlotImageFilter() {
    return QString::fromUtf8(PngFilter) + QStringLiteral(";;") + QString::fromUtf8(SvgFilter);
}

QString ChoosePlotImageFile(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("保存图片"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Setting the option to false makes the dialog ask before replacing an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setDirectory(LastFolder());
    dialog.setNameFilter(PlotImageFilter());
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setSizeGripEnabled(true);
    // Switching the filter switches the suffix added to a name typed without one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        dialog.setDefaultSuffix(f == QString::fromUtf8(SvgFilter) ? QStringLiteral("svg")
                                                                  : QStringLiteral("png"));
    });
    // A cancelled dialog, or one that returns no file, gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString path = dialog.selectedFiles().constFirst();
    // Only a chosen path updates the remembered folder; cancelling leaves it as it was.
    LastFolder() = QFileInfo(path).absolutePath();
    return path;
}

bool SavePlotImage(TIsotopeChartView& view, const QString& path, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    // The picture has the view's current size in device-independent units.
    const QSize size = view.size();
    const QRectF target(QPointF(0, 0), QSizeF(size));
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("同位素分布"));
        // The painter ends at the close of this block, which finishes the SVG output before the
        // file is committed.
        QPainter painter(&svg);
        view.RenderPlot(painter, target);
    } else {
        // Twice the pixels, with a device pixel ratio of 2, lets RenderPlot paint in view units: a
        // 600×400 view gives a 1200×800 image. The white fill replaces the otherwise uninitialised
        // background.
        QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            view.RenderPlot(painter, target);
        }
        if (!image.save(&file, "PNG")) {
            error = QStringLiteral("无法写入 PNG 图片。");
            // Cancelling the write leaves any existing file at the path as it was.
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
