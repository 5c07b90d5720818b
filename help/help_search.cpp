// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_search.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "help/help_files.h"
#include "help/help_page_text.h"

namespace tolvane {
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

void HelpSearchIndex::LeaveOut(const QString& target, const QString& problem) {
    leftOut_.push_back({target, problem});
}

HelpSearchIndex IndexHelpPages(const QString& folder, const QStringList& targets,
                               QDeadlineTimer deadline) {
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
        const QString target =
            root.relativeFilePath(QFileInfo(root.filePath(page)).canonicalFilePath());
        if (deadline.hasExpired()) {
            index.LeaveOut(target, QStringLiteral("was not read in time"));
            continue;
        }
        const HelpFileContents file = ReadHelpFile(root.path(), root.filePath(page));
        if (!file.ok) continue;
        const HelpPageText text = ReadHelpPageText(QString::fromUtf8(file.data), deadline);
        if (!text.problem.isEmpty()) {
            index.LeaveOut(target, text.problem);
            continue;
        }
        index.AddPage(target, text.title, text.text);
    }
    return index;
}

}  // namespace tolvane
