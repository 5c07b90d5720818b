// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/qti_package_export.h"

#include <functional>
#include <string_view>
#include <vector>

#include "output/escaped_text.h"
#include "output/exam_texts.h"
#include "output/zip_archive.h"

namespace tolvane {
namespace {

// A choice interaction of the item with its response. Every wrong choice of
// a part earns the same words, so a part has two feedbacks: RIGHT and WRONG.
struct ChoicePart {
    std::string response;  // PRIMARY, SECOND, SECOND_ACUTE, SECOND_CHRONIC
    std::string prompt;
    const std::vector<DisorderChoice>* choices;
    DisorderChoice right;
    bool asPrimary;
    std::string rightFeedback;
    std::string wrongFeedback;
};

// A text-entry interaction for a number: COMPENSATION or SBE.
struct NumberPart {
    std::string response;
    const CompensationPart* part;
};

std::vector<NumberPart> NumberParts(const ExamCase& c, const ExamParts& parts) {
    std::vector<NumberPart> out;
    if (parts.compensation && c.compensation) out.push_back({"COMPENSATION", &*c.compensation});
    if (parts.baseExcess) out.push_back({"SBE", &c.baseExcess});
    for (const ElectrolytePart& part : ElectrolyteParts(c, parts))
        out.push_back({part.response, part.part});
    return out;
}

DisorderChoice AnyWrong(const std::vector<DisorderChoice>& choices, DisorderChoice right) {
    return choices.front() == right ? choices.back() : choices.front();
}

std::vector<ChoicePart> ChoiceParts(const ExamCase& c, const ExamParts& parts,
                                    ExamFeedback feedback) {
    std::vector<ChoicePart> out;
    if (parts.primary) {
        const auto& choices = PrimaryChoices();
        out.push_back({"PRIMARY", PrimaryPrompt(), &choices, c.primary, true,
                       PrimaryFeedback(c, c.primary, feedback),
                       PrimaryFeedback(c, AnyWrong(choices, c.primary), feedback)});
    }
    if (parts.secondDisorder) {
        const auto& choices = SecondDisorderChoices();
        for (const SecondDisorderPart& second : c.secondDisorders) {
            const char* response = second.reading.empty()      ? "SECOND"
                                   : second.reading == "acute" ? "SECOND_ACUTE"
                                                               : "SECOND_CHRONIC";
            out.push_back(
                {response, SecondDisorderPrompt(second), &choices, second.answer, false,
                 SecondDisorderFeedback(second, second.answer, feedback),
                 SecondDisorderFeedback(second, AnyWrong(choices, second.answer), feedback)});
        }
    }
    return out;
}

void AppendFeedbackOutcome(std::string& out, const std::string& identifier) {
    out +=
        "<setOutcomeValue identifier=\"FEEDBACK\"><multiple><variable "
        "identifier=\"FEEDBACK\"/><baseValue baseType=\"identifier\">";
    out += identifier;
    out += "</baseValue></multiple></setOutcomeValue>";
}

constexpr const char* kAddScore =
    "<setOutcomeValue identifier=\"SCORE\"><sum><variable identifier=\"SCORE\"/><baseValue "
    "baseType=\"float\">1</baseValue></sum></setOutcomeValue>";

// Nothing for an empty text: the set gives no feedback.
void AppendModalFeedback(std::string& out, const std::string& identifier, const std::string& text) {
    if (text.empty()) return;
    out += "  <modalFeedback outcomeIdentifier=\"FEEDBACK\" identifier=\"";
    out += identifier;
    out += "\" showHide=\"show\"><p>";
    AppendXmlEscaped(out, text);
    out += "</p></modalFeedback>\n";
}

void AppendDeclarations(std::string& out, const std::vector<ChoicePart>& choiceParts,
                        const std::vector<NumberPart>& numbers) {
    for (const ChoicePart& part : choiceParts) {
        out += "  <responseDeclaration identifier=\"" + part.response +
               "\" cardinality=\"single\" baseType=\"identifier\"><correctResponse><value>" +
               ChoiceIdentifier(part.right, part.asPrimary) +
               "</value></correctResponse></responseDeclaration>\n";
    }
    for (const NumberPart& number : numbers) {
        out += "  <responseDeclaration identifier=\"" + number.response +
               "\" cardinality=\"single\" baseType=\"float\"><correctResponse><value>" +
               ExamNumber(number.part->expected) +
               "</value></correctResponse></responseDeclaration>\n";
    }
    out +=
        "  <outcomeDeclaration identifier=\"SCORE\" cardinality=\"single\" "
        "baseType=\"float\"><defaultValue><value>0</value></defaultValue>"
        "</outcomeDeclaration>\n"
        "  <outcomeDeclaration identifier=\"FEEDBACK\" cardinality=\"multiple\" "
        "baseType=\"identifier\"/>\n";
}

void AppendBody(std::string& out, const ExamCase& c, const std::vector<ChoicePart>& choiceParts,
                const std::vector<NumberPart>& numbers) {
    out += "  <itemBody>\n    <p>";
    bool first = true;
    for (const std::string& line : ExamCaseStemLines(c)) {
        if (!first) out += "<br/>";
        first = false;
        AppendXmlEscaped(out, line);
    }
    out += "</p>\n";
    for (const ChoicePart& part : choiceParts) {
        out += "    <choiceInteraction responseIdentifier=\"" + part.response +
               "\" shuffle=\"false\" maxChoices=\"1\">\n      <prompt>";
        AppendXmlEscaped(out, part.prompt);
        out += "</prompt>\n";
        for (const DisorderChoice choice : *part.choices) {
            out += "      <simpleChoice identifier=\"" + ChoiceIdentifier(choice, part.asPrimary) +
                   "\">";
            AppendXmlEscaped(out, ChoiceLabel(choice, part.asPrimary));
            out += "</simpleChoice>\n";
        }
        out += "    </choiceInteraction>\n";
    }
    for (const NumberPart& number : numbers) {
        out += "    <p>";
        AppendXmlEscaped(out, CompensationPrompt(*number.part));
        out += " <textEntryInteraction responseIdentifier=\"" + number.response +
               "\" expectedLength=\"8\"/></p>\n";
    }
    out += "  </itemBody>\n";
}

// A point for each right part, and the feedback of each part and the
// general feedback shown after the attempt.
void AppendResponseProcessing(std::string& out, const std::vector<ChoicePart>& choiceParts,
                              const std::vector<NumberPart>& numbers) {
    out += "  <responseProcessing>\n";
    for (const ChoicePart& part : choiceParts) {
        out += "    <responseCondition><responseIf><match><variable identifier=\"" + part.response +
               "\"/><correct identifier=\"" + part.response + "\"/></match>";
        out += kAddScore;
        AppendFeedbackOutcome(out, part.response + "_RIGHT");
        out += "</responseIf><responseElse>";
        AppendFeedbackOutcome(out, part.response + "_WRONG");
        out += "</responseElse></responseCondition>\n";
    }
    for (const NumberPart& number : numbers) {
        const std::string& id = number.response;
        const std::string tolerance = ExamNumber(number.part->tolerance);
        out += "    <responseCondition><responseIf><isNull><variable identifier=\"" + id +
               "\"/></isNull>";
        AppendFeedbackOutcome(out, id + "_WRONG");
        out += "</responseIf><responseElseIf><equal toleranceMode=\"absolute\" tolerance=\"" +
               tolerance + " " + tolerance + "\"><variable identifier=\"" + id +
               "\"/><correct identifier=\"" + id + "\"/></equal>";
        out += kAddScore;
        AppendFeedbackOutcome(out, id + "_RIGHT");
        out += "</responseElseIf><responseElse>";
        AppendFeedbackOutcome(out, id + "_WRONG");
        out += "</responseElse></responseCondition>\n";
    }
    out += "    ";
    AppendFeedbackOutcome(out, "GENERAL");
    out += "\n  </responseProcessing>\n";
}

}  // namespace

std::string QtiItemPath(int number) { return "items/case-" + std::to_string(number) + ".xml"; }

std::string QtiAssessmentItem(const ExamCase& c, const ExamParts& parts, ExamFeedback feedback) {
    const std::vector<ChoicePart> choiceParts = ChoiceParts(c, parts, feedback);
    const std::vector<NumberPart> numbers = NumberParts(c, parts);

    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imsqti_v2p1 "
        "http://www.imsglobal.org/xsd/qti/qtiv2p1/imsqti_v2p1.xsd\" identifier=\"case-" +
        std::to_string(c.number) + "\" title=\"" + XmlEscape(CaseTitle(c)) +
        "\" adaptive=\"false\" timeDependent=\"false\">\n";
    AppendDeclarations(out, choiceParts, numbers);
    AppendBody(out, c, choiceParts, numbers);
    AppendResponseProcessing(out, choiceParts, numbers);
    for (const ChoicePart& part : choiceParts) {
        AppendModalFeedback(out, part.response + "_RIGHT", part.rightFeedback);
        AppendModalFeedback(out, part.response + "_WRONG", part.wrongFeedback);
    }
    for (const NumberPart& number : numbers) {
        AppendModalFeedback(out, number.response + "_RIGHT",
                            CompensationRightFeedback(*number.part, feedback));
        AppendModalFeedback(out, number.response + "_WRONG",
                            CompensationWrongFeedback(*number.part, feedback));
    }
    if (const std::string& general = GeneralFeedback(c, feedback); !general.empty()) {
        out +=
            "  <modalFeedback outcomeIdentifier=\"FEEDBACK\" identifier=\"GENERAL\" "
            "showHide=\"show\"><p>";
        AppendLines(out, general, "<br/>", AppendXmlEscaped);
        out += "</p></modalFeedback>\n";
    }
    return out + "</assessmentItem>\n";
}

void WriteQtiManifest(int count, const std::string& title,
                      const std::function<void(std::string_view)>& put) {
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\" "
        "xmlns:imsmd=\"http://ltsc.ieee.org/xsd/LOM\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imscp_v1p1 "
        "http://www.imsglobal.org/xsd/qti/qtiv2p1/qtiv2p1_imscpv1p2_v1p0.xsd\" "
        "identifier=\"tolvane-exam-set\">\n"
        "  <metadata>\n    <schema>QTIv2.1 Package</schema>\n"
        "    <schemaversion>1.0.0</schemaversion>\n"
        "    <imsmd:lom><imsmd:general><imsmd:title><imsmd:string>");
    put(XmlEscape(title));
    put("</imsmd:string></imsmd:title></imsmd:general></imsmd:lom>\n  </metadata>\n"
        "  <organizations/>\n  <resources>\n");
    std::string resource;
    for (int number = 1; number <= count; ++number) {
        const std::string path = QtiItemPath(number);
        resource = "    <resource identifier=\"case-" + std::to_string(number) +
                   "\" type=\"imsqti_item_xmlv2p1\" href=\"" + path + "\">\n      <file href=\"" +
                   path + "\"/>\n    </resource>\n";
        put(resource);
    }
    put("  </resources>\n</manifest>\n");
}

// The manifest and one item per case: the largest set fits one zip.
static_assert(kMaxExamCases + 1 <= kMaxZipEntries);

void WriteQtiPackage(const ExamCases& set, const std::string& title, const ExamSink& sink,
                     const ExamProgress& progress) {
    ZipArchive zip(sink);
    // The items are numbered 1 to count: the manifest that lists them comes
    // first, made as it is deflated.
    zip.Add("imsmanifest.xml", [&](const std::function<void(std::string_view)>& put) {
        WriteQtiManifest(set.count, title, put);
    });
    set.forEach([&](const ExamCase& c) {
        zip.Add(QtiItemPath(c.number), QtiAssessmentItem(c, set.parts, set.feedback));
        TellWritten(progress, c, set.count);
    });
    zip.Finish();
}

std::string QtiPackage(const ExamSet& set, const std::string& title) {
    std::string all;
    WriteQtiPackage(CasesOf(set), title, [&](const std::string& piece) { all += piece; });
    return all;
}

}  // namespace tolvane
