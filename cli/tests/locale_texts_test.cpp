// SPDX-License-Identifier: GPL-3.0-or-later
// Every number text of the program is the same in every locale. The windows
// run under the user's locale, which Qt sets for the C library too, and a
// German one writes a decimal comma in printf and reads one in strtod.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QJsonDocument>
#include <QStringList>

#include "cli/interpret_report.h"
#include "cli/interpret_request.h"
#include "engine/copenhagen.h"
#include "engine/copenhagen_text.h"
#include "engine/state.h"
#include "engine/working.h"
#include "engine/working_text.h"
#include "output/exam_export.h"
#include "output/exam_set.h"

namespace tolvane {
namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// The cases: the one that showed "0,4 x (60,00 - 40)", an SBE within its
// limits, a pH of 7.396 whose side of 7.40 takes more digits to tell, and
// slopes of three decimals.
std::vector<InterpretRequest> Cases() {
    std::vector<InterpretRequest> cases;
    const struct {
        float pCO2, HCO3, pH;
        CopenhagenCoefficients copenhagen;
    } rows[] = {
        {60.0f, 26.0f, 0.0f, {}},
        {40.0f, 22.6f, 0.0f, {}},
        {40.0f, 24.0f, 0.0f, {}},
        {25.5f, 17.25f, 7.43f, {1.125, 0.375, 0.05, 0.425}},
    };
    for (const auto& row : rows) {
        InterpretRequest request;
        request.status.pCO2 = row.pCO2;
        request.status.HCO3 = row.HCO3;
        request.status.H = static_cast<float>(ExpectedH(row.pCO2, row.HCO3));
        request.status.pH = row.pH > 0 ? row.pH : static_cast<float>(PHFromH(request.status.H));
        if (row.pH > 0) request.status.H = static_cast<float>(HFromPH(row.pH));
        request.copenhagen = row.copenhagen;
        cases.push_back(request);
    }
    return cases;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

struct Family {
    const char* name;
    std::function<std::string()> texts;
};

std::vector<Family> Families() {
    return {
        {"working",
         [] {
             std::string text;
             for (const InterpretRequest& c : Cases())
                 text += WorkingText(WorkOutStatus(c.status, c.factors));
             return text;
         }},
        {"Copenhagen",
         [] {
             std::string text;
             for (const InterpretRequest& c : Cases()) {
                 const StatusWorking working = WorkOutStatus(c.status, c.factors);
                 text += Joined(CopenhagenLines(ReadCopenhagen(c.status, c.copenhagen), working));
             }
             return text;
         }},
        {"exports",
         [] {
             ExamSetRequest request;
             request.seed = 2026;
             request.cases = 12;
             request.parts.baseExcess = true;
             const ExamSet set = DrawExamSet(request);
             std::string text;
             for (const ExamFormat format :
                  {ExamFormat::MoodleXml, ExamFormat::Gift, ExamFormat::Qti})
                 text += ExamFileBytes(format, set, "Block");
             return text;
         }},
        {"JSON",
         [] {
             std::string text;
             for (const InterpretRequest& c : Cases()) {
                 text += QJsonDocument(InterpretJson(c)).toJson().toStdString();
                 text += InterpretText(c).toStdString();
             }
             return text;
         }},
    };
}

// The C library's locale for the test's length.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool Ok() const { return ok_; }

private:
    std::string before_;
    bool ok_ = false;
};

TEST(LocaleTexts, EveryTextFamilyIsTheSameUnderADecimalComma) {
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.name);
        std::string plain;
        {
            const ScopedLocale c("C");
            plain = family.texts();
        }
        const ScopedLocale comma(kCommaLocale);
        ASSERT_TRUE(comma.Ok()) << kCommaLocale
                                << " is not installed: run scripts/install-deps.sh --test";
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
        const std::string german = family.texts();
        EXPECT_FALSE(plain.empty());
        EXPECT_EQ(german, plain);
    }
}

}  // namespace
}  // namespace tolvane
