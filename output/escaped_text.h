// SPDX-License-Identifier: GPL-3.0-or-later
// Text escaped for the formats of exam files (XML here, Moodle's HTML and
// GIFT beside their writers), appended to an output. Each escape copies runs
// of plain characters whole: an exam set of ten thousand cases is tens of
// megabytes of escaped text.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tolvane {

// The characters that an escape replaces, looked up by byte.
class SpecialCharacters {
public:
    constexpr explicit SpecialCharacters(std::string_view special) {
        for (const char ch : special) special_[static_cast<unsigned char>(ch)] = true;
    }
    constexpr bool operator()(char ch) const { return special_[static_cast<unsigned char>(ch)]; }

private:
    std::array<bool, 256> special_{};
};

// Appends text with each special character replaced by what replace(out,
// ch) appends, and every other character as it is.
template <typename Replace>
void AppendEscaped(std::string& out, std::string_view text, const SpecialCharacters& special,
                   Replace replace) {
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!special(text[at])) continue;
        out.append(text, from, at - from);
        replace(out, text[at]);
        from = at + 1;
    }
    out.append(text, from);
}

// Appends &, < or > as its entity and says so; false for any other character.
// Every escape of the exam formats starts with these three.
bool AppendMarkupEntity(std::string& out, char ch);

// &, <, > and both quotes as entities, for XML character data and attributes.
void AppendXmlEscaped(std::string& out, std::string_view text);
std::string XmlEscape(std::string_view text);

// Appends the lines of a text joined by "\n", each through escape(out, line),
// with separator between them.
template <typename Escape>
void AppendLines(std::string& out, std::string_view text, std::string_view separator,
                 Escape escape) {
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string_view::npos; from = at + 1) {
        escape(out, text.substr(from, at - from));
        out += separator;
    }
    escape(out, text.substr(from));
}

}  // namespace tolvane
