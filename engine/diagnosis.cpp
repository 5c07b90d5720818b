// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/diagnosis.h"

namespace tolvane {

namespace {

const char* DirectionWord(Direction direction) {
    return direction == Direction::Alkalosis ? "alkalosis" : "acidosis";
}

}  // namespace

std::string GetDiagnos(const Interpretation& record, const std::string& crlf) {
    if (record.Direction == Direction::None) return kNormalText;
    const std::string word = DirectionWord(record.Direction);

    if (record.Origin == Origin::Metabolic) {
        std::string text = "Primary Metabolic " + word;
        if (record.Mixed) {
            text += crlf + "Mixed with respiratory " + DirectionWord(record.MixedDirection);
        }
        return text;
    }

    // A respiratory primary, or a tie between the hypotheses, shows both the
    // acute and the chronic reading, each with its own mixed line.
    std::string acuteMix;
    if (record.Mixed) {
        acuteMix = crlf + "Mixed with metabolic " + DirectionWord(record.MixedDirection);
    }
    std::string chronicMix;
    if (record.ChronicMixed) {
        chronicMix = crlf + "Mixed with metabolic " + DirectionWord(record.ChronicMixedDirection);
    }
    return "(I) Acute primary respiratory " + word + acuteMix + crlf + crlf +
           "(II) Chronic primary respiratory " + word + chronicMix;
}

}  // namespace tolvane
