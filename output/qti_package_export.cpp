// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/qti_package_export.h"

#include <vector>

#include "output/exam_texts.h"
#include "output/xml_text.h"
#include "output/zip_archive.h"

namespace tolvane {
namespace {

// An interaction of the item with its response and the feedback it can earn.
struct ChoicePart {
    std::string response;  // PRIMARY, SECOND, SECOND_ACUTE, SECOND_CHRONIC
    std::string prompt;
    std::vector<DisorderChoice> choices;
    DisorderChoice right;
    bool asPrimary;
    std::vector<std::string> feedback;  // one per choice
};

std::vector<ChoicePart> ChoiceParts(const ExamCase& c, const ExamParts& parts) {
    std::vector<ChoicePart> out;
    if (parts.primary) {
        ChoicePart part{"PRIMARY", PrimaryPrompt(), PrimaryChoices(), c.primary, true, {}};
        for (const DisorderChoice choice : part.choices)
            part.feedback.push_back(PrimaryFeedback(c, choice));
        out.push_back(std::move(part));
    }
    if (parts.secondDisorder) {
        for (const SecondDisorderPart& second : c.secondDisorders) {
            const std::string response = second.reading.empty()      ? "SECOND"
                                         : second.reading == "acute" ? "SECOND_ACUTE"
                                                                     : "SECOND_CHRONIC";
            ChoicePart part{response,
                            SecondDisorderPrompt(second),
                            SecondDisorderChoices(),
                            second.answer,
                            false,
                            {}};
            for (const DisorderChoice choice : part.choices)
                part.feedback.push_back(SecondDisorderFeedback(second, choice));
            out.push_back(std::move(part));
        }
    }
    return out;
}

std::string Value(const std::string& text) { return "<value>" + XmlEscape(text) + "</value>"; }

std::string AddFeedback(const std::string& identifier) {
    return "<setOutcomeValue identifier=\"FEEDBACK\"><multiple><variable "
           "identifier=\"FEEDBACK\"/><baseValue baseType=\"identifier\">" +
           identifier + "</baseValue></multiple></setOutcomeValue>";
}

std::string AddScore() {
    return "<setOutcomeValue identifier=\"SCORE\"><sum><variable identifier=\"SCORE\"/><baseValue "
           "baseType=\"float\">1</baseValue></sum></setOutcomeValue>";
}

std::string ModalFeedback(const std::string& identifier, const std::string& text) {
    return "  <modalFeedback outcomeIdentifier=\"FEEDBACK\" identifier=\"" + identifier +
           "\" showHide=\"show\"><p>" + XmlEscape(text) + "</p></modalFeedback>\n";
}

}  // namespace

std::string QtiItemPath(const ExamCase& c) {
    return "items/case-" + std::to_string(c.number) + ".xml";
}

std::string QtiAssessmentItem(const ExamCase& c, const ExamParts& parts) {
    const std::vector<ChoicePart> choiceParts = ChoiceParts(c, parts);
    const CompensationPart* number =
        parts.compensation && c.compensation ? &*c.compensation : nullptr;

    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imsqti_v2p1 "
        "http://www.imsglobal.org/xsd/qti/qtiv2p1/imsqti_v2p1.xsd\" identifier=\"case-" +
        std::to_string(c.number) + "\" title=\"" + XmlEscape(CaseTitle(c)) +
        "\" adaptive=\"false\" timeDependent=\"false\">\n";
    for (const ChoicePart& part : choiceParts) {
        xml += "  <responseDeclaration identifier=\"" + part.response +
               "\" cardinality=\"single\" baseType=\"identifier\"><correctResponse>" +
               Value(ChoiceIdentifier(part.right, part.asPrimary)) +
               "</correctResponse></responseDeclaration>\n";
    }
    if (number) {
        xml +=
            "  <responseDeclaration identifier=\"COMPENSATION\" cardinality=\"single\" "
            "baseType=\"float\"><correctResponse>" +
            Value(ExamNumber(number->expected)) + "</correctResponse></responseDeclaration>\n";
    }
    xml +=
        "  <outcomeDeclaration identifier=\"SCORE\" cardinality=\"single\" "
        "baseType=\"float\"><defaultValue><value>0</value></defaultValue></outcomeDeclaration>\n"
        "  <outcomeDeclaration identifier=\"FEEDBACK\" cardinality=\"multiple\" "
        "baseType=\"identifier\"/>\n";

    xml += "  <itemBody>\n    <p>";
    bool first = true;
    for (const std::string& line : ExamStemLines(c.working.status)) {
        if (!first) xml += "<br/>";
        first = false;
        xml += XmlEscape(line);
    }
    xml += "</p>\n";
    for (const ChoicePart& part : choiceParts) {
        xml += "    <choiceInteraction responseIdentifier=\"" + part.response +
               "\" shuffle=\"false\" maxChoices=\"1\">\n      <prompt>" + XmlEscape(part.prompt) +
               "</prompt>\n";
        for (const DisorderChoice choice : part.choices) {
            xml += "      <simpleChoice identifier=\"" + ChoiceIdentifier(choice, part.asPrimary) +
                   "\">" + XmlEscape(ChoiceLabel(choice, part.asPrimary)) + "</simpleChoice>\n";
        }
        xml += "    </choiceInteraction>\n";
    }
    if (number) {
        xml += "    <p>" + XmlEscape(CompensationPrompt(*number)) +
               " <textEntryInteraction responseIdentifier=\"COMPENSATION\" "
               "expectedLength=\"8\"/></p>\n";
    }
    xml += "  </itemBody>\n  <responseProcessing>\n";
    for (const ChoicePart& part : choiceParts) {
        xml += "    <responseCondition><responseIf><match><variable identifier=\"" + part.response +
               "\"/><correct identifier=\"" + part.response + "\"/></match>" + AddScore() +
               "</responseIf></responseCondition>\n";
        for (const DisorderChoice choice : part.choices) {
            const std::string id = ChoiceIdentifier(choice, part.asPrimary);
            xml += "    <responseCondition><responseIf><match><variable identifier=\"" +
                   part.response + "\"/><baseValue baseType=\"identifier\">" + id +
                   "</baseValue></match>" + AddFeedback(part.response + "_" + id) +
                   "</responseIf></responseCondition>\n";
        }
    }
    if (number) {
        const std::string tolerance = ExamNumber(number->tolerance);
        xml +=
            "    <responseCondition><responseIf><isNull><variable "
            "identifier=\"COMPENSATION\"/></isNull>" +
            AddFeedback("COMPENSATION_WRONG") +
            "</responseIf><responseElseIf><equal toleranceMode=\"absolute\" tolerance=\"" +
            tolerance + " " + tolerance +
            "\"><variable identifier=\"COMPENSATION\"/><correct "
            "identifier=\"COMPENSATION\"/></equal>" +
            AddScore() + AddFeedback("COMPENSATION_RIGHT") + "</responseElseIf><responseElse>" +
            AddFeedback("COMPENSATION_WRONG") + "</responseElse></responseCondition>\n";
    }
    xml +=
        "    <setOutcomeValue identifier=\"FEEDBACK\"><multiple><variable "
        "identifier=\"FEEDBACK\"/><baseValue "
        "baseType=\"identifier\">GENERAL</baseValue></multiple></setOutcomeValue>\n";
    xml += "  </responseProcessing>\n";

    for (const ChoicePart& part : choiceParts) {
        for (std::size_t i = 0; i < part.choices.size(); ++i) {
            xml += ModalFeedback(
                part.response + "_" + ChoiceIdentifier(part.choices[i], part.asPrimary),
                part.prompt + " " + ChoiceLabel(part.choices[i], part.asPrimary) + ". " +
                    part.feedback[i]);
        }
    }
    if (number) {
        xml += ModalFeedback("COMPENSATION_RIGHT", CompensationRightFeedback(*number));
        xml += ModalFeedback("COMPENSATION_WRONG", CompensationWrongFeedback(*number));
    }
    xml +=
        "  <modalFeedback outcomeIdentifier=\"FEEDBACK\" identifier=\"GENERAL\" "
        "showHide=\"show\"><p>";
    first = true;
    for (const std::string& line : GeneralFeedbackLines(c)) {
        if (!first) xml += "<br/>";
        first = false;
        xml += XmlEscape(line);
    }
    xml += "</p></modalFeedback>\n</assessmentItem>\n";
    return xml;
}

std::string QtiManifest(const ExamSet& set) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\" "
        "xmlns:imsmd=\"http://ltsc.ieee.org/xsd/LOM\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imscp_v1p1 "
        "http://www.imsglobal.org/xsd/qti/qtiv2p1/qtiv2p1_imscpv1p2_v1p0.xsd\" "
        "identifier=\"tolvane-exam-set\">\n"
        "  <metadata>\n    <schema>QTIv2.1 Package</schema>\n"
        "    <schemaversion>1.0.0</schemaversion>\n  </metadata>\n"
        "  <organizations/>\n  <resources>\n";
    for (const ExamCase& c : set.cases) {
        const std::string path = QtiItemPath(c);
        xml += "    <resource identifier=\"case-" + std::to_string(c.number) +
               "\" type=\"imsqti_item_xmlv2p1\" href=\"" + path + "\">\n      <file href=\"" +
               path + "\"/>\n    </resource>\n";
    }
    return xml + "  </resources>\n</manifest>\n";
}

std::string QtiPackage(const ExamSet& set) {
    ZipArchive zip;
    zip.Add("imsmanifest.xml", QtiManifest(set));
    for (const ExamCase& c : set.cases) zip.Add(QtiItemPath(c), QtiAssessmentItem(c, set.parts));
    return zip.Finish();
}

}  // namespace tolvane
