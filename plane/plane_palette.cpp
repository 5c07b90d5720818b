// SPDX-License-Identifier: GPL-3.0-or-later
// The palette of the plane's pictures and the measure of text without fonts.
#include <array>
#include <cmath>

#include "plane/plane_lines.h"
#include "plane/plane_picture.h"

namespace tolvane::plane {

namespace {

constexpr Colour kBackground{0xff, 0xff, 0xff};
constexpr Colour kWhite{0xff, 0xff, 0xff};
constexpr Colour kBlack{0x00, 0x00, 0x00};
constexpr Colour kGrid{0xe3, 0xe6, 0xee};
constexpr Colour kFrame{0x33, 0x33, 0x33};
constexpr Colour kText{0x11, 0x11, 0x11};
constexpr Colour kPoint{0xd0, 0x00, 0x50};
constexpr Colour kIsopleth{0xb0, 0xb0, 0xb0};
constexpr Colour kNormalIsopleth{0x70, 0x70, 0x70};
constexpr Colour kIsoplethLabel{0x55, 0x55, 0x55};
constexpr Colour kTrail{0x80, 0x80, 0x80};
constexpr Colour kGrey{0x80, 0x80, 0x80};

// Each rule's colour, and the same darkened for its name on a faint band.
// Chosen so that every pair stays apart under simulated protanopia and
// deuteranopia as well as in full colour; the two lines that run side by
// side below the normal point (metabolic acidosis and chronic respiratory
// alkalosis) are the green and the wine, far apart in all three.
struct RuleLook {
    CompensationRule rule;
    Colour colour;
    Colour darker;
};

constexpr std::array<RuleLook, 6> kRules = {{
    {CompensationRule::MetabolicAcidosis, {0x11, 0x77, 0x33}, {0x0d, 0x5c, 0x27}},
    {CompensationRule::MetabolicAlkalosis, {0xee, 0x33, 0x77}, {0xb7, 0x27, 0x5c}},
    {CompensationRule::AcuteRespiratoryAcidosis, {0x00, 0x77, 0xbb}, {0x00, 0x5c, 0x90}},
    {CompensationRule::ChronicRespiratoryAcidosis, {0x33, 0x22, 0x88}, {0x27, 0x1a, 0x69}},
    {CompensationRule::AcuteRespiratoryAlkalosis, {0x99, 0x77, 0x00}, {0x76, 0x5c, 0x00}},
    {CompensationRule::ChronicRespiratoryAlkalosis, {0x88, 0x22, 0x55}, {0x69, 0x1a, 0x41}},
}};

const RuleLook& LookOf(CompensationRule rule) {
    for (const RuleLook& look : kRules)
        if (look.rule == rule) return look;
    return kRules[0];
}

Colour WithAlpha(Colour colour, int alpha) {
    colour.alpha = static_cast<std::uint8_t>(alpha);
    return colour;
}

Colour RuleOf(const Style& style) { return style.rule ? LookOf(*style.rule).colour : kGrey; }

// A rule's line: dashed short for an acute rule, solid otherwise.
Pen RulePen(const Style& style, Colour colour, double width) {
    const bool dashed = style.rule && IsDashed(*style.rule);
    return {false, colour, width, dashed ? Dash::Short : Dash::Solid, true};
}

Pen Hair(Colour colour, Dash dash = Dash::Solid) { return {false, colour, 0.0, dash, false}; }

Pen Stroke(Colour colour, double width, Dash dash = Dash::Solid) {
    return {false, colour, width, dash, false};
}

constexpr Pen kNoPen{true, {}, 0.0, Dash::Solid, false};

}  // namespace

Colour RuleColour(CompensationRule rule) { return LookOf(rule).colour; }

Colour Lighter(Colour colour, double share) {
    const auto mix = [share](int c) {
        return static_cast<std::uint8_t>(std::lround(255 - (255 - c) * share));
    };
    return {mix(colour.red), mix(colour.green), mix(colour.blue)};
}

Pen PenOf(const Style& style, double s) {
    switch (style.role) {
        case Role::Grid:
            return Hair(kGrid);
        case Role::ZeroLine:
            return Hair(kFrame, Dash::Dotted);
        case Role::Isopleth:
        case Role::LegendIsopleth:
            return Hair(kIsopleth, Dash::Dashed);
        case Role::NormalIsopleth:
            return {false, kNormalIsopleth, 1.6 * s, Dash::Dashed, true};
        case Role::RuleBeyond:
            return RulePen(style, Lighter(RuleOf(style)), 1.5 * s);
        case Role::Rule:
            return RulePen(style, RuleOf(style), 2.5 * s);
        case Role::Frame:
            return Stroke(kFrame, 1.0);
        case Role::TrailStep:
            return Hair(kTrail, Dash::Dotted);
        case Role::ExpectedLink:
            return Hair(kText, Dash::Dotted);
        case Role::ExpectedMark:
        case Role::LegendMark:
            return Stroke(kText, 1.5 * s);
        case Role::StatusDisc:
            // Hollow and dashed when the pH disagrees: a place for pCO2 and
            // [HCO3], not a case.
            return style.consistent ? Stroke(kWhite, 2 * s) : Stroke(kText, 1.5 * s, Dash::Dashed);
        case Role::StatusRing:
            return Stroke(style.consistent ? kPoint : kText, 1.5 * s);
        case Role::NormalBox:
            return Stroke(kGrey, 1.2 * s);
        case Role::LegendBeyond:
            return Stroke(Lighter(kText), 1.5 * s);
        default:
            return kNoPen;
    }
}

Fill FillOf(const Style& style) {
    switch (style.role) {
        case Role::Background:
            return {false, kBackground};
        case Role::Band:
        case Role::LegendFill:
            return {false, WithAlpha(RuleOf(style), style.alpha)};
        case Role::LabelGround:
        case Role::StatusGround:
            return {false, WithAlpha(kWhite, style.alpha)};
        case Role::NormalPoint:
            return {false, kBlack};
        case Role::TrailDot:
            return {false, WithAlpha(kTrail, style.alpha)};
        case Role::ExpectedMark:
            return {false, kWhite};
        case Role::StatusDisc:
            return {false, style.consistent ? kPoint : kWhite};
        case Role::NormalBox:
            return {false, WithAlpha(kGrey, style.alpha)};
        default:
            return {};
    }
}

Colour InkOf(const Style& style) {
    switch (style.role) {
        case Role::Tick:
            return kFrame;
        case Role::IsoplethLabel:
            return kIsoplethLabel;
        case Role::LineLabel:
            return style.darker
                       ? LookOf(style.rule.value_or(CompensationRule::MetabolicAcidosis)).darker
                       : RuleOf(style);
        case Role::StatusLabel:
            return style.consistent ? kPoint : kText;
        case Role::AnswerLabel:
            return style.student ? Colour{0, 0, 192} : Colour{0, 128, 0};
        default:
            return kText;
    }
}

bool Smoothed(Role role, double devicePixelRatio) {
    if (role == Role::Band) return false;
    // One device pixel is too fine for smoothing to show on a dense screen,
    // and it would cost a quarter of the picture.
    if (role == Role::Isopleth || role == Role::NormalIsopleth) return devicePixelRatio < 2;
    return true;
}

TextMeasure ApproximateMeasure() {
    const auto width = [](const std::string& text, const Font& font) {
        std::size_t characters = 0;
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++characters;  // UTF-8 leads
        return static_cast<double>(characters) * font.pixels * (font.bold ? 0.66 : 0.6);
    };
    return {[width](const std::string& text, const Font& font) {
                return Size{width(text, font), std::ceil(font.pixels * 1.17)};
            },
            width};
}

}  // namespace tolvane::plane
