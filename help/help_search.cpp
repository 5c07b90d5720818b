// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_search.h"

#include <algorithm>
#include <cstdlib>

#include <QDir>
#include <QFileInfo>

#include "help/help_files.h"
#include "help/help_page_text.h"

namespace tolvane {
namespace {

// Words a student may type for words of the pages, each group matching any
// of its phrases; a phrase of several words matches them in a row.
const std::vector<std::vector<QStringList>>& Synonyms() {
    static const std::vector<std::vector<QStringList>> groups = {
        {{QStringLiteral("pco2")}, {QStringLiteral("paco2")}},
        {{QStringLiteral("po2")}, {QStringLiteral("pao2")}},
        {{QStringLiteral("acidemia")}, {QStringLiteral("acidaemia")}},
        {{QStringLiteral("alkalemia")}, {QStringLiteral("alkalaemia")}},
        {{QStringLiteral("interpretation")}, {QStringLiteral("intrepretation")}},
        // For the ions of a blood gas one equivalent is one millimole.
        {{QStringLiteral("meq")}, {QStringLiteral("mmol")}},
        {{QStringLiteral("meq/l")}, {QStringLiteral("mmol/l")}},
        {{QStringLiteral("osmolal")}, {QStringLiteral("osmolar")}},
        {{QStringLiteral("dka")}, {QStringLiteral("diabetic"), QStringLiteral("ketoacidosis")}},
        {{QStringLiteral("base"), QStringLiteral("deficit")},
         {QStringLiteral("negative"), QStringLiteral("base"), QStringLiteral("excess")}},
    };
    return groups;
}

bool IsApostrophe(QChar c) { return c == u'\'' || c == u'\u2019' || c == u'\u2018'; }
bool IsQuote(QChar c) { return c == u'"' || c == u'\u201C' || c == u'\u201D'; }

// A typed word as the pages write it: without apostrophes, without the
// brackets of a concentration ("[HCO3]") and without an anion's charge
// sign ("HCO3-").
QString CleanWord(QString word) {
    word.removeIf(IsApostrophe);
    static const QString brackets = QStringLiteral("[](){}");
    while (!word.isEmpty() && brackets.contains(word.front())) word.remove(0, 1);
    while (!word.isEmpty() && brackets.contains(word.back())) word.chop(1);
    if (word.size() > 1 &&
        (word.back() == u'-' || word.back() == u'\u2212' || word.back() == u'\u207B'))
        word.chop(1);
    return word;
}

// One thing looked for: its phrases, any of which matches.
using Term = std::vector<QStringList>;

struct TypedTerm {
    QStringList typed;  // the words as typed, cleaned
    bool quoted = false;
    Term phrases;
};

bool SamePhrase(const QStringList& words, qsizetype at, const QStringList& phrase) {
    if (at + phrase.size() > words.size()) return false;
    for (qsizetype i = 0; i < phrase.size(); ++i)
        if (words[at + i].compare(phrase[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

// The words from `at` on as one term: the longest phrase of a synonym group
// that starts there, else the single word. `length` is how many words it took.
Term TermAt(const QStringList& words, qsizetype at, qsizetype* length) {
    const std::vector<QStringList>* best = nullptr;
    qsizetype bestLength = 0;
    for (const auto& group : Synonyms())
        for (const QStringList& phrase : group)
            if (phrase.size() > bestLength && SamePhrase(words, at, phrase)) {
                best = &group;
                bestLength = phrase.size();
            }
    if (best == nullptr) {
        *length = 1;
        return {QStringList{words[at]}};
    }
    *length = bestLength;
    return *best;
}

// What was typed as terms: each quoted part one phrase, each other word a
// term of its own unless it starts a phrase of the synonyms.
std::vector<TypedTerm> TypedTerms(const QString& typed) {
    std::vector<TypedTerm> terms;
    const auto add = [&terms](TypedTerm term) {
        for (const TypedTerm& known : terms)
            if (known.typed.join(u' ').compare(term.typed.join(u' '), Qt::CaseInsensitive) == 0)
                return;
        terms.push_back(std::move(term));
    };
    const auto wordsOf = [](const QString& part) {
        QStringList words;
        for (const QString& word : part.simplified().split(u' ', Qt::SkipEmptyParts))
            if (QString clean = CleanWord(word); !clean.isEmpty()) words << clean;
        return words;
    };
    QString part;
    bool quoted = false;
    const auto flush = [&] {
        const QStringList words = wordsOf(part);
        part.clear();
        if (words.isEmpty()) return;
        if (quoted) {
            qsizetype length = 0;
            Term term = TermAt(words, 0, &length);
            add({words, true, length == words.size() ? term : Term{words}});
            return;
        }
        for (qsizetype at = 0; at < words.size();) {
            qsizetype length = 0;
            Term term = TermAt(words, at, &length);
            add({words.mid(at, length), false, std::move(term)});
            at += length;
        }
    };
    for (QChar c : typed) {
        if (IsQuote(c)) {
            flush();
            quoted = !quoted;
        } else {
            part += c;
        }
    }
    flush();
    return terms;
}

// The word with an apostrophe allowed after each of its characters.
QString Spelling(const QString& word) {
    QStringList characters;
    for (QChar c : word) characters << QRegularExpression::escape(QString(c));
    return characters.join(QStringLiteral("['\u2018\u2019]?"));
}

bool StartsWithDigit(const QString& word) { return !word.isEmpty() && word.front().isDigit(); }
bool EndsWithDigit(const QString& word) { return !word.isEmpty() && word.back().isDigit(); }

// A phrase at the start of a word of the page: its words in a row, any
// space between them. A number is matched whole: "7.35" neither in
// "7.355" nor in "17.35", "40" not in "40.17".
QString PhrasePattern(const QStringList& phrase) {
    QStringList words;
    for (const QString& word : phrase) words << Spelling(word);
    // A word starts where no letter or digit stands before it, so "HCO3"
    // is found in "[HCO3]" and "pH" in "pH 7.40", but not inside "alpha".
    QString pattern = QStringLiteral("(?<![\\p{L}\\p{N}])");
    if (StartsWithDigit(phrase.front())) pattern += QStringLiteral("(?<!\\p{N}[.,])");
    pattern += words.join(QStringLiteral("\\s+"));
    if (EndsWithDigit(phrase.back())) pattern += QStringLiteral("(?![.,]?\\p{N})");
    return pattern;
}

QString TermPattern(const Term& term) {
    QStringList phrases;
    for (const QStringList& phrase : term) phrases << PhrasePattern(phrase);
    return QStringLiteral("(?:") + phrases.join(u'|') + u')';
}

QRegularExpression Pattern(const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::UseUnicodePropertiesOption);
}

// The words of a line as the index keeps them: lower case, no apostrophes.
QStringList WordsOf(const QString& line) {
    static const QRegularExpression word(QStringLiteral("\\p{L}[\\p{L}\\p{N}'\u2018\u2019]*"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    for (auto it = word.globalMatch(line); it.hasNext();) {
        QString found = it.next().captured().toLower();
        found.removeIf(IsApostrophe);
        words << found;
    }
    return words;
}

// How many letters to change, add, drop or swap to turn one word into the
// other, up to `limit`; limit + 1 when it takes more.
int EditDistance(const QString& a, const QString& b, int limit) {
    if (std::abs(a.size() - b.size()) > limit) return limit + 1;
    std::vector<int> before(static_cast<std::size_t>(b.size()) + 1);
    std::vector<int> previous(before.size());
    std::vector<int> row(before.size());
    for (std::size_t j = 0; j < row.size(); ++j) previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        row[0] = static_cast<int>(i);
        int smallest = row[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const auto u = static_cast<std::size_t>(j);
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[u] = std::min({previous[u] + 1, row[u - 1] + 1, previous[u - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[u] = std::min(row[u], before[u - 2] + 1);
            smallest = std::min(smallest, row[u]);
        }
        if (smallest > limit) return limit + 1;
        before.swap(previous);
        previous.swap(row);
    }
    return previous.back();
}

}  // namespace

std::vector<QRegularExpression> HelpSearchWordPatterns(const QString& typed) {
    std::vector<QRegularExpression> patterns;
    for (const TypedTerm& term : TypedTerms(typed))
        patterns.push_back(Pattern(TermPattern(term.phrases)));
    return patterns;
}

QRegularExpression HelpSearchPattern(const QString& typed) {
    QStringList terms;
    for (const TypedTerm& term : TypedTerms(typed)) terms << TermPattern(term.phrases);
    if (terms.isEmpty()) return {};
    return Pattern(terms.join(u'|'));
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
    // The word itself stays whole, also when the start moved back to a space
    // and the room would end inside it: then the snippet runs on to the next
    // space.
    const qsizetype wordEnd = match.hasMatch() ? match.capturedEnd() : 0;
    qsizetype end = std::min<qsizetype>(start + room, line.size());
    if (end < line.size() && line.at(end) != QLatin1Char(' ')) {
        const qsizetype space = line.lastIndexOf(QLatin1Char(' '), end);
        if (space > start && space >= wordEnd) {
            end = space;
        } else if (end < wordEnd) {
            const qsizetype next = line.indexOf(QLatin1Char(' '), wordEnd);
            end = next < 0 ? line.size() : next;
        }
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
        if (plain.isEmpty()) continue;
        lines << plain;
        for (const QString& word : WordsOf(plain)) ++words_[word];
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

QString HelpSearchIndex::DidYouMean(const QString& typed) const {
    bool changed = false;
    QStringList parts;
    for (const TypedTerm& term : TypedTerms(typed)) {
        // A phrase of the synonyms is known words; a number is no spelling.
        QStringList words = term.typed;
        if (term.phrases.size() == 1)
            for (QString& word : words) {
                const QString lower = word.toLower();
                if (StartsWithDigit(lower) ||
                    std::any_of(words_.keyBegin(), words_.keyEnd(),
                                [&](const QString& held) { return held.startsWith(lower); }))
                    continue;
                // Short words tolerate one slip, longer ones two.
                const int limit = lower.size() <= 4 ? 1 : 2;
                QString nearest;
                int nearestDistance = limit + 1;
                int nearestCount = 0;
                for (auto it = words_.cbegin(); it != words_.cend(); ++it) {
                    const int distance = EditDistance(lower, it.key(), limit);
                    if (distance < nearestDistance ||
                        (distance == nearestDistance && distance <= limit &&
                         (it.value() > nearestCount ||
                          (it.value() == nearestCount && it.key() < nearest)))) {
                        nearest = it.key();
                        nearestDistance = distance;
                        nearestCount = it.value();
                    }
                }
                if (nearestDistance <= limit) {
                    word = nearest;
                    changed = true;
                }
            }
        const QString phrase = words.join(u' ');
        parts << (term.quoted ? u'"' + phrase + u'"' : phrase);
    }
    return changed ? parts.join(u' ') : QString();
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
