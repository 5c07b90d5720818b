// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/moodle_xml_export.h"

#include "output/exam_texts.h"
#include "output/xml_text.h"

namespace tolvane {
namespace {

// One multiple-choice sub-question: =right~wrong, each with #feedback.
template <typename Feedback>
std::string MultiChoice(const std::vector<DisorderChoice>& choices, DisorderChoice right,
                        bool asPrimary, Feedback feedback) {
    std::string text = "{1:MULTICHOICE:";
    bool first = true;
    for (const DisorderChoice choice : choices) {
        if (!first) text += '~';
        first = false;
        if (choice == right) text += '=';
        text +=
            MoodleHtmlText(ChoiceLabel(choice, asPrimary)) + '#' + MoodleHtmlText(feedback(choice));
    }
    return text + '}';
}

// A numerical sub-question: the expectation with its tolerance, and any
// other number with the wrong-answer feedback.
std::string Numerical(const CompensationPart& part) {
    return "{1:NUMERICAL:=" + ExamNumber(part.expected) + ':' + ExamNumber(part.tolerance) + '#' +
           MoodleHtmlText(CompensationRightFeedback(part)) + "~*#" +
           MoodleHtmlText(CompensationWrongFeedback(part)) + '}';
}

std::string QuestionHtml(const ExamCase& c, const ExamParts& parts) {
    std::string html = "<p>";
    bool first = true;
    for (const std::string& line : ExamStemLines(c.working.status)) {
        if (!first) html += "<br>";
        first = false;
        html += MoodleHtmlText(line);
    }
    html += "</p>";
    if (parts.primary) {
        html += "<p>" + MoodleHtmlText(PrimaryPrompt()) + ' ' +
                MultiChoice(PrimaryChoices(), c.primary, true,
                            [&](DisorderChoice chosen) { return PrimaryFeedback(c, chosen); }) +
                "</p>";
    }
    if (parts.compensation && c.compensation) {
        html += "<p>" + MoodleHtmlText(CompensationPrompt(*c.compensation)) + ' ' +
                Numerical(*c.compensation) + "</p>";
    }
    if (parts.secondDisorder) {
        for (const SecondDisorderPart& part : c.secondDisorders) {
            html += "<p>" + MoodleHtmlText(SecondDisorderPrompt(part)) + ' ' +
                    MultiChoice(SecondDisorderChoices(), part.answer, false,
                                [&](DisorderChoice chosen) {
                                    return SecondDisorderFeedback(part, chosen);
                                }) +
                    "</p>";
        }
    }
    return html;
}

std::string GeneralFeedbackHtml(const ExamCase& c) {
    std::string html = "<p>";
    bool first = true;
    for (const std::string& line : GeneralFeedbackLines(c)) {
        if (!first) html += "<br>";
        first = false;
        html += MoodleHtmlText(line);
    }
    return html + "</p>";
}

}  // namespace

std::string MoodleHtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '{':
                out += "&#123;";
                break;
            case '}':
                out += "&#125;";
                break;
            case '#':
                out += "&#35;";
                break;
            case '~':
                out += "&#126;";
                break;
            case '=':
                out += "&#61;";
                break;
            case ':':
                out += "&#58;";
                break;
            case '/':
                out += "&#47;";
                break;
            case '"':
                out += "&#34;";
                break;
            case '\\':
                out += "&#92;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::string MoodleXml(const ExamSet& set, const std::string& category) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    xml += "  <question type=\"category\">\n    <category>\n      <text>" +
           XmlEscape("$course$/" + category) + "</text>\n    </category>\n  </question>\n";
    for (const ExamCase& c : set.cases) {
        xml += "  <question type=\"cloze\">\n    <name>\n      <text>" + XmlEscape(CaseTitle(c)) +
               "</text>\n    </name>\n    <questiontext format=\"html\">\n      <text>" +
               XmlEscape(QuestionHtml(c, set.parts)) +
               "</text>\n    </questiontext>\n    <generalfeedback format=\"html\">\n      <text>" +
               XmlEscape(GeneralFeedbackHtml(c)) +
               "</text>\n    </generalfeedback>\n    <penalty>0.3333333</penalty>\n"
               "    <hidden>0</hidden>\n  </question>\n";
    }
    return xml + "</quiz>\n";
}

}  // namespace tolvane
