// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_search.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

#include "help/help_files.h"

namespace tolvane {
namespace {

// A page read for its text alone: its style sheet and figures stay unread,
// so nothing outside the page's own file is opened.
class TextOnlyDocument final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

QRegularExpression HelpSearchPattern(const QString& typed) {
    const QStringList words = typed.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return {};
    QStringList escaped;
    for (const QString& word : words) escaped << QRegularExpression::escape(word);
    // A word starts where no letter or digit stands before it, so "HCO3"
    // is found in "[HCO3]" and "pH" in "pH 7.40", but not inside "alpha".
    return QRegularExpression(
        QStringLiteral("(?<![\\p{L}\\p{N}])") + escaped.join(QStringLiteral("\\s+")),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

void HelpSearchIndex::AddPage(const QString& target, const QString& title, const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString plain = line.simplified();
        if (!plain.isEmpty()) lines << plain;
    }
    pages_.push_back({target, title, lines});
}

std::vector<HelpSearchHit> HelpSearchIndex::Find(const QString& typed) const {
    const QRegularExpression pattern = HelpSearchPattern(typed);
    std::vector<HelpSearchHit> hits;
    if (pattern.pattern().isEmpty()) return hits;
    for (const Page& page : pages_) {
        HelpSearchHit hit{page.target, page.title, {}, 0};
        for (const QString& line : page.lines) {
            int inLine = 0;
            for (auto it = pattern.globalMatch(line); it.hasNext(); it.next()) ++inLine;
            if (inLine > 0 && hit.line.isEmpty()) hit.line = line;
            hit.count += inLine;
        }
        if (hit.count > 0) hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const HelpSearchHit& a, const HelpSearchHit& b) {
        return a.count > b.count;
    });
    return hits;
}

HelpSearchIndex IndexHelpPages(const QString& folder, const QStringList& targets) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) return {};  // QDir would take it for the working folder
    const QDir root(canonical);
    QStringList pages;
    for (const QString& target : targets) {
        const QString page = target.section(QLatin1Char('#'), 0, 0);
        if (!page.isEmpty() && !pages.contains(page)) pages << page;
    }
    const QStringList others =
        root.entryList({QStringLiteral("*.html")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& page : others)
        if (!pages.contains(page)) pages << page;

    HelpSearchIndex index;
    for (const QString& page : pages) {
        // A page that cannot be shown is not searched either: one outside
        // the folder, a pipe, a device, or one over the size limit.
        const HelpFileContents file = ReadHelpFile(root.path(), root.filePath(page));
        if (!file.ok) continue;
        const QString path = QFileInfo(root.filePath(page)).canonicalFilePath();
        TextOnlyDocument document;
        document.setHtml(QString::fromUtf8(file.data));
        index.AddPage(root.relativeFilePath(path),
                      document.metaInformation(QTextDocument::DocumentTitle),
                      document.toPlainText());
    }
    return index;
}

}  // namespace tolvane
