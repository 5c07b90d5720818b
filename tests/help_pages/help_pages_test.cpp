// SPDX-License-Identifier: GPL-3.0-or-later
// What the help says of the program, held against the program: the default
// coefficients, the keys and default buttons of its windows, the messages of
// a failed print, and the way back to the contents from every page.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "dialogs/export_exam_window.h"
#include "engine/compensation.h"
#include "engine/copenhagen.h"
#include "engine/copenhagen_coefficients.h"
#include "engine/copenhagen_text.h"
#include "engine/formats.h"
#include "engine/working.h"
#include "map/copenhagen_coefficients_window.h"
#include "platform/print_submission.h"
#include "platform/testing/desktop_fakes.h"
#include "practice/practice_window.h"

namespace tolvane {
namespace {

const QDir kHelp(QStringLiteral(TOLVANE_BUILT_HELP_DIR "/orvik.hlp"));

QString PageHtml(const QString& page) {
    QFile file(kHelp.filePath(page));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The part of a page from its anchor to the next heading of the same kind
// or larger; the whole page without an anchor.
QString SectionHtml(const QString& page, const QString& anchor) {
    const QString html = PageHtml(page);
    if (anchor.isEmpty()) return html;
    const qsizetype at = html.indexOf(QStringLiteral("<a name=\"%1\">").arg(anchor));
    if (at < 0) return {};
    const qsizetype heading = html.lastIndexOf(QStringLiteral("<h"), at);
    const QString level = html.mid(heading + 2, 1);
    qsizetype end = html.size();
    for (int larger = 1; larger <= level.toInt(); ++larger)
        if (const qsizetype next = html.indexOf(QStringLiteral("<h%1").arg(larger), at); next >= 0)
            end = std::min(end, next);
    return html.mid(heading, end - heading);
}

QString PlainText(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

// Each table of the HTML, row by row, each cell's plain text.
std::vector<std::vector<QStringList>> TablesOf(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    std::vector<std::vector<QStringList>> tables;
    std::function<void(QTextFrame*)> visit = [&](QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                std::vector<QStringList> rows;
                for (int r = 0; r < table->rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        QTextCursor cursor = cell.firstCursorPosition();
                        cursor.setPosition(cell.lastCursorPosition().position(),
                                           QTextCursor::KeepAnchor);
                        cells << cursor.selectedText().simplified();
                    }
                    rows.push_back(cells);
                }
                tables.push_back(rows);
            }
            visit(child);
        }
    };
    visit(document.rootFrame());
    return tables;
}

// The cell beside `first` in the table whose heading row starts with `heading`.
QString CellBeside(const QString& html, const QString& heading, const QString& first) {
    for (const auto& table : TablesOf(html)) {
        if (table.empty() || table.front().value(0) != heading) continue;
        for (const QStringList& row : table)
            if (row.value(0) == first) return row.value(1);
    }
    return {};
}

TEST(HelpPagesAndProgram, TheDefaultCoefficientsAreThoseThePagesGive) {
    const CompensationFactors defaults;
    const struct {
        CompensationRule rule;
        const char* row;      // in the table of the six rules
        const char* caption;  // in the table of the compensation table's page
    } rules[] = {
        {CompensationRule::MetabolicAcidosis, "Metabolic acidosis: pCO2 falls",
         "pCO2 change in metabolic acidosis"},
        {CompensationRule::MetabolicAlkalosis, "Metabolic alkalosis: pCO2 rises",
         "pCO2 change in metabolic alkalosis"},
        {CompensationRule::AcuteRespiratoryAcidosis, "Acute respiratory acidosis: HCO3 rises",
         "HCO3 change in acute respiratory acidosis"},
        {CompensationRule::ChronicRespiratoryAcidosis, "Chronic respiratory acidosis: HCO3 rises",
         "HCO3 change in chronic respiratory acidosis"},
        {CompensationRule::AcuteRespiratoryAlkalosis, "Acute respiratory alkalosis: HCO3 falls",
         "HCO3 change in acute respiratory alkalosis"},
        {CompensationRule::ChronicRespiratoryAlkalosis, "Chronic respiratory alkalosis: HCO3 falls",
         "HCO3 change in chronic respiratory alkalosis"},
    };
    const QString compensation = PageHtml(QStringLiteral("compensation.html"));
    const QString table = PageHtml(QStringLiteral("table.html"));
    QStringList listed;
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.row);
        const QString shown =
            QString::fromStdString(FormatGeneral(Coefficient(rule.rule, defaults)));
        EXPECT_EQ(CellBeside(compensation, QStringLiteral("Primary disorder"),
                             QString::fromLatin1(rule.row)),
                  shown);
        // The third column of the table page: the default.
        int captions = 0;
        for (const auto& rows : TablesOf(table))
            for (const QStringList& row : rows)
                if (row.value(0) == QLatin1String(rule.caption)) {
                    EXPECT_EQ(row.value(2), shown);
                    ++captions;
                }
        EXPECT_EQ(captions, 1);
        listed << shown;
    }
    // The interpretation page names them in the same order.
    EXPECT_TRUE(PlainText(PageHtml(QStringLiteral("interpretation.html")))
                    .contains(QStringLiteral("(defaults %1 and %2)")
                                  .arg(listed.mid(0, 5).join(QStringLiteral(", ")), listed[5])));

    // The four rules of the base-excess school, and the limits of its reading.
    const CopenhagenCoefficients slopes;
    const QString copenhagen =
        SectionHtml(QStringLiteral("copenhagen.html"), QStringLiteral("rules"));
    const auto slope = [](double value) {
        return QString::fromStdString(FormatGeneral(static_cast<float>(value)));
    };
    const QString heading = QStringLiteral("Primary disorder");
    EXPECT_EQ(CellBeside(copenhagen, heading, QStringLiteral("Metabolic acidosis")),
              QStringLiteral("pCO2 = 40 + %1 \u00D7 SBE")
                  .arg(QString::number(slopes.metabolicAcidosis, 'f', 1)));
    EXPECT_EQ(CellBeside(copenhagen, heading, QStringLiteral("Metabolic alkalosis")),
              QStringLiteral("pCO2 = 40 + %1 \u00D7 SBE").arg(slope(slopes.metabolicAlkalosis)));
    EXPECT_EQ(CellBeside(copenhagen, heading, QStringLiteral("Acute respiratory disorder")),
              QStringLiteral("SBE = %1 \u00D7 (pCO2 - 40)").arg(slope(slopes.acuteRespiratory)));
    EXPECT_EQ(CellBeside(copenhagen, heading, QStringLiteral("Chronic respiratory disorder")),
              QStringLiteral("SBE = %1 \u00D7 (pCO2 - 40)").arg(slope(slopes.chronicRespiratory)));
    const QString body = PlainText(copenhagen);
    EXPECT_TRUE(body.contains(QStringLiteral("below %1 mmHg").arg(kBodypCO2Low)))
        << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("above %1 mmHg").arg(kBodypCO2High)));
    EXPECT_TRUE(body.contains(QStringLiteral("beyond %1 mmol/L").arg(kBodySbeLimit)));
    // One limit for a metabolic alkalosis's pCO2 on both pages.
    EXPECT_EQ(CellBeside(SectionHtml(QStringLiteral("compensation.html"), QStringLiteral("limits")),
                         heading, QStringLiteral("Metabolic alkalosis")),
              QStringLiteral("pCO2 up to about %1 mmHg").arg(kBodypCO2High));
}

