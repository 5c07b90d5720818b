// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/case_source.h"

#include <cmath>

#include "engine/trial.h"

namespace tolvane {

std::optional<CaseOrigin> ParseCaseOrigin(std::string_view name) {
    if (name == "bank") return CaseOrigin::Bank;
    if (name == "options") return CaseOrigin::Options;
    return std::nullopt;
}

const char* CaseOriginName(CaseOrigin origin) {
    return origin == CaseOrigin::Bank ? "bank" : "options";
}

std::string CaseSourceText(const CaseSourceChoice& choice) {
    if (choice.origin == CaseOrigin::Options) return "within the Options limits, as Trial";
    return "the case bank: " + MixText(choice.mix) + "; clinical line " +
           (choice.clinical ? "on" : "off");
}

SeededCases::SeededCases(const CaseSourceChoice& choice, const TrialOptions& options,
                         const CompensationFactors& factors, const ElectrolyteValues& normals,
                         std::uint64_t seed)
    : choice_(choice), options_(options), normals_(normals), random_(seed) {
    if (choice.origin == CaseOrigin::Bank) bank_.emplace(factors, normals, seed, choice.mix);
}

bool SeededCases::CanDraw() const {
    return bank_ ? bank_->CanDraw() : OptionsAdmitTrialCase(options_);
}

const CaseMix& SeededCases::Mix() const { return bank_ ? bank_->Mix() : choice_.mix; }

std::string SeededCases::Notice() const {
    if (bank_) {
        if (!bank_->CanDraw()) {
            return "No kind of the mix can be drawn within the case bank's ranges under these "
                   "coefficients.";
        }
        return bank_->UndrawableText();
    }
    if (!OptionsAdmitTrialCase(options_)) return "No trial case fits the trial options.";
    return "";
}

std::optional<DrawnCase> SeededCases::Next() {
    DrawnCase c;
    c.electrolytes = WithoutMeasurements(normals_);
    if (!bank_) {
        if (!NewTrial(c.status, options_, clock_, random_)) return std::nullopt;
        return c;
    }
    std::optional<BankCase> drawn = bank_->Next();
    if (!drawn) return std::nullopt;
    c.status = drawn->status;
    c.electrolytes = drawn->electrolytes;
    c.kind = drawn->kind;
    if (choice_.clinical) c.clinical = drawn->clinical;
    return c;
}

std::optional<DrawnCase> DrawBankCase(const CaseSourceChoice& choice,
                                      const CompensationFactors& factors,
                                      const ElectrolyteValues& normals, RandomSource& random,
                                      std::string& notice) {
    // 48 bits of seed from two draws of 24.
    const auto high = static_cast<std::uint64_t>(std::ldexp(random.NextUniform(), 24));
    const auto low = static_cast<std::uint64_t>(std::ldexp(random.NextUniform(), 24));
    CaseSourceChoice bank = choice;
    bank.origin = CaseOrigin::Bank;
    SeededCases cases(bank, TrialOptions{}, factors, normals, (high << 24) | low);
    notice = cases.Notice();
    return cases.Next();
}

}  // namespace tolvane
