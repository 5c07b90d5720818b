// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_search.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "help/help_files.h"
#include "help/help_page_text.h"

namespace tolvane {
namespace {

// Words a student may type for a word of the pages, each group matching any
// of its words.
const std::vector<QStringList>& Synonyms() {
    static const std::vector<QStringList> groups = {
        {QStringLiteral("pco2"), QStringLiteral("paco2")},
        {QStringLiteral("po2"), QStringLiteral("pao2")},
        {QStringLiteral("acidemia"), QStringLiteral("acidaemia")},
        {QStringLiteral("alkalemia"), QStringLiteral("alkalaemia")},
        {QStringLiteral("interpretation"), QStringLiteral("intrepretation")},
    };
    return groups;
}

bool IsApostrophe(QChar c) { return c == u'\'' || c == u'\u2019' || c == u'\u2018'; }

// The word with an apostrophe allowed after each of its characters.
QString Spelling(const QString& word) {
    QStringList characters;
    for (QChar c : word) characters << QRegularExpression::escape(QString(c));
    return characters.join(QStringLiteral("['\u2018\u2019]?"));
}

// A typed word and its synonyms, at the start of a word of the page.
QString WordPattern(const QString& word) {
    QStringList spellings{Spelling(word)};
    for (const QStringList& group : Synonyms())
        if (group.contains(word.toLower()))
            for (const QString& synonym : group)
                if (synonym != word.toLower()) spellings << Spelling(synonym);
    // A word starts where no letter or digit stands before it, so "HCO3"
    // is found in "[HCO3]" and "pH" in "pH 7.40", but not inside "alpha".
    return QStringLiteral("(?<![\\p{L}\\p{N}])(?:") + spellings.join(QLatin1Char('|')) +
           QLatin1Char(')');
}

QStringList TypedWords(const QString& typed) {
    QStringList words;
    for (QString word : typed.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        word.removeIf(IsApostrophe);
        if (!word.isEmpty() && !words.contains(word, Qt::CaseInsensitive)) words << word;
    }
    return words;
}

QRegularExpression Pattern(const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::UseUnicodePropertiesOption);
}

}  // namespace

std::vector<QRegularExpression> HelpSearchWordPatterns(const QString& typed) {
    std::vector<QRegularExpression> patterns;
    for (const QString& word : TypedWords(typed)) patterns.push_back(Pattern(WordPattern(word)));
    return patterns;
}

QRegularExpression HelpSearchPattern(const QString& typed) {
    QStringList words;
    for (const QString& word : TypedWords(typed)) words << WordPattern(word);
    if (words.isEmpty()) return {};
    return Pattern(words.join(QLatin1Char('|')));
}

QString HelpSearchSnippet(const QString& line, const QRegularExpression& pattern, int room) {
    if (line.size() <= room) return line;
    const QRegularExpressionMatch match = pattern.match(line);
    const qsizetype at = match.hasMatch() ? match.capturedStart() : 0;
    // Start after the space that comes before a third of the room ahead of
    // the word, and end at the last space that the room reaches.
    qsizetype start = std::clamp<qsizetype>(at - room / 3, 0, line.size() - room);
    if (start > 0) {
        const qsizetype space = line.lastIndexOf(QLatin1Char(' '), start);
        start = space < 0 ? 0 : space + 1;
    }
    qsizetype end = std::min<qsizetype>(start + room, line.size());
    if (end < line.size() && line.at(end) != QLatin1Char(' ')) {
        const qsizetype space = line.lastIndexOf(QLatin1Char(' '), end);
        if (space > std::max(start, at)) end = space;
    }
    QString snippet = line.mid(start, end - start).trimmed();
    if (start > 0) snippet.prepend(QStringLiteral("... "));
    if (end < line.size()) snippet.append(QStringLiteral(" ..."));
    return snippet;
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
    const std::vector<QRegularExpression> words = HelpSearchWordPatterns(typed);
    std::vector<HelpSearchHit> hits;
    if (words.empty()) return hits;
    for (const Page& page : pages_) {
        HelpSearchHit hit{page.target, page.title, {}, 0};
        std::vector<int> found(words.size(), 0);
        int bestLine = 0;  // the most of the words that one line holds
        for (const QString& line : page.lines) {
            int inLine = 0;
            for (std::size_t i = 0; i < words.size(); ++i) {
                int times = 0;
                for (auto it = words[i].globalMatch(line); it.hasNext(); it.next()) ++times;
                found[i] += times;
                hit.count += times;
                if (times > 0) ++inLine;
            }
            if (inLine > bestLine) {
                bestLine = inLine;
                hit.line = line;
            }
        }
        if (std::all_of(found.begin(), found.end(), [](int times) { return times > 0; }))
            hits.push_back(hit);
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