// The statuses the base-excess page reads, as the program reads them.
TEST(HelpPagesAndProgram, TheCopenhagenReadingsOnThePageAreTheProgramsOwn) {
    const struct {
        float pCO2;
        float HCO3;
        const char* anchor;
        const char* verdict;   // the program's
        const char* expected;  // its expected pCO2, as the page gives it
        const char* pageSays;
    } rows[] = {
        {42, 22, "differ", "mixed with respiratory acidosis", "36.9",
         "the Copenhagen reading names a respiratory acidosis beside it"},
        {39, 27, "example", "expected compensation", "41.93",
         "a primary metabolic alkalosis with the expected compensation"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.anchor);
        // A trial case's pH: from the Henderson relation with 24.1.
        const float H = 24.1f * row.pCO2 / row.HCO3;
        const BloodGasStatus status{static_cast<float>(9.0 - std::log10(H)), H, row.pCO2, row.HCO3};
        const CopenhagenReading reading = ReadCopenhagen(status, CopenhagenCoefficients{});
        EXPECT_EQ(CopenhagenVerdictText(reading), row.verdict);
        EXPECT_NE(CopenhagenExpectationText(reading).find(std::string(row.expected) + " mmHg"),
                  std::string::npos)
            << CopenhagenExpectationText(reading);
        const QString text = PlainText(
            SectionHtml(QStringLiteral("copenhagen.html"), QString::fromLatin1(row.anchor)));
        EXPECT_TRUE(text.contains(QString::fromLatin1(row.expected)));
        EXPECT_TRUE(text.contains(QString::fromLatin1(row.pageSays))) << text.toStdString();
    }
}

