// SPDX-License-Identifier: GPL-3.0-or-later
#include "plane/svg_writer.h"

#include <cstdio>
#include <locale>
#include <sstream>
#include <type_traits>

#include "engine/formats.h"
#include "output/escaped_text.h"

namespace tolvane::plane {

namespace {

// A coordinate to two decimals: far finer than a pixel, and short.
std::string N(double value) { return FormatTrimmed(value, 2); }

std::string Hex(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

std::string Opacity(const char* name, Colour c) {
    if (c.alpha == 255) return {};
    return std::string(" ") + name + "=\"" + N(c.alpha / 255.0) + "\"";
}

std::string StrokeOf(const Pen& pen) {
    if (pen.none) return " stroke=\"none\"";
    std::string out = " stroke=\"" + Hex(pen.colour) + "\"" + Opacity("stroke-opacity", pen.colour);
    // A hairline stays one pixel however the picture is scaled.
    const double width = pen.width > 0 ? pen.width : 1.0;
    out += " stroke-width=\"" + N(width) + "\"";
    if (pen.width <= 0) out += " vector-effect=\"non-scaling-stroke\"";
    const auto dashes = [&](double on, double off) {
        return " stroke-dasharray=\"" + N(on * width) + " " + N(off * width) + "\"";
    };
    if (pen.dash == Dash::Dashed) out += dashes(4, 2);
    if (pen.dash == Dash::Dotted) out += dashes(1, 2);
    if (pen.dash == Dash::Short) out += dashes(3, 2);
    out += pen.flatCap ? " stroke-linecap=\"butt\"" : " stroke-linecap=\"square\"";
    return out;
}

std::string FillAttributes(const Fill& fill) {
    if (fill.none) return " fill=\"none\"";
    return " fill=\"" + Hex(fill.colour) + "\"" + Opacity("fill-opacity", fill.colour);
}

// The baseline of a text in its box: DejaVu Sans rises 0.93 and falls 0.24
// of its size about it.
double Baseline(const TextItem& text) {
    const double size = text.font.pixels;
    if (text.align & kAlignTop) return text.box.top + 0.93 * size;
    if (text.align & kAlignBottom) return text.box.Bottom() - 0.24 * size;
    return text.box.Center().y + 0.35 * size;
}

void Write(std::ostringstream& out, const LineItem& line, double scale) {
    out << "<line x1=\"" << N(line.from.x) << "\" y1=\"" << N(line.from.y) << "\" x2=\""
        << N(line.to.x) << "\" y2=\"" << N(line.to.y) << "\"" << StrokeOf(PenOf(line.style, scale))
        << "/>\n";
}

void Write(std::ostringstream& out, const AreaItem& area, double) {
    if (area.corners.empty()) return;
    out << "<polygon points=\"";
    for (std::size_t i = 0; i < area.corners.size(); ++i)
        out << (i ? " " : "") << N(area.corners[i].x) << "," << N(area.corners[i].y);
    out << "\"" << FillAttributes(FillOf(area.style)) << " stroke=\"none\"/>\n";
}

void Write(std::ostringstream& out, const BoxItem& box, double scale) {
    out << "<rect x=\"" << N(box.rect.left) << "\" y=\"" << N(box.rect.top) << "\" width=\""
        << N(box.rect.width) << "\" height=\"" << N(box.rect.height) << "\"";
    if (box.radius > 0) out << " rx=\"" << N(box.radius) << "\"";
    out << FillAttributes(FillOf(box.style)) << StrokeOf(PenOf(box.style, scale)) << "/>\n";
}

void Write(std::ostringstream& out, const DotItem& dot, double scale) {
    out << "<circle cx=\"" << N(dot.centre.x) << "\" cy=\"" << N(dot.centre.y) << "\" r=\""
        << N(dot.radius) << "\"" << FillAttributes(FillOf(dot.style))
        << StrokeOf(PenOf(dot.style, scale)) << "/>\n";
}

void Write(std::ostringstream& out, const TextItem& text, double) {
    double x = text.box.left;
    const char* anchor = "start";
    if (text.align & kAlignRight) {
        x = text.box.Right();
        anchor = "end";
    }
    if (text.align & kAlignHCenter) {
        x = text.box.Center().x;
        anchor = "middle";
    }
    out << "<text x=\"" << N(x) << "\" y=\"" << N(Baseline(text)) << "\"";
    if (text.style.role == Role::AxisTitleUp)
        out << " transform=\"translate(" << N(text.pivot.x) << " " << N(text.pivot.y)
            << ") rotate(-90)\"";
    out << " text-anchor=\"" << anchor << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\""
        << text.font.pixels << "\"" << (text.font.bold ? " font-weight=\"bold\"" : "") << " fill=\""
        << Hex(InkOf(text.style)) << "\">" << XmlEscaped(text.text) << "</text>\n";
}

}  // namespace

std::string XmlEscaped(const std::string& text) { return XmlEscape(text); }

std::string SvgDocument(const Picture& picture, const std::string& title,
                        const std::string& description) {
    std::ostringstream out;
    // Whole numbers written by the stream too stay as they are in every locale.
    out.imbue(std::locale::classic());
    const std::string width = N(picture.size.width);
    const std::string height = N(picture.size.height);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << width
        << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << " " << height
        << "\" role=\"img\">\n"
        << "<title>" << XmlEscaped(title) << "</title>\n"
        << "<desc>" << XmlEscaped(description) << "</desc>\n";
    for (const Item& item : picture.items)
        std::visit([&](const auto& shown) { Write(out, shown, picture.scale); }, item);
    out << "</svg>\n";
    return out.str();
}

}  // namespace tolvane::plane
