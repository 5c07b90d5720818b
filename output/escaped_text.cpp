// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/escaped_text.h"

namespace tolvane {

bool AppendMarkupEntity(std::string& out, char ch) {
    switch (ch) {
        case '&':
            out += "&amp;";
            return true;
        case '<':
            out += "&lt;";
            return true;
        case '>':
            out += "&gt;";
            return true;
        default:
            return false;
    }
}

void AppendXmlEscaped(std::string& out, std::string_view text) {
    static constexpr SpecialCharacters kSpecial("&<>\"'");
    AppendEscaped(out, text, kSpecial, [](std::string& o, char ch) {
        if (AppendMarkupEntity(o, ch)) return;
        o += ch == '"' ? "&quot;" : "&apos;";
    });
}

std::string XmlEscape(std::string_view text) {
    std::string out;
    AppendXmlEscaped(out, text);
    return out;
}

}  // namespace tolvane
