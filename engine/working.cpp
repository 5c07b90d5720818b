// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/working.h"

#include <cmath>

namespace tolvane {

namespace {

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

// A second disorder when a difference lies beyond its limit, either way;
// `towardAlkalosis` is positive when the compensating value points to an
// alkalosis. Exactly on the limit is no second disorder.
MixedTestWorking TestMixed(float difference, float towardAlkalosis, float limit) {
    MixedTestWorking test{difference, limit, false, Direction::Acidosis};
    if (towardAlkalosis > limit) {
        test.mixed = true;
        test.direction = Direction::Alkalosis;
    } else if (towardAlkalosis < -limit) {
        test.mixed = true;
        test.direction = Direction::Acidosis;
    }
    return test;
}

void Record(const MixedTestWorking& test, bool& flag, Direction& direction) {
    flag = test.mixed;
    if (test.mixed) direction = test.direction;
}

// Every quantity below is a single and every step single-precision float
// arithmetic: the diagnostic boundaries (a difference of exactly 2 or 3)
// depend on it.
void Acidosis(StatusWorking& w) {
    const BloodGasStatus& s = w.status;
    const CompensationFactors& f = w.factors;
    Interpretation r;
    r.Direction = Direction::Acidosis;
    w.branch = Direction::Acidosis;
    const float pCO2 = s.pCO2;
    const float HCO3 = s.HCO3;

    w.expectedpCO2 = kNormalpCO2 - f.metac * (kNormalHCO3 - HCO3);
    // Respiratory hypothesis, acute compensation; this one uses 24, not 24.1.
    w.respiratoryCoefficient = f.resaac;
    w.expectedHCO3 = kNormalHCO3 + (pCO2 - kNormalpCO2) * f.resaac;
    // Only coefficients far from their defaults reach a zero expectation.
    if (w.expectedHCO3 == 0.0f) {
        w.route = WorkingRoute::ZeroExpectedHCO3;
        return;
    }
    w.Hm = MetabolicH(w.expectedpCO2, HCO3);
    w.Hr = 24.0f * pCO2 / w.expectedHCO3;
    w.Dm = w.Hm - kNormalH;
    w.Dr = w.Hr - kNormalH;

    if (w.Dr > w.Dm) {
        r.Origin = Origin::Respiratory;
        // Observed minus expected HCO3: positive means too much base.
        const float da = HCO3 - kNormalHCO3 - (pCO2 - kNormalpCO2) * f.resaac;
        w.acuteTest = TestMixed(da, da, kHCO3MixedLimit);
        Record(*w.acuteTest, r.Mixed, r.MixedDirection);
        const float dc = HCO3 - kNormalHCO3 - f.rescac * (pCO2 - kNormalpCO2);
        w.chronicTest = TestMixed(dc, dc, kHCO3MixedLimit);
        Record(*w.chronicTest, r.ChronicMixed, r.ChronicMixedDirection);
    } else if (w.Dr < w.Dm) {
        r.Origin = Origin::Metabolic;
        // Expected minus observed pCO2: positive means over-breathing.
        const float dp = kNormalpCO2 - pCO2 - (kNormalHCO3 - HCO3) * f.metac;
        w.pCO2Test = TestMixed(dp, dp, kpCO2MixedLimit);
        Record(*w.pCO2Test, r.Mixed, r.MixedDirection);
    }
    w.record = r;
}

void Alkalosis(StatusWorking& w) {
    const BloodGasStatus& s = w.status;
    const CompensationFactors& f = w.factors;
    Interpretation r;
    r.Direction = Direction::Alkalosis;
    w.branch = Direction::Alkalosis;
    const float pCO2 = s.pCO2;
    const float HCO3 = s.HCO3;

    w.expectedpCO2 = kNormalpCO2 + f.metal * (HCO3 - kNormalHCO3);
    w.respiratoryCoefficient = f.resaal;
    w.expectedHCO3 = kNormalHCO3 - (kNormalpCO2 - pCO2) * f.resaal;
    if (w.expectedHCO3 == 0.0f) {
        w.route = WorkingRoute::ZeroExpectedHCO3;
        return;
    }
    w.Hm = MetabolicH(w.expectedpCO2, HCO3);
    w.Hr = 24.0f * pCO2 / w.expectedHCO3;
    w.Dm = kNormalH - w.Hm;
    w.Dr = kNormalH - w.Hr;

    if (w.Dr > w.Dm) {
        r.Origin = Origin::Respiratory;
        // Expected minus observed HCO3: negative means too much base.
        // These differences point the other way; negating a single is exact.
        const float da = kNormalHCO3 - HCO3 - (kNormalpCO2 - pCO2) * f.resaal;
        w.acuteTest = TestMixed(da, -da, kHCO3MixedLimit);
        Record(*w.acuteTest, r.Mixed, r.MixedDirection);
        const float dc = kNormalHCO3 - HCO3 - f.rescal * (kNormalpCO2 - pCO2);
        w.chronicTest = TestMixed(dc, -dc, kHCO3MixedLimit);
        Record(*w.chronicTest, r.ChronicMixed, r.ChronicMixedDirection);
    } else if (w.Dr < w.Dm) {
        r.Origin = Origin::Metabolic;
        const float dp = pCO2 - kNormalpCO2 - (HCO3 - kNormalHCO3) * f.metal;
        w.pCO2Test = TestMixed(dp, -dp, kpCO2MixedLimit);
        Record(*w.pCO2Test, r.Mixed, r.MixedDirection);
    }
    w.record = r;
}

}  // namespace

StatusWorking WorkOutStatus(const BloodGasStatus& status, const CompensationFactors& factors) {
    StatusWorking w;
    w.status = status;
    w.factors = factors;
    // A status with a non-finite value, or no bicarbonate at all, cannot be
    // classified; refusing it here keeps every division below well defined.
    if (!AllFinite(status, factors) || status.HCO3 == 0.0f) {
        w.route = WorkingRoute::Unclassifiable;
        return w;
    }
    if (status.pH < kNormalpH) {
        w.route = WorkingRoute::Acidosis;
        Acidosis(w);
    } else if (status.pH > kNormalpH) {
        w.route = WorkingRoute::Alkalosis;
        Alkalosis(w);
    } else if (status.pCO2 >= kAcidosisAtNormalpHpCO2) {
        // A normal pH with a high pCO2 is a compensated respiratory acidosis.
        w.route = WorkingRoute::AcidosisAtNormalpH;
        Acidosis(w);
    } else if (status.HCO3 != kNormalHCO3 || status.pCO2 != kNormalpCO2) {
        w.route = WorkingRoute::UnknownAtNormalpH;
    } else {
        w.route = WorkingRoute::Normal;
        w.record = Interpretation{};
    }
    return w;
}

}  // namespace tolvane
