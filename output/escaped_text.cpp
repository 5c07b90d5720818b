// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/escaped_text.h"

namespace tolvane {

void AppendXmlEscaped(std::string& out, std::string_view text) {
    static constexpr SpecialCharacters kSpecial("&<>\"'");
    AppendEscaped(out, text, kSpecial, [](std::string& o, char ch) {
        switch (ch) {
            case '&':
                o += "&amp;";
                break;
            case '<':
                o += "&lt;";
                break;
            case '>':
                o += "&gt;";
                break;
            case '"':
                o += "&quot;";
                break;
            default:
                o += "&apos;";
                break;
        }
    });
}

std::string XmlEscape(std::string_view text) {
    std::string out;
    AppendXmlEscaped(out, text);
    return out;
}

}  // namespace tolvane
