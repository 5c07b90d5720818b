// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/shown_diagnosis_working.h"

#include <string>

#include "engine/state.h"

namespace tolvane {

namespace {

class WorkingAtDiagnosis final : private StateListener {
public:
    WorkingAtDiagnosis() { StateNews().Add(this); }
    ~WorkingAtDiagnosis() override { StateNews().Remove(this); }
    const std::optional<StatusWorking>& Working() const { return working_; }

private:
    void DiagnosisShown(const std::string& text) override {
        if (text.empty())
            working_.reset();
        else
            working_ = WorkOutStatus(AppState.Status, AppState.Factors);
    }
    std::optional<StatusWorking> working_;
};

WorkingAtDiagnosis& TheWorkingAtDiagnosis() {
    static WorkingAtDiagnosis working;
    return working;
}

// Listening from the start of the run, before any window hears of a
// diagnosis (and so before the map's own signals are told of it).
[[maybe_unused]] const WorkingAtDiagnosis& kListeningFromTheStart = TheWorkingAtDiagnosis();

}  // namespace

const std::optional<StatusWorking>& ShownDiagnosisWorking() {
    return TheWorkingAtDiagnosis().Working();
}

}  // namespace tolvane
