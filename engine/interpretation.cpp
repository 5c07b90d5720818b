// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/interpretation.h"

#include <cmath>

#include "engine/diagnosis.h"

namespace tolvane {

namespace {

// The reference point: pCO2 40 mmHg, HCO3 24 mmol/L, [H+] 40 nmol/L.
constexpr float kNormalpH = 7.4f;
constexpr float kRefpCO2 = 40.0f;
constexpr float kRefHCO3 = 24.0f;
constexpr float kRefH = 40.0f;
// Differences beyond these are a second disorder; exactly on them is not.
constexpr float kHCO3Threshold = 2.0f;
constexpr float kpCO2Threshold = 3.0f;

bool AllFinite(const BloodGasStatus& s, const CompensationFactors& f) {
    for (const float v :
         {s.pH, s.pCO2, s.HCO3, f.metac, f.metal, f.resaac, f.rescac, f.resaal, f.rescal}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// [H+] of a metabolic primary with the expected respiratory compensation.
// Henderson's 24.1 and this quotient are taken in double, then stored.
float MetabolicH(float expectedpCO2, float HCO3) {
    return static_cast<float>(24.1 * static_cast<double>(expectedpCO2) / static_cast<double>(HCO3));
}

// A second disorder when a difference lies beyond its threshold, either
// way; `towardAlkalosis` is positive when the compensating value points to
// an alkalosis. Exactly on the threshold is no second disorder.
void TestMixed(float towardAlkalosis, float threshold, bool& flag, Direction& direction) {
    if (towardAlkalosis > threshold) {
        flag = true;
        direction = Direction::Alkalosis;
    } else if (towardAlkalosis < -threshold) {
        flag = true;
        direction = Direction::Acidosis;
    }
}

// Every quantity below is a single and every step single-precision float
// arithmetic: the diagnostic boundaries (a difference of exactly 2 or 3)
// depend on it.
std::optional<Interpretation> Acidosis(const BloodGasStatus& s, const CompensationFactors& f,
                                       Interpretation r) {
    r.Direction = Direction::Acidosis;
    const float pCO2 = s.pCO2;
    const float HCO3 = s.HCO3;

    const float expectedpCO2 = kRefpCO2 - f.metac * (kRefHCO3 - HCO3);
    // Respiratory hypothesis, acute compensation; this one uses 24, not 24.1.
    const float expectedHCO3 = kRefHCO3 + (pCO2 - kRefpCO2) * f.resaac;
    // Only coefficients far from their defaults reach a zero expectation.
    if (expectedHCO3 == 0.0f) return std::nullopt;
    const float Hm = MetabolicH(expectedpCO2, HCO3);
    const float Hr = 24.0f * pCO2 / expectedHCO3;
    const float Dm = Hm - kRefH;
    const float Dr = Hr - kRefH;

    if (Dr > Dm) {
        r.Origin = Origin::Respiratory;
        // Observed minus expected HCO3: positive means too much base.
        const float da = HCO3 - kRefHCO3 - (pCO2 - kRefpCO2) * f.resaac;
        TestMixed(da, kHCO3Threshold, r.Mixed, r.MixedDirection);
        const float dc = HCO3 - kRefHCO3 - f.rescac * (pCO2 - kRefpCO2);
        TestMixed(dc, kHCO3Threshold, r.ChronicMixed, r.ChronicMixedDirection);
    } else if (Dr < Dm) {
        r.Origin = Origin::Metabolic;
        // Expected minus observed pCO2: positive means over-breathing.
        const float dp = kRefpCO2 - pCO2 - (kRefHCO3 - HCO3) * f.metac;
        TestMixed(dp, kpCO2Threshold, r.Mixed, r.MixedDirection);
    }
    return r;
}

std::optional<Interpretation> Alkalosis(const BloodGasStatus& s, const CompensationFactors& f,
                                        Interpretation r) {
    r.Direction = Direction::Alkalosis;
    const float pCO2 = s.pCO2;
    const float HCO3 = s.HCO3;

    const float expectedpCO2 = kRefpCO2 + f.metal * (HCO3 - kRefHCO3);
    const float expectedHCO3 = kRefHCO3 - (kRefpCO2 - pCO2) * f.resaal;
    if (expectedHCO3 == 0.0f) return std::nullopt;
    const float Hm = MetabolicH(expectedpCO2, HCO3);
    const float Hr = 24.0f * pCO2 / expectedHCO3;
    const float Dm = kRefH - Hm;
    const float Dr = kRefH - Hr;

    if (Dr > Dm) {
        r.Origin = Origin::Respiratory;
        // Expected minus observed HCO3: negative means too much base.
        // These differences point the other way; negating a single is exact.
        const float da = kRefHCO3 - HCO3 - (kRefpCO2 - pCO2) * f.resaal;
        TestMixed(-da, kHCO3Threshold, r.Mixed, r.MixedDirection);
        const float dc = kRefHCO3 - HCO3 - f.rescal * (kRefpCO2 - pCO2);
        TestMixed(-dc, kHCO3Threshold, r.ChronicMixed, r.ChronicMixedDirection);
    } else if (Dr < Dm) {
        r.Origin = Origin::Metabolic;
        const float dp = pCO2 - kRefpCO2 - (HCO3 - kRefHCO3) * f.metal;
        TestMixed(-dp, kpCO2Threshold, r.Mixed, r.MixedDirection);
    }
    return r;
}

}  // namespace

std::optional<Interpretation> ClassifyStatus(const BloodGasStatus& status,
                                             const CompensationFactors& factors) {
    // A status with a non-finite value, or no bicarbonate at all, cannot be
    // classified; refusing it here keeps every division below well defined.
    if (!AllFinite(status, factors) || status.HCO3 == 0.0f) return std::nullopt;

    const Interpretation cleared;
    if (status.pH < kNormalpH) return Acidosis(status, factors, cleared);
    if (status.pH > kNormalpH) return Alkalosis(status, factors, cleared);

    // A normal pH with a high pCO2 is a compensated respiratory acidosis.
    if (status.pCO2 >= 55.0f) return Acidosis(status, factors, cleared);
    if (status.HCO3 != kRefHCO3 || status.pCO2 != kRefpCO2) return std::nullopt;
    return cleared;
}

std::string InterpretStatus(const BloodGasStatus& status, const CompensationFactors& factors,
                            const std::string& crlf) {
    const auto record = ClassifyStatus(status, factors);
    if (!record) return kUnknownStatusText;
    return GetDiagnos(*record, crlf);
}

std::string InterpretStatus() {
    return InterpretStatus(AppState.Status, AppState.Factors, AppState.CRLF);
}

}  // namespace tolvane
