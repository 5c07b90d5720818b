// SPDX-License-Identifier: GPL-3.0-or-later
// diaglbl: the diagnosis text of the last Interpret command. It keeps the
// text exactly as the engine gave it, CR LF pairs included, because the
// reports and the exam files read it back; on screen each pair is one line
// break. The label sizes itself to its text from its top left corner.
#pragma once

#include <string>

#include <QHash>
#include <QLabel>
#include <QSize>

namespace tolvane {

class Announcer;

class DiagnosisLabel final : public QLabel {
    Q_OBJECT
public:
    explicit DiagnosisLabel(QWidget* parent);

    const std::string& Diagnosis() const { return diagnosis_; }
    // Shows the text; a diagnosis (not the empty text) is also queued on the
    // announcer, if the label has one, for a screen reader to speak.
    void SetDiagnosis(const std::string& text);
    void SetAnnouncer(Announcer* announcer) { announcer_ = announcer; }
    // While held (the cases of an exam run, which nobody sees), a new
    // diagnosis is kept and told to the state's listeners at once; the label
    // shows, sizes and announces only the last one, when the hold ends.
    void Hold(bool held);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Show();

    std::string diagnosis_;
    bool held_ = false;
    bool showPending_ = false;  // held with a diagnosis not yet shown
    Announcer* announcer_ = nullptr;
    // The engine has only a few dozen texts; an exam set of 2000 cases
    // would otherwise lay each one out again for every case.
    QHash<QString, QSize> sizeForText_;
};

}  // namespace tolvane
