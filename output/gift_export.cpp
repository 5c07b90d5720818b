// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/gift_export.h"

#include "output/exam_texts.h"

namespace tolvane {
namespace {

std::string Stem(const ExamCase& c) {
    std::string text;
    for (const std::string& line : ExamStemLines(c.working.status)) {
        if (!text.empty()) text += ", ";
        text += line;
    }
    return GiftEscape(text) + ". ";
}

std::string GeneralFeedback(const ExamCase& c) {
    std::string text;
    for (const std::string& line : GeneralFeedbackLines(c)) {
        if (!text.empty()) text += ' ';
        text += line;
    }
    return "####" + GiftEscape(text);
}

std::string Title(const ExamCase& c, const char* part) {
    return "::" + GiftEscape(CaseTitle(c) + ", " + part) + "::";
}

template <typename Feedback>
std::string ChoiceAnswers(const std::vector<DisorderChoice>& choices, DisorderChoice right,
                          bool asPrimary, Feedback feedback) {
    std::string text;
    for (const DisorderChoice choice : choices) {
        text += std::string("\n") + (choice == right ? '=' : '~') +
                GiftEscape(ChoiceLabel(choice, asPrimary)) + " #" + GiftEscape(feedback(choice));
    }
    return text;
}

}  // namespace

std::string GiftEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
            case '~':
            case '=':
            case '#':
            case '{':
            case '}':
            case ':':
            case '\\':
                out += '\\';
                out += ch;
                break;
            case '\r':
            case '\n':
                out += ' ';
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::string Gift(const ExamSet& set, const std::string& category) {
    std::string gift;
    for (const ExamCase& c : set.cases) {
        // A category line holds the path as it is: GIFT reads it to the line's end.
        gift += "$CATEGORY: $course$/" + category + "/" + CaseTitle(c) + "\n\n";
        if (set.parts.primary) {
            gift +=
                Title(c, "primary disorder") + Stem(c) + GiftEscape(PrimaryPrompt()) + " {" +
                ChoiceAnswers(PrimaryChoices(), c.primary, true,
                              [&](DisorderChoice chosen) { return PrimaryFeedback(c, chosen); }) +
                "\n" + GeneralFeedback(c) + "\n}\n\n";
        }
        if (set.parts.compensation && c.compensation) {
            const CompensationPart& part = *c.compensation;
            gift +=
                Title(c, "expected compensation") + Stem(c) + GiftEscape(CompensationPrompt(part)) +
                " {#\n=" + ExamNumber(part.expected) + ':' + ExamNumber(part.tolerance) + " #" +
                GiftEscape(CompensationRightFeedback(part)) + "\n" + GeneralFeedback(c) + "\n}\n\n";
        }
        if (set.parts.secondDisorder) {
            for (const SecondDisorderPart& part : c.secondDisorders) {
                const std::string what =
                    part.reading.empty() ? "second disorder" : "second disorder, " + part.reading;
                gift += Title(c, what.c_str()) + Stem(c) + GiftEscape(SecondDisorderPrompt(part)) +
                        " {" +
                        ChoiceAnswers(SecondDisorderChoices(), part.answer, false,
                                      [&](DisorderChoice chosen) {
                                          return SecondDisorderFeedback(part, chosen);
                                      }) +
                        "\n" + GeneralFeedback(c) + "\n}\n\n";
            }
        }
    }
    return gift;
}

}  // namespace tolvane