// The page's words on the edges of the ranges, the body's limits and the
// agreement of the two readings, each as the program says it of its status.
TEST(HelpPagesAndProgram, TheCopenhagenPagesSentencesAreTheProgramsOwn) {
    const struct {
        float pCO2;
        float HCO3;
        const char* anchor;
        std::vector<const char*> shared;  // in the program's reading and on the page
    } rows[] = {
        {45, 23.45f, "components", {"pH 7.33", "-1.78", "at the edge of their ranges"}},
        {25, 2.5f, "body", {"-31.13", "8.87", "judged against the body's limit"}},
        {42,
         22,
         "differ",
         {"The two readings find the same two disorders, respiratory acidosis and metabolic "
          "acidosis, named in another order"}},
        {60, 15, "differ", {"named in another order"}},
        {30, 35, "differ", {"named in another order"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.pCO2 << "/" << row.HCO3);
        const float H = 24.1f * row.pCO2 / row.HCO3;
        const BloodGasStatus status{static_cast<float>(9.0 - std::log10(H)), H, row.pCO2, row.HCO3};
        std::string reading;
        for (const std::string& line :
             CopenhagenLines(ReadCopenhagen(status, {}), WorkOutStatus(status, {})))
            reading += line + "\n";
        const QString page = PlainText(
            SectionHtml(QStringLiteral("copenhagen.html"), QString::fromLatin1(row.anchor)));
        for (const char* words : row.shared) {
            EXPECT_NE(reading.find(words), std::string::npos) << words << "\n" << reading;
            EXPECT_TRUE(page.contains(QString::fromLatin1(words))) << words;
        }
    }
}

// The keys a window has: Alt and the mnemonic of each button, box and
// labelled field, and each shortcut of its actions.
struct WindowKeys {
    QSet<QString> alt;                   // "Alt+C"
    std::vector<QStringList> shortcuts;  // each action's key sequences, "Ctrl+N"
    QString defaultButton;               // its text, empty when none
};

QString Mnemonic(const QString& text) {
    static const QRegularExpression mnemonic(QStringLiteral("&([^&\\s])"));
    const QRegularExpressionMatch match = mnemonic.match(QString(text).replace("&&", ""));
    return match.hasMatch() ? QStringLiteral("Alt+") + match.captured(1).toUpper() : QString();
}

WindowKeys KeysOf(QWidget* window) {
    WindowKeys keys;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (const QString key = Mnemonic(button->text()); !key.isEmpty()) keys.alt << key;
        auto* push = qobject_cast<QPushButton*>(button);
        if (push != nullptr && push->isDefault()) keys.defaultButton = push->text().remove(u'&');
    }
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() != nullptr)
            if (const QString key = Mnemonic(label->text()); !key.isEmpty()) keys.alt << key;
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    for (QAction* action : window->findChildren<QAction*>()) {
        const QList<QKeySequence> shortcuts = action->shortcuts();
        // F1 in every form is the help, which the pages tell once for all.
        if (shortcuts.contains(QKeySequence(Qt::Key_F1))) continue;
        QStringList sequences;
        for (const QKeySequence& sequence : shortcuts)
            if (!sequence.isEmpty() && sequence != QKeySequence(Qt::Key_Escape))
                sequences << sequence.toString(QKeySequence::PortableText);
        // The desktop's close key is Ctrl+W on Linux and Ctrl+F4 on Windows;
        // the platform of the tests gives one of them.
        if (!closeKeys.isEmpty() &&
            std::all_of(closeKeys.begin(), closeKeys.end(),
                        [&](const QKeySequence& key) { return shortcuts.contains(key); }))
            sequences << QStringLiteral("Ctrl+W") << QStringLiteral("Ctrl+F4");
        if (!sequences.isEmpty()) keys.shortcuts.push_back(sequences);
    }
    return keys;
}

