// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wrapped_text.h"

#include <algorithm>

namespace tolvane {

std::string WrappedText(const std::string& text, std::size_t columns,
                        const std::string& lineBreak) {
    std::string out, line;
    const auto endLine = [&] {
        if (!out.empty()) out += lineBreak;
        out += line;
        line.clear();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t wordEnd = std::min(text.find(' ', at), text.size());
        std::string word = text.substr(at, wordEnd - at);
        at = wordEnd + 1;
        if (word.empty()) continue;
        while (word.size() > columns) {
            if (!line.empty()) endLine();
            line = word.substr(0, columns);
            word.erase(0, columns);
            endLine();
        }
        if (!line.empty() && line.size() + 1 + word.size() > columns) endLine();
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) endLine();
    return out;
}

}  // namespace tolvane
