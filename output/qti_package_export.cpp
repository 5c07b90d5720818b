// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/qti_package_export.h"

#include <vector>

#include "output/exam_texts.h"
#include "output/xml_text.h"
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

DisorderChoice AnyWrong(const std::vector<DisorderChoice>& choices, DisorderChoice right) {
    return choices.front() == right ? choices.back() : choices.front();
}

std::vector<ChoicePart> ChoiceParts(const ExamCase& c, const ExamParts& parts) {
    std::vector<ChoicePart> out;
    if (parts.primary) {
        const auto& choices = PrimaryChoices();
        out.push_back({"PRIMARY", PrimaryPrompt(), &choices, c.primary, true,
                       PrimaryFeedback(c, c.primary),
                       PrimaryFeedback(c, AnyWrong(choices, c.primary))});
    }
    if (parts.secondDisorder) {
        const auto& choices = SecondDisorderChoices();
        for (const SecondDisorderPart& second : c.secondDisorders) {
            const char* response = second.reading.empty()      ? "SECOND"
                                   : second.reading == "acute" ? "SECOND_ACUTE"
                                                               : "SECOND_CHRONIC";
            out.push_back({response, SecondDisorderPrompt(second), &choices, second.answer, false,
                           SecondDisorderFeedback(second, second.answer),
                           SecondDisorderFeedback(second, AnyWrong(choices, second.answer))});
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

void AppendModalFeedback(std::string& out, const std::string& identifier, const std::string& text) {
    out += "  <modalFeedback outcomeIdentifier=\"FEEDBACK\" identifier=\"";
    out += identifier;
    out += "\" showHide=\"show\"><p>";
    AppendXmlEscaped(out, text);
    out += "</p></modalFeedback>\n";
}

void AppendDeclarations(std::string& out, const std::vector<ChoicePart>& choiceParts,
                        const CompensationPart* number) {
    for (const ChoicePart& part : choiceParts) {
        out += "  <responseDeclaration identifier=\"" + part.response +
               "\" cardinality=\"single\" baseType=\"identifier\"><correctResponse><value>" +
               ChoiceIdentifier(part.right, part.asPrimary) +
               "</value></correctResponse></responseDeclaration>\n";
    }
    if (number) {
        out +=
            "  <responseDeclaration identifier=\"COMPENSATION\" cardinality=\"single\" "
            "baseType=\"float\"><correctResponse><value>" +
            ExamNumber(number->expected) + "</value></correctResponse></responseDeclaration>\n";
    }
    out +=
        "  <outcomeDeclaration identifier=\"SCORE\" cardinality=\"single\" "
        "baseType=\"float\"><defaultValue><value>0</value></defaultValue>"
        "</outcomeDeclaration>\n"
        "  <outcomeDeclaration identifier=\"FEEDBACK\" cardinality=\"multiple\" "
        "baseType=\"identifier\"/>\n";
}

void AppendBody(std::string& out, const ExamCase& c, const std::vector<ChoicePart>& choiceParts,
                const CompensationPart* number) {
    out += "  <itemBody>\n    <p>";
    bool first = true;
    for (const std::string& line : ExamStemLines(c.working.status)) {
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
    if (number) {
        out += "    <p>";
        AppendXmlEscaped(out, CompensationPrompt(*number));
        out +=
            " <textEntryInteraction responseIdentifier=\"COMPENSATION\" "
            "expectedLength=\"8\"/></p>\n";
    }
    out += "  </itemBody>\n";
}

// A point for each right part, and the feedback of each part and the
// general feedback shown after the attempt.
void AppendResponseProcessing(std::string& out, const std::vector<ChoicePart>& choiceParts,
                              const CompensationPart* number) {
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
    if (number) {
        const std::string tolerance = ExamNumber(number->tolerance);
        out +=
            "    <responseCondition><responseIf><isNull><variable "
            "identifier=\"COMPENSATION\"/></isNull>";
        AppendFeedbackOutcome(out, "COMPENSATION_WRONG");
        out += "</responseIf><responseElseIf><equal toleranceMode=\"absolute\" tolerance=\"" +
               tolerance + " " + tolerance +
               "\"><variable identifier=\"COMPENSATION\"/><correct "
               "identifier=\"COMPENSATION\"/></equal>";
        out += kAddScore;
        AppendFeedbackOutcome(out, "COMPENSATION_RIGHT");
        out += "</responseElseIf><responseElse>";
        AppendFeedbackOutcome(out, "COMPENSATION_WRONG");
        out += "</responseElse></responseCondition>\n";
    }
    out += "    ";
    AppendFeedbackOutcome(out, "GENERAL");
    out += "\n  </responseProcessing>\n";
}

}  // namespace

std::string QtiItemPath(const ExamCase& c) {
    return "items/case-" + std::to_string(c.number) + ".xml";
}

std::string QtiAssessmentItem(const ExamCase& c, const ExamParts& parts) {
    const std::vector<ChoicePart> choiceParts = ChoiceParts(c, parts);
    const CompensationPart* number =
        parts.compensation && c.compensation ? &*c.compensation : nullptr;

    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imsqti_v2p1 "
        "http://www.imsglobal.org/xsd/qti/qtiv2p1/imsqti_v2p1.xsd\" identifier=\"case-" +
        std::to_string(c.number) + "\" title=\"" + XmlEscape(CaseTitle(c)) +
        "\" adaptive=\"false\" timeDependent=\"false\">\n";
    AppendDeclarations(out, choiceParts, number);
    AppendBody(out, c, choiceParts, number);
    AppendResponseProcessing(out, choiceParts, number);
    for (const ChoicePart& part : choiceParts) {
        AppendModalFeedback(out, part.response + "_RIGHT", part.rightFeedback);
        AppendModalFeedback(out, part.response + "_WRONG", part.wrongFeedback);
    }
    if (number) {
        AppendModalFeedback(out, "COMPENSATION_RIGHT", CompensationRightFeedback(*number));
        AppendModalFeedback(out, "COMPENSATION_WRONG", CompensationWrongFeedback(*number));
    }
    out +=
        "  <modalFeedback outcomeIdentifier=\"FEEDBACK\" identifier=\"GENERAL\" "
        "showHide=\"show\"><p>";
    AppendLines(out, c.workingText, "<br/>", AppendXmlEscaped);
    out += "</p></modalFeedback>\n</assessmentItem>\n";
    return out;
}

std::string QtiManifest(const ExamSet& set) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imscp_v1p1 "
        "http://www.imsglobal.org/xsd/qti/qtiv2p1/qtiv2p1_imscpv1p2_v1p0.xsd\" "
        "identifier=\"tolvane-exam-set\">\n"
        "  <metadata>\n    <schema>QTIv2.1 Package</schema>\n"
        "    <schemaversion>1.0.0</schemaversion>\n  </metadata>\n"
        "  <organizations/>\n  <resources>\n";
    for (const ExamCase& c : set.cases) {
        const std::string path = QtiItemPath(c);
        out += "    <resource identifier=\"case-" + std::to_string(c.number) +
               "\" type=\"imsqti_item_xmlv2p1\" href=\"" + path + "\">\n      <file href=\"" +
               path + "\"/>\n    </resource>\n";
    }
    return out + "  </resources>\n</manifest>\n";
}

void WriteQtiPackage(const ExamSet& set, const ExamSink& sink) {
    ZipArchive zip(sink);
    zip.Add("imsmanifest.xml", QtiManifest(set));
    for (const ExamCase& c : set.cases) zip.Add(QtiItemPath(c), QtiAssessmentItem(c, set.parts));
    zip.Finish();
}

std::string QtiPackage(const ExamSet& set) {
    std::string all;
    WriteQtiPackage(set, [&](const std::string& piece) { all += piece; });
    return all;
}

}  // namespace tolvane
