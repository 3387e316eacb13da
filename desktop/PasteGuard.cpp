#include "PasteGuard.h"

#include <QStringList>

std::unique_ptr<QMimeData> CopyPastableData(const QMimeData* source) {
    if (!source) return nullptr;
    // Asked once: with no owner, every question goes to the X server and may get another answer.
    const QStringList offered = source->formats();
    auto copy = std::make_unique<QMimeData>();
    for (const QString& format : offered) {
        if (format == QLatin1String("text/plain")) {
            copy->setText(source->text()); // decoded by the platform from whatever it was sent as
        } else if (format == QLatin1String("text/html")) {
            copy->setHtml(source->html());
        } else if (format == QLatin1String("text/markdown") ||
                   format == QLatin1String("application/x-qrichtext") ||
                   format == QLatin1String("application/x-qt-richtext")) {
            copy->setData(format, source->data(format));
        }
    }
    if (copy->formats().isEmpty()) return nullptr;
    return copy;
}

bool HoldsText(const QMimeData* data) {
    return data && ((data->hasText() && !data->text().isEmpty()) ||
                    (data->hasHtml() && !data->html().isEmpty()));
}
