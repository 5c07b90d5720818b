// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page's source read as the text that man shows: its synopsis,
// and its options' entries, each under the mode whose indented list it
// stands in.
#pragma once

#include <vector>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tolvane::testing {

// A file of the source tree as text; empty when there is none.
inline QString SourceText(const QString& relative) {
    QFile file(QStringLiteral(TOLVANE_SOURCE_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

struct ManualEntry {
    QString mode;       // "interpret" for an option of --interpret's list, else empty
    QStringList names;  // the tag's options without dashes: "help" and "h"
    QString tag;        // "--pco2 mmHg"
    QString text;       // the paragraph, on one line
};

struct ManualPage {
    QString synopsis;  // on one line
    std::vector<ManualEntry> entries;

    // The entry of the option in the mode's list (an empty mode: the top level).
    const ManualEntry* Entry(const QString& mode, const QString& name) const {
        for (const ManualEntry& entry : entries) {
            if (entry.mode == mode && entry.names.contains(name)) return &entry;
        }
        return nullptr;
    }
};

namespace manual_detail {

// The arguments of a font macro, quotes taken off.
inline QStringList MacroArguments(const QString& rest) {
    QStringList arguments;
    static const QRegularExpression kArgument(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    for (auto match = kArgument.globalMatch(rest); match.hasNext();) {
        const auto m = match.next();
        arguments << (m.hasCaptured(1) ? m.captured(1) : m.captured(2));
    }
    return arguments;
}

inline QString Unescaped(QString text) {
    text.replace(QRegularExpression(QStringLiteral("\\\\f[BIRP]")), QString());
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.replace(QStringLiteral("\\(dq"), QStringLiteral("\""));
    text.replace(QStringLiteral("\\&"), QString());
    text.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
    return text;
}

// A line as man shows it; empty for a macro that prints no text.
inline QString Shown(const QString& line) {
    if (!line.startsWith(u'.')) return Unescaped(line);
    const QString macro = line.section(u' ', 0, 0).mid(1);
    const QStringList arguments = MacroArguments(line.section(u' ', 1));
    // .B and .I set their words in one font; the others alternate two fonts
    // with nothing between.
    if (macro == QStringLiteral("B") || macro == QStringLiteral("I"))
        return Unescaped(arguments.join(u' '));
    static const QRegularExpression kAlternating(QStringLiteral("^[BIR]{2}$"));
    if (kAlternating.match(macro).hasMatch()) return Unescaped(arguments.join(QString()));
    return {};
}

}  // namespace manual_detail

inline ManualPage ReadManualPage(const QString& source) {
    using manual_detail::Shown;
    ManualPage page;
    QString section;
    QString mode;
    int depth = 0;
    bool tagNext = false;
    ManualEntry* entry = nullptr;
    const auto append = [](QString& text, const QString& shown) {
        if (shown.isEmpty()) return;
        if (!text.isEmpty()) text += u' ';
        text += shown;
    };
    static const QRegularExpression kOptionName(QStringLiteral("(?:^|[ ,])--?([a-z?][a-z0-9-]*)"));
    for (const QString& line : source.split(u'\n')) {
        if (line.startsWith(QStringLiteral(".\\\""))) continue;
        const QString macro = line.startsWith(u'.') ? line.section(u' ', 0, 0) : QString();
        if (macro == QStringLiteral(".SH")) {
            section = line.section(u' ', 1);
            entry = nullptr;
            continue;
        }
        if (section == QStringLiteral("SYNOPSIS")) {
            append(page.synopsis, Shown(line));
            continue;
        }
        if (section != QStringLiteral("OPTIONS")) continue;
        if (macro == QStringLiteral(".TP")) {
            tagNext = true;
            entry = nullptr;
        } else if (macro == QStringLiteral(".RS")) {
            ++depth;
            entry = nullptr;
        } else if (macro == QStringLiteral(".RE")) {
            --depth;
            entry = nullptr;
        } else if (macro == QStringLiteral(".PP")) {
            entry = nullptr;
        } else if (tagNext) {
            tagNext = false;
            ManualEntry tagged;
            tagged.tag = Shown(line);
            for (auto match = kOptionName.globalMatch(tagged.tag); match.hasNext();)
                tagged.names << match.next().captured(1);
            if (depth == 0) mode = tagged.names.value(0);
            tagged.mode = depth == 0 ? QString() : mode;
            page.entries.push_back(tagged);
            entry = &page.entries.back();
        } else if (entry != nullptr) {
            append(entry->text, Shown(line));
        }
    }
    return page;
}

}  // namespace tolvane::testing
