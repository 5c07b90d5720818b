// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page against the command line: every option that --help lists
// stands in the synopsis and has its entry, under its mode, and every
// default that --help gives stands in that entry.
#include <gtest/gtest.h>

#include <QCommandLineOption>
#include <QRegularExpression>

#include "cli/command_line_modes.h"
#include "tests/parameter_tables/manual_page_reading.h"

namespace tolvane {
namespace {

using testing::ManualPage;
using testing::ReadManualPage;
using testing::SourceText;

ManualPage Page() {
    const QString source = SourceText(QStringLiteral("packaging/tolvane.1.in"));
    EXPECT_FALSE(source.isEmpty()) << "packaging/tolvane.1.in cannot be read";
    return ReadManualPage(source);
}

// Each option of the command line with the mode it belongs to (empty for
// the selectors themselves).
struct ListedOption {
    QString mode;
    QCommandLineOption option;
};

std::vector<ListedOption> CommandLineOptions() {
    std::vector<ListedOption> listed;
    for (const CommandLineMode& mode : CommandLineModes()) {
        const QString name = mode.selector.names().constLast();
        listed.push_back({QString(), mode.selector});
        for (const QCommandLineOption& option : mode.options) listed.push_back({name, option});
    }
    return listed;
}

TEST(ManualPage, ReadsItsEntriesUnderTheirModes) {
    // The reader itself, on a page of two levels.
    const ManualPage page = ReadManualPage(QStringLiteral(
        ".SH SYNOPSIS\n.B tolvane \\-\\-go\n.RB [ \\-\\-fast ]\n.SH OPTIONS\n.TP\n.B \\-\\-go\n"
        "Goes.\n.RS\n.TP\n.BI \\-\\-fast \" n\"\nFaster\n.BR (default \" 2).\"\n.RE\n"));
    EXPECT_EQ(page.synopsis, QStringLiteral("tolvane --go [--fast]"));
    ASSERT_NE(page.Entry(QString(), QStringLiteral("go")), nullptr);
    ASSERT_NE(page.Entry(QStringLiteral("go"), QStringLiteral("fast")), nullptr);
    EXPECT_EQ(page.Entry(QStringLiteral("go"), QStringLiteral("fast"))->text,
              QStringLiteral("Faster (default 2)."));
    EXPECT_EQ(page.Entry(QString(), QStringLiteral("fast")), nullptr);
}

TEST(ManualPage, HelpAndVersionHaveTheirEntries) {
    const ManualPage page = Page();
    for (const char* name : {"help", "h", "version", "v"}) {
        EXPECT_NE(page.Entry(QString(), QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_TRUE(page.synopsis.contains(QStringLiteral("--help | --version")))
        << page.synopsis.toStdString();
}

TEST(ManualPage, EveryOptionOfTheCommandLineStandsInTheSynopsisAndHasItsEntry) {
    const ManualPage page = Page();
    for (const ListedOption& listed : CommandLineOptions()) {
        const QString name = listed.option.names().constLast();
        SCOPED_TRACE("--" + name.toStdString() + " of --" + listed.mode.toStdString());
        EXPECT_TRUE(page.synopsis.contains(QRegularExpression(
            QStringLiteral("--%1( |\\]|$)").arg(QRegularExpression::escape(name)))));
        const auto* entry = page.Entry(listed.mode, name);
        ASSERT_NE(entry, nullptr);
        // An option that takes a value names it in its tag.
        if (!listed.option.valueName().isEmpty()) {
            EXPECT_NE(entry->tag.trimmed(), QStringLiteral("--") + name)
                << entry->tag.toStdString();
        }
    }
}

TEST(ManualPage, EveryDefaultThatHelpGivesStandsInTheEntry) {
    const ManualPage page = Page();
    // "(default 1)", "(mmHg, default 3)", "defaults 0 and 0.4)", "(default \"Tolvane exam\")".
    static const QRegularExpression kDefault(QStringLiteral("\\b(defaults? [^)]*)\\)"));
    int defaults = 0;
    for (const ListedOption& listed : CommandLineOptions()) {
        const QString name = listed.option.names().constLast();
        const auto* entry = page.Entry(listed.mode, name);
        if (entry == nullptr) continue;  // told by the test above
        for (auto match = kDefault.globalMatch(listed.option.description()); match.hasNext();) {
            const QString given = match.next().captured(1);
            ++defaults;
            EXPECT_TRUE(entry->text.contains(given))
                << "--" << name.toStdString() << ": the page does not say \"" << given.toStdString()
                << "\": " << entry->text.toStdString();
        }
    }
    // --parts, --category, --tolerances (three) and --sbe-coefficients (three).
    EXPECT_GE(defaults, 8);
}

}  // namespace
}  // namespace tolvane
