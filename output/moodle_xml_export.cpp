// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/moodle_xml_export.h"

#include "output/escaped_text.h"
#include "output/exam_texts.h"

namespace tolvane {
namespace {

// "&#58;": every HTML version knows a numeric reference, and the cloze
// parser reads no "#" that follows "&" as the start of a feedback.
void AppendNumericReference(std::string& out, char ch) {
    out += "&#";
    out += std::to_string(static_cast<unsigned char>(ch));
    out += ';';
}

// An alternative's "#feedback", when it has one.
void AppendFeedback(std::string& out, const std::string& feedback) {
    if (feedback.empty()) return;
    out += '#';
    AppendClozeText(out, feedback);
}

// One multiple-choice sub-question: =right~wrong, each with #feedback.
template <typename Feedback>
void AppendMultiChoice(std::string& out, const std::vector<DisorderChoice>& choices,
                       DisorderChoice right, bool asPrimary, Feedback feedback) {
    out += "{1:MULTICHOICE:";
    bool first = true;
    for (const DisorderChoice choice : choices) {
        if (!first) out += '~';
        first = false;
        if (choice == right) out += '=';
        AppendClozeText(out, ChoiceLabel(choice, asPrimary));
        AppendFeedback(out, feedback(choice));
    }
    out += '}';
}

// A numerical sub-question: the expectation with its tolerance, and any
// other number (the wildcard) with the wrong-answer feedback, if any.
void AppendNumerical(std::string& out, const CompensationPart& part, ExamFeedback feedback) {
    out += "{1:NUMERICAL:=";
    out += ExamNumber(part.expected);
    out += ':';
    out += ExamNumber(part.tolerance);
    AppendFeedback(out, CompensationRightFeedback(part, feedback));
    const std::string wrong = CompensationWrongFeedback(part, feedback);
    if (!wrong.empty()) {
        out += "~*";
        AppendFeedback(out, wrong);
    }
    out += '}';
}

void AppendPrompt(std::string& out, const std::string& prompt) {
    out += "<p>";
    AppendMoodleHtmlText(out, prompt);
    out += ' ';
}

// The question's HTML. Everything in it that comes from a text has passed
// AppendMoodleHtmlText, which leaves no ">", so the HTML can stand in a
// CDATA section as it is.
void AppendQuestionHtml(std::string& out, const ExamCase& c, const ExamCases& set) {
    const ExamParts& parts = set.parts;
    const ExamFeedback feedback = set.feedback;
    out += "<p>";
    bool first = true;
    for (const std::string& line : ExamCaseStemLines(c)) {
        if (!first) out += "<br>";
        first = false;
        AppendMoodleHtmlText(out, line);
    }
    out += "</p>";
    if (parts.primary) {
        AppendPrompt(out, PrimaryPrompt());
        AppendMultiChoice(out, PrimaryChoices(), c.primary, true, [&](DisorderChoice chosen) {
            return PrimaryFeedback(c, chosen, feedback);
        });
        out += "</p>";
    }
    if (parts.compensation && c.compensation) {
        AppendPrompt(out, CompensationPrompt(*c.compensation));
        AppendNumerical(out, *c.compensation, feedback);
        out += "</p>";
    }
    if (parts.secondDisorder) {
        for (const SecondDisorderPart& part : c.secondDisorders) {
            AppendPrompt(out, SecondDisorderPrompt(part));
            AppendMultiChoice(out, SecondDisorderChoices(), part.answer, false,
                              [&](DisorderChoice chosen) {
                                  return SecondDisorderFeedback(part, chosen, feedback);
                              });
            out += "</p>";
        }
    }
    if (parts.baseExcess) {
        AppendPrompt(out, CompensationPrompt(c.baseExcess));
        AppendNumerical(out, c.baseExcess, feedback);
        out += "</p>";
    }
    for (const ElectrolytePart& part : ElectrolyteParts(c, parts)) {
        AppendPrompt(out, CompensationPrompt(*part.part));
        AppendNumerical(out, *part.part, feedback);
        out += "</p>";
    }
}

void AppendQuestion(std::string& out, const ExamCase& c, const ExamCases& set) {
    out += "  <question type=\"cloze\">\n    <name>\n      <text>";
    AppendXmlEscaped(out, CaseTitle(c));
    out += "</text>\n    </name>\n    <questiontext format=\"html\">\n      <text><![CDATA[";
    AppendQuestionHtml(out, c, set);
    out += "]]></text>\n    </questiontext>\n    <generalfeedback format=\"html\">\n      <text>";
    if (const std::string& general = GeneralFeedback(c, set.feedback); !general.empty()) {
        out += "<![CDATA[<p>";
        AppendLines(out, general, "<br>", AppendMoodleHtmlText);
        out += "</p>]]>";
    }
    out +=
        "</text>\n    </generalfeedback>\n    <penalty>0.3333333</penalty>\n"
        "    <hidden>0</hidden>\n  </question>\n";
}

}  // namespace

void AppendMoodleHtmlText(std::string& out, std::string_view text) {
    static constexpr SpecialCharacters kSpecial("&<>{}#~=:/\"\\");
    AppendEscaped(out, text, kSpecial, [](std::string& o, char ch) {
        if (AppendMarkupEntity(o, ch)) return;
        AppendNumericReference(o, ch);
    });
}

void AppendClozeText(std::string& out, std::string_view text) {
    static constexpr SpecialCharacters kSpecial("&<>{}#~=:/\"\\");
    AppendEscaped(out, text, kSpecial, [](std::string& o, char ch) {
        // Decoded once by the cloze parser, the stored text is HTML: its
        // own characters are entities after that decoding too.
        std::string entity;
        if (AppendMarkupEntity(entity, ch)) {
            o += "&amp;";
            o.append(entity, 1);
            return;
        }
        AppendNumericReference(o, ch);
    });
}

std::string ClozeText(std::string_view text) {
    std::string out;
    AppendClozeText(out, text);
    return out;
}

std::string MoodleHtmlText(std::string_view text) {
    std::string out;
    AppendMoodleHtmlText(out, text);
    return out;
}

void WriteMoodleXml(const ExamCases& set, const std::string& category, const ExamSink& sink,
                    const ExamProgress& progress) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    out += "  <question type=\"category\">\n    <category>\n      <text>";
    AppendXmlEscaped(out, "$course$/" + category);
    out += "</text>\n    </category>\n  </question>\n";
    sink(out);
    set.forEach([&](const ExamCase& c) {
        out.clear();
        AppendQuestion(out, c, set);
        sink(out);
        TellWritten(progress, c, set.count);
    });
    sink("</quiz>\n");
}

std::string MoodleXml(const ExamSet& set, const std::string& category) {
    std::string all;
    WriteMoodleXml(CasesOf(set), category, [&](const std::string& piece) { all += piece; });
    return all;
}

}  // namespace tolvane
