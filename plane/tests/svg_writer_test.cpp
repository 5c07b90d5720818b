// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG writer: a well-formed document, as xmllint reads it, that holds
// each line and text of the described picture.
#include "plane/svg_writer.h"

#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "engine/testing/trial_status.h"
#include "plane/bicarbonate_picture.h"
#include "plane/sbe_picture.h"

namespace tolvane::plane {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// xmllint's verdict on the document, and what it said.
std::pair<int, std::string> Xmllint(const std::string& svg) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("plane-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".svg");
    std::ofstream(file) << svg;
    std::string said;
    std::FILE* pipe = ::popen(("xmllint --noout '" + file.string() + "' 2>&1").c_str(), "r");
    if (pipe == nullptr) return {-1, "no xmllint"};
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        said.append(buffer, got);
    const int status = ::pclose(pipe);
    std::filesystem::remove(file);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

void ExpectHoldsThePicture(const Picture& picture, const std::string& svg) {
    std::size_t lines = 0;
    std::size_t texts = 0;
    for (const Item& item : picture.items) {
        if (std::holds_alternative<LineItem>(item)) ++lines;
        if (const TextItem* text = std::get_if<TextItem>(&item)) {
            ++texts;
            EXPECT_NE(svg.find(">" + XmlEscaped(text->text) + "</text>"), std::string::npos)
                << text->text;
        }
    }
    EXPECT_EQ(Count(svg, "<line "), lines);
    EXPECT_EQ(Count(svg, "<text "), texts);
}

TEST(SvgDocument, IsWellFormedAndHoldsEveryLineAndTextOfEitherView) {
    BicarbonateScene scene;
    scene.status = testing::TrialStatus(60, 14);
    scene.trail = {{40, 24}, {50, 20}};
    SbeScene sbe;
    sbe.status = testing::TrialStatus(60, 14);
    const Picture pictures[] = {
        DescribeBicarbonatePlane(scene, {600, 560}, ApproximateMeasure()),
        DescribeSbePlane(sbe, {800, 700}, ApproximateMeasure()),
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.title);
        const std::string svg =
            SvgDocument(picture, "Acid-base map: <" + picture.title + ">", "pCO2 60 & [HCO3] 14");
        const auto [status, said] = Xmllint(svg);
        EXPECT_EQ(status, 0) << said;
        ExpectHoldsThePicture(picture, svg);
        EXPECT_NE(
            svg.find("<title>Acid-base map: &lt;" + XmlEscaped(picture.title) + "&gt;</title>"),
            std::string::npos);
        EXPECT_NE(svg.find("<desc>pCO2 60 &amp; [HCO3] 14</desc>"), std::string::npos);
        // Sized in pixels, as the picture is.
        EXPECT_NE(
            svg.find("width=\"" + std::to_string(static_cast<int>(picture.size.width)) +
                     "\" height=\"" + std::to_string(static_cast<int>(picture.size.height)) + "\""),
            std::string::npos);
    }
}

// The program's windows run in the user's locale, where printf and streams
// write a decimal comma (de_DE): the plane's texts and the SVG's numbers are
// the same in every locale.
TEST(SvgDocument, ReadsTheSameUnderADecimalCommaLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale here (the test set-up makes one)";
    BicarbonateScene scene;
    scene.status = testing::TrialStatus(60, 14);
    const std::string svg =
        SvgDocument(DescribeBicarbonatePlane(scene, {600, 560}, ApproximateMeasure()), "map", "");
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_NE(svg.find(">7.40</text>"), std::string::npos);  // the normal line of equal pH
    EXPECT_EQ(svg.find(">7,4"), std::string::npos);
    const std::regex comma(R"re(\b(x1|y1|x2|y2|x|y|cx|cy|r|width|height|font-size)="[^"]*,)re");
    EXPECT_FALSE(std::regex_search(svg, comma));
}

TEST(SvgDocument, GivesEachRoleThePalettesColoursAndTurnsTheUprightTitle) {
    BicarbonateScene scene;
    const Picture picture = DescribeBicarbonatePlane(scene, {600, 560}, ApproximateMeasure());
    const std::string svg = SvgDocument(picture, "t", "d");
    // The acute respiratory acidosis line: its blue, dashed short.
    EXPECT_NE(svg.find("stroke=\"#0077bb\" stroke-width=\"2.5\" stroke-dasharray=\"7.5 5\""),
              std::string::npos);
    // Its band, faint.
    EXPECT_NE(svg.find("fill=\"#0077bb\" fill-opacity=\"0.15\""), std::string::npos);
    EXPECT_NE(svg.find("rotate(-90)\" text-anchor=\"middle\""), std::string::npos);
    EXPECT_EQ(XmlEscaped("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
}

}  // namespace
}  // namespace tolvane::plane
