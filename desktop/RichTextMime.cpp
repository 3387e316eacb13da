#include "RichTextMime.h"

#include "HtmlWriter.h"
#include "RtfWriter.h"
#include "StyledText.h"

#include <QMimeData>
#include <QTextDocument>

namespace {

const QString PlainType = QStringLiteral("text/plain");
const QString HtmlType = QStringLiteral("text/html");

class TRichTextOnRequest : public QMimeData {
public:
    TRichTextOnRequest(std::shared_ptr<const QTextDocument> document, TUnsetFont unset)
        : document_(std::move(document)), unset_(unset) {}

    QStringList formats() const override {
        return QStringList{PlainType, HtmlType} + RichTextRtfTypes();
    }
    bool hasFormat(const QString& format) const override { return formats().contains(format); }

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override {
        if (format == PlainType) return ReadPlainText(*document_);
        if (format == HtmlType) return WriteHtml(ReadStyledText(*document_, unset_));
        if (RichTextRtfTypes().contains(format))
            return WriteRtf(ReadStyledText(*document_, unset_));
        return {};
    }

private:
    std::shared_ptr<const QTextDocument> document_;
    TUnsetFont unset_;
};

} // namespace

QStringList RichTextRtfTypes() {
    QStringList types{QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                      QStringLiteral("application/rtf")};
#ifdef Q_OS_WIN
    types << QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"");
#endif
    return types;
}

QMimeData* BuildRichTextMime(const TStyledText& text) {
    auto* mime = new QMimeData;
    mime->setText(text.PlainText());
    mime->setHtml(WriteHtml(text));
    const QByteArray rtf = WriteRtf(text);
    for (const QString& type : RichTextRtfTypes()) mime->setData(type, rtf);
    return mime;
}

QMimeData* BuildRichTextMime(const QTextDocument& document, int from, int to, TUnsetFont unset) {
    return BuildRichTextMime(ReadStyledText(document, from, to, unset));
}

QMimeData* BuildRichTextMime(const QTextDocument& document, TUnsetFont unset) {
    return BuildRichTextMime(ReadStyledText(document, unset));
}

QMimeData* BuildRichTextMimeOnRequest(std::shared_ptr<const QTextDocument> document,
                                      TUnsetFont unset) {
    return new TRichTextOnRequest(std::move(document), unset);
}
