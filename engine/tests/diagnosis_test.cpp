// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/diagnosis.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

constexpr Direction kNone = Direction::None;
constexpr Direction kAcid = Direction::Acidosis;
constexpr Direction kAlk = Direction::Alkalosis;

TEST(GetDiagnos, Records) {
    struct Row {
        const char* name;
        Interpretation record;  // Direction, Origin, Mixed, MixedDirection, ChronicMixed, ...
        const char* expected;
    } rows[] = {
        {"no direction, whatever else",
         {kNone, Origin::Respiratory, true, kAlk, true, kAlk},
         "Normal acid base balance"},
        {"metabolic alkalosis",
         {kAlk, Origin::Metabolic, false, kAcid, false, kAcid},
         "Primary Metabolic alkalosis"},
        {"metabolic acidosis, mixed",
         {kAcid, Origin::Metabolic, true, kAlk, false, kAcid},
         "Primary Metabolic acidosis\r\nMixed with respiratory alkalosis"},
        {"metabolic ignores the chronic flag",
         {kAlk, Origin::Metabolic, true, kAcid, true, kAlk},
         "Primary Metabolic alkalosis\r\nMixed with respiratory acidosis"},
        {"respiratory, no mix",
         {kAcid, Origin::Respiratory, false, kAcid, false, kAcid},
         "(I) Acute primary respiratory acidosis\r\n\r\n(II) Chronic primary respiratory acidosis"},
        {"tie reads as respiratory",
         {kAcid, Origin::None, false, kAcid, false, kAcid},
         "(I) Acute primary respiratory acidosis\r\n\r\n(II) Chronic primary respiratory acidosis"},
        {"respiratory, both mixed",
         {kAcid, Origin::Respiratory, true, kAlk, true, kAcid},
         "(I) Acute primary respiratory acidosis\r\nMixed with metabolic alkalosis\r\n\r\n"
         "(II) Chronic primary respiratory acidosis\r\nMixed with metabolic acidosis"},
        {"respiratory alkalosis, chronic mix only",
         {kAlk, Origin::Respiratory, false, kAcid, true, kAlk},
         "(I) Acute primary respiratory alkalosis\r\n\r\n"
         "(II) Chronic primary respiratory alkalosis\r\nMixed with metabolic alkalosis"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetDiagnos(row.record, "\r\n"), row.expected);
    }
}

TEST(GetDiagnos, UsesTheGivenLineBreak) {
    const Interpretation record{kAlk, Origin::Respiratory, true, kAcid, false, kAcid};
    EXPECT_EQ(GetDiagnos(record, "|"),
              "(I) Acute primary respiratory alkalosis|Mixed with metabolic acidosis||"
              "(II) Chronic primary respiratory alkalosis");
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap of many exabytes inside std::string's
// inlined copy of a short literal: a false -Wrestrict (GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    AppState.CRLF = "#";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    EXPECT_EQ(GetDiagnos(record),
              "(I) Acute primary respiratory alkalosis#Mixed with metabolic acidosis##"
              "(II) Chronic primary respiratory alkalosis");
    AppState.CRLF = "\r\n";
}

}  // namespace
}  // namespace tolvane
