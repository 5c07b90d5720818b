// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gift_export.h"

#include "output/escaped_text.h"
#include "output/exam_texts.h"

namespace tolvane {
namespace {

// What every question of a case shares: the title's start, the stem and the
// general feedback, escaped once for the whole group.
// GIFT keeps a text's line breaks; a blank line, which would end the
// question, is left out.
void AppendGiftLines(std::string& out, std::string_view text) {
    bool first = true;
    AppendLines(out, text, "", [&](std::string& o, std::string_view line) {
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) return;
        if (!first) o += '\n';
        first = false;
        AppendGiftEscaped(o, line);
    });
}

struct CaseGroup {
    std::string title;
    std::string stem;
    std::string feedback;
};

CaseGroup Group(const ExamCase& c, ExamFeedback feedback) {
    CaseGroup group;
    AppendGiftEscaped(group.title, CaseTitle(c) + ", ");
    for (const std::string& line : ExamCaseStemLines(c)) {
        if (!group.stem.empty()) group.stem += ", ";
        AppendGiftEscaped(group.stem, line);
    }
    group.stem += ". ";
    if (const std::string& general = GeneralFeedback(c, feedback); !general.empty()) {
        group.feedback = "\n####";
        AppendGiftLines(group.feedback, general);
    }
    group.feedback += "\n}\n\n";
    return group;
}

void AppendStart(std::string& out, const CaseGroup& group, std::string_view part,
                 const std::string& prompt) {
    out += "::";
    out += group.title;
    AppendGiftEscaped(out, part);
    out += "::";
    out += group.stem;
    AppendGiftEscaped(out, prompt);
}

// An answer's " #feedback", when it has one.
void AppendFeedback(std::string& out, const std::string& feedback) {
    if (feedback.empty()) return;
    out += " #";
    AppendGiftEscaped(out, feedback);
}

template <typename Feedback>
void AppendChoices(std::string& out, const std::vector<DisorderChoice>& choices,
                   DisorderChoice right, bool asPrimary, Feedback feedback) {
    out += " {";
    for (const DisorderChoice choice : choices) {
        out += '\n';
        out += choice == right ? '=' : '~';
        AppendGiftEscaped(out, ChoiceLabel(choice, asPrimary));
        AppendFeedback(out, feedback(choice));
    }
}

void AppendNumber(std::string& out, const CaseGroup& group, std::string_view title,
                  const CompensationPart& part, ExamFeedback feedback) {
    AppendStart(out, group, title, CompensationPrompt(part));
    out += " {#\n=" + ExamNumber(part.expected) + ':' + ExamNumber(part.tolerance);
    AppendFeedback(out, CompensationRightFeedback(part, feedback));
    out += group.feedback;
}

void AppendCase(std::string& out, const ExamCase& c, const ExamCases& set,
                const std::string& category) {
    const ExamParts& parts = set.parts;
    const ExamFeedback feedback = set.feedback;
    const CaseGroup group = Group(c, feedback);
    // A category line holds its path as it is: GIFT reads it to the line's end.
    out += "$CATEGORY: $course$/" + category + "/" + CaseTitle(c) + "\n\n";
    if (parts.primary) {
        AppendStart(out, group, "primary disorder", PrimaryPrompt());
        AppendChoices(out, PrimaryChoices(), c.primary, true,
                      [&](DisorderChoice chosen) { return PrimaryFeedback(c, chosen, feedback); });
        out += group.feedback;
    }
    if (parts.compensation && c.compensation)
        AppendNumber(out, group, "expected compensation", *c.compensation, feedback);
    if (parts.secondDisorder) {
        for (const SecondDisorderPart& part : c.secondDisorders) {
            AppendStart(
                out, group,
                part.reading.empty() ? "second disorder" : "second disorder, " + part.reading,
                SecondDisorderPrompt(part));
            AppendChoices(out, SecondDisorderChoices(), part.answer, false,
                          [&](DisorderChoice chosen) {
                              return SecondDisorderFeedback(part, chosen, feedback);
                          });
            out += group.feedback;
        }
    }
    if (parts.baseExcess) AppendNumber(out, group, "standard base excess", c.baseExcess, feedback);
    for (const ElectrolytePart& part : ElectrolyteParts(c, parts))
        AppendNumber(out, group, part.title, *part.part, feedback);
}

}  // namespace

void AppendGiftEscaped(std::string& out, std::string_view text) {
    static constexpr SpecialCharacters kSpecial("~=#{}:\\\r\n");
    AppendEscaped(out, text, kSpecial, [](std::string& o, char ch) {
        if (ch == '\r' || ch == '\n') {
            o += ' ';
        } else {
            o += '\\';
            o += ch;
        }
    });
}

std::string GiftEscape(std::string_view text) {
    std::string out;
    AppendGiftEscaped(out, text);
    return out;
}

void WriteGift(const ExamCases& set, const std::string& category, const ExamSink& sink,
               const ExamProgress& progress) {
    std::string out;
    set.forEach([&](const ExamCase& c) {
        out.clear();
        AppendCase(out, c, set, category);
        sink(out);
        TellWritten(progress, c, set.count);
    });
}

std::string Gift(const ExamSet& set, const std::string& category) {
    std::string all;
    WriteGift(CasesOf(set), category, [&](const std::string& piece) { all += piece; });
    return all;
}

}  // namespace tolvane