TEST(HelpPagesAndProgram, EveryKeyOfAWindowIsOnItsPagesAndEveryKeyThePagesNameIsThere) {
    tolvane::testing::ScopedDesktopFakes fakes;
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    const struct Row {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        std::vector<std::pair<const char*, const char*>> sections;  // page, anchor
        const char* defaultSays;  // what the sections say of a default button
    } rows[] = {
        {"Practice",
         [] { return std::make_unique<PracticeWindow>(); },
         {{"practice.html", "keyboard"}, {"keyboard.html", "practice"}},
         "no default button"},
        {"Export Exam Set",
         [&] { return std::make_unique<ExportExamWindow>(&host); },
         {{"keyboard.html", "export"}},
         "Export, the default button"},
        {"Copenhagen Coefficients",
         [&] { return std::make_unique<CopenhagenCoefficientsWindow>(&host); },
         {{"keyboard.html", "copenhagen"}},
         "OK, the default button"},
    };
    static const QRegularExpression named(QStringLiteral("\\b(Alt|Ctrl)\\+([A-Z0-9]\\b|F\\d+)"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<QWidget> window = row.make();
        const WindowKeys keys = KeysOf(window.get());
        for (const auto& [page, anchor] : row.sections) {
            SCOPED_TRACE(page);
            const QString html =
                SectionHtml(QString::fromLatin1(page), QString::fromLatin1(anchor));
            ASSERT_FALSE(html.isEmpty());
            const QString text = PlainText(html);
            for (const QString& key : keys.alt) {
                // The choices' keys are told as a range, Alt+1 ... Alt+5.
                if (key.back().isDigit()) continue;
                EXPECT_TRUE(text.contains(key)) << key.toStdString();
            }
            for (const QStringList& sequences : keys.shortcuts)
                EXPECT_TRUE(std::any_of(sequences.begin(), sequences.end(), [&](const QString& s) {
                    return text.contains(s);
                })) << sequences.join(u' ').toStdString();
            EXPECT_TRUE(text.contains(QString::fromLatin1(row.defaultSays)));
            if (!keys.defaultButton.isEmpty()) {
                EXPECT_TRUE(text.contains(keys.defaultButton + QStringLiteral(", the default")));
            }
            // Every key the tables of the section name is a key of the window.
            for (const auto& table : TablesOf(html))
                for (const QStringList& tableRow : table)
                    for (auto it = named.globalMatch(tableRow.value(0)); it.hasNext();) {
                        const QString key = it.next().captured();
                        if (key.startsWith(QStringLiteral("Alt+")) && key.back().isDigit())
                            continue;
                        const bool held =
                            keys.alt.contains(key) ||
                            std::any_of(keys.shortcuts.begin(), keys.shortcuts.end(),
                                        [&](const QStringList& s) { return s.contains(key); });
                        EXPECT_TRUE(held) << key.toStdString();
                    }
        }
    }
}

TEST(HelpPagesAndProgram, ThePrintFailuresOnThePagesAreThoseTheProgramGives) {
    const QString toolbar =
        PlainText(SectionHtml(QStringLiteral("toolbar.html"), QStringLiteral("report")));
    for (const char* message : {kNoPrinterText, kPrintServiceNotRunningText, kReportNotDrawnText}) {
        SCOPED_TRACE(message);
        EXPECT_TRUE(toolbar.contains(QString::fromLatin1(message)));
    }
}

// Every page but the contents ends with the way back to them.
TEST(HelpPagesAndProgram, EveryPageEndsWithALinkToTheContents) {
    const QStringList pages = kHelp.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GE(pages.size(), 20);
    static const QRegularExpression lastParagraph(
        QStringLiteral("<p class=\"small\"><a href=\"index.html\">Contents</a></p>\\s*</body>"));
    for (const QString& page : pages) {
        if (page == QStringLiteral("index.html")) continue;
        SCOPED_TRACE(page.toStdString());
        EXPECT_TRUE(lastParagraph.match(PageHtml(page)).hasMatch());
    }
}

// Each page of the help is in the contents, and the contents page links
// every page but itself.
TEST(HelpPagesAndProgram, TheContentsPageLinksEveryPage) {
    const QString index = PageHtml(QStringLiteral("index.html"));
    for (const QString& page : kHelp.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        if (page == QStringLiteral("index.html")) continue;
        SCOPED_TRACE(page.toStdString());
        EXPECT_TRUE(index.contains(QStringLiteral("<a href=\"%1\">").arg(page)));
    }
}

}  // namespace
}  // namespace tolvane
