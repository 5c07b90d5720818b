// SPDX-License-Identifier: GPL-3.0-or-later
// Every text that the Interpret command can put into diaglbl, built from the
// diagnosis grammar: a normal or unknown status, a metabolic primary with an
// optional respiratory mix, or a respiratory primary read acutely and
// chronically, each reading with an optional metabolic mix.
#pragma once

#include <set>
#include <string>

namespace tolvane::testing {

inline const std::set<std::string>& DiagnosisTexts() {
    static const std::set<std::string> texts = [] {
        const std::string crlf = "\r\n";
        const char* directions[] = {"acidosis", "alkalosis"};
        std::set<std::string> all{"Normal acid base balance", "Unknown acid-base status"};
        for (const std::string primary : directions) {
            const std::string metabolic = "Primary Metabolic " + primary;
            all.insert(metabolic);
            for (const std::string mixed : directions)
                all.insert(metabolic + crlf + "Mixed with respiratory " + mixed);

            // No mix, or a metabolic mix in either direction.
            const std::string mixes[] = {"", crlf + "Mixed with metabolic acidosis",
                                         crlf + "Mixed with metabolic alkalosis"};
            for (const std::string& acuteMix : mixes) {
                for (const std::string& chronicMix : mixes) {
                    all.insert("(I) Acute primary respiratory " + primary + acuteMix + crlf + crlf +
                               "(II) Chronic primary respiratory " + primary + chronicMix);
                }
            }
        }
        return all;
    }();
    return texts;
}

inline bool IsDiagnosisText(const std::string& text) { return DiagnosisTexts().count(text) == 1; }

}  // namespace tolvane::testing
