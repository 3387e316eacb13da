/*
 * Splits a query into blank-separated terms and keeps the pages that hold every term at least
 * once, ignoring letter case. It ranks those pages by the total count of all terms and cuts a
 * snippet around the first term's first place. ReadManualPage turns a page's HTML into the plain
 * text and title that the search runs on.
 */
#include "HelpSearch.h"

#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int SnippetContext = 24; // characters shown on each side of the match

} // namespace

QStringList SearchTerms(const QString& query) {
    return query.simplified().split(' ', Qt::SkipEmptyParts);
}

QList<TSearchHit> SearchManual(const QList<TManualPage>& pages, const QString& query) {
    const QStringList terms = SearchTerms(query);
    QList<TSearchHit> hits;
    if (terms.isEmpty()) return hits;
    for (const TManualPage& page : pages) {
        int matches = 0;
        bool all = true;
        for (const QString& term : terms) {
            const int count = page.Text.count(term, Qt::CaseInsensitive);
            all = all && count > 0;
            matches += count;
        }
        if (!all) continue;
        // Never -1 here, since every term was found on the page.
        const int at = page.Text.indexOf(terms.first(), 0, Qt::CaseInsensitive);
        const int from = std::max(0, at - SnippetContext);
        // A match of 5 characters at 100 keeps characters 76 up to 129; the ellipses below mark a
        // cut at either end.
        const int to = std::min<int>(page.Text.size(), at + terms.first().size() + SnippetContext);
        QString snippet = page.Text.mid(from, to - from).simplified();
        if (from > 0) snippet.prepend(QStringLiteral("…"));
        if (to < page.Text.size()) snippet.append(QStringLiteral("…"));
        hits.append({page.Url, page.Title, snippet, matches});
    }
    // A stable sort keeps the input order of the pages for equal counts.
    std::stable_sort(hits.begin(), hits.end(), [](const TSearchHit& a, const TSearchHit& b) {
        return a.Matches > b.Matches;
    });
    return hits;
}

TManualPage ReadManualPage(const QUrl& url, const QByteArray& html) {
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html));
    return {url, document.metaInformation(QTextDocument::DocumentTitle), document.toPlainText()};
}
