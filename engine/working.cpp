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

// The test of one rule for a second disorder: its excess compensation
// beyond the rule's band, either way. More compensation than expected in an
// acidosis points to an alkalosis on top, in an alkalosis to an acidosis.
// Exactly on the limit is no second disorder.
MixedTestWorking TestMixed(CompensationRule rule, const StatusWorking& w) {
    const float excess = ExcessCompensation(rule, w.factors, w.status);
    const float limit = BandLimit(rule);
    // Negating a single is exact.
    const float towardAlkalosis = IsAcidosis(rule) ? excess : -excess;
    MixedTestWorking test{excess, limit, false, Direction::Acidosis};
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

// One branch of the classification, with the three rules of its side. Every
// quantity is a single and every step single-precision float arithmetic
// (see engine/compensation.h): the diagnostic boundaries depend on it.
void Branch(StatusWorking& w, Direction branch) {
    const bool acidosis = branch == Direction::Acidosis;
    const CompensationRule metabolic =
        acidosis ? CompensationRule::MetabolicAcidosis : CompensationRule::MetabolicAlkalosis;
    const CompensationRule acute = acidosis ? CompensationRule::AcuteRespiratoryAcidosis
                                            : CompensationRule::AcuteRespiratoryAlkalosis;
    const CompensationRule chronic = acidosis ? CompensationRule::ChronicRespiratoryAcidosis
                                              : CompensationRule::ChronicRespiratoryAlkalosis;
    const float pCO2 = w.status.pCO2;
    const float HCO3 = w.status.HCO3;
    Interpretation r;
    r.Direction = branch;
    w.branch = branch;

    w.expectedpCO2 = ExpectedValue(metabolic, w.factors, w.status);
    // Respiratory hypothesis, acute compensation; this one uses 24, not 24.1.
    w.respiratoryCoefficient = Coefficient(acute, w.factors);
    w.expectedHCO3 = ExpectedValue(acute, w.factors, w.status);
    // Only coefficients far from their defaults reach a zero expectation.
    if (w.expectedHCO3 == 0.0f) {
        w.route = WorkingRoute::ZeroExpectedHCO3;
        return;
    }
    w.Hm = MetabolicH(w.expectedpCO2, HCO3);
    w.Hr = 24.0f * pCO2 / w.expectedHCO3;
    // How far each hypothesis's [H+] lies from normal, toward the branch.
    w.Dm = acidosis ? w.Hm - kNormalH : kNormalH - w.Hm;
    w.Dr = acidosis ? w.Hr - kNormalH : kNormalH - w.Hr;

    if (w.Dr > w.Dm) {
        r.Origin = Origin::Respiratory;
        w.acuteTest = TestMixed(acute, w);
        Record(*w.acuteTest, r.Mixed, r.MixedDirection);
        w.chronicTest = TestMixed(chronic, w);
        Record(*w.chronicTest, r.ChronicMixed, r.ChronicMixedDirection);
    } else if (w.Dr < w.Dm) {
        r.Origin = Origin::Metabolic;
        w.pCO2Test = TestMixed(metabolic, w);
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
        Branch(w, Direction::Acidosis);
    } else if (status.pH > kNormalpH) {
        w.route = WorkingRoute::Alkalosis;
        Branch(w, Direction::Alkalosis);
    } else if (status.pCO2 >= kAcidosisAtNormalpHpCO2) {
        // A normal pH with a high pCO2 is a compensated respiratory acidosis.
        w.route = WorkingRoute::AcidosisAtNormalpH;
        Branch(w, Direction::Acidosis);
    } else if (status.HCO3 != kNormalHCO3 || status.pCO2 != kNormalpCO2) {
        w.route = WorkingRoute::UnknownAtNormalpH;
    } else {
        w.route = WorkingRoute::Normal;
        w.record = Interpretation{};
    }
    return w;
}

}  // namespace tolvane
