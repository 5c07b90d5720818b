// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the plane as plain data: what to draw, in drawing order, in
// the picture's pixels, with the mapping that took the plane there. Each
// item names its role (a rule's line or band, a grid line, a label...);
// the painters that draw it (the toolkit's, the SVG writer) give each role
// its pen, fill and font from the palette below, so that they look alike.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/compensation.h"
#include "plane/plane_geometry.h"

namespace tolvane::plane {

enum class Role : std::uint8_t {
    Background,      // box: the picture's ground
    Grid,            // line: a tick's line across the plot
    ZeroLine,        // line: SBE 0, the reference of every Copenhagen rule
    Isopleth,        // line of equal pH
    NormalIsopleth,  // the line of pH 7.40
    Band,            // area: a rule's band, faint
    RuleBeyond,      // line: a rule's line beyond the normal point, lighter
    Rule,            // line: a rule's line
    Frame,           // box: the plot's edge
    LabelGround,     // box: white under a label, `alpha` opaque
    NormalPoint,     // dot
    TrailStep,       // line: from one earlier case to the next
    TrailDot,        // dot: an earlier case, `alpha` opaque
    ExpectedLink,    // line: from the status to a point a hypothesis expects
    ExpectedMark,    // box: that point
    StatusDisc,      // dot: the status
    StatusRing,      // dot: the ring around it
    StatusGround,    // box, rounded: under the status's label
    NormalBox,       // box: the normal range of both components (SBE view)
    LegendFill,      // box: a legend's sample of a band (a rule's or grey)
    LegendIsopleth,  // line: the legend's sample of a line of equal pH
    LegendBeyond,    // line: the legend's sample of a line beyond the normal point
    LegendMark,      // box: the legend's sample of an expected point
    // Texts
    Title,
    Tick,           // an axis's number
    AxisTitle,      // the title under the plot
    AxisTitleUp,    // the title left of the plot, turned to read upward
    IsoplethLabel,  // a pH beside the plot
    LineLabel,      // a rule's name on the plot
    PlainLabel,     // the normal point's and the normal box's words, the M and R
    StatusLabel,    // the status's values
    LegendText,
    AnswerLabel,  // the words beside an answer marked over the picture (Practice's)
};

struct Style {
    Role role = Role::Background;
    std::optional<CompensationRule> rule;  // a rule's colour and dash
    int alpha = 255;                       // how opaque a faint fill is, 0 to 255
    bool consistent = true;                // false: the status's pH disagrees (hollow)
    bool darker = false;                   // a rule's colour darkened, for a name on its band
    bool student = false;                  // an answer's words: the student's, not the program's

    static Style Of(Role role, int alpha = 255) { return {role, std::nullopt, alpha, true, false}; }
    static Style OfRule(Role role, CompensationRule rule, int alpha = 255) {
        return {role, rule, alpha, true, false};
    }
};

struct Font {
    int pixels = 12;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

// Where a text stands in its box, as bits.
enum Align : int {
    kAlignLeft = 0x1,
    kAlignRight = 0x2,
    kAlignHCenter = 0x4,
    kAlignTop = 0x20,
    kAlignBottom = 0x40,
    kAlignVCenter = 0x80,
    kAlignCenter = kAlignHCenter | kAlignVCenter,
};

struct LineItem {
    Point from;
    Point to;
    Style style;
};

struct AreaItem {
    Polygon corners;
    Style style;
};

struct BoxItem {
    Rect rect;
    Style style;
    double radius = 0.0;  // of a rounded box's corners
};

struct DotItem {
    Point centre;
    double radius;
    Style style;
};

// A text in its box; an upright text's box is in a frame turned a quarter
// left about `pivot`.
struct TextItem {
    std::string text;
    Rect box;
    int align;
    Font font;
    Style style;
    Point pivot;
};

using Item = std::variant<LineItem, AreaItem, BoxItem, DotItem, TextItem>;

// The items of a picture as a layout adds them, in drawing order.
struct Items {
    std::vector<Item> list;
    void Add(Item item) { list.push_back(std::move(item)); }
    void Text(std::string text, Rect box, int align, Font font, Style style) {
        list.push_back(TextItem{std::move(text), box, align, font, style, {}});
    }
};

struct Picture {
    Size size;
    double scale = 1.0;  // how much the text and marks are enlarged
    PlaneMapping mapping{{0, 1}, {0, 1}, {}};
    std::string title;
    std::vector<Item> items;
};

// How large a text is when laid out in a font: the painter's own measure,
// so that labels placed by their width stand where the painter draws them.
struct TextMeasure {
    // The laid-out text's box.
    std::function<Size(const std::string&, const Font&)> box;
    // The text's advance along its line.
    std::function<double(const std::string&, const Font&)> advance;
};

// A measure for a picture drawn where no fonts can be asked: DejaVu Sans's
// mean advance per pixel of size.
TextMeasure ApproximateMeasure();

// The palette: each role's pen, fill and text colour.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    bool operator==(const Colour&) const = default;
};

enum class Dash : std::uint8_t {
    Solid,
    Dashed,  // 4 on, 2 off, in pen widths
    Dotted,  // 1 on, 2 off
    Short,   // 3 on, 2 off: a rule's acute line
};

struct Pen {
    bool none = false;
    Colour colour;
    double width = 1.0;  // 0: one device pixel, whatever the scale
    Dash dash = Dash::Solid;
    bool flatCap = false;
};

struct Fill {
    bool none = true;
    Colour colour;
};

// A rule's colour: six colours that stay apart for viewers with a red-green
// colour deficiency as well.
Colour RuleColour(CompensationRule rule);
// The colour mixed with the white ground, opaque.
Colour Lighter(Colour colour, double share = 0.45);

Pen PenOf(const Style& style, double scale);
Fill FillOf(const Style& style);
Colour InkOf(const Style& style);  // a text's colour
// Whether the role's edges are smoothed: not for the faint bands; not for
// the hairlines of equal pH on a screen of twice the density or more.
bool Smoothed(Role role, double devicePixelRatio);

}  // namespace tolvane::plane
