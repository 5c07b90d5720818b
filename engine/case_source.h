// SPDX-License-Identifier: GPL-3.0-or-later
// Where the teaching features take their cases from: the case bank (the
// default), or Trial's draw within the Options limits. A seeded source gives
// one set for one seed from either.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/case_bank.h"
#include "engine/state.h"
#include "platform/clock.h"
#include "platform/random_source.h"

namespace tolvane {

enum class CaseOrigin { Bank, Options };

// "bank" or "options"; nothing for any other name.
std::optional<CaseOrigin> ParseCaseOrigin(std::string_view name);
const char* CaseOriginName(CaseOrigin origin);

struct CaseSourceChoice {
    CaseOrigin origin = CaseOrigin::Bank;
    CaseMix mix = EqualMix();
    // The bank's clinical line with each case.
    bool clinical = true;
};

// What a set drawn from the choice is, for a summary: "the case bank: all
// kinds, equal shares; clinical line on" or "within the Options limits, as Trial".
std::string CaseSourceText(const CaseSourceChoice& choice);

struct DrawnCase {
    BloodGasStatus status;
    // The bank's electrolytes; none measured for a case within the Options limits.
    ElectrolyteValues electrolytes = DefaultElectrolytes();
    std::optional<CaseKind> kind;
    // Empty without a clinical line.
    std::string_view clinical;
};

// The cases of one seed from the chosen source. Within the Options limits
// the draw is Trial's, reseeded from a clock that stands still, so that it
// does not depend on the time of day.
class SeededCases {
public:
    SeededCases(const CaseSourceChoice& choice, const TrialOptions& options,
                const CompensationFactors& factors, const ElectrolyteValues& normals,
                std::uint64_t seed);

    // The next case; nothing when the source has none to give.
    std::optional<DrawnCase> Next();
    // Why the source gives nothing, or which kinds it leaves out; empty when all is well.
    std::string Notice() const;
    bool CanDraw() const;
    // The bank's mix as drawn; the asked one within the Options limits.
    const CaseMix& Mix() const;

private:
    class StillClock final : public Clock {
    public:
        double SecondsSinceMidnight() override { return 0.0; }
    };
    CaseSourceChoice choice_;
    TrialOptions options_;
    ElectrolyteValues normals_;
    std::optional<CaseBank> bank_;
    StillClock clock_;
    MixingRandomSource random_;
};

// One case of the bank for a window, on a seed taken from its own random
// source; nothing, with the reason in `notice`, when the mix has no kind to
// draw. `notice` also names kinds left out.
std::optional<DrawnCase> DrawBankCase(const CaseSourceChoice& choice,
                                      const CompensationFactors& factors,
                                      const ElectrolyteValues& normals, RandomSource& random,
                                      std::string& notice);

}  // namespace tolvane
